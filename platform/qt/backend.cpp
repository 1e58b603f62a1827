// The handle-level operations of the window layer on Qt 6 Widgets.
#include "platform/backend.h"

#include <cstdlib>
#include <map>
#include <unordered_map>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "platform/common/handle_registry.h"
#include "platform/qt/accessible.h"
#include "platform/qt/combo_box.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/handles.h"
#include "platform/qt/list_view.h"
#include "platform/qt/x11_events.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace qtbackend {
namespace {

common::HandleRegistry<WindowRecord>& Windows()
{
    static common::HandleRegistry<WindowRecord> windows;
    return windows;
}

std::unordered_map<const QWidget*, WindowRecord*>& WidgetIndex()
{
    static std::unordered_map<const QWidget*, WindowRecord*> index;
    return index;
}

common::HandleRegistry<PaintContext>& PaintContexts()
{
    static common::HandleRegistry<PaintContext> contexts;
    return contexts;
}

// The control `handle`, when it is a live one of class `controlClass`.
template <typename Widget>
Widget* ControlOf(HWND handle, ControlClass controlClass)
{
    WindowRecord* window = Resolve(handle);
    if (!window || window->isDialog || window->controlClass != controlClass)
        return nullptr;
    return static_cast<Widget*>(window->widget);
}

ListView* ListOf(HWND handle)
{
    return ControlOf<ListView>(handle, ControlClass::ListView);
}

ComboBox* ComboOf(HWND handle)
{
    return ControlOf<ComboBox>(handle, ControlClass::ComboBox);
}

DialogWindow* DialogOf(HWND handle)
{
    WindowRecord* window = Resolve(handle);
    return window && window->isDialog ? window->dialog : nullptr;
}

// A system menu's handle is its dialog's, so it is as live as the dialog.
SystemMenu* MenuOf(HMENU handle)
{
    DialogWindow* dialog = DialogOf(reinterpret_cast<HWND>(handle));
    return dialog ? &dialog->GetSystemMenu() : nullptr;
}

PaintContext* ResolvePaint(HDC handle)
{
    return PaintContexts().Find(handle);
}

const IconResource* ResolveIcon(HICON handle)
{
    return reinterpret_cast<const IconResource*>(handle);
}

QByteArray BytesOf(std::span<const unsigned char> bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void Register(WindowRecord& window)
{
    Windows().Add(window);
    if (window.widget)
        WidgetIndex()[window.widget] = &window;
}

void Unregister(WindowRecord& window)
{
    Windows().Remove(window);
    if (window.widget)
        WidgetIndex().erase(window.widget);
}

WindowRecord* Resolve(HWND handle)
{
    return Windows().Find(handle);
}

WindowRecord* RecordOf(const QWidget* widget)
{
    const auto found = WidgetIndex().find(widget);
    return found == WidgetIndex().end() ? nullptr : found->second;
}

const QImage* IconResource::BestFor(int side) const
{
    const QImage* best = nullptr;
    for (const QImage& image : images) {
        if (!best || std::abs(image.width() - side) < std::abs(best->width() - side))
            best = &image;
    }
    return best;
}

const IconResource* LoadIconResource(int id)
{
    static std::map<int, IconResource> icons;
    if (const auto found = icons.find(id); found != icons.end())
        return &found->second;
    QByteArray bytes = BytesOf(FindResourceData(ResourceKind::Icon, id));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ICO");
    IconResource icon;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        if (QImage image = reader.read(); !image.isNull())
            icon.images.push_back(std::move(image));
    }
    if (icon.images.empty())
        return nullptr;
    return &icons.emplace(id, std::move(icon)).first->second;
}

QImage LoadBitmapResource(int id)
{
    return QImage::fromData(BytesOf(FindResourceData(ResourceKind::Bitmap, id)), "BMP");
}

}  // namespace qtbackend

namespace backend {

using namespace qtbackend;

void Initialise(const char* programName)
{
    if (!qApp)
        return;
    // Every window ends through EndDialog; closing the last one must not
    // stop a modal run that is about to start.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibleInterfaces();
    WatchForeignDestruction();
    if (programName && *programName)
        QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(programName)).fileName());
}

int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CWnd* owner)
{
    if (!qApp || !owner)
        return -1;
    WindowRecord* window = Resolve(parent);
    DialogWindow dialog(tmpl, window ? window->dialog : nullptr, owner);
    return dialog.Run();
}

void EndDialog(HWND dialog, int result)
{
    if (DialogWindow* window = DialogOf(dialog))
        window->End(result);
}

HWND GetDlgItem(HWND dialog, int id)
{
    DialogWindow* window = DialogOf(dialog);
    WindowRecord* control = window ? window->FindControl(id) : nullptr;
    return control ? HandleOf(*control) : nullptr;
}

ControlClass GetControlClass(HWND control)
{
    const WindowRecord* record = Resolve(control);
    return record ? record->controlClass : ControlClass::Static;
}

void SetWindowText(HWND window, std::string_view text)
{
    if (WindowRecord* record = Resolve(window))
        record->dialog->SetText(*record, text);
}

