#include "platform/qt/dialog_window.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "platform/dialog.h"
#include "platform/qt/accessible.h"
#include "platform/qt/combo_box.h"
#include "platform/qt/list_view.h"

namespace qtbackend {
namespace {

Qt::WindowFlags FlagsFor(const DialogTemplate& tmpl)
{
    // A window with its own taskbar button is an ordinary top-level window;
    // others are dialogs that stay above their owner.
    Qt::WindowFlags flags = (tmpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    // The window manager is told what the styles ask for and nothing more: a
    // caption alone has no buttons, a system menu brings the close button,
    // and minimise and maximise buttons come only with their own styles.
    flags |= Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if ((tmpl.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (tmpl.style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (tmpl.style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Every template asks for the shell's dialog font, which stands for the
// desktop's sans-serif user-interface font, at the template's size.
QFont ShellFont(const DialogTemplate& tmpl)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(tmpl.pointSize);
    return font;
}

common::DialogUnits UnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QString::fromLatin1(common::Alphabet.data(), std::ssize(common::Alphabet));
    return common::DialogUnits::ForFont(metrics.horizontalAdvance(alphabet), metrics.height());
}

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& tmpl, QWidget* parent, CWnd* owner)
    : QDialog(parent, FlagsFor(tmpl)),
      m_owner(owner),
      m_items(tmpl.items),
      m_self{this, this, true, 0, ControlClass::Static, tmpl.style, {}},
      m_units(UnitsOf(ShellFont(tmpl))),
      m_systemMenu(common::StandardSystemMenu())
{
    Register(m_self);
    setWindowTitle(ToQString(tmpl.caption));
    setFont(ShellFont(tmpl));
    // Nothing makes a dialog frame resizable.
    setFixedSize(m_units.X(tmpl.cx), m_units.Y(tmpl.cy));

    installEventFilter(this);
    QWidget* previous = nullptr;
    for (const DialogItem& item : tmpl.items) {
        auto control = std::make_unique<WindowRecord>(
            WindowRecord{this, nullptr, false, item.id, item.controlClass, item.style, {}});
        if (item.controlClass == ControlClass::Static || item.controlClass == ControlClass::Button ||
            item.controlClass == ControlClass::ListView)
            control->text = std::string(item.text);
        m_controls.push_back(std::move(control));
        WindowRecord& record = *m_controls.back();
        record.widget = CreateControl(item);
        record.widget->installEventFilter(this);
        Register(record);
        // Tab follows the template's order.
        if (common::TakesFocus(item)) {
            if (previous)
                QWidget::setTabOrder(previous, record.widget);
            previous = record.widget;
        }
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        UpdateAccessibleName(i);
}

DialogWindow::~DialogWindow()
{
    // The controls go first, while this object can still take their last events.
    m_closing = true;
    for (auto& control : m_controls) {
        Unregister(*control);
        delete control->widget;
        control->widget = nullptr;
    }
    Unregister(m_self);
}

QWidget* DialogWindow::CreateControl(const DialogItem& item)
{
    QRect geometry(m_units.X(item.x), m_units.Y(item.y), m_units.X(item.cx), m_units.Y(item.cy));
    const int id = item.id;
    QWidget* widget = nullptr;

    switch (item.controlClass) {
        case ControlClass::Button: {
            auto* button = new QPushButton(ToQString(item.text), this);
            // The dialog, not the button, answers Enter; which button looks like
            // the default follows the focus (see UpdateDefaultButtonLook).
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id] { SendCommand(id, BN_CLICKED); });
            button->setContextMenuPolicy(Qt::PreventContextMenu);
            widget = button;
            break;
        }
        case ControlClass::Edit: {
            auto* edit = new QLineEdit(ToQString(item.text), this);
            edit->setFrame((item.style & WS_BORDER) || (item.exStyle & WS_EX_CLIENTEDGE));
            if (item.style & ES_READONLY) {
                edit->setReadOnly(true);
                // A read-only field shows the dialog's background, a hint that it cannot be typed in.
                QPalette colours = edit->palette();
                colours.setColor(QPalette::Base, colours.color(QPalette::Window));
                edit->setPalette(colours);
            }
            widget = edit;
            break;
        }
        case ControlClass::Static: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setIndent(0);
            label->setMargin(0);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            int border = 0;
            if (item.style & SS_SUNKEN) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setLineWidth(1);
                border = 1;
            }
            const DWORD type = item.style & SS_TYPEMASK;
            if (type == SS_ICON || type == SS_BITMAP) {
                QImage picture;
                if (type == SS_ICON) {
                    const IconResource* icon = LoadIconResource(item.imageId);
                    if (const QImage* best = icon ? icon->BestFor(32) : nullptr)
                        picture = best->scaled(32, 32);
                } else {
                    picture = LoadBitmapResource(item.imageId);
                }
                // A picture static takes the size of its picture.
                if (!picture.isNull()) {
                    label->setPixmap(QPixmap::fromImage(picture));
                    geometry.setSize(picture.size() + QSize(2 * border, 2 * border));
                }
            } else {
                label->setWordWrap(true);
                label->setText(ToQString(item.text));
            }
            widget = label;
            break;
        }
        case ControlClass::ComboBox: {
            auto* combo = new ComboBox(this, [this, id] { SendCommand(id, CBN_SELCHANGE); });
            combo->setContextMenuPolicy(Qt::PreventContextMenu);
            // The template's height includes the dropped-down list.
            const int lineHeight = fontMetrics().height();
            const int fieldHeight = lineHeight + 8;
            combo->setMaxVisibleItems(std::max(1, (geometry.height() - fieldHeight) / lineHeight));
            geometry.setHeight(fieldHeight);
            widget = combo;
            break;
        }
        case ControlClass::ListView: {
            auto* list = new ListView(this, fontMetrics().height() + 4);
            const bool border = (item.style & WS_BORDER) || (item.exStyle & WS_EX_CLIENTEDGE);
            list->setFrameStyle(border ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
            list->setContextMenuPolicy(Qt::PreventContextMenu);
            widget = list;
            break;
        }
    }

    widget->setGeometry(geometry);
    if (!common::TakesFocus(item))
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy(common::IsTabStop(item) ? Qt::StrongFocus : Qt::ClickFocus);
    return widget;
}

void DialogWindow::UpdateAccessibleName(std::size_t index)
{
    // The name is heard, never shown.
    const auto text = common::AccessibleName(
        m_items, index, [this](std::size_t label) -> std::string_view { return m_controls[label]->text; });
    if (!text)
        return;
    const QString name = ToQString(*text);
    m_controls[index]->widget->setAccessibleName(name);
    // A combobox's drop-down list offers the same choice.
    if (m_items[index].controlClass == ControlClass::ComboBox)
        static_cast<QComboBox*>(m_controls[index]->widget)->view()->setAccessibleName(name);
}

std::vector<DialogWindow*> RunningDialogWindows()
{
    std::vector<DialogWindow*> windows;
    for (CDialog* dialog : RunningDialogs()) {
        if (const WindowRecord* record = Resolve(dialog->m_hWnd); record && record->isDialog)
            windows.push_back(record->dialog);
    }
    return windows;
}

bool DialogWindow::Blocked() const
{
    const auto running = RunningDialogWindows();
    const auto self = std::find(running.begin(), running.end(), this);
    return self != running.end() && std::any_of(self + 1, running.end(), [](auto* above) { return !above->m_ended; });
}

std::optional<std::size_t> DialogWindow::IndexOf(const QWidget* widget) const
{
    for (std::size_t i = 0; widget && i < m_controls.size(); ++i) {
        if (m_controls[i]->widget == widget)
            return i;
    }
    return std::nullopt;
}

WindowRecord* DialogWindow::Find(const QWidget* widget)
{
    if (widget == this)
        return &m_self;
    const std::optional<std::size_t> index = IndexOf(widget);
    return index ? m_controls[*index].get() : nullptr;
}

WindowRecord* DialogWindow::FindControl(int id)
{
    for (auto& control : m_controls) {
        if (control->id == id)
            return control.get();
    }
    return nullptr;
}

void DialogWindow::SetText(WindowRecord& window, std::string_view text)
{
    const QString value = ToQString(text);
    if (window.isDialog) {
        setWindowTitle(value);
        return;
    }
    switch (window.controlClass) {
        case ControlClass::Button:
            window.text = std::string(text);
            static_cast<QPushButton*>(window.widget)->setText(value);
            break;
        case ControlClass::Static: {
            window.text = std::string(text);
            auto* label = static_cast<QLabel*>(window.widget);
            const DWORD type = window.style & SS_TYPEMASK;
            if (type == SS_ICON || type == SS_BITMAP)
                break;
            label->setText(value);
            if (const auto index = IndexOf(window.widget); index && *index + 1 < m_controls.size())
                UpdateAccessibleName(*index + 1);
            break;
        }
        case ControlClass::Edit:
            static_cast<QLineEdit*>(window.widget)->setText(value);
            break;
        case ControlClass::ComboBox: {
            // A drop-down list has no text of its own: the text picks the item it names.
            auto* combo = static_cast<ComboBox*>(window.widget);
            const int match = combo->findText(value, Qt::MatchFixedString);
            if (match >= 0)
                combo->SetCurSel(match);
            break;
        }
        case ControlClass::ListView:
            window.text = std::string(text);
            break;
    }
}

std::string DialogWindow::Text(const WindowRecord& window) const
{
    if (window.isDialog)
        return windowTitle().toStdString();
    switch (window.controlClass) {
        case ControlClass::Edit:
            return static_cast<QLineEdit*>(window.widget)->text().toStdString();
        case ControlClass::ComboBox:
            return static_cast<QComboBox*>(window.widget)->currentText().toStdString();
        default:
            return window.text;
    }
}

void DialogWindow::SendCommand(int id, UINT code)
{
    if (!m_closing && m_owner)
        common::SendCommand(*m_owner, id, code);
}

int DialogWindow::Run()
{
    // The control that has the focus now has it again once this dialog is
    // gone, whether or not a window manager hands the focus back.
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    const QPointer<QWidget> below = parentWidget();
    NotifyEnabledChanged(below);
    m_owner->Attach(Handle());
    auto* dialog = dynamic_cast<CDialog*>(m_owner);
    if (dialog && dialog->HandleInitDialog())
        FocusFirstTabStop();
    UpdateDefaultButtonLook();
    if (!m_ended)
        exec();
    NotifyEnabledChanged(below);
    if (previousFocus && previousFocus->window() != this) {
        previousFocus->window()->activateWindow();
        previousFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return m_result;
}

void DialogWindow::End(int result)
{
    m_result = result;
    m_ended = true;
    done(result);
}

void DialogWindow::FocusFirstTabStop()
{
    const std::size_t first = common::FirstTabStop(m_items);
    if (first >= m_controls.size())
        return;
    m_controls[first]->widget->setFocus(Qt::TabFocusReason);
    // Arriving in an edit selects its text, so typing replaces it.
    if (m_items[first].controlClass == ControlClass::Edit)
        static_cast<QLineEdit*>(m_controls[first]->widget)->selectAll();
}

void DialogWindow::UpdateDefaultButtonLook()
{
    // A push button with the focus takes the default look, and Enter presses
    // it; elsewhere the template's default button has it.
    std::optional<std::size_t> look = IndexOf(focusWidget());
    if (!look || m_items[*look].controlClass != ControlClass::Button)
        look = common::DefaultButton(m_items);
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_items[i].controlClass == ControlClass::Button)
            static_cast<QPushButton*>(m_controls[i]->widget)->setDefault(look == i);
    }
}

bool DialogWindow::HandleKey(std::optional<std::size_t> target, const QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            SendCommand(common::EnterCommand(m_items, IndexOf(focusWidget())), BN_CLICKED);
            return true;
        case Qt::Key_Escape:
            SendCommand(IDCANCEL, BN_CLICKED);
            return true;
        case Qt::Key_Space:
        case Qt::Key_F10:
        case Qt::Key_Menu: {
            // Alt+Space, and the keyboard's ways to the menu of a right-click
            // on the background, which desktops leave to the program.
            const auto wanted = key.key() == Qt::Key_Space ? Qt::AltModifier
                                : key.key() == Qt::Key_F10 ? Qt::ShiftModifier
                                                           : Qt::NoModifier;
            if (modifiers != wanted)
                break;
            OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
            return true;
        }
        case Qt::Key_F4:
            if (modifiers != Qt::AltModifier)
                break;
            ChooseSystemCommand(SC_CLOSE);
            return true;
        case Qt::Key_F1:
            if (modifiers != Qt::NoModifier)
                break;
            SendCommand(static_cast<int>(ZENKEL_ID_HELP), BN_CLICKED);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Push buttons take no arrow keys: the arrows move within the group.
            if (modifiers != Qt::NoModifier || !target || m_items[*target].controlClass != ControlClass::Button)
                break;
            const bool forward = key.key() == Qt::Key_Down || key.key() == Qt::Key_Right;
            const std::size_t next = common::NextInGroup(m_items, *target, forward);
            if (next != *target)
                m_controls[next]->widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        default:
            break;
    }
    if (target && common::TakesDigitsOnly(m_items[*target])) {
        const QString text = key.text();
        const bool command = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.front().isPrint() && !common::AllDigits(text.toStdString())) {
            QApplication::beep();
            return true;
        }
    }
    return false;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_closing)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const std::optional<std::size_t> target = widget ? IndexOf(widget) : std::nullopt;
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(target, *static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            if (target && common::TakesDigitsOnly(m_items[*target]) &&
                !common::AllDigits(static_cast<QInputMethodEvent*>(event)->commitString().toStdString()))
                return true;
            break;
        case QEvent::FocusIn:
            UpdateDefaultButtonLook();
            break;
        case QEvent::ContextMenu:
            // Some window systems follow the Menu key with a context-menu
            // event for the focused control; the key press has opened the
            // window menu already, so an edit must not add its own.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                return true;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::paintEvent(QPaintEvent* event)
{
    CWnd::DispatchResult outcome{false, true, 0};
    if (m_owner && !m_closing) {
        m_inPaint = true;
        outcome = m_owner->Dispatch(Message{MessageKind::Paint});
        m_inPaint = false;
    }
    if (!outcome.handled || outcome.useDefault)
        QDialog::paintEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // Only EndDialog ends the dialog; a request to close it from outside is
    // the system menu's Close.
    event->ignore();
    if (!m_ended)
        ChooseSystemCommand(SC_CLOSE);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens once the click that asked for it is over, so the press
    // and the release both reach this window before the menu takes the mouse.
    const QPoint position = event->globalPos();
    QMetaObject::invokeMethod(
        this, [this, position] { OpenSystemMenu(position); }, Qt::QueuedConnection);
}

void DialogWindow::OpenSystemMenu(QPoint globalPosition)
{
    if (m_openMenu || m_ended)
        return;
    QMenu popup(this);
    popup.setAccessibleName(QStringLiteral("Window menu"));
    for (const MenuEntry& entry : m_systemMenu) {
        if (entry.flags & MF_SEPARATOR)
            popup.addSeparator();
        else
            popup.addAction(ToQString(entry.text))->setData(QVariant::fromValue(static_cast<qulonglong>(entry.id)));
    }
    m_openMenu = &popup;
    const QAction* chosen = popup.exec(globalPosition);
    m_openMenu = nullptr;
    if (chosen)
        ChooseSystemCommand(static_cast<UINT_PTR>(chosen->data().toULongLong()));
}

void DialogWindow::ChooseSystemCommand(UINT_PTR id)
{
    if (!m_owner || !common::SystemCommandWantsDefault(*m_owner, id) || common::DefaultSystemCommand(*m_owner, id))
        return;
    // Move: where the window system allows it, the window follows the
    // pointer until a button is pressed.
    if ((id & 0xFFF0) == SC_MOVE && windowHandle())
        windowHandle()->startSystemMove();
}

void DialogWindow::SetIcon(const IconResource* icon, bool big)
{
    (big ? m_bigIcon : m_smallIcon) = icon;
    QIcon shown;
    for (const IconResource* source : {m_bigIcon, m_smallIcon}) {
        if (!source)
            continue;
        if (const QImage* image = source->BestFor(source == m_bigIcon ? 32 : 16))
            shown.addPixmap(QPixmap::fromImage(*image));
    }
    setWindowIcon(shown);
}

}  // namespace qtbackend
