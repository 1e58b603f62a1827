// The handle-level operations of the window layer in a web browser. The
// dialogs and their controls are DOM elements made by zenkel-dom.js; this
// file keeps what the window classes ask about (texts, list contents, the
// system menu) and runs the modal loop, which sleeps until the page queues
// an event and then handles it as the dialog manager would.
#include "platform/backend.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/dialog_rules.h"
#include "platform/common/handle_registry.h"
#include "platform/common/list_store.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/web/dom.h"
#include "platform/window.h"

namespace {

struct Dialog;

// A list view's contents; the page gets them whole once a handler is done
// with them (see ListSetRedraw).
struct ListModel {
    common::ListStore cells;
    DWORD extendedStyle = 0;
    COLORREF background = RGB(255, 255, 255);
    COLORREF textBackground = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    bool changed = false;
    bool held = false;
};

// A dialog or one of its controls. An HWND points at one of these.
struct Window {
    Dialog* dialog;  // the dialog this window is or belongs to
    int key;         // the element's key in the page
    int id;          // control id; 0 for the dialog
    ControlClass controlClass;
    DWORD style;
    bool isDialog;
    std::string text;                 // statics, buttons and the dialog's caption
    std::vector<std::string> items;   // a combobox's entries
    std::unique_ptr<ListModel> list;  // a list view's contents
};

// A window's system menu. An HMENU points at one of these.
struct SystemMenu {
    std::vector<common::MenuEntry> entries;
};

// An icon resource. An HICON points at one; icons live as long as the process.
struct Icon {
    int id;
};

struct Dialog {
    Window self;
    const DialogTemplate* tmpl;
    CWnd* owner;
    std::vector<std::unique_ptr<Window>> controls;  // in tab order, as the template's items
    std::unique_ptr<SystemMenu> menu;
    bool ended = false;
    int result = 0;
};

common::HandleRegistry<Window> g_windows;
common::HandleRegistry<SystemMenu> g_menus;
int g_nextKey = 1;
common::DialogUnits g_units{6, 13};

Window* Resolve(HWND handle)
{
    return g_windows.Find(handle);
}

HWND HandleOf(Window& window)
{
    return reinterpret_cast<HWND>(&window);
}

Window* ControlOf(HWND handle, ControlClass controlClass)
{
    Window* window = Resolve(handle);
    return window && !window->isDialog && window->controlClass == controlClass ? window : nullptr;
}

ListModel* ListOf(HWND handle)
{
    Window* window = ControlOf(handle, ControlClass::ListView);
    return window ? window->list.get() : nullptr;
}

Dialog* DialogOf(HWND handle)
{
    Window* window = Resolve(handle);
    return window && window->isDialog ? window->dialog : nullptr;
}

int PixelsX(int dialogUnits)
{
    return g_units.X(dialogUnits);
}

int PixelsY(int dialogUnits)
{
    return g_units.Y(dialogUnits);
}

void CreateDom(Dialog& dialog, const Dialog* parent)
{
    const DialogTemplate& tmpl = *dialog.tmpl;
    const std::size_t defaultButton = common::DefaultButton(tmpl.items).value_or(tmpl.items.size());
    webdom::CreateDialog(dialog.self.key, parent ? parent->self.key : 0, tmpl.id, tmpl.caption, PixelsX(tmpl.cx),
                         PixelsY(tmpl.cy), (tmpl.style & WS_SYSMENU) != 0, (tmpl.exStyle & WS_EX_APPWINDOW) != 0);
    const auto templateText = [&](std::size_t label) { return tmpl.items[label].text; };
    for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
        const DialogItem& item = tmpl.items[i];
        Window& control = *dialog.controls[i];
        const std::string name = common::AccessibleName(tmpl.items, i, templateText).value_or(std::string());
        webdom::CreateControl(dialog.self.key, control.key, static_cast<int>(item.controlClass), item.id, item.style,
                              item.text, PixelsX(item.x), PixelsY(item.y), PixelsX(item.cx), PixelsY(item.cy), name,
                              i == defaultButton, common::TakesDigitsOnly(item));
        const DWORD type = item.style & SS_TYPEMASK;
        if (item.controlClass == ControlClass::Static && (type == SS_ICON || type == SS_BITMAP)) {
            const auto bytes =
                FindResourceData(type == SS_ICON ? ResourceKind::Icon : ResourceKind::Bitmap, item.imageId);
            if (!bytes.empty())
                webdom::SetImage(control.key, type == SS_ICON ? "image/x-icon" : "image/bmp", bytes.data(),
                                 bytes.size());
        }
    }
}