std::string GetWindowText(HWND window)
{
    const WindowRecord* record = Resolve(window);
    return record ? record->dialog->Text(*record) : std::string();
}

bool IsIconic(HWND window)
{
    const WindowRecord* record = Resolve(window);
    return record && record->widget->isMinimized();
}

RECT GetClientRect(HWND window)
{
    const WindowRecord* record = Resolve(window);
    if (!record)
        return RECT{0, 0, 0, 0};
    return RECT{0, 0, record->widget->width(), record->widget->height()};
}

void SetIcon(HWND window, HICON icon, bool big)
{
    if (DialogWindow* dialog = DialogOf(window))
        dialog->SetIcon(ResolveIcon(icon), big);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    const WindowRecord* record = Resolve(window);
    if (!record || message != WM_ICONERASEBKGND)
        return 0;
    PaintContext* context = ResolvePaint(reinterpret_cast<HDC>(wParam));
    if (!context || !context->painter)
        return 0;
    context->painter->fillRect(record->widget->rect(), record->widget->palette().window());
    return 1;
}

HICON LoadIcon(int resourceId)
{
    return reinterpret_cast<HICON>(const_cast<IconResource*>(LoadIconResource(resourceId)));
}

int GetSystemMetrics(int index)
{
    return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}

HMENU GetSystemMenu(HWND window)
{
    return DialogOf(window) ? reinterpret_cast<HMENU>(window) : nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text)
{
    SystemMenu* target = MenuOf(menu);
    if (!target)
        return false;
    if (flags & MF_SEPARATOR)
        target->entries.push_back(MenuEntry{MF_SEPARATOR, 0, {}});
    else
        target->entries.push_back(MenuEntry{flags, id, std::string(text)});
    return true;
}

HDC BeginPaint(HWND window)
{
    const WindowRecord* record = Resolve(window);
    if (!record)
        return nullptr;
    auto* context = new PaintContext{record->widget, nullptr};
    // Drawing on a widget is only possible inside its paint event.
    if (record->isDialog && record->dialog->InPaint())
        context->painter = new QPainter(record->widget);
    PaintContexts().Add(*context);
    return reinterpret_cast<HDC>(context);
}

void EndPaint(HWND, HDC dc)
{
    PaintContext* context = ResolvePaint(dc);
    if (!context)
        return;
    PaintContexts().Remove(*context);
    delete context->painter;
    delete context;
}

bool DrawIcon(HDC dc, int x, int y, HICON icon)
{
    PaintContext* context = ResolvePaint(dc);
    const IconResource* resource = ResolveIcon(icon);
    const QImage* image = resource ? resource->BestFor(32) : nullptr;
    if (!context || !context->painter || !image)
        return false;
    context->painter->drawImage(QRect(x, y, 32, 32), *image);
    return true;
}

DWORD ListGetExtendedStyle(HWND list)
{
    const ListView* view = ListOf(list);
    return view ? view->ExtendedStyle() : 0;
}

void ListSetExtendedStyle(HWND list, DWORD style)
{
    if (ListView* view = ListOf(list))
        view->SetExtendedStyle(style);
}

void ListSetBkColor(HWND list, COLORREF color)
{
    if (ListView* view = ListOf(list))
        view->SetBackground(color);
}

void ListSetTextBkColor(HWND list, COLORREF color)
{
    if (ListView* view = ListOf(list))
        view->SetTextBackground(color);
}

void ListSetTextColor(HWND list, COLORREF color)
{
    if (ListView* view = ListOf(list))
        view->SetTextColour(color);
}

int ListGetHeaderItemCount(HWND list)
{
    ListView* view = ListOf(list);
    return view ? view->Model().columnCount() : 0;
}

bool ListDeleteAllItems(HWND list)
{
    ListView* view = ListOf(list);
    return view && view->Model().DeleteAllItems();
}

bool ListDeleteColumn(HWND list, int column)
{
    ListView* view = ListOf(list);
    return view && view->Model().DeleteColumn(column);
}

int ListInsertColumn(HWND list, int column, std::string_view heading, int format, int width)
{
    ListView* view = ListOf(list);
    return view ? view->Model().InsertColumn(column, heading, format, width) : -1;
}

int ListInsertItem(HWND list, int item, std::string_view text)
{
    ListView* view = ListOf(list);
    return view ? view->Model().InsertItem(item, text) : -1;
}

bool ListSetItemText(HWND list, int item, int subItem, std::string_view text)
{
    ListView* view = ListOf(list);
    return view && view->Model().SetItemText(item, subItem, text);
}

void ListSetRedraw(HWND list, bool redraw)
{
    if (ListView* view = ListOf(list))
        view->Model().SetRedraw(redraw);
}

int ComboAddString(HWND combo, std::string_view text)
{
    ComboBox* box = ComboOf(combo);
    return box ? box->AddString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) : CB_ERR;
}

int ComboSetCurSel(HWND combo, int index)
{
    ComboBox* box = ComboOf(combo);
    return box ? box->SetCurSel(index) : CB_ERR;
}

int ComboGetCurSel(HWND combo)
{
    const ComboBox* box = ComboOf(combo);
    return box ? box->currentIndex() : CB_ERR;
}

}  // namespace backend
