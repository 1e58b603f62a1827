// The window layer on the system dialog manager and common controls. Every
// call maps onto one Win32 call or message, except the list views', which
// serve their cells from the program (list_view.cpp); the ANSI entry points
// are used throughout because every text the program shows is ASCII.
#include "platform/backend.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/dialog_rules.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/win32/accessible_names.h"
#include "platform/win32/dialog_template_ex.h"
#include "platform/win32/list_view.h"
#include "platform/win32/system_menu.h"

namespace backend {
namespace {

HINSTANCE Module()
{
    return ::GetModuleHandleA(nullptr);
}

// The template of the dialog being created, for its WM_INITDIALOG.
const DialogTemplate* g_creating = nullptr;

// Paint structures between BeginPaint and EndPaint, innermost last.
std::vector<std::pair<HWND, PAINTSTRUCT>>& OpenPaints()
{
    static std::vector<std::pair<HWND, PAINTSTRUCT>> paints;
    return paints;
}

CDialog* OwnerOf(HWND dialog)
{
    return reinterpret_cast<CDialog*>(::GetWindowLongPtrA(dialog, DWLP_USER));
}

// A dialog procedure tells the dialog manager "handled" by returning TRUE;
// the message's own result goes into DWLP_MSGRESULT.
INT_PTR Handled(HWND dialog, LRESULT result)
{
    ::SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

// Places a dialog that did not move itself over the centre of its owner, or
// of the work area when it has none, as the dialog rules say.
void CentreDialog(HWND dialog)
{
    RECT outer;
    ::GetWindowRect(dialog, &outer);
    RECT screen;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    RECT area = screen;
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &area);
    const auto rect = [](const RECT& r) {
        return common::Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                            static_cast<int>(r.bottom)};
    };
    const common::Point place = common::DialogPlace(rect(area), static_cast<int>(outer.right - outer.left),
                                                    static_cast<int>(outer.bottom - outer.top), rect(screen));
    ::SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The template each open dialog was made from, for what changes with its DPI.
std::vector<std::pair<HWND, const DialogTemplate*>>& OpenTemplates()
{
    static std::vector<std::pair<HWND, const DialogTemplate*>> templates;
    return templates;
}

const DialogTemplate* TemplateOf(HWND dialog)
{
    for (const auto& [window, tmpl] : OpenTemplates()) {
        if (window == dialog)
            return tmpl;
    }
    return nullptr;
}

// The dialog's DPI: its monitor's where the system says (Windows 10 1607
// and later), else the system's.
int DpiOf(HWND dialog)
{
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto forWindow = reinterpret_cast<GetDpi>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (forWindow) {
        if (const UINT dpi = forWindow(dialog))
            return static_cast<int>(dpi);
    }
    HDC dc = ::GetDC(dialog);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(dialog, dc);
    return dpi;
}

// Bitmaps made for the dialogs' pictures, deleted with their dialog.
std::vector<std::pair<HWND, HBITMAP>>& MadeBitmaps()
{
    static std::vector<std::pair<HWND, HBITMAP>> bitmaps;
    return bitmaps;
}

void ForgetBitmaps(HWND dialog)
{
    auto& bitmaps = MadeBitmaps();
    std::erase_if(bitmaps, [dialog](const auto& made) {
        if (made.first != dialog)
            return false;
        ::DeleteObject(made.second);
        return true;
    });
}

// A bitmap from the bytes of a .bmp file.
HBITMAP BitmapOf(std::span<const unsigned char> file)
{
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPFILEHEADER header;
    std::memcpy(&header, file.data(), sizeof header);
    if (header.bfOffBits >= file.size())
        return nullptr;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + sizeof header);
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap =
        ::CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, file.data() + header.bfOffBits, info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// The pictures of the dialog's bitmap statics in the drawing for its DPI:
// at 192 DPI the logo drawn at twice its pixels, the size of the 96-DPI
// logo in a window twice the size. The static takes the size of its bitmap.
// At 96 DPI the template's own bitmap stays, unless `always` (after a DPI
// change, when a finer drawing may be showing).
void ShowPicturesForDpi(HWND dialog, const DialogTemplate& tmpl, int dpi, bool always)
{
    const int scale = PictureScale(dpi / 96.0);
    if (scale == 1 && !always)
        return;
    std::vector<HBITMAP> replaced;
    for (const auto& [window, bitmap] : MadeBitmaps()) {
        if (window == dialog)
            replaced.push_back(bitmap);
    }
    // The controls are the dialog's children in the template's order (their
    // ids need not be unique: a picture's is often IDC_STATIC).
    HWND control = ::GetWindow(dialog, GW_CHILD);
    for (const DialogItem& item : tmpl.items) {
        if (!control)
            break;
        HWND shown = control;
        control = ::GetWindow(control, GW_HWNDNEXT);
        if (common::TraitsOf(item).picture != common::Picture::Bitmap)
            continue;
        const std::span<const unsigned char> bytes = FindResourceData(ResourceKind::Bitmap, item.imageId, scale);
        HBITMAP bitmap = bytes.empty() ? nullptr : BitmapOf(bytes);
        if (!bitmap)
            continue;
        ::SendMessageA(shown, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        MadeBitmaps().emplace_back(dialog, bitmap);
    }
    // The drawings made for the DPI before are shown no more.
    std::erase_if(MadeBitmaps(), [&](const auto& made) {
        if (made.first != dialog || std::find(replaced.begin(), replaced.end(), made.second) == replaced.end())
            return false;
        ::DeleteObject(made.second);
        return true;
    });
}

INT_PTR InitDialog(HWND dialog, LPARAM param)
{
    auto* owner = reinterpret_cast<CDialog*>(param);
    ::SetWindowLongPtrA(dialog, DWLP_USER, param);
    owner->Attach(dialog);
    if (g_creating) {
        win32::NameControls(dialog, *g_creating);
        OpenTemplates().emplace_back(dialog, g_creating);
        ShowPicturesForDpi(dialog, *g_creating, DpiOf(dialog), false);
        // Wine's edit control holds 30,000 characters unless told; Windows'
        // own default is the shared limit.
        for (const DialogItem& item : g_creating->items)
            if (item.controlClass == ControlClass::Edit)
                ::SendDlgItemMessageA(dialog, item.id, EM_SETLIMITTEXT, common::EditTextLimit, 0);
    }

    RECT before;
    ::GetWindowRect(dialog, &before);
    const BOOL focusFirst = owner->HandleInitDialog();
    RECT after;
    ::GetWindowRect(dialog, &after);
    if (before.left == after.left && before.top == after.top)
        CentreDialog(dialog);
    // TRUE lets the dialog manager put the focus on the first tab stop.
    return focusFirst;
}

INT_PTR Dispatch(HWND dialog, CDialog& owner, const Message& message, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const CWnd::DispatchResult outcome = owner.Dispatch(message);
    if (outcome.handled && !outcome.useDefault) {
        // Unlike other messages, a dialog procedure returns the icon itself.
        if (msg == WM_QUERYDRAGICON)
            return static_cast<INT_PTR>(outcome.result);
        return Handled(dialog, outcome.result);
    }
    // What the dialog manager's default processing would do for a window that
    // lacks the system-menu style: it would open no menu on Alt+Space, so open
    // the window's menu here.
    if (msg == WM_SYSCOMMAND && win32::IsSystemMenuKey(dialog, wParam, lParam)) {
        win32::TrackSystemMenu(dialog, win32::SystemMenuAnchor(dialog));
        return Handled(dialog, 0);
    }
    return FALSE;
}

// Sees every message of a dialog's modal loop before the control it is for.
// Shift+F10 and the Menu key open the window's menu from whichever control
// has the focus; an edit would otherwise open its own editing menu.
LRESULT CALLBACK DialogMessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    static WPARAM swallowKeyUp = 0;
    auto* message = reinterpret_cast<MSG*>(lParam);
    const auto running = RunningDialogs();
    if (code == MSGF_DIALOGBOX && message && !running.empty() && running.back()->m_hWnd) {
        HWND dialog = running.back()->m_hWnd;
        const bool ours = message->hwnd == dialog || ::IsChild(dialog, message->hwnd);
        if (ours && win32::IsWindowMenuKey(*message)) {
            swallowKeyUp = message->wParam;
            win32::TrackSystemMenu(dialog, win32::SystemMenuAnchor(dialog));
            return TRUE;
        }
        // The key's release belongs to the menu that opened, not to the control.
        if (ours && swallowKeyUp && message->wParam == swallowKeyUp &&
            (message->message == WM_KEYUP || message->message == WM_SYSKEYUP)) {
            swallowKeyUp = 0;
            return TRUE;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The dialog's own message to set its lists' columns again after a DPI change.
UINT RescaleMessage()
{
    static const UINT message = ::RegisterWindowMessageA("zenkel.RescaleColumns");
    return message;
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        return InitDialog(dialog, lParam);
    if (msg == WM_DESTROY) {
        win32::ForgetNames(dialog);
        win32::ForgetLists(dialog);
        ForgetBitmaps(dialog);
        std::erase_if(OpenTemplates(), [dialog](const auto& open) { return open.first == dialog; });
    }
    // Moved to a monitor of another DPI, a per-monitor aware dialog is
    // scaled by the system, font and controls; once it has been, the lists'
    // columns are set again in the new font, and the pictures drawn for the
    // new DPI (the message's low word) are shown.
    if (msg == WM_DPICHANGED)
        ::PostMessageA(dialog, RescaleMessage(), LOWORD(wParam), 0);
    if (msg == RescaleMessage()) {
        win32::RescaleLists(dialog);
        if (const DialogTemplate* tmpl = TemplateOf(dialog))
            ShowPicturesForDpi(dialog, *tmpl, static_cast<int>(wParam), true);
        return TRUE;
    }
    // A list view asks for the cells it paints or is asked for, whatever
    // the state of the dialog's owner.
    if (msg == WM_NOTIFY) {
        LRESULT result = 0;
        if (win32::AnswerListRequest(*reinterpret_cast<const NMHDR*>(lParam), result))
            return Handled(dialog, result);
        return FALSE;
    }

    CDialog* owner = OwnerOf(dialog);
    // Messages before WM_INITDIALOG (WM_SETFONT and the like) and after the
    // owner has let go get the default processing.
    if (!owner || owner->m_hWnd != dialog)
        return FALSE;

    switch (msg) {
        case WM_COMMAND:
            return Dispatch(dialog, *owner, {MessageKind::Command, LOWORD(wParam), HIWORD(wParam), wParam, lParam}, msg,
                            wParam, lParam);
        case WM_SYSCOMMAND:
            return Dispatch(dialog, *owner, {MessageKind::SysCommand, 0, 0, wParam, lParam}, msg, wParam, lParam);
        case WM_PAINT:
            return Dispatch(dialog, *owner, {MessageKind::Paint, 0, 0, wParam, lParam}, msg, wParam, lParam);
        case WM_QUERYDRAGICON:
            return Dispatch(dialog, *owner, {MessageKind::QueryDragIcon, 0, 0, wParam, lParam}, msg, wParam, lParam);
        case WM_CONTEXTMENU:
            // A right click on the dialog itself (its background or caption), not
            // on one of its controls, opens the system menu the caption lacks.
            if (reinterpret_cast<HWND>(wParam) == dialog && !win32::HasCaptionMenu(dialog)) {
                win32::TrackSystemMenu(dialog, win32::ContextMenuAnchor(dialog, lParam));
                return Handled(dialog, 0);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

std::string Terminated(std::string_view text)
{
    return std::string(text);
}

}  // namespace

void Initialise(const char*)
{
    // The list view's class is registered by the application's own
    // InitCommonControls call before the first dialog is made.
    static HHOOK filter = ::SetWindowsHookExA(WH_MSGFILTER, DialogMessageFilter, nullptr, ::GetCurrentThreadId());
    (void)filter;
}

int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CDialog* owner)
{
    const std::vector<WORD> words = win32::BuildDialogTemplateEx(tmpl);
    g_creating = &tmpl;
    const INT_PTR result = ::DialogBoxIndirectParamA(Module(), reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), parent,
                                                     DialogProcedure, reinterpret_cast<LPARAM>(owner));
    return result == -1 ? -1 : static_cast<int>(result);
}

void EndDialog(HWND dialog, int result)
{
    ::EndDialog(dialog, result);
}

HWND GetDlgItem(HWND dialog, int id)
{
    return dialog ? ::GetDlgItem(dialog, id) : nullptr;
}

ControlClass GetControlClass(HWND control)
{
    char name[64] = {};
    ::GetClassNameA(control, name, static_cast<int>(sizeof name));
    auto is = [&](const char* wanted) { return ::lstrcmpiA(name, wanted) == 0; };
    if (is(WC_LISTVIEWA))
        return ControlClass::ListView;
    if (is("ComboBox"))
        return ControlClass::ComboBox;
    if (is("Edit"))
        return ControlClass::Edit;
    if (is("Button"))
        return ControlClass::Button;
    return ControlClass::Static;
}

void SetWindowText(HWND window, std::string_view text)
{
    ::SetWindowTextA(window, Terminated(text).c_str());
}

std::string GetWindowText(HWND window)
{
    const int length = ::GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

bool IsIconic(HWND window)
{
    return ::IsIconic(window) != FALSE;
}

RECT GetClientRect(HWND window)
{
    RECT rect{};
    ::GetClientRect(window, &rect);
    return rect;
}

void SetIcon(HWND window, HICON icon, bool big)
{
    ::SendMessageA(window, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(window, message, wParam, lParam);
}

HICON LoadIcon(int resourceId)
{
    return ::LoadIconA(Module(), MAKEINTRESOURCEA(resourceId));
}

int GetSystemMetrics(int index)
{
    return ::GetSystemMetrics(index);
}

HMENU GetSystemMenu(HWND window)
{
    return win32::PrepareSystemMenu(window);
}

bool AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text)
{
    if (flags & MF_SEPARATOR)
        return ::AppendMenuA(menu, flags, id, nullptr) != FALSE;
    return ::AppendMenuA(menu, flags, id, Terminated(text).c_str()) != FALSE;
}

HDC BeginPaint(HWND window)
{
    auto& paints = OpenPaints();
    paints.emplace_back(window, PAINTSTRUCT{});
    return ::BeginPaint(window, &paints.back().second);
}

void EndPaint(HWND window, HDC)
{
    auto& paints = OpenPaints();
    for (auto it = paints.rbegin(); it != paints.rend(); ++it) {
        if (it->first == window) {
            ::EndPaint(window, &it->second);
            paints.erase(std::next(it).base());
            return;
        }
    }
}

bool DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return ::DrawIcon(dc, x, y, icon) != FALSE;
}

int ComboAddString(HWND combo, std::string_view text)
{
    return static_cast<int>(::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Terminated(text).c_str())));
}

int ComboSetCurSel(HWND combo, int index)
{
    return static_cast<int>(::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int ComboGetCurSel(HWND combo)
{
    return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

}  // namespace backend
