// Process entry of the Qt build. The program reads no command line: Qt is
// given the program name alone, so the platform plugin and everything else
// Qt takes from its arguments come from the environment.
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include "platform/app.h"

namespace {

// A folder that can serve as the runtime folder as it is: ours, and open
// to nobody else.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 07777) == 0700;
}

// While it starts, Qt looks in the runtime folder for the marker of a
// sandbox; where XDG_RUNTIME_DIR is unset (su, ssh -X) it makes a folder of
// its own in /tmp for that, and leaves it behind. The program keeps nothing
// there, so it shows Qt a folder that already exists instead: the login's
// runtime folder, or else the home folder when that is private, and makes
// none. Where neither is private, Qt makes its folder as before.
void UseExistingRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    const char* home = std::getenv("HOME");
    for (const std::string& candidate : {"/run/user/" + std::to_string(getuid()), std::string(home ? home : "")}) {
        if (IsPrivateFolder(candidate)) {
            setenv("XDG_RUNTIME_DIR", candidate.c_str(), 1);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    static char fallbackName[] = "zenkel";
    char* programName = argc > 0 && argv[0] ? argv[0] : fallbackName;
    static int qtArgc = 1;
    static char* qtArgv[] = {programName, nullptr};
    // Without a session bus, Qt's accessibility bridge would have libdbus
    // start one (dbus-launch), which outlives the program and leaves files in
    // the home and runtime folders. An address that cannot be reached keeps it
    // from trying; with a bus, the bridge talks to it as usual.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    UseExistingRuntimeFolder();
    QApplication application(qtArgc, qtArgv);
    return AfxRunApplication(programName);
}
