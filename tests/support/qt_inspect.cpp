#include "qt_inspect.h"

#include <QByteArrayList>

#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/list_view.h"

namespace qtbackend {
namespace {

template <typename Widget>
Widget* ControlOf(HWND handle, ControlClass controlClass)
{
    WindowRecord* record = Resolve(handle);
    return record && !record->isDialog && record->controlClass == controlClass ? static_cast<Widget*>(record->widget)
                                                                               : nullptr;
}

}  // namespace

QDialog* ActiveDialog()
{
    const auto running = RunningDialogs();
    WindowRecord* record = running.empty() ? nullptr : Resolve(running.back()->m_hWnd);
    return record ? record->dialog : nullptr;
}

HWND ActiveDialogHandle()
{
    auto* dialog = static_cast<DialogWindow*>(ActiveDialog());
    return dialog ? dialog->Handle() : nullptr;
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

int GetDlgCtrlID(HWND window)
{
    const WindowRecord* record = Resolve(window);
    return record ? record->id : 0;
}

std::vector<MenuEntry> SystemMenuEntries(HWND dialog)
{
    WindowRecord* record = Resolve(dialog);
    return record && record->isDialog ? record->dialog->GetSystemMenu().entries : std::vector<MenuEntry>();
}

QMenu* OpenSystemMenu()
{
    for (CDialog* running : RunningDialogs()) {
        WindowRecord* record = Resolve(running->m_hWnd);
        if (QMenu* menu = record ? record->dialog->OpenMenu() : nullptr)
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
    if (!view || column < 0 || column >= view->Model().columnCount())
        return {};
    const auto& info = view->Model().Store().Columns()[static_cast<std::size_t>(column)];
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
    return view ? std::string(view->Model().Store().ItemText(item, subItem)) : std::string();
}

}  // namespace qtbackend

namespace common {

namespace {
QByteArray Describe(const MenuEntry& entry)
{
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
