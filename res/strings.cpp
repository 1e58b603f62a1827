// The string table, for backends without a resource compiler. The Windows
// program reads the same strings from its compiled resources (res/zenkel.rc).
#include "platform/dialog_template.h"
#include "res/resource.h"

std::string_view FindResourceString(int id)
{
    switch (id) {
    case IDS_ABOUTBOX: return "&About zenkel...";
    default: return {};
    }
}
