#include "platform/qt/dialog_window.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "platform/dialog.h"
#include "platform/qt/accessible_events.h"
#include "platform/qt/combo_box.h"
#include "platform/qt/list_view.h"
#include "platform/qt/notice.h"
#include "platform/qt/x11_events.h"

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

// The size of Qt's own interface font where no desktop sets one.
constexpr double QtDefaultPoints = 9;

// Every template asks for the shell's dialog font, which stands for the
// desktop's sans-serif user-interface font, at the template's size, grown
// or shrunk as the desktop's font is against Qt's own default.
QFont ShellFont(const DialogTemplate& tmpl)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(common::DesktopPointSize(tmpl.pointSize, font.pointSizeF(), QtDefaultPoints));
    return font;
}

common::DialogUnits UnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QString::fromLatin1(common::Alphabet.data(), std::ssize(common::Alphabet));
    return common::DialogUnits::ForFont(metrics.horizontalAdvance(alphabet), metrics.height());
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// On Wayland the compositor keeps the keyboard on the window a popup opened
// from, so a key that closes the popup (Escape closes a list while Qt asks
// who wants the key) then arrives at that window as an ordinary key press.
// It has done its work; the dialog must not take it as its own Escape.
// Where the popup holds the keyboard itself (X11), the key goes to the popup
// and this never sees it.
class PopupKeyGuard final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                m_popupBefore = QApplication::activePopupWidget() != nullptr;
                break;
            case QEvent::KeyPress: {
                const bool closedByThisKey = m_popupBefore && !QApplication::activePopupWidget();
                m_popupBefore = false;
                if (closedByThisKey)
                    return true;
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_popupBefore = false;
};

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& tmpl, QWidget* parent, CDialog* owner)
    : QDialog(parent, FlagsFor(tmpl)), DialogManager(tmpl, owner), m_units(UnitsOf(ShellFont(tmpl)))
{
    setWindowTitle(ToQString(tmpl.caption));
    setFont(ShellFont(tmpl));
    // Nothing makes a dialog frame resizable.
    m_fixedSize = QSize(m_units.X(tmpl.cx), m_units.Y(tmpl.cy));
    setFixedSize(m_fixedSize);

    installEventFilter(this);
    m_notice = new Notice(this);
    QWidget* previous = nullptr;
    for (const DialogItem& item : tmpl.items) {
        QWidget* widget = CreateControl(item);
        widget->installEventFilter(this);
        if (item.controlClass == ControlClass::ListView)
            Control(m_widgets.size()).list = static_cast<ListView*>(widget);
        m_widgets.push_back(widget);
        // The toolkit's own focus chain, for whatever walks it (the dialog
        // manager takes Tab itself), follows the template's order.
        if (common::TakesFocus(item)) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        UpdateAccessibleName(i);
        UpdateAccessibleDescription(i);
    }
}

DialogWindow::~DialogWindow()
{
    // The controls go first, while this object can still take their last events.
    Close();
    removeEventFilter(this);
    for (QWidget*& widget : m_widgets) {
        delete widget;
        widget = nullptr;
    }
}

QWidget* WidgetOf(const WindowRecord& window)
{
    DialogWindow& dialog = DialogOf(window);
    return window.IsDialog() ? &dialog : dialog.Widget(*dialog.IndexOf(&window));
}