void MakeDialog(Dialog& dialog)
{
    const DialogTemplate& tmpl = *dialog.tmpl;
    dialog.self =
        Window{&dialog, g_nextKey++, 0, ControlClass::Static, tmpl.style, true, std::string(tmpl.caption), {}, nullptr};
    g_windows.Add(dialog.self);
    for (const DialogItem& item : tmpl.items) {
        auto control = std::make_unique<Window>(Window{
            &dialog, g_nextKey++, item.id, item.controlClass, item.style, false, std::string(item.text), {}, nullptr});
        if (item.controlClass == ControlClass::ListView)
            control->list = std::make_unique<ListModel>();
        g_windows.Add(*control);
        dialog.controls.push_back(std::move(control));
    }
}

void Unregister(Dialog& dialog)
{
    for (auto& control : dialog.controls)
        g_windows.Remove(*control);
    g_windows.Remove(dialog.self);
    if (dialog.menu)
        g_menus.Remove(*dialog.menu);
}

// The page gets a list whole: it lays the grid out and paints it once.
void SendList(const Window& control)
{
    ListModel& list = *control.list;
    list.changed = false;
    const common::ListStore& cells = list.cells;
    std::vector<webdom::GridColumn> columns;
    columns.reserve(cells.Columns().size());
    for (const common::ListStore::Column& column : cells.Columns())
        columns.push_back(webdom::GridColumn{column.format, column.width, column.heading.data(),
                                             static_cast<int>(column.heading.size())});
    const std::string_view text = cells.Text();
    const webdom::Grid grid{columns.data(),
                            static_cast<int>(columns.size()),
                            cells.Cells().data(),
                            static_cast<int>(cells.Rows()),
                            static_cast<int>(cells.Stride()),
                            text.data(),
                            static_cast<int>(text.size()),
                            (list.extendedStyle & LVS_EX_GRIDLINES) != 0 ? 1 : 0,
                            list.background,
                            list.textBackground,
                            list.textColour};
    webdom::FillList(control.key, grid);
}

// Changes made outside any handler are drawn before the loop sleeps.
void SendChangedLists(Dialog& dialog)
{
    for (auto& control : dialog.controls) {
        if (control->list && control->list->changed && !control->list->held)
            SendList(*control);
    }
}

Window* ControlByKey(Dialog& dialog, int key)
{
    for (auto& control : dialog.controls) {
        if (control->key == key)
            return control.get();
    }
    return nullptr;
}

void SendCommand(Dialog& dialog, int id, UINT code)
{
    common::SendCommand(*dialog.owner, id, code);
}

void FocusControl(const Window& control)
{
    // Arriving in an edit by keyboard selects its text, so typing replaces it.
    webdom::Focus(control.key, control.controlClass == ControlClass::Edit);
}

std::size_t IndexOf(const Dialog& dialog, const Window* control)
{
    std::size_t index = 0;
    while (index < dialog.controls.size() && dialog.controls[index].get() != control)
        ++index;
    return index;
}

// Tab and Shift+Tab: the next tab stop in template order, round the end.
void MoveFocus(Dialog& dialog, const Window* from, bool forward)
{
    const auto items = dialog.tmpl->items;
    const std::size_t count = items.size();
    const std::size_t start = IndexOf(dialog, from);
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t index;
        if (start == count)
            index = forward ? step - 1 : count - step;
        else
            index = forward ? (start + step) % count : (start + count - step) % count;
        if (common::IsTabStop(items[index])) {
            FocusControl(*dialog.controls[index]);
            return;
        }
    }
}

