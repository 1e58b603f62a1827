// Strings come from the program's compiled string table (res/zenkel.rc).
#include <map>
#include <string>

#include "platform/dialog_template.h"

std::string_view FindResourceString(int id)
{
    // The caller keeps the view, so each string is loaded once and kept for
    // the life of the process.
    static std::map<int, std::string> loaded;
    auto [entry, inserted] = loaded.try_emplace(id);
    if (inserted) {
        char buffer[1024];
        const int length =
            ::LoadStringA(::GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, static_cast<int>(sizeof buffer));
        entry->second.assign(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
    }
    return entry->second;
}
