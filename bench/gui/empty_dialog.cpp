// The start-up floor: an empty dialog run modally, Qt given the program name
// alone, as the program does.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    static char fallbackName[] = "empty_dialog";
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    QDialog dialog;
    return dialog.exec();
}