SystemMenu& MenuOf(Dialog& dialog)
{
    if (!dialog.menu) {
        // The standard entries that apply to a window of fixed size.
        dialog.menu = std::make_unique<SystemMenu>(SystemMenu{common::StandardSystemMenu()});
        g_menus.Add(*dialog.menu);
    }
    return *dialog.menu;
}

void OpenSystemMenu(Dialog& dialog, int x, int y)
{
    std::vector<webdom::MenuEntry> entries;
    for (const common::MenuEntry& entry : MenuOf(dialog).entries) {
        if (entry.flags & MF_SEPARATOR)
            entries.push_back(webdom::MenuEntry{0, nullptr, 0});
        else
            entries.push_back(
                webdom::MenuEntry{static_cast<int>(entry.id), entry.text.data(), static_cast<int>(entry.text.size())});
    }
    webdom::OpenMenu(dialog.self.key, entries.data(), static_cast<int>(entries.size()), x, y);
}

void ChooseSystemCommand(Dialog& dialog, UINT_PTR id)
{
    if (!common::SystemCommandWantsDefault(*dialog.owner, id))
        return;
    if (!common::DefaultSystemCommand(*dialog.owner, id) && (id & 0xFFF0) == SC_MOVE)
        webdom::StartMove(dialog.self.key);
}

void HandleKey(Dialog& dialog, const webdom::Event& event)
{
    const Window* target = ControlByKey(dialog, event.control);
    const std::size_t index = IndexOf(dialog, target);
    const auto items = dialog.tmpl->items;
    switch (event.key) {
        case webdom::KeyCode::Enter: {
            const auto focused = index < items.size() ? std::optional<std::size_t>(index) : std::nullopt;
            SendCommand(dialog, common::EnterCommand(items, focused), BN_CLICKED);
            break;
        }
        case webdom::KeyCode::Escape:
            SendCommand(dialog, IDCANCEL, BN_CLICKED);
            break;
        case webdom::KeyCode::Tab:
            MoveFocus(dialog, target, event.shift == 0);
            break;
        case webdom::KeyCode::F1:
            SendCommand(dialog, static_cast<int>(ZENKEL_ID_HELP), BN_CLICKED);
            break;
        case webdom::KeyCode::ArrowBack:
        case webdom::KeyCode::ArrowForward:
            // Push buttons take no arrow keys: the arrows move within the group.
            if (index < items.size() && items[index].controlClass == ControlClass::Button) {
                const bool forward = event.key == webdom::KeyCode::ArrowForward;
                FocusControl(*dialog.controls[common::NextInGroup(items, index, forward)]);
            }
            break;
    }
}

void Handle(Dialog& dialog, const webdom::Event& event)
{
    switch (event.kind) {
        case webdom::EventKind::Command:
            SendCommand(dialog, event.id, static_cast<UINT>(event.notification));
            break;
        case webdom::EventKind::Key:
            HandleKey(dialog, event);
            break;
        case webdom::EventKind::Menu:
            OpenSystemMenu(dialog, event.x, event.y);
            break;
        case webdom::EventKind::SysCommand:
            ChooseSystemCommand(dialog, static_cast<UINT_PTR>(event.command));
            break;
    }
}

}  // namespace

