/*
 * Carries out window calls by passing the object's handle to the backend, and takes messages to
 * their handlers. Dispatch tries the window's message map first and then, for commands, the
 * application's. Child controls are found by handle in two tables: the objects that DDX_Control
 * bound, and the wrappers that GetDlgItem makes on demand. ReleaseChildren empties both.
 */
#include "platform/window.h"

#include <charconv>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/common/handler_scope.h"
#include "platform/controls.h"
#include "platform/field_text.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() = default;

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    m_hWnd = nullptr;
    return window;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    HWND control = backend::GetDlgItem(m_hWnd, id);
    if (!control)
        return nullptr;
    // Bound objects come first, so callers get the object that was attached to the control and not
    // a second wrapper for the same handle.
    if (auto bound = m_bound.find(control); bound != m_bound.end())
        return bound->second;
    // The first request creates an empty slot and fills it below; later requests return the same
    // wrapper, until ReleaseChildren clears the table.
    auto& slot = m_temporaries[control];
    if (!slot) {
        switch (backend::GetControlClass(control)) {
            case ControlClass::ComboBox:
                slot = std::make_unique<CComboBox>();
                break;
            case ControlClass::ListView:
                slot = std::make_unique<CListCtrl>();
                break;
            case ControlClass::Edit:
                slot = std::make_unique<CEdit>();
                break;
            case ControlClass::Button:
                slot = std::make_unique<CButton>();
                break;
            case ControlClass::Static:
                slot = std::make_unique<CStatic>();
                break;
        }
        slot->Attach(control);
    }
    return slot.get();
}

void CWnd::SetDlgItemText(int id, std::string_view text)
{
    backend::SetWindowText(backend::GetDlgItem(m_hWnd, id), text);
}

std::string CWnd::GetDlgItemText(int id) const
{
    return backend::GetWindowText(backend::GetDlgItem(m_hWnd, id));
}

void CWnd::SetDlgItemInt(int id, int value)
{
    // The longest value, "-2147483648", takes 11 characters. std::to_chars writes no terminator,
    // so the length comes from the end pointer.
    char buffer[12];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    SetDlgItemText(id, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

int CWnd::GetDlgItemInt(int id, BOOL* translated) const
{
    // A number outside int32 arrives clamped and still counts as translated. Text that is no
    // number gives 0, so only `translated` tells it from a real zero.
    const auto value = ParseFieldInteger(GetDlgItemText(id));
    if (translated)
        *translated = value ? TRUE : FALSE;
    return value.value_or(0);
}

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    (void)revert;  // the menu is never modified beyond appending, so there is nothing to revert
    HMENU menu = backend::GetSystemMenu(m_hWnd);
    if (!menu)
        return nullptr;
    // The wrapper is replaced only when the handle has changed, so a pointer returned earlier
    // stays valid while the menu is the same.
    if (!m_systemMenu || m_systemMenu->m_hMenu != menu)
        m_systemMenu = std::make_unique<CMenu>(menu);
    return m_systemMenu.get();
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    backend::SetIcon(m_hWnd, icon, bigIcon != FALSE);
    return icon;
}

BOOL CWnd::IsIconic() const
{
    return backend::IsIconic(m_hWnd) ? TRUE : FALSE;
}

void CWnd::GetClientRect(RECT* rect) const
{
    *rect = backend::GetClientRect(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return backend::SendMessage(m_hWnd, message, wParam, lParam);
}

CWnd::DispatchResult CWnd::Dispatch(const Message& message)
{
    // Handlers may run modal dialogs that dispatch to this window again.
    const bool outer = m_useDefault;
    m_useDefault = false;
    // The scope ends as the function returns, after the application's handler too, so lists held
    // by either handler are drawn then.
    const common::HandlerScope scope;
    LRESULT result = 0;
    bool handled = OnCmdMsg(message, &result);
    if (!handled && message.kind == MessageKind::Command) {
        if (CWinApp* app = AfxGetApp())
            handled = app->OnCmdMsg(message, &result);
    }
    // The flag must be read before the next line restores the outer dispatch's value, or this
    // handler's call to Default() would be lost.
    const DispatchResult outcome{handled, m_useDefault, result};
    m_useDefault = outer;
    return outcome;
}

// The control must already have its handle, which is the key. Only its address is stored, so it
// has to live until ReleaseChildren, which calls Detach on it.
void CWnd::BindChild(CWnd& control)
{
    m_bound[control.m_hWnd] = &control;
}

// Bound controls belong to others and are only detached, while the temporary wrappers and the
// system menu wrapper are owned here and destroyed. Pointers from GetDlgItem to temporaries and
// from GetSystemMenu dangle after this.
void CWnd::ReleaseChildren()
{
    for (auto& [handle, control] : m_bound)
        control->Detach();
    m_bound.clear();
    m_temporaries.clear();
    m_systemMenu.reset();
}

// This and the next two handlers only ask for default handling. A derived handler that calls its
// base version therefore sets the flag that Dispatch returns with its outcome.
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    Default();
    return nullptr;
}

void CWnd::Default()
{
    m_useDefault = true;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, std::string_view text)
{
    return backend::AppendMenu(m_hMenu, flags, id, text) ? TRUE : FALSE;
}

CPaintDC::CPaintDC(CWnd* window) : m_pWnd(window), m_hDC(backend::BeginPaint(window->m_hWnd)) {}

// Ends the painting that the constructor began, through the same window, so the window object must
// outlive this one.
CPaintDC::~CPaintDC()
{
    backend::EndPaint(m_pWnd->m_hWnd, m_hDC);
}

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    return backend::DrawIcon(m_hDC, x, y, icon) ? TRUE : FALSE;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // A control that already has a handle is left alone, so repeating the data exchange does not
    // attach it again.
    if (control.m_hWnd)
        return;
    control.Attach(backend::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id));
    if (control.m_hWnd)
        pDX->m_pDlgWnd->BindChild(control);
}

#ifndef _WIN32
int GetSystemMetrics(int index)
{
    return backend::GetSystemMetrics(index);
}
#endif
