#include "platform/win32/system_menu.h"

#include <optional>

#include "platform/common/dialog_rules.h"

namespace win32 {
namespace {

bool RemoveCommand(HMENU menu, UINT command)
{
    return ::DeleteMenu(menu, command, MF_BYCOMMAND) != FALSE;
}

bool IsSeparator(HMENU menu, int position)
{
    return (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// Separators left at the top or side by side once entries are gone.
void TidySeparators(HMENU menu)
{
    int position = 0;
    bool previousWasSeparator = true;  // a separator at the top has nothing to separate
    while (position < ::GetMenuItemCount(menu)) {
        const bool separator = IsSeparator(menu, position);
        if (separator && previousWasSeparator) {
            ::DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
            continue;
        }
        previousWasSeparator = separator;
        ++position;
    }
}

// Restore, Size, Minimize and Maximize do nothing for a window that cannot
// be resized, minimised or maximised, so a dialog's menu leaves them out.
void FitToFrame(HMENU menu, DWORD style)
{
    bool removed = false;
    if (!(style & WS_THICKFRAME))
        removed |= RemoveCommand(menu, SC_SIZE);
    if (!(style & WS_MINIMIZEBOX))
        removed |= RemoveCommand(menu, SC_MINIMIZE);
    if (!(style & WS_MAXIMIZEBOX))
        removed |= RemoveCommand(menu, SC_MAXIMIZE);
    if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        removed |= RemoveCommand(menu, SC_RESTORE);
    // Only the first call finds entries to remove; later ones must not touch
    // separators the program has appended since.
    if (removed)
        TidySeparators(menu);
}

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_STYLE));
}

}  // namespace

HMENU PrepareSystemMenu(HWND window)
{
    const DWORD style = StyleOf(window);
    HMENU menu = ::GetSystemMenu(window, FALSE);
    if (!menu && !(style & WS_SYSMENU)) {
        // The system makes the menu only for a window with the system-menu
        // style; lend it the style for the call. The menu then stays.
        ::SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style | WS_SYSMENU));
        menu = ::GetSystemMenu(window, FALSE);
        ::SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    }
    if (menu)
        FitToFrame(menu, style);
    return menu;
}

bool HasCaptionMenu(HWND window)
{
    return (StyleOf(window) & WS_SYSMENU) != 0;
}

bool IsSystemMenuKey(HWND window, WPARAM command, LPARAM key)
{
    return (command & 0xFFF0) == SC_KEYMENU && key == VK_SPACE && !HasCaptionMenu(window);
}

bool IsWindowMenuKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    common::Key key = common::Key::Other;
    if (message.wParam == VK_APPS)
        key = common::Key::Menu;
    else if (message.wParam == VK_F10)
        key = common::Key::F10;
    else
        return false;
    unsigned modifiers = common::NoModifier;
    if (::GetKeyState(VK_SHIFT) < 0)
        modifiers |= common::Shift;
    if (::GetKeyState(VK_CONTROL) < 0)
        modifiers |= common::Control;
    if (::GetKeyState(VK_MENU) < 0)
        modifiers |= common::Alt;
    if (::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0)
        modifiers |= common::Meta;
    // Which of these keys open the menu is the dialog manager's rule; for
    // these two keys it depends on nothing but the modifiers.
    return common::DecideKey({}, std::nullopt, key, modifiers).action == common::KeyDecision::Action::WindowMenu;
}

POINT SystemMenuAnchor(HWND window)
{
    POINT corner{0, 0};
    ::ClientToScreen(window, &corner);
    return corner;
}

POINT ContextMenuAnchor(HWND window, LPARAM position)
{
    if (position == -1)
        return SystemMenuAnchor(window);
    // Screen coordinates, signed: a second monitor may lie left of the first.
    return {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
}

void TrackSystemMenu(HWND window, POINT anchor)
{
    HMENU menu = PrepareSystemMenu(window);
    if (!menu)
        return;
    const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN;
    const BOOL command =
        ::TrackPopupMenu(menu, flags, static_cast<int>(anchor.x), static_cast<int>(anchor.y), 0, window, nullptr);
    if (command > 0)
        ::SendMessageA(window, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}

}  // namespace win32