DialogWindow& DialogOf(const WindowRecord& window)
{
    return *static_cast<DialogWindow*>(window.dialog);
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
            edit->setMaxLength(common::EditTextLimit);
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
            const common::ControlTraits traits = common::TraitsOf(item);
            if (traits.picture != common::Picture::None) {
                // Drawn in the screen's device pixels: the finer icon image
                // or bitmap drawing on a screen of more of them.
                const double ratio = devicePixelRatioF();
                QImage picture;
                if (traits.picture == common::Picture::Icon) {
                    const IconResource* icon = LoadIconResource(item.imageId);
                    const QSize device(static_cast<int>(traits.pictureWidth * ratio + 0.5),
                                       static_cast<int>(traits.pictureHeight * ratio + 0.5));
                    if (const QImage* best = icon ? icon->BestFor(device.width()) : nullptr) {
                        picture = best->scaled(device);
                        picture.setDevicePixelRatio(ratio);
                    }
                } else {
                    picture = LoadBitmapResource(item.imageId, ratio);
                }
                // A picture static takes the size of its picture.
                if (!picture.isNull()) {
                    label->setPixmap(QPixmap::fromImage(picture));
                    geometry.setSize(picture.deviceIndependentSize().toSize() + QSize(2 * border, 2 * border));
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
            if (common::TraitsOf(item).heightIncludesList) {
                // The closed box is one line of the dialog font and the
                // padding Qt's styles draw around it.
                const int lineHeight = fontMetrics().height();
                const int fieldHeight = lineHeight + 8;
                combo->setMaxVisibleItems(common::DropListEntries(geometry.height(), fieldHeight, lineHeight));
                geometry.setHeight(fieldHeight);
            }
            widget = combo;
            break;
        }
        case ControlClass::ListView: {
            auto* list = new ListView(this, fontMetrics().height() + 4, m_units);
            const bool border = (item.style & WS_BORDER) || (item.exStyle & WS_EX_CLIENTEDGE);
            list->setFrameStyle(border ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
            widget = list;
            break;
        }
    }

    widget->setGeometry(geometry);
    // Only edits have menus of their own; a right click on a static goes on
    // to the dialog, which opens the window menu.
    if (common::RightClickOn(&item) == common::RightClick::Nothing)
        widget->setContextMenuPolicy(Qt::PreventContextMenu);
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
        Items(), index, [this](std::size_t label) -> std::string_view { return Control(label).text; });
    if (!text)
        return;
    const QString name = ToQString(*text);
    // Qt tells readers of every name set, changed or not.
    if (m_widgets[index]->accessibleName() == name)
        return;
    m_widgets[index]->setAccessibleName(name);
    // A combobox's drop-down list offers the same choice.
    if (Items()[index].controlClass == ControlClass::ComboBox)
        static_cast<QComboBox*>(m_widgets[index])->view()->setAccessibleName(name);
}

void DialogWindow::UpdateAccessibleDescription(std::size_t index)
{
    const std::optional<std::size_t> by = common::DescribedBy(Items(), index);
    if (!by)
        return;
    QWidget* described = m_widgets[index];
    const QString text = ToQString(Control(*by).text).trimmed();
    // Each new text is told, even one the same as before: a recalculation
    // that comes to the same level is still heard to have been done.
    if (described->accessibleDescription() != text)
        described->setAccessibleDescription(text);
    // A reader tells a description as the field takes the focus, and when
    // asked where it is. A new text is told as it comes while the focus is
    // on the field (it was just worked out from what was typed there) or on
    // a push button (one that was pressed to work it out), never while the
    // user is busy in another control. Each new text is told, even one the
    // same as before: a recalculation that comes to the same level is still
    // heard to have been done.
    if (described->hasFocus() || qobject_cast<QPushButton*>(focusWidget()))
        m_notice->Tell(text);
}

std::vector<DialogWindow*> RunningDialogWindows()
{
    std::vector<DialogWindow*> windows;
    for (CDialog* dialog : RunningDialogs()) {
        if (const WindowRecord* record = Resolve(dialog->m_hWnd); record && record->IsDialog())
            windows.push_back(&DialogOf(*record));
    }
    return windows;
}

bool DialogWindow::Blocked() const
{
    const auto running = RunningDialogWindows();
    const auto self = std::find(running.begin(), running.end(), this);
    return self != running.end() && std::any_of(self + 1, running.end(), [](auto* above) { return !above->Ended(); });
}

std::optional<std::size_t> DialogWindow::ControlIndex(const QWidget* widget) const
{
    for (std::size_t i = 0; widget && i < m_widgets.size(); ++i) {
        if (m_widgets[i] == widget)
            return i;
    }
    return std::nullopt;
}

WindowRecord* DialogWindow::Find(const QWidget* widget)
{
    if (widget == this)
        return &Self();
    const std::optional<std::size_t> index = ControlIndex(widget);
    return index ? &Control(*index) : nullptr;
}

void DialogWindow::ShowCaption(std::string_view text)
{
    setWindowTitle(ToQString(text));
}

void DialogWindow::ShowText(std::size_t index, std::string_view text)
{
    QWidget* widget = m_widgets[index];
    switch (Items()[index].controlClass) {
        case ControlClass::Button:
            static_cast<QPushButton*>(widget)->setText(ToQString(text));
            break;
        case ControlClass::Static: {
            if (common::TraitsOf(Items()[index]).picture != common::Picture::None)
                break;
            static_cast<QLabel*>(widget)->setText(ToQString(text));
            if (index + 1 < m_widgets.size())
                UpdateAccessibleName(index + 1);
            if (index > 0)
                UpdateAccessibleDescription(index - 1);
            break;
        }
        case ControlClass::Edit:
            static_cast<QLineEdit*>(widget)->setText(ToQString(text));
            break;
        case ControlClass::ComboBox:
        case ControlClass::ListView:
            break;
    }
}

std::string DialogWindow::EditText(std::size_t index) const
{
    return static_cast<QLineEdit*>(m_widgets[index])->text().toStdString();
}

