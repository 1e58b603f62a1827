// The handle-level operations a window backend provides. The classes in the
// other platform headers are written on these alone, so a new backend (Qt,
// native Win32) implements this file and nothing else.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/wintypes.h"

class CDialog;

namespace backend {

// Process start: called once before the application object initialises.
void Initialise(const char* programName);

// Creates the dialog from `tmpl` with `owner` receiving its messages, and
// runs it modally (the parent, if any, is disabled meanwhile). Calls
// owner->HandleInitDialog() once the controls exist and before the window
// shows; if that returns true the focus goes to the first tab stop.
// Returns the code given to EndDialog, or -1 if the dialog could not be made.
int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CDialog* owner);
void EndDialog(HWND dialog, int result);

HWND GetDlgItem(HWND dialog, int id);
ControlClass GetControlClass(HWND control);
void SetWindowText(HWND window, std::string_view text);
std::string GetWindowText(HWND window);
bool IsIconic(HWND window);
RECT GetClientRect(HWND window);
void SetIcon(HWND window, HICON icon, bool big);
// Only WM_ICONERASEBKGND is needed: erase the background of a minimised window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HICON LoadIcon(int resourceId);
int GetSystemMetrics(int index);

// The window's system menu, created on first use with the standard entries
// that apply to a fixed dialog.
HMENU GetSystemMenu(HWND window);
bool AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text);

HDC BeginPaint(HWND window);
void EndPaint(HWND window, HDC dc);
bool DrawIcon(HDC dc, int x, int y, HICON icon);

DWORD ListGetExtendedStyle(HWND list);
void ListSetExtendedStyle(HWND list, DWORD style);
void ListSetBkColor(HWND list, COLORREF color);
void ListSetTextBkColor(HWND list, COLORREF color);
void ListSetTextColor(HWND list, COLORREF color);
int ListGetHeaderItemCount(HWND list);
bool ListDeleteAllItems(HWND list);
bool ListDeleteColumn(HWND list, int column);
int ListInsertColumn(HWND list, int column, std::string_view heading, int format, int width);
int ListInsertItem(HWND list, int item, std::string_view text);
bool ListSetItemText(HWND list, int item, int subItem, std::string_view text);
// Stops the list drawing its changes; `true` draws what changed meanwhile
// and resumes. The window layer calls it around a handler's changes.
void ListSetRedraw(HWND list, bool redraw);

int ComboAddString(HWND combo, std::string_view text);
int ComboSetCurSel(HWND combo, int index);  // sends no notification
int ComboGetCurSel(HWND combo);

}  // namespace backend
