#include "platform/qt/accessible.h"

#include <algorithm>
#include <map>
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
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBoundaryFinder>
#include <QWindow>

#include "platform/qt/combo_box.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/list_view.h"
#include "platform/qt/list_view_accessible.h"
#include "platform/qt/notice.h"
#include "platform/qt/part_accessible.h"

namespace qtbackend {
namespace {

// One line of text to read: the fields and the current item of the
// drop-down list. Readers take the text interface for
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
    // Where the control draws its line: its font, and the area of the
    // widget (in its own pixels) that the text starts in, left-aligned.
    virtual const QWidget* TextWidget() const = 0;
    virtual QRect TextArea() const = 0;

    // Readers place text on the screen by its characters' boxes (a review
    // of the window goes by them line by line).
    QRect characterRect(int offset) const override
    {
        const QString all = Line();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(TextWidget()->font());
        const QRect area = TextArea();
        const int top = area.top() + (area.height() - metrics.height()) / 2;
        const QRect box(area.left() + metrics.horizontalAdvance(all.left(offset)), top,
                        std::max(1, metrics.horizontalAdvance(all.at(offset))), metrics.height());
        return QRect(TextWidget()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    // The whole line is one run of the same (no) attributes; readers that
    // split a line by its runs would otherwise drop its last character.
    QString attributes(int offset, int* start, int* end) const override
    {
        if (offset < 0 || offset > characterCount()) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = characterCount();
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

// One choice of a drop-down list; the current one is selected, and has the
// focus while the box has it and its list is closed.
class ComboItemAccessible final : public PartAccessible<ComboBox> {
public:
    ComboItemAccessible(ComboBox* combo, int index) : PartAccessible(combo), m_index(index) {}

    ComboBox* Combo() const { return m_owner; }
    int Index() const { return m_index; }

    bool isValid() const override { return m_owner && m_index < m_owner->count(); }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? m_owner->itemText(m_index) : QString();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QRect rect() const override
    {
        // Only the current choice is shown, in the box.
        if (!isValid() || m_owner->currentIndex() != m_index)
            return {};
        return QRect(m_owner->mapToGlobal(QPoint(0, 0)), m_owner->size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = m_owner->currentIndex() == m_index;
        state.selectable = true;
        state.selected = current;
        state.focusable = true;
        state.focused = current && m_owner->hasFocus() && !m_owner->view()->isVisible();
        state.invisible = state.offscreen = !current;
        return state;
    }

private:
    int m_index;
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
    const QWidget* TextWidget() const override { return Combo(); }
    QRect TextArea() const override
    {
        QStyleOptionComboBox option;
        option.initFrom(Combo());
        option.editable = false;
        return Combo()->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Combo());
    }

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

    // The choices, as items of the box itself: a reader that follows the
    // current item of the closed box stays in the box, rather than entering
    // a list that is not open. The open list is a window of its own, with
    // the toolkit's own items.
    int childCount() const override { return Combo()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Combo()->count())
            return nullptr;
        // Items handed out name choices by their place; new choices move them.
        if (m_itemsFor != Combo()->count()) {
            Forget();
            m_itemsFor = Combo()->count();
        }
        auto& id = m_items.emplace(index, 0).first->second;
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new ComboItemAccessible(Combo(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const ComboItemAccessible*>(child);
        return item && item->Combo() == Combo() ? item->Index() : -1;
    }
    ~ComboAccessible() override { Forget(); }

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

private:
    void Forget() const
    {
        for (const auto& [index, id] : m_items) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
        m_items.clear();
    }

    mutable std::map<int, QAccessible::Id> m_items;
    mutable int m_itemsFor = 0;  // the number of choices when they were handed out
};

// A field: a line to read and select, and to type in unless it is read-only.
// Qt's own interface calls a read-only field editable as well, and, with
// the caret at the end of the line, gives readers the line without its
// last character ("150" for 1500).
class FieldAccessible final : public QAccessibleWidget, public LineOfText, public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // What a reader or tool writes goes in as pasted text does.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (Edit()->isReadOnly() || start < 0 || end < start || end > Edit()->text().size())
            return;
        Edit()->setText(Edit()->text().replace(start, end - start, text));
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QString Line() const override { return Edit()->text(); }
    const QWidget* TextWidget() const override { return Edit(); }
    QRect TextArea() const override
    {
        // A line edit keeps its text two pixels in from its frame.
        constexpr int InnerMargin = 2;
        return Edit()->contentsRect().marginsRemoved(Edit()->textMargins()).adjusted(InnerMargin, 0, -InnerMargin, 0);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !Edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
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
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return new FieldAccessible(edit);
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
