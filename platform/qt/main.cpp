// Process entry of the Qt build. The program reads no command line: Qt is
// given the program name alone, so the platform plugin and everything else
// Qt takes from its arguments come from the environment.
#include <cstdlib>

#include <QApplication>

#include "platform/app.h"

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
    QApplication application(qtArgc, qtArgv);
    return AfxRunApplication(programName);
}