namespace backend {

void Initialise(const char*) {}

int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CWnd* owner)
{
    if (!owner)
        return -1;
    static bool measured = false;
    if (!measured) {
        int alphabetWidth = 0;
        int fontHeight = 0;
        webdom::MeasureFont(tmpl.pointSize, common::Alphabet, &alphabetWidth, &fontHeight);
        g_units = common::DialogUnits::ForFont(alphabetWidth, fontHeight);
        measured = true;
    }

    Dialog dialog{{}, &tmpl, owner, {}, nullptr};
    MakeDialog(dialog);
    // The page keeps the parent disabled while this dialog is open.
    CreateDom(dialog, DialogOf(parent));
    owner->Attach(HandleOf(dialog.self));
    auto* cdialog = dynamic_cast<CDialog*>(owner);
    if (cdialog && cdialog->HandleInitDialog()) {
        const std::size_t first = common::FirstTabStop(tmpl.items);
        if (first < dialog.controls.size())
            FocusControl(*dialog.controls[first]);
    }
    SendChangedLists(dialog);
    if (!dialog.ended)
        owner->Dispatch(Message{MessageKind::Paint});

    while (!dialog.ended) {
        SendChangedLists(dialog);
        const webdom::Event event = webdom::WaitEvent();
        // Events queued for a window that a modal one now covers are dropped.
        if (event.dialog != dialog.self.key)
            continue;
        Handle(dialog, event);
    }

    Unregister(dialog);
    webdom::DestroyDialog(dialog.self.key);
    return dialog.result;
}