void DialogWindow::AddComboEntry(std::size_t index, std::string_view text)
{
    static_cast<ComboBox*>(m_widgets[index])->AddString(ToQString(text));
}

void DialogWindow::ShowComboSelection(std::size_t index, int entry)
{
    static_cast<ComboBox*>(m_widgets[index])->Select(entry);
}

int DialogWindow::ComboSelection(std::size_t index) const
{
    return static_cast<QComboBox*>(m_widgets[index])->currentIndex();
}

int DialogWindow::Run()
{
    // The control that has the focus now has it again once this dialog is
    // gone, whether or not a window manager hands the focus back.
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    const QPointer<QWidget> below = parentWidget();
    NotifyEnabledChanged(below);
    const int result = Open();
    NotifyEnabledChanged(below);
    if (previousFocus && previousFocus->window() != this) {
        previousFocus->window()->activateWindow();
        previousFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

void DialogWindow::RunModal()
{
    exec();
}

void DialogWindow::OnEnd(int result)
{
    done(result);
}

void DialogWindow::FocusControl(std::size_t index, bool forward, bool selectAll)
{
    m_widgets[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A line edit selects its text on a keyboard focus reason only when it
    // has no selection yet, and only once it shows: arriving selects it all.
    if (auto* edit = qobject_cast<QLineEdit*>(m_widgets[index]); edit && selectAll)
        edit->selectAll();
}

std::optional<std::size_t> DialogWindow::FocusedControl() const
{
    return ControlIndex(focusWidget());
}

void DialogWindow::ShowDefaultButtonLook(std::optional<std::size_t> button)
{
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (Items()[i].controlClass == ControlClass::Button)
            static_cast<QPushButton*>(m_widgets[i])->setDefault(button == i);
    }
}

void DialogWindow::OpenWindowMenu()
{
    OpenSystemMenu(mapToGlobal(QPoint(0, 0)), true);
}

bool DialogWindow::HandleKey(std::optional<std::size_t> target, const QKeyEvent& key)
{
    const auto held = key.modifiers();
    unsigned modifiers = (held & Qt::ShiftModifier ? unsigned{common::Shift} : 0u) |
                         (held & Qt::ControlModifier ? unsigned{common::Control} : 0u) |
                         (held & Qt::AltModifier ? unsigned{common::Alt} : 0u) |
                         (held & Qt::MetaModifier ? unsigned{common::Meta} : 0u);
    common::Key pressed = common::Key::Other;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pressed = common::Key::Enter;
            break;
        case Qt::Key_Escape:
            pressed = common::Key::Escape;
            break;
        case Qt::Key_Backtab:
            modifiers |= common::Shift;
            [[fallthrough]];
        case Qt::Key_Tab:
            pressed = common::Key::Tab;
            break;
        case Qt::Key_F1:
            pressed = common::Key::F1;
            break;
        case Qt::Key_F4:
            pressed = common::Key::F4;
            break;
        case Qt::Key_F10:
            pressed = common::Key::F10;
            break;
        case Qt::Key_Space:
            pressed = common::Key::Space;
            break;
        case Qt::Key_Menu:
            pressed = common::Key::Menu;
            break;
        case Qt::Key_Up:
            pressed = common::Key::Up;
            break;
        case Qt::Key_Down:
            pressed = common::Key::Down;
            break;
        case Qt::Key_Left:
            pressed = common::Key::Left;
            break;
        case Qt::Key_Right:
            pressed = common::Key::Right;
            break;
        default:
            break;
    }
    // A key the focused control passed on to the dialog comes from it.
    const std::optional<std::size_t> focused = target ? target : ControlIndex(focusWidget());
    if (CarryOut(common::DecideKey(Items(), focused, pressed, modifiers)))
        return true;
    if (target && common::TakesDigitsOnly(Items()[*target])) {
        const QString text = key.text();
        const bool command = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.front().isPrint()) {
            if (!common::AllDigits(text.toStdString())) {
                RefuseCharacter(*target);
                return true;
            }
            HideRefusalTip();
        }
    }
    return false;
}

void DialogWindow::RefuseCharacter(std::size_t index)
{
    QApplication::beep();
    auto* field = static_cast<QLineEdit*>(m_widgets[index]);
    const int caretX = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    const common::TipPlace place = common::RefusalTipPlace(field->width(), field->height(), caretX);
    if (!m_refusalTip)
        m_refusalTip = std::make_unique<Tip>();
    m_refusalTip->Show(ToQString(common::RefusalTitle), ToQString(common::RefusalText),
                       field->mapToGlobal(QPoint(place.x, place.y)), common::RefusalTipMilliseconds);
    m_notice->Tell(ToQString(common::RefusalSpoken));
}

