// A reference for the start-up benchmark: an empty dialog plus one line of
// text, which is what it takes to make Qt start its font system (fontconfig's
// configuration and cache, the first font face, the first glyphs). The empty
// dialog never does; every real window does.
#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv)
{
    static char fallbackName[] = "label_dialog";
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    QDialog dialog;
    QLabel label(QStringLiteral("Level: 1"), &dialog);
    return dialog.exec();
}
