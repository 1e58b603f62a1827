/*
 * Lets a test act inside a modal dialog, whose run blocks the code that opened it. A test
 * registers a body first and then opens the window; a polling timer, which the dialog's own event
 * loop keeps firing, finds the new window and runs the body on it. In the body, keys go through
 * FocusTarget to the focused control, and backend handles lead from an id to its control. Each
 * registration is also kept in the shared list behind Watches, which EndOfTest settles and
 * empties, so that must run after each test.
 */
#include "gui_support.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "platform/backend.h"
#include "qt_inspect.h"

namespace gui {
namespace {

constexpr int PollMilliseconds = 5;
constexpr int GiveUpMilliseconds = 10000;

// The test function and data row running now.
QByteArray CurrentTest()
{
    // The tag is null for a test without data rows; its key then ends in the bare slash.
    const char* row = QTest::currentDataTag();
    return QByteArray(QTest::currentTestFunction()) + '/' + (row ? row : "");
}

// A body waiting for its window, and where the test asked for it.
struct Watch {
    // Turns null by itself once the timer is deleted, which tells EndOfTest that this watch is no
    // longer waiting.
    QPointer<QTimer> timer;
    QByteArray test;
    QByteArray what;
    std::source_location where;
    bool ran = false;
};

std::vector<std::shared_ptr<Watch>>& Watches()
{
    static std::vector<std::shared_ptr<Watch>> watches;
    return watches;
}

void Fail(const Watch& watch)
{
    QTest::qFail(watch.what.constData(), watch.where.file_name(), static_cast<int>(watch.where.line()));
}

// Polls until `find` returns something new and visible, then hands it to
// `run`, within the test that asked for it.
template <typename Target>
void WhenAppears(std::function<Target*()> find, std::function<void(Target&)> run, const char* what,
                 std::source_location where)
{
    auto watch = std::make_shared<Watch>(Watch{new QTimer, CurrentTest(), what, where});
    Watches().push_back(watch);
    // A window already open is not the one waited for: registered inside the main window's body, a
    // second wait skips the main window and takes the one opened next.
    Target* before = find();
    QElapsedTimer clock;
    clock.start();
    QTimer* timer = watch->timer;
    timer->setInterval(PollMilliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        // A body never runs on the windows of a later test.
        if (CurrentTest() != watch->test) {
            timer->deleteLater();
            return;
        }
        Target* now = find();
        const bool found = now && now != before && now->isVisible();
        if (!found && clock.elapsed() <= GiveUpMilliseconds)
            return;
        // Stopped before the body runs, as a body can run event loops of its own and a further
        // tick would start it again. The deletion is deferred because the timer is still
        // delivering this very signal.
        timer->stop();
        timer->deleteLater();
        watch->ran = found;
        if (found)
            run(*now);
        else
            Fail(*watch);
    });
    timer->start();
}

QWidget* FocusTarget(QDialog& dialog)
{
    // An open popup takes the keys first, as it does with a real keyboard.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return dialog.focusWidget() ? dialog.focusWidget() : &dialog;
}

}  // namespace

void EndOfTest()
{
    for (const auto& watch : Watches()) {
        if (watch->ran || !watch->timer)
            continue;
        delete watch->timer;
        // A test that has already failed keeps its first failure, which may be why the window
        // never opened.
        if (!QTest::currentTestFailed())
            Fail(*watch);
    }
    Watches().clear();
}

void WhenDialogOpens(std::function<void(QDialog&)> body, std::source_location where)
{
    WhenAppears<QDialog>([] { return qtbackend::ActiveDialog(); },
                         [body](QDialog& dialog) {
                             QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                             body(dialog);
                             // IsRunning compares addresses and does not touch the dialog, so it
                             // is asked first, in case the body's dialog is no longer there.
                             if (IsRunning(&dialog) && dialog.isVisible())
                                 backend::EndDialog(qtbackend::HandleOf(&dialog), IDCANCEL);
                         },
                         "no dialog opened: the test's body for it never ran", where);
}

void WhenSystemMenuOpens(std::function<void(QMenu&)> body, std::source_location where)
{
    WhenAppears<QMenu>([] { return qtbackend::OpenSystemMenu(); },
                       [body](QMenu& menu) {
                           body(menu);
                           if (menu.isVisible())
                               menu.close();
                       },
                       "no system menu opened: the test's body for it never ran", where);
}

void Press(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(FocusTarget(dialog), key, modifiers);
}

void Type(QDialog& dialog, const QString& text)
{
    // The target is looked up again for each character, since a key can move the focus.
    for (const QChar c : text)
        QTest::keyClick(FocusTarget(dialog), c.toLatin1());
}

void Paste(QDialog& dialog, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(FocusTarget(dialog), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FocusTarget(dialog), Qt::Key_V, Qt::ControlModifier);
}

void Click(QWidget& widget, Qt::MouseButton button)
{
    QWidget* window = widget.window();
    // The event enters at the top-level window, so the control's centre is converted to that
    // window's coordinates.
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, widget.mapTo(window, widget.rect().center()));
}

void ClickAt(QDialog& dialog, QPoint position, Qt::MouseButton button)
{
    QTest::mouseClick(dialog.windowHandle(), button, Qt::NoModifier, position);
}

bool TabTo(QDialog& dialog, int id)
{
    // Bounded, as a control outside the tab order would otherwise keep this going for ever.
    for (int step = 0; step < 32; ++step) {
        if (FocusedId(dialog) == id)
            return true;
        Press(dialog, Qt::Key_Tab);
    }
    return FocusedId(dialog) == id;
}

HWND Handle(QDialog& dialog)
{
    return qtbackend::HandleOf(&dialog);
}

QWidget* Control(QDialog& dialog, int id)
{
    return qtbackend::WidgetOf(backend::GetDlgItem(Handle(dialog), id));
}

int FocusedId(QDialog& dialog)
{
    HWND focused = qtbackend::HandleOf(dialog.focusWidget());
    return focused ? qtbackend::GetDlgCtrlID(focused) : 0;
}

bool IsRunning(QDialog* dialog)
{
    // The running dialogs nest; a dialog is running when it or one it opened is active.
    for (QWidget* active = qtbackend::ActiveDialog(); active; active = active->parentWidget()) {
        if (active == dialog)
            return true;
    }
    return false;
}

QStringList FirstRow(const Grid& grid)
{
    QStringList cells;
    if (!grid.rows.empty()) {
        for (const std::string& cell : grid.rows.front())
            cells << QString::fromStdString(cell);
    }
    return cells;
}

QStringList Headings(const Grid& grid)
{
    QStringList headings;
    for (const Grid::Column& column : grid.columns)
        headings << QString::fromStdString(column.heading);
    return headings;
}

}  // namespace gui