void EndDialog(HWND dialog, int result)
{
    if (Dialog* window = DialogOf(dialog)) {
        window->result = result;
        window->ended = true;
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    Dialog* window = DialogOf(dialog);
    if (!window)
        return nullptr;
    for (auto& control : window->controls) {
        if (control->id == id)
            return HandleOf(*control);
    }
    return nullptr;
}

ControlClass GetControlClass(HWND control)
{
    const Window* record = Resolve(control);
    return record ? record->controlClass : ControlClass::Static;
}

void SetWindowText(HWND window, std::string_view text)
{
    Window* record = Resolve(window);
    if (!record)
        return;
    if (record->controlClass == ControlClass::ComboBox && !record->isDialog) {
        // A drop-down list has no text of its own: the text picks the item it names.
        const auto match = std::find(record->items.begin(), record->items.end(), text);
        if (match != record->items.end())
            webdom::ComboSelect(record->key, static_cast<int>(match - record->items.begin()));
        return;
    }
    record->text = std::string(text);
    webdom::SetText(record->key, text);
}

std::string GetWindowText(HWND window)
{
    const Window* record = Resolve(window);
    if (!record)
        return {};
    if (record->isDialog)
        return record->text;
    switch (record->controlClass) {
        case ControlClass::Edit:
            return webdom::GetText(record->key);
        case ControlClass::ComboBox: {
            const int index = webdom::ComboSelection(record->key);
            return index >= 0 && static_cast<std::size_t>(index) < record->items.size()
                       ? record->items[static_cast<std::size_t>(index)]
                       : std::string();
        }
        default:
            return record->text;
    }
}

bool IsIconic(HWND)
{
    // A page is never minimised on its own; the browser's window is.
    return false;
}

RECT GetClientRect(HWND window)
{
    const Dialog* dialog = DialogOf(window);
    if (!dialog)
        return RECT{0, 0, 0, 0};
    return RECT{0, 0, PixelsX(dialog->tmpl->cx), PixelsY(dialog->tmpl->cy)};
}

void SetIcon(HWND window, HICON icon, bool big)
{
    // The application window's icon is the page's: the browser shows it on the tab.
    const Dialog* dialog = DialogOf(window);
    const auto* resource = reinterpret_cast<const Icon*>(icon);
    if (!dialog || !resource || !big || !(dialog->tmpl->exStyle & WS_EX_APPWINDOW))
        return;
    const auto bytes = FindResourceData(ResourceKind::Icon, resource->id);
    webdom::SetFavicon(bytes.data(), bytes.size());
}

LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

HICON LoadIcon(int resourceId)
{
    static std::vector<std::unique_ptr<Icon>> icons;
    for (const auto& icon : icons) {
        if (icon->id == resourceId)
            return reinterpret_cast<HICON>(icon.get());
    }
    if (FindResourceData(ResourceKind::Icon, resourceId).empty())
        return nullptr;
    icons.push_back(std::make_unique<Icon>(Icon{resourceId}));
    return reinterpret_cast<HICON>(icons.back().get());
}

int GetSystemMetrics(int index)
{
    return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}

HMENU GetSystemMenu(HWND window)
{
    Dialog* dialog = DialogOf(window);
    return dialog ? reinterpret_cast<HMENU>(&MenuOf(*dialog)) : nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text)
{
    SystemMenu* target = g_menus.Find(menu);
    if (!target)
        return false;
    if (flags & MF_SEPARATOR)
        target->entries.push_back(common::MenuEntry{MF_SEPARATOR, 0, {}});
    else
        target->entries.push_back(common::MenuEntry{flags, id, std::string(text)});
    return true;
}

// The page draws itself; painting through a device context draws nothing.
HDC BeginPaint(HWND)
{
    return nullptr;
}

void EndPaint(HWND, HDC) {}

bool DrawIcon(HDC, int, int, HICON)
{
    return false;
}

DWORD ListGetExtendedStyle(HWND list)
{
    const ListModel* model = ListOf(list);
    return model ? model->extendedStyle : 0;
}

void ListSetExtendedStyle(HWND list, DWORD style)
{
    if (ListModel* model = ListOf(list)) {
        model->extendedStyle = style;
        model->changed = true;
    }
}

void ListSetBkColor(HWND list, COLORREF color)
{
    if (ListModel* model = ListOf(list)) {
        model->background = color;
        model->changed = true;
    }
}

void ListSetTextBkColor(HWND list, COLORREF color)
{
    if (ListModel* model = ListOf(list)) {
        model->textBackground = color;
        model->changed = true;
    }
}

void ListSetTextColor(HWND list, COLORREF color)
{
    if (ListModel* model = ListOf(list)) {
        model->textColour = color;
        model->changed = true;
    }
}

int ListGetHeaderItemCount(HWND list)
{
    const ListModel* model = ListOf(list);
    return model ? static_cast<int>(model->cells.Columns().size()) : 0;
}

bool ListDeleteAllItems(HWND list)
{
    ListModel* model = ListOf(list);
    if (!model)
        return false;
    model->cells.DeleteAllItems();
    model->changed = true;
    return true;
}

bool ListDeleteColumn(HWND list, int column)
{
    ListModel* model = ListOf(list);
    if (!model || !model->cells.DeleteColumn(column))
        return false;
    model->changed = true;
    return true;
}

int ListInsertColumn(HWND list, int column, std::string_view heading, int format, int width)
{
    ListModel* model = ListOf(list);
    if (!model)
        return -1;
    model->changed = true;
    return model->cells.InsertColumn(column, heading, format, width);
}

int ListInsertItem(HWND list, int item, std::string_view text)
{
    ListModel* model = ListOf(list);
    if (!model)
        return -1;
    model->changed = true;
    return model->cells.InsertItem(item, text);
}

bool ListSetItemText(HWND list, int item, int subItem, std::string_view text)
{
    ListModel* model = ListOf(list);
    if (!model || !model->cells.SetItemText(item, subItem, text))
        return false;
    model->changed = true;
    return true;
}

void ListSetRedraw(HWND list, bool redraw)
{
    Window* control = ControlOf(list, ControlClass::ListView);
    if (!control)
        return;
    control->list->held = !redraw;
    if (redraw && control->list->changed)
        SendList(*control);
}

int ComboAddString(HWND combo, std::string_view text)
{
    Window* box = ControlOf(combo, ControlClass::ComboBox);
    if (!box)
        return CB_ERR;
    box->items.emplace_back(text);
    webdom::ComboAdd(box->key, text);
    return static_cast<int>(box->items.size()) - 1;
}

int ComboSetCurSel(HWND combo, int index)
{
    Window* box = ControlOf(combo, ControlClass::ComboBox);
    if (!box)
        return CB_ERR;
    if (index < 0 || static_cast<std::size_t>(index) >= box->items.size()) {
        webdom::ComboSelect(box->key, -1);
        return CB_ERR;
    }
    webdom::ComboSelect(box->key, index);
    return index;
}

int ComboGetCurSel(HWND combo)
{
    const Window* box = ControlOf(combo, ControlClass::ComboBox);
    return box ? webdom::ComboSelection(box->key) : CB_ERR;
}

}  // namespace backend
