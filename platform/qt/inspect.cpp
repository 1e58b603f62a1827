/*
 * Answers questions about the live dialogs by walking DialogWindow::Running() or resolving a
 * handle to its record at the time of the call, keeping no state of its own.
 */
#include "platform/qt/inspect.h"

#include "platform/qt/dialog_window.h"

namespace qtbackend {

QDialog* ActiveDialog()
{
    const auto& running = DialogWindow::Running();
    // The last entry of the running list is taken as the innermost dialog.
    return running.empty() ? nullptr : running.back();
}

HWND ActiveDialogHandle()
{
    const auto& running = DialogWindow::Running();
    return running.empty() ? nullptr : running.back()->Handle();
}

QWidget* WidgetOf(HWND window)
{
    WindowRecord* record = Resolve(window);
    return record ? record->widget : nullptr;
}

HWND HandleOf(const QWidget* widget)
{
    WindowRecord* record = RecordOf(widget);
    return record ? HandleOf(*record) : nullptr;
}

std::vector<SystemMenuItem> SystemMenuItems(HWND dialog)
{
    std::vector<SystemMenuItem> items;
    WindowRecord* record = Resolve(dialog);
    // Unknown handles and those of controls give an empty list.
    if (!record || !record->isDialog)
        return items;
    for (const MenuEntry& entry : record->dialog->GetSystemMenu().entries)
        items.push_back({entry.flags, entry.id, entry.text});
    return items;
}

QMenu* OpenSystemMenu()
{
    // Searches from the outermost dialog inwards and stops at the first open menu.
    for (DialogWindow* dialog : DialogWindow::Running()) {
        if (QMenu* menu = dialog->OpenMenu())
            return menu;
    }
    return nullptr;
}

void ApplyPendingListChanges()
{
    for (DialogWindow* dialog : DialogWindow::Running())
        dialog->FlushLists();
}

}  // namespace qtbackend
