// Introspection of the Qt backend for tests and benchmarks: the running
// dialogs, the widgets behind handles, and what controls hold.
#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "platform/qt/handles.h"
#include "platform/wintypes.h"

class QDialog;
class QMenu;
class QWidget;

namespace qtbackend {

// The innermost running modal dialog and its handle, or nullptr.
QDialog* ActiveDialog();
HWND ActiveDialogHandle();

// The widget behind a dialog's or control's handle, or nullptr.
QWidget* WidgetOf(HWND window);
// The handle of a dialog or control widget, or nullptr for other widgets.
HWND HandleOf(const QWidget* widget);
// The control id of a control's handle; 0 for a dialog or no window.
int GetDlgCtrlID(HWND window);

// The entries of a dialog's system menu, in order.
std::vector<MenuEntry> SystemMenuEntries(HWND dialog);
// The system menu on screen, or nullptr.
QMenu* OpenSystemMenu();

// The images of an icon loaded with backend::LoadIcon, in file order.
std::vector<QImage> IconImages(HICON icon);

struct ListColumn {
    std::string heading;
    int format;  // LVCFMT_LEFT or LVCFMT_CENTER
    int width;

    bool operator==(const ListColumn&) const = default;
};
ListColumn ListGetColumn(HWND list, int column);
int ListGetItemCount(HWND list);
std::string ListGetItemText(HWND list, int item, int subItem);

}  // namespace qtbackend

namespace common {
// Failure messages of QCOMPARE.
char* toString(const MenuEntry& entry);
char* toString(const std::vector<MenuEntry>& entries);
}  // namespace common
