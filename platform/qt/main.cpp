// Process entry of the Qt build. The program reads no command line: Qt is
// given the program name alone, so the platform plugin and everything else
// Qt takes from its arguments come from the environment.
#include <QApplication>

#include "platform/app.h"

int main(int argc, char** argv)
{
    static char fallbackName[] = "zenkel";
    char* programName = argc > 0 && argv[0] ? argv[0] : fallbackName;
    static int qtArgc = 1;
    static char* qtArgv[] = {programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    return AfxRunApplication(programName);
}
