// What tests, screenshots and benchmarks need to see of the Qt backend:
// the running dialogs, the widgets behind handles, and the system menu.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

class QDialog;
class QMenu;
class QWidget;

namespace qtbackend {

// The innermost running modal dialog, or nullptr.
QDialog* ActiveDialog();
// Its handle, as the window object holds it.
HWND ActiveDialogHandle();

// The widget behind a dialog's or control's handle, or nullptr.
QWidget* WidgetOf(HWND window);
// The handle of a dialog or control widget, or nullptr for other widgets.
HWND HandleOf(const QWidget* widget);

struct SystemMenuItem {
    UINT flags;  // MF_STRING or MF_SEPARATOR
    UINT_PTR id;
    std::string text;

    bool operator==(const SystemMenuItem&) const = default;
};
// The entries of a dialog's system menu, in order.
std::vector<SystemMenuItem> SystemMenuItems(HWND dialog);
// The system menu on screen, or nullptr.
QMenu* OpenSystemMenu();

// Makes the list views of every running dialog show their pending changes now
// rather than when the event loop next runs.
void ApplyPendingListChanges();

}  // namespace qtbackend
