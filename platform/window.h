// Windows and the small helpers the window classes use: the system menu,
// painting, and the binding of controls to members.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/message_map.h"
#include "platform/wintypes.h"

class CMenu;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    void Attach(HWND window) { m_hWnd = window; }
    HWND Detach();

    // A control of this window, wrapped in the class of its kind (a combobox
    // as CComboBox, and so on); a control bound by DDX_Control is returned as
    // its bound object. The wrappers live as long as the window's handle.
    CWnd* GetDlgItem(int id) const;

    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value);
    // The control's text read as a signed 32-bit integer; text that is not a
    // number reads as 0 and sets *translated to FALSE.
    int GetDlgItemInt(int id, BOOL* translated = nullptr) const;

    CMenu* GetSystemMenu(BOOL revert);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    struct DispatchResult {
        bool handled;     // an entry of the message maps ran
        bool useDefault;  // the handler asked for the default processing
        LRESULT result;
    };
    // Entry for the backend: runs the message maps for a message of this
    // window. Commands no entry takes go on to the application object.
    DispatchResult Dispatch(const Message& message);

    // Remembers `control` as the object for its handle (see GetDlgItem).
    void BindChild(CWnd& control);
    // Forgets the wrappers of child controls, once the handle is gone.
    void ReleaseChildren();

protected:
    void OnSysCommand(UINT id, LPARAM param);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    // Asks for the default processing of the message being handled.
    void Default();

    DECLARE_MESSAGE_MAP()

private:
    bool m_useDefault = false;
    mutable std::map<HWND, std::unique_ptr<CWnd>> m_temporaries;
    std::map<HWND, CWnd*> m_bound;
    std::unique_ptr<CMenu> m_systemMenu;
};

class CMenu {
public:
    explicit CMenu(HMENU menu = nullptr) : m_hMenu(menu) {}
    HMENU m_hMenu;
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, std::string_view text = {});
};

// Painting of a window between BeginPaint and EndPaint.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC();

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon);

private:
    CWnd* m_pWnd;
    HDC m_hDC;
};

struct CDataExchange {
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's control `id`.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

#ifndef _WIN32
int GetSystemMetrics(int index);
#endif
