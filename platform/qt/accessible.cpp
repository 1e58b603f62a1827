#include "platform/qt/accessible.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWindow>

#include "platform/qt/combo_box.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/list_view.h"
#include "platform/qt/list_view_accessible.h"
#include "platform/qt/notice.h"

namespace qtbackend {
namespace {

// One line of text to read, never to edit: the read-only fields and the
// current item of the drop-down list. Readers take the text interface for
// what the control shows.
class LineOfText : public QAccessibleTextInterface {
public:
    virtual QString Line() const = 0;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Line().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Line().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const QString all = Line();
        *start = 0;
        *end = static_cast<int>(all.size());
        if (offset < 0 || offset > all.size()) {
            *start = *end = -1;
            return {};
        }
        if (type == QAccessible::CharBoundary) {
            *start = offset;
            *end = std::min<int>(offset + 1, static_cast<int>(all.size()));
        } else if (type == QAccessible::WordBoundary) {
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, all);
            words.setPosition(offset);
            if (!words.isAtBoundary() || offset == all.size())
                words.toPreviousBoundary();
            *start = static_cast<int>(words.position());
            *end = static_cast<int>(words.toNextBoundary());
            if (*end < 0)
                *end = static_cast<int>(all.size());
        }
        return all.mid(*start, *end - *start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Neighbour(offset, type, false, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Neighbour(offset, type, true, start, end);
    }

private:
    // The piece of text next to the one at `offset`, as textAtOffset cuts it.
    QString Neighbour(int offset, QAccessible::TextBoundaryType type, bool after, int* start, int* end) const
    {
        int first = 0;
        int last = 0;
        textAtOffset(offset, type, &first, &last);
        const int next = after ? last : first - 1;
        if (next < 0 || (after && next >= characterCount())) {
            *start = *end = -1;
            return {};
        }
        return textAtOffset(next, type, start, end);
    }
};

// A drop-down list named for what it chooses; Qt's own interface on this
// platform always names it after its current item, which is its value. The
// bridge passes no value on, so the current item is also its text, which is
// where a reader looks for what a combobox shows.
class ComboAccessible final : public QAccessibleWidget, public LineOfText {
public:
    explicit ComboAccessible(ComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    ComboBox* Combo() const { return static_cast<ComboBox*>(widget()); }
    QString Line() const override { return Combo()->currentText(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || (kind == QAccessible::Name && Combo()->accessibleName().isEmpty()))
            return Combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == Combo()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Combo()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A read-only field: text to read and select, never to edit. Qt's own
// interface calls such a field editable as well as read-only.
class ReadOnlyFieldAccessible final : public QAccessibleWidget, public LineOfText {
public:
    explicit ReadOnlyFieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QString Line() const override { return Edit()->text(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
};

// A dialog under a modal one takes no input, and says so.
// Its notice is told as the application's, not as one of its controls.
class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(DialogWindow* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Controls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto controls = Controls();
        return index >= 0 && index < std::ssize(controls) ? controls[static_cast<std::size_t>(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto controls = Controls();
        const auto found = std::find(controls.begin(), controls.end(), child);
        return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (static_cast<DialogWindow*>(widget())->Blocked())
            state.disabled = true;
        return state;
    }

private:
    std::vector<QAccessibleInterface*> Controls() const
    {
        std::vector<QAccessibleInterface*> controls;
        const QWidget* notice = static_cast<DialogWindow*>(widget())->SpokenNotice();
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* control = QAccessibleWidget::child(i);
            if (control && control->object() != notice)
                controls.push_back(control);
        }
        return controls;
    }
};

// A dialog's notice, as one of the application's own objects: a reader
// says the dialog's name before an object inside it that is not focused.
class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

// The application's windows, then the window menu while it is open (a popup
// is not among Qt's own list of the application's windows), then the
// notices being told.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + static_cast<int>(Extras().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const auto extras = Extras();
        const auto extra = static_cast<std::size_t>(index - windows);
        return extra < extras.size() ? extras[extra] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto extras = Extras();
        const auto found = std::find(extras.begin(), extras.end(), child);
        if (child && found != extras.end())
            return QAccessibleApplication::childCount() + static_cast<int>(found - extras.begin());
        return QAccessibleApplication::indexOfChild(child);
    }

private:
    static std::vector<QAccessibleInterface*> Extras()
    {
        std::vector<QAccessibleInterface*> extras;
        const auto running = RunningDialogWindows();
        for (DialogWindow* dialog : running) {
            if (QMenu* menu = dialog->OpenMenu()) {
                extras.push_back(QAccessible::queryAccessibleInterface(menu));
                break;
            }
        }
        for (DialogWindow* dialog : running) {
            if (dialog->SpokenNotice()->isVisible())
                extras.push_back(QAccessible::queryAccessibleInterface(dialog->SpokenNotice()));
        }
        return extras;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    if (auto* edit = qobject_cast<QLineEdit*>(object); edit && edit->isReadOnly())
        return new ReadOnlyFieldAccessible(edit);
    if (auto* combo = dynamic_cast<ComboBox*>(object))
        return new ComboAccessible(combo);
    if (auto* view = dynamic_cast<ListView*>(object))
        return MakeListViewAccessible(view);
    if (auto* notice = dynamic_cast<Notice*>(object))
        return new NoticeAccessible(notice);
    if (auto* dialog = dynamic_cast<DialogWindow*>(object))
        return new DialogAccessible(dialog);
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(Factory);
    installed = true;
}

}  // namespace qtbackend
