// The string table, the same strings the Windows resource script
// (res/zenkel.rc) compiles, and the program's resource tables.
#include "res/program_resources.h"
#include "res/resource.h"

namespace {
constexpr ResourceString Strings[] = {
    {IDS_ABOUTBOX, "&About zenkel..."},
};
}  // namespace

const ResourceTables& ProgramResources()
{
    static const ResourceTables tables{DialogTemplates(), EmbeddedResourceData(), Strings};
    return tables;
}
