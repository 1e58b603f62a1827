#include "platform/qt/dialog_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWindow>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/qt/combo_box.h"
#include "platform/qt/list_view.h"

namespace qtbackend {
namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(const QString& text)
{
    return text.toStdString();
}

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

Qt::WindowFlags FlagsFor(const DialogTemplate& tmpl)
{
    // A window with its own taskbar button is an ordinary top-level window;
    // others are dialogs that stay above their owner.
    Qt::WindowFlags flags = (tmpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if ((tmpl.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

bool TakesFocus(ControlClass controlClass)
{
    return controlClass != ControlClass::Static;
}

bool AllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& tmpl, QWidget* parent, CWnd* owner)
    : QDialog(parent, FlagsFor(tmpl)),
      m_owner(owner),
      m_self{this, this, true, 0, ControlClass::Static, tmpl.style, {}}
{
    Register(m_self);
    setWindowTitle(ToQString(tmpl.caption));
    // Every template asks for the shell's dialog font, which stands for the
    // desktop's sans-serif user-interface font, at the template's size.
    QFont shellFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    shellFont.setPointSize(tmpl.pointSize);
    setFont(shellFont);

    // Dialog units: a quarter of the average width of the letters and an
    // eighth of the font's height.
    const QFontMetrics metrics(font());
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseUnits = QSize((letters / 26 + 1) / 2, metrics.height());
    // Nothing makes a dialog frame resizable.
    setFixedSize(PixelsX(tmpl.cx), PixelsY(tmpl.cy));

    installEventFilter(this);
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
    }
    LinkLabels();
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

int DialogWindow::PixelsX(int dialogUnits) const
{
    return MulDiv(dialogUnits, m_baseUnits.width(), 4);
}

int DialogWindow::PixelsY(int dialogUnits) const
{
    return MulDiv(dialogUnits, m_baseUnits.height(), 8);
}

QWidget* DialogWindow::CreateControl(const DialogItem& item)
{
    QRect geometry(PixelsX(item.x), PixelsY(item.y), PixelsX(item.cx), PixelsY(item.cy));
    const int id = item.id;
    QWidget* widget = nullptr;

    switch (item.controlClass) {
        case ControlClass::Button: {
            auto* button = new QPushButton(ToQString(item.text), this);
            // The dialog, not the button, answers Enter; which button looks like
            // the default follows the focus (see UpdateDefaultButtonLook).
            button->setAutoDefault(false);
            if (item.style & BS_DEFPUSHBUTTON)
                m_defaultButton = m_controls.back().get();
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
    if (!TakesFocus(item.controlClass))
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return widget;
}

void DialogWindow::LinkLabels()
{
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        WindowRecord& control = *m_controls[i];
        if (!TakesFocus(control.controlClass))
            continue;
        // Tab follows the template's order.
        if (previous)
            QWidget::setTabOrder(previous, control.widget);
        previous = control.widget;
        UpdateAccessibleName(i);
    }
}

void DialogWindow::UpdateAccessibleName(std::size_t index)
{
    // An edit or combobox shows a value, not a name: screen readers name it
    // after the static text just before it.
    WindowRecord& control = *m_controls[index];
    if (control.controlClass != ControlClass::Edit && control.controlClass != ControlClass::ComboBox)
        return;
    QString name;
    if (index > 0 && m_controls[index - 1]->controlClass == ControlClass::Static)
        name = ToQString(m_controls[index - 1]->text).trimmed();
    control.widget->setAccessibleName(name);
}

std::size_t DialogWindow::IndexOf(const WindowRecord& control) const
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].get() == &control)
            return i;
    }
    return m_controls.size();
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
            const std::size_t index = IndexOf(window);
            if (index + 1 < m_controls.size())
                UpdateAccessibleName(index + 1);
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
        return ToStdString(windowTitle());
    switch (window.controlClass) {
        case ControlClass::Edit:
            return ToStdString(static_cast<QLineEdit*>(window.widget)->text());
        case ControlClass::ComboBox:
            return ToStdString(static_cast<QComboBox*>(window.widget)->currentText());
        default:
            return window.text;
    }
}

void DialogWindow::SendCommand(int id, UINT code)
{
    if (m_closing || !m_owner)
        return;
    Message message{MessageKind::Command};
    message.id = static_cast<UINT>(id);
    message.code = code;
    m_owner->Dispatch(message);
}

int DialogWindow::Run()
{
    m_owner->Attach(Handle());
    auto* dialog = dynamic_cast<CDialog*>(m_owner);
    if (dialog && dialog->HandleInitDialog())
        FocusFirstTabStop();
    UpdateDefaultButtonLook();
    if (!m_ended)
        exec();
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
    for (auto& control : m_controls) {
        if ((control->style & WS_TABSTOP) && TakesFocus(control->controlClass) && control->widget->isEnabled()) {
            control->widget->setFocus(Qt::TabFocusReason);
            // Arriving in an edit selects its text, so typing replaces it.
            if (control->controlClass == ControlClass::Edit)
                static_cast<QLineEdit*>(control->widget)->selectAll();
            return;
        }
    }
}

void DialogWindow::UpdateDefaultButtonLook()
{
    // A push button with the focus takes the default look, and Enter presses
    // it; elsewhere the template's default button has it.
    const WindowRecord* focused = RecordOf(focusWidget());
    const WindowRecord* look =
        focused && focused->dialog == this && focused->controlClass == ControlClass::Button ? focused : m_defaultButton;
    for (auto& control : m_controls) {
        if (control->controlClass == ControlClass::Button)
            static_cast<QPushButton*>(control->widget)->setDefault(control.get() == look);
    }
}

std::optional<int> DialogWindow::EnterCommand() const
{
    const WindowRecord* focused = RecordOf(focusWidget());
    if (focused && focused->dialog == this && focused->controlClass == ControlClass::Button)
        return focused->id;
    if (m_defaultButton) {
        if (!m_defaultButton->widget->isEnabled())
            return std::nullopt;
        return m_defaultButton->id;
    }
    return IDOK;
}

void DialogWindow::MoveWithinGroup(const WindowRecord& from, bool forward)
{
    const std::size_t index = IndexOf(from);
    if (index >= m_controls.size())
        return;
    std::size_t first = index;
    while (first > 0 && !(m_controls[first]->style & WS_GROUP))
        --first;
    std::size_t last = index + 1;
    while (last < m_controls.size() && !(m_controls[last]->style & WS_GROUP))
        ++last;
    const std::size_t size = last - first;
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t offset = forward ? step : size - step;
        WindowRecord& candidate = *m_controls[first + (index - first + offset) % size];
        if (TakesFocus(candidate.controlClass) && candidate.widget->isEnabled()) {
            candidate.widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool DialogWindow::HandleKey(WindowRecord* target, const QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const auto id = EnterCommand())
                SendCommand(*id, BN_CLICKED);
            return true;
        case Qt::Key_Escape:
            SendCommand(IDCANCEL, BN_CLICKED);
            return true;
        case Qt::Key_Space:
            if (modifiers == Qt::AltModifier) {
                OpenSystemMenu(mapToGlobal(QPoint(0, 0)));
                return true;
            }
            break;
        case Qt::Key_F4:
            if (modifiers == Qt::AltModifier) {
                ChooseSystemCommand(SC_CLOSE);
                return true;
            }
            break;
        case Qt::Key_F1:
            if (modifiers == Qt::NoModifier) {
                SendCommand(static_cast<int>(ZENKEL_ID_HELP), BN_CLICKED);
                return true;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Push buttons take no arrow keys: the arrows move within the group.
            if (modifiers == Qt::NoModifier && target && !target->isDialog &&
                target->controlClass == ControlClass::Button) {
                MoveWithinGroup(*target, key.key() == Qt::Key_Down || key.key() == Qt::Key_Right);
                return true;
            }
            break;
        default:
            break;
    }

    // A digits-only edit refuses other typed characters; pasting goes around this.
    if (target && target->controlClass == ControlClass::Edit && (target->style & ES_NUMBER) && !target->isDialog) {
        const QString text = key.text();
        const bool command = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.front().isPrint() && !AllDigits(text)) {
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
    WindowRecord* target = widget ? RecordOf(widget) : nullptr;
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(target, *static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            if (target && !target->isDialog && target->controlClass == ControlClass::Edit &&
                (target->style & ES_NUMBER)) {
                const auto* input = static_cast<QInputMethodEvent*>(event);
                if (!AllDigits(input->commitString()))
                    return true;
            }
            break;
        case QEvent::FocusIn:
            UpdateDefaultButtonLook();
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

SystemMenu& DialogWindow::GetSystemMenu()
{
    if (!m_systemMenu) {
        // The standard entries that apply to a window of fixed size.
        m_systemMenu =
            std::make_unique<SystemMenu>(SystemMenu{{{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close"}}});
    }
    return *m_systemMenu;
}

void DialogWindow::OpenSystemMenu(QPoint globalPosition)
{
    if (m_openMenu || m_ended)
        return;
    QMenu popup(this);
    for (const MenuEntry& entry : GetSystemMenu().entries) {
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
    Message message{MessageKind::SysCommand};
    message.wParam = id;
    const auto outcome = m_owner ? m_owner->Dispatch(message) : CWnd::DispatchResult{false, true, 0};
    if (!outcome.handled || outcome.useDefault)
        DefaultSysCommand(id);
}

void DialogWindow::DefaultSysCommand(UINT_PTR id)
{
    switch (id & 0xFFF0) {
        case SC_CLOSE:
            SendCommand(IDCANCEL, BN_CLICKED);
            break;
        case SC_MOVE:
            // Where the window system allows it, the window follows the pointer
            // until a button is pressed.
            if (QWindow* window = windowHandle())
                window->startSystemMove();
            break;
        default:
            break;
    }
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
