// Driving the real dialogs under QTest: their modal runs are entered from
// timers, keys go to the focused control, and the controls are read back
// through the window layer, as the window classes read them.
#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "main_window.h"
#include "platform/wintypes.h"

class QDialog;
class QMenu;
class QWidget;

namespace gui {

// Runs `body` inside the modal run of the next dialog to open, within the
// same test. Should the dialog still be open when `body` returns (after a
// failed check, say), it is ended with IDCANCEL so that the run returns.
// A test whose body never ran fails (see EndOfTest).
void WhenDialogOpens(std::function<void(QDialog&)> body, std::source_location where = std::source_location::current());
// The same for the system menu of the running dialog.
void WhenSystemMenuOpens(std::function<void(QMenu&)> body,
                         std::source_location where = std::source_location::current());
// Called when each test ends (the test class's cleanup()): stops waiting
// for windows, and fails the test, at the line that asked, when a body
// given to WhenDialogOpens or WhenSystemMenuOpens never ran.
void EndOfTest();

// Keys and text to the control that has the focus, as the keyboard sends them.
void Press(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(QDialog& dialog, const QString& text);
// Replaces the focused field's text by pasting `text` from the clipboard.
void Paste(QDialog& dialog, const QString& text);
// A mouse click delivered through the window, as the window system delivers it.
void Click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton);
void ClickAt(QDialog& dialog, QPoint position, Qt::MouseButton button);
// Tabs until the control `id` has the focus; false if it never gets it.
bool TabTo(QDialog& dialog, int id);

HWND Handle(QDialog& dialog);
QWidget* Control(QDialog& dialog, int id);
int FocusedId(QDialog& dialog);
bool IsRunning(QDialog* dialog);

// The first row of a grid, for messages and spot checks.
QStringList FirstRow(const Grid& grid);
QStringList Headings(const Grid& grid);

}  // namespace gui