void DialogWindow::HideRefusalTip()
{
    if (m_refusalTip)
        m_refusalTip->hide();
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (Closing())
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const std::optional<std::size_t> target = widget ? ControlIndex(widget) : std::nullopt;
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(target, *static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            if (target && common::TakesDigitsOnly(Items()[*target]) &&
                !common::AllDigits(static_cast<QInputMethodEvent*>(event)->commitString().toStdString())) {
                RefuseCharacter(*target);
                return true;
            }
            break;
        case QEvent::Show:
            if (watched == this)
                WatchOwnWindow();
            break;
        case QEvent::Resize:
            if (watched == this)
                KeepFixedSize();
            break;
        case QEvent::FocusIn:
            UpdateDefaultButtonLook();
            break;
        case QEvent::FocusOut:
            HideRefusalTip();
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

void DialogWindow::WatchOwnWindow()
{
    QWindow* window = windowHandle();
    if (!window || m_watchedWindow == window || !OnWayland())
        return;
    m_watchedWindow = window;
    window->installEventFilter(new PopupKeyGuard(window));
    // Qt's own title bar on Wayland offers maximise whatever the window's
    // flags say, and a maximised window must take the size the compositor
    // gives it. While maximised or full screen the window takes any size,
    // its controls where they always are. The limit goes as the request
    // leaves, before the compositor answers; it comes back only once the
    // window has its own size again (KeepFixedSize), since until the
    // compositor answers a request to restore, the window is still maximised.
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        else
            KeepFixedSize();
    });
}

void DialogWindow::KeepFixedSize()
{
    const QWindow* window = windowHandle();
    const bool stretched = window && (window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!stretched && size() == m_fixedSize && maximumSize() != m_fixedSize)
        setMaximumSize(m_fixedSize);
}

void DialogWindow::paintEvent(QPaintEvent* event)
{
    CWnd::DispatchResult outcome{false, true, 0};
    if (Owner() && !Closing()) {
        m_inPaint = true;
        outcome = Owner()->Dispatch(Message{MessageKind::Paint});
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
    if (!Ended())
        DoSystemCommand(SC_CLOSE);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens once the click that asked for it is over, so the press
    // and the release both reach this window before the menu takes the mouse.
    const QPoint position = event->globalPos();
    QMetaObject::invokeMethod(
        this, [this, position] { OpenSystemMenu(position, false); }, Qt::QueuedConnection);
}

void DialogWindow::OpenSystemMenu(QPoint globalPosition, bool byKeyboard)
{
    if (m_openMenu || Ended())
        return;
    QMenu popup(this);
    popup.setAccessibleName(QStringLiteral("Window menu"));
    for (const MenuEntry& entry : SystemMenu()) {
        // Wayland lets a client move its window only while a mouse button
        // is held (see StartMove), which is never so once a menu item is
        // chosen: the menu offers no Move there.
        if (entry.id == SC_MOVE && !(entry.flags & MF_SEPARATOR) && OnWayland())
            continue;
        if (entry.flags & MF_SEPARATOR)
            popup.addSeparator();
        else
            popup.addAction(ToQString(entry.text))->setData(QVariant::fromValue(static_cast<qulonglong>(entry.id)));
    }
    m_openMenu = &popup;
    m_openMenuByKeyboard = byKeyboard;
    // Opened from the keyboard, the menu starts on its first item, so the
    // next key acts on it and a screen reader says where the menu is.
    if (byKeyboard && !popup.actions().isEmpty())
        popup.setActiveAction(popup.actions().front());
    const QAction* chosen = popup.exec(globalPosition);
    m_openMenu = nullptr;
    if (chosen)
        DoSystemCommand(static_cast<UINT_PTR>(chosen->data().toULongLong()));
    else
        NotifyFocusBack(QApplication::focusWidget());
}

void DialogWindow::StartMove()
{
    // On X the window manager moves the window by keyboard, as from its own
    // window menu (with none running, nothing moves it); off X the window
    // follows the pointer where the window system allows it.
    if (windowHandle() && !StartKeyboardMove(windowHandle()))
        windowHandle()->startSystemMove();
}

void DialogWindow::SetIcon(const IconResource* icon, bool big)
{
    (big ? m_bigIcon : m_smallIcon) = icon;
    // Every size the icons hold: the window system picks the one for its
    // size and the screen's pixels (a task bar's 48, a switcher's 256).
    QIcon shown;
    for (const IconResource* source : {m_bigIcon, m_smallIcon}) {
        if (!source || (source == m_smallIcon && m_smallIcon == m_bigIcon))
            continue;
        for (const QImage& image : source->images)
            shown.addPixmap(QPixmap::fromImage(image));
    }
    setWindowIcon(shown);
}

}  // namespace qtbackend
