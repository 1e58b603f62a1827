// The version block as data, the same fields the Windows resource script
// (res/zenkel.rc) compiles from the same numbers.
#include "version.h"
#include "res/version_info.h"

const VersionInfo& GetVersionInfo()
{
    static constexpr VersionInfo info = {
        {ZENKEL_VERSION_MAJOR, ZENKEL_VERSION_MINOR, ZENKEL_VERSION_PATCH, ZENKEL_VERSION_TWEAK},
        {ZENKEL_VERSION_MAJOR, ZENKEL_VERSION_MINOR, ZENKEL_VERSION_PATCH, ZENKEL_VERSION_TWEAK},
        ZENKEL_VERSION_TEXT,
        ZENKEL_VERSION_TEXT,
        "040904e4",  // US English, code page 1252
        "zenkel.exe",
        "zenkel.exe",
    };
    return info;
}
