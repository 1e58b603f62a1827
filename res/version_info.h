// The program's version block as data: the fields the Windows resource
// script (res/zenkel.rc) compiles from the same numbers. Only the tests of
// the resources read it; the program carries the block in its .rc alone.
#pragma once

#include <string_view>

#include "platform/wintypes.h"

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    std::string_view fileVersionText;
    std::string_view productVersionText;
    std::string_view stringBlock;  // language and code page of the texts
    std::string_view internalName;
    std::string_view originalFilename;
};
const VersionInfo& GetVersionInfo();
