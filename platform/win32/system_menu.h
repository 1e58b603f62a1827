// The system menu of dialogs whose caption has no window-menu icon: made on
// demand and opened by Alt+Space or a right click on the dialog itself.
#pragma once

#include "platform/wintypes.h"

namespace win32 {

// The window's system menu with the entries that apply to its frame (Move
// and Close for a fixed dialog), also for a window without WS_SYSMENU.
HMENU PrepareSystemMenu(HWND window);

// True when the caption shows the menu icon, so the system opens the menu.
bool HasCaptionMenu(HWND window);
// True for the SC_KEYMENU command of Alt+Space on a window without the icon.
bool IsSystemMenuKey(HWND window, WPARAM command, LPARAM key);

// Where the menu opens: under the caption for the keyboard, at the pointer
// for a right click (lParam of WM_CONTEXTMENU; -1 when it came from a key).
POINT SystemMenuAnchor(HWND window);
POINT ContextMenuAnchor(HWND window, LPARAM position);

// True for the key-down of Shift+F10 or the Menu key: the keyboard's way to
// the menu of a right click, which no desktop takes first.
bool IsWindowMenuKey(const MSG& message);

// Shows the menu and sends the window the WM_SYSCOMMAND of the chosen entry.
void TrackSystemMenu(HWND window, POINT anchor);

}  // namespace win32
