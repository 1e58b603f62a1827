/*
 * Looks behind the window layer's handles at the Qt objects and records that stand for them. Most
 * functions resolve a handle to its WindowRecord and read from there, answering nullptr, 0 or an
 * empty value when nothing is found. The list functions go through ControlOf, which also demands
 * the right kind of control. The toString overloads at the end print menu entries for failed
 * comparisons.
 */
#include "qt_inspect.h"

#include <QByteArrayList>

#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/list_view.h"

namespace qtbackend {
namespace {

// The cast is unchecked, so Widget has to be the class that controlClass stands for; FindControl
// filters by that class first.
template <typename Widget>
Widget* ControlOf(HWND handle, ControlClass controlClass)
{
    const WindowRecord* record = common::FindControl(handle, controlClass);
    return record ? static_cast<Widget*>(WidgetOf(*record)) : nullptr;
}

}  // namespace

QDialog* ActiveDialog()
{
    // Dialogs are listed from the outermost inwards, so the last one is the one taking input.
    const auto running = RunningDialogWindows();
    return running.empty() ? nullptr : running.back();
}

HWND ActiveDialogHandle()
{
    // The downcast holds because ActiveDialog takes its pointer from the list of DialogWindow
    // objects.
    auto* dialog = static_cast<DialogWindow*>(ActiveDialog());
    return dialog ? dialog->Handle() : nullptr;
}

QWidget* WidgetOf(HWND window)
{
    WindowRecord* record = Resolve(window);
    return record ? WidgetOf(*record) : nullptr;
}

HWND HandleOf(const QWidget* widget)
{
    // Goes up to the top-level window, whose DialogWindow knows the records of its controls. A
    // widget in another kind of window, or one without a record, has no handle.
    auto* dialog = widget ? dynamic_cast<DialogWindow*>(widget->window()) : nullptr;
    WindowRecord* record = dialog ? dialog->Find(widget) : nullptr;
    return record ? HandleOf(*record) : nullptr;
}

int GetDlgCtrlID(HWND window)
{
    const WindowRecord* record = Resolve(window);
    return record ? record->Id() : 0;
}

std::vector<MenuEntry> SystemMenuEntries(HWND dialog)
{
    WindowRecord* record = Resolve(dialog);
    return record && record->IsDialog() ? record->dialog->SystemMenu() : std::vector<MenuEntry>();
}

QMenu* OpenSystemMenu()
{
    for (DialogWindow* running : RunningDialogWindows()) {
        if (QMenu* menu = running->OpenMenu())
            return menu;
    }
    return nullptr;
}

std::vector<QImage> IconImages(HICON icon)
{
    const auto* resource = reinterpret_cast<const IconResource*>(icon);
    return resource ? resource->images : std::vector<QImage>();
}

ListColumn ListGetColumn(HWND list, int column)
{
    auto* view = ControlOf<ListView>(list, ControlClass::ListView);
    // Checked here because the column is used as an index just below; a bad one yields an empty
    // ListColumn.
    if (!view || column < 0 || column >= view->Model().columnCount())
        return {};
    const auto& info = view->Cells().Columns()[static_cast<std::size_t>(column)];
    return {info.heading, info.format, info.width};
}

int ListGetItemCount(HWND list)
{
    auto* view = ControlOf<ListView>(list, ControlClass::ListView);
    return view ? view->Model().rowCount() : 0;
}

std::string ListGetItemText(HWND list, int item, int subItem)
{
    auto* view = ControlOf<ListView>(list, ControlClass::ListView);
    return view ? std::string(view->Cells().ItemText(item, subItem)) : std::string();
}

}  // namespace qtbackend

namespace common {

namespace {
QByteArray Describe(const MenuEntry& entry)
{
    // Flags and id are printed in hexadecimal.
    return "{flags " + QByteArray::number(entry.flags, 16) + ", id " +
           QByteArray::number(static_cast<qulonglong>(entry.id), 16) + ", \"" + QByteArray::fromStdString(entry.text) +
           "\"}";
}
}  // namespace

char* toString(const MenuEntry& entry)
{
    return qstrdup(Describe(entry).constData());
}

char* toString(const std::vector<MenuEntry>& entries)
{
    QByteArrayList parts;
    for (const MenuEntry& entry : entries)
        parts << Describe(entry);
    return qstrdup(("[" + parts.join(", ") + "]").constData());
}

}  // namespace common
