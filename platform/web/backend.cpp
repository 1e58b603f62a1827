// The handle-level operations of the window layer in a web browser. The
// dialogs and their controls are DOM elements made by zenkel-dom.js; this
// file keeps what the window classes ask about (texts, list contents, the
// system menu) and runs the modal loop, which sleeps until the page queues
// an event and then handles it as the dialog manager would.
#include "platform/backend.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/dialog.h"
#include "platform/web/accessible_names.h"
#include "platform/web/dom.h"
#include "platform/window.h"

namespace {

struct Dialog;

struct ListColumn {
    std::string heading;
    int format;
    int width;
};

// A list view's contents; the page gets them whole when a handler is done.
struct ListModel {
    std::vector<ListColumn> columns;
    std::vector<std::vector<std::string>> rows;
    DWORD extendedStyle = 0;
    COLORREF background = RGB(255, 255, 255);
    COLORREF textBackground = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    bool changed = false;
};

// A dialog or one of its controls. An HWND points at one of these.
struct Window {
    Dialog* dialog;  // the dialog this window is or belongs to
    int key;         // the element's key in the page
    int id;          // control id; 0 for the dialog
    ControlClass controlClass;
    DWORD style;
    bool isDialog;
    std::string text;                    // statics, buttons and the dialog's caption
    std::vector<std::string> items;      // a combobox's entries
    std::unique_ptr<ListModel> list;     // a list view's contents
};

struct MenuEntry {
    UINT flags;
    UINT_PTR id;
    std::string text;
};

// A window's system menu. An HMENU points at one of these.
struct SystemMenu {
    std::vector<MenuEntry> entries;
};

// An icon resource. An HICON points at one; icons live as long as the process.
struct Icon {
    int id;
};

struct Dialog {
    Window self;
    const DialogTemplate* tmpl;
    CWnd* owner;
    std::vector<std::unique_ptr<Window>> controls;  // in tab order
    std::unique_ptr<SystemMenu> menu;
    Window* defaultButton = nullptr;
    bool ended = false;
    int result = 0;
};

std::vector<Dialog*> g_running;  // innermost last
std::unordered_set<const Window*> g_windows;
std::unordered_set<const SystemMenu*> g_menus;
int g_nextKey = 1;
int g_baseX = 6;
int g_baseY = 13;

Window* Resolve(HWND handle)
{
    auto* window = reinterpret_cast<Window*>(handle);
    return window && g_windows.count(window) ? window : nullptr;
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

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int PixelsX(int dialogUnits)
{
    return MulDiv(dialogUnits, g_baseX, 4);
}

int PixelsY(int dialogUnits)
{
    return MulDiv(dialogUnits, g_baseY, 8);
}

bool TakesFocus(const Window& window)
{
    return window.controlClass != ControlClass::Static && !(window.style & WS_DISABLED);
}

bool IsTabStop(const Window& window)
{
    return TakesFocus(window) && (window.style & WS_TABSTOP);
}

void CreateDom(Dialog& dialog, const Dialog* parent)
{
    const DialogTemplate& tmpl = *dialog.tmpl;
    webdom::CreateDialog(dialog.self.key, parent ? parent->self.key : 0, tmpl.id, tmpl.caption, PixelsX(tmpl.cx),
                         PixelsY(tmpl.cy), (tmpl.style & WS_SYSMENU) != 0, (tmpl.exStyle & WS_EX_APPWINDOW) != 0);
    for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
        const DialogItem& item = tmpl.items[i];
        Window& control = *dialog.controls[i];
        const std::string name = AccessibleName(tmpl, i);
        webdom::CreateControl(dialog.self.key, control.key, static_cast<int>(item.controlClass), item.id, item.style,
                              item.text, PixelsX(item.x), PixelsY(item.y), PixelsX(item.cx), PixelsY(item.cy), name,
                              &control == dialog.defaultButton);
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
    dialog.self = Window{&dialog, g_nextKey++, 0, ControlClass::Static, tmpl.style, true, std::string(tmpl.caption),
                         {}, nullptr};
    g_windows.insert(&dialog.self);
    for (const DialogItem& item : tmpl.items) {
        auto control = std::make_unique<Window>(
            Window{&dialog, g_nextKey++, item.id, item.controlClass, item.style, false, std::string(item.text), {},
                   nullptr});
        if (item.controlClass == ControlClass::ListView)
            control->list = std::make_unique<ListModel>();
        if (item.controlClass == ControlClass::Button && (item.style & 0xF) == BS_DEFPUSHBUTTON)
            dialog.defaultButton = control.get();
        g_windows.insert(control.get());
        dialog.controls.push_back(std::move(control));
    }
}

void Unregister(Dialog& dialog)
{
    for (auto& control : dialog.controls)
        g_windows.erase(control.get());
    g_windows.erase(&dialog.self);
    if (dialog.menu)
        g_menus.erase(dialog.menu.get());
}

// Lists changed by a handler are sent to the page once it is done, so the
// grid is redrawn once per recalculation rather than once per cell.
void FlushLists(Dialog& dialog)
{
    for (auto& control : dialog.controls) {
        ListModel* list = control->list.get();
        if (!list || !list->changed)
            continue;
        list->changed = false;
        std::string columns;
        for (const ListColumn& column : list->columns) {
            columns += std::to_string(column.format);
            columns += '\x1f';
            columns += std::to_string(column.width);
            columns += '\x1f';
            columns += column.heading;
            columns += '\x1e';
        }
        std::size_t size = 0;
        for (const auto& row : list->rows) {
            for (const std::string& cell : row)
                size += cell.size() + 1;
            size += 1;
        }
        std::string rows;
        rows.reserve(size);
        for (const auto& row : list->rows) {
            // Every row has a cell for every column, as a list view shows it.
            for (std::size_t i = 0; i < list->columns.size(); ++i) {
                if (i > 0)
                    rows += '\x1f';
                if (i < row.size())
                    rows += row[i];
            }
            rows += '\x1e';
        }
        webdom::FillList(control->key, columns, rows, (list->extendedStyle & LVS_EX_GRIDLINES) != 0,
                         list->background, list->textBackground, list->textColour);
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
    Message message{MessageKind::Command};
    message.id = static_cast<UINT>(id);
    message.code = code;
    dialog.owner->Dispatch(message);
}

void FocusControl(const Window& control)
{
    // Arriving in an edit by keyboard selects its text, so typing replaces it.
    webdom::Focus(control.key, control.controlClass == ControlClass::Edit);
}

void FocusFirstTabStop(Dialog& dialog)
{
    for (auto& control : dialog.controls) {
        if (IsTabStop(*control)) {
            FocusControl(*control);
            return;
        }
    }
}

// Tab and Shift+Tab: the next tab stop in template order, round the end.
void MoveFocus(Dialog& dialog, const Window* from, bool forward)
{
    const auto& controls = dialog.controls;
    const std::size_t count = controls.size();
    std::size_t start = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (controls[i].get() == from)
            start = i;
    }
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t index;
        if (start == count)
            index = forward ? step - 1 : count - step;
        else
            index = forward ? (start + step) % count : (start + count - step) % count;
        if (IsTabStop(*controls[index])) {
            FocusControl(*controls[index]);
            return;
        }
    }
}

// Arrow keys on a push button move within its group, as they do in a dialog.
void MoveWithinGroup(Dialog& dialog, const Window& from, bool forward)
{
    const auto& controls = dialog.controls;
    std::size_t index = 0;
    while (index < controls.size() && controls[index].get() != &from)
        ++index;
    if (index == controls.size())
        return;
    std::size_t first = index;
    while (first > 0 && !(controls[first]->style & WS_GROUP))
        --first;
    std::size_t last = index + 1;
    while (last < controls.size() && !(controls[last]->style & WS_GROUP))
        ++last;
    const std::size_t size = last - first;
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t offset = forward ? step : size - step;
        const Window& candidate = *controls[first + (index - first + offset) % size];
        if (TakesFocus(candidate)) {
            FocusControl(candidate);
            return;
        }
    }
}

SystemMenu& MenuOf(Dialog& dialog)
{
    if (!dialog.menu) {
        // The standard entries that apply to a window of fixed size.
        dialog.menu = std::make_unique<SystemMenu>(
            SystemMenu{{{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close"}}});
        g_menus.insert(dialog.menu.get());
    }
    return *dialog.menu;
}

void OpenSystemMenu(Dialog& dialog, int x, int y)
{
    std::string entries;
    for (const MenuEntry& entry : MenuOf(dialog).entries) {
        entries += std::to_string(entry.flags & MF_SEPARATOR ? 0 : entry.id);
        entries += '\x1f';
        if (!(entry.flags & MF_SEPARATOR))
            entries += entry.text;
        entries += '\x1e';
    }
    webdom::OpenMenu(dialog.self.key, entries, x, y);
}

void ChooseSystemCommand(Dialog& dialog, UINT_PTR id)
{
    Message message{MessageKind::SysCommand};
    message.wParam = id;
    const CWnd::DispatchResult outcome = dialog.owner->Dispatch(message);
    if (outcome.handled && !outcome.useDefault)
        return;
    switch (id & 0xFFF0) {
        case SC_CLOSE: SendCommand(dialog, IDCANCEL, BN_CLICKED); break;
        case SC_MOVE: webdom::StartMove(dialog.self.key); break;
        default: break;
    }
}

void HandleKey(Dialog& dialog, const webdom::Event& event)
{
    const Window* target = ControlByKey(dialog, event.b);
    switch (static_cast<webdom::KeyCode>(event.a)) {
        case webdom::KeyCode::Enter: {
            // Enter presses the focused push button, else the default one.
            if (target && target->controlClass == ControlClass::Button)
                SendCommand(dialog, target->id, BN_CLICKED);
            else if (!dialog.defaultButton)
                SendCommand(dialog, IDOK, BN_CLICKED);
            else if (!(dialog.defaultButton->style & WS_DISABLED))
                SendCommand(dialog, dialog.defaultButton->id, BN_CLICKED);
            break;
        }
        case webdom::KeyCode::Escape: SendCommand(dialog, IDCANCEL, BN_CLICKED); break;
        case webdom::KeyCode::Tab: MoveFocus(dialog, target, event.c == 0); break;
        case webdom::KeyCode::F1: SendCommand(dialog, static_cast<int>(ZENKEL_ID_HELP), BN_CLICKED); break;
        case webdom::KeyCode::ArrowBack:
        case webdom::KeyCode::ArrowForward:
            if (target && target->controlClass == ControlClass::Button)
                MoveWithinGroup(dialog, *target, static_cast<webdom::KeyCode>(event.a) == webdom::KeyCode::ArrowForward);
            break;
    }
}

void Handle(Dialog& dialog, const webdom::Event& event)
{
    switch (event.kind) {
        case webdom::EventKind::Command: SendCommand(dialog, event.a, static_cast<UINT>(event.b)); break;
        case webdom::EventKind::Key: HandleKey(dialog, event); break;
        case webdom::EventKind::Menu: OpenSystemMenu(dialog, event.a, event.b); break;
        case webdom::EventKind::SysCommand: ChooseSystemCommand(dialog, static_cast<UINT_PTR>(event.a)); break;
    }
}

}  // namespace

namespace backend {

void Initialise(const char*) {}

int RunModalDialog(const DialogTemplate& tmpl, HWND parent, CWnd* owner)
{
    if (!owner)
        return -1;
    // Without a parent the dialog is owned by the innermost running dialog,
    // which the page keeps disabled while it is open.
    const Dialog* parentDialog = DialogOf(parent);
    if (!parentDialog && !g_running.empty())
        parentDialog = g_running.back();

    static bool measured = false;
    if (!measured) {
        webdom::BaseUnits(tmpl.pointSize, &g_baseX, &g_baseY);
        measured = true;
    }

    Dialog dialog{{}, &tmpl, owner, {}, nullptr};
    MakeDialog(dialog);
    CreateDom(dialog, parentDialog);
    g_running.push_back(&dialog);
    owner->Attach(HandleOf(dialog.self));
    auto* cdialog = dynamic_cast<CDialog*>(owner);
    if (cdialog && cdialog->HandleInitDialog())
        FocusFirstTabStop(dialog);
    FlushLists(dialog);
    if (!dialog.ended)
        owner->Dispatch(Message{MessageKind::Paint});

    while (!dialog.ended) {
        const webdom::Event event = webdom::WaitEvent();
        // Events queued for a window that a modal one now covers are dropped.
        if (event.dialog != dialog.self.key)
            continue;
        Handle(dialog, event);
        FlushLists(dialog);
    }

    g_running.pop_back();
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

int GetDlgCtrlID(HWND window)
{
    const Window* record = Resolve(window);
    return record ? record->id : 0;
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
        case ControlClass::Edit: return webdom::GetText(record->key);
        case ControlClass::ComboBox: {
            const int index = webdom::ComboSelection(record->key);
            return index >= 0 && static_cast<std::size_t>(index) < record->items.size()
                       ? record->items[static_cast<std::size_t>(index)]
                       : std::string();
        }
        default: return record->text;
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
    auto* target = reinterpret_cast<SystemMenu*>(menu);
    if (!g_menus.count(target))
        return false;
    if (flags & MF_SEPARATOR)
        target->entries.push_back(MenuEntry{MF_SEPARATOR, 0, {}});
    else
        target->entries.push_back(MenuEntry{flags, id, std::string(text)});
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
    return model ? static_cast<int>(model->columns.size()) : 0;
}

bool ListDeleteAllItems(HWND list)
{
    ListModel* model = ListOf(list);
    if (!model)
        return false;
    model->rows.clear();
    model->changed = true;
    return true;
}

bool ListDeleteColumn(HWND list, int column)
{
    ListModel* model = ListOf(list);
    if (!model || column < 0 || static_cast<std::size_t>(column) >= model->columns.size())
        return false;
    model->columns.erase(model->columns.begin() + column);
    for (auto& row : model->rows) {
        if (static_cast<std::size_t>(column) < row.size())
            row.erase(row.begin() + column);
    }
    model->changed = true;
    return true;
}

int ListInsertColumn(HWND list, int column, std::string_view heading, int format, int width)
{
    ListModel* model = ListOf(list);
    if (!model || column < 0)
        return -1;
    const std::size_t position = std::min(static_cast<std::size_t>(column), model->columns.size());
    // A column given no width is as wide as its heading with some room.
    if (width < 0)
        width = static_cast<int>(heading.size()) * g_baseX + 12;
    model->columns.insert(model->columns.begin() + static_cast<std::ptrdiff_t>(position),
                          ListColumn{std::string(heading), format, width});
    for (auto& row : model->rows) {
        if (position < row.size())
            row.insert(row.begin() + static_cast<std::ptrdiff_t>(position), std::string());
    }
    model->changed = true;
    return static_cast<int>(position);
}

int ListInsertItem(HWND list, int item, std::string_view text)
{
    ListModel* model = ListOf(list);
    if (!model || item < 0)
        return -1;
    const std::size_t position = std::min(static_cast<std::size_t>(item), model->rows.size());
    std::vector<std::string> row(std::max<std::size_t>(model->columns.size(), 1));
    row[0] = std::string(text);
    model->rows.insert(model->rows.begin() + static_cast<std::ptrdiff_t>(position), std::move(row));
    model->changed = true;
    return static_cast<int>(position);
}

bool ListSetItemText(HWND list, int item, int subItem, std::string_view text)
{
    ListModel* model = ListOf(list);
    if (!model || item < 0 || subItem < 0 || static_cast<std::size_t>(item) >= model->rows.size() ||
        static_cast<std::size_t>(subItem) >= model->columns.size())
        return false;
    auto& row = model->rows[static_cast<std::size_t>(item)];
    if (row.size() <= static_cast<std::size_t>(subItem))
        row.resize(static_cast<std::size_t>(subItem) + 1);
    row[static_cast<std::size_t>(subItem)] = std::string(text);
    model->changed = true;
    return true;
}

int ListGetItemCount(HWND list)
{
    const ListModel* model = ListOf(list);
    return model ? static_cast<int>(model->rows.size()) : 0;
}

std::string ListGetItemText(HWND list, int item, int subItem)
{
    const ListModel* model = ListOf(list);
    if (!model || item < 0 || subItem < 0 || static_cast<std::size_t>(item) >= model->rows.size())
        return {};
    const auto& row = model->rows[static_cast<std::size_t>(item)];
    return static_cast<std::size_t>(subItem) < row.size() ? row[static_cast<std::size_t>(subItem)] : std::string();
}

ListColumnInfo ListGetColumn(HWND list, int column)
{
    const ListModel* model = ListOf(list);
    if (!model || column < 0 || static_cast<std::size_t>(column) >= model->columns.size())
        return {};
    const ListColumn& info = model->columns[static_cast<std::size_t>(column)];
    return {info.heading, info.format, info.width};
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

int ComboGetCount(HWND combo)
{
    const Window* box = ControlOf(combo, ControlClass::ComboBox);
    return box ? static_cast<int>(box->items.size()) : 0;
}

std::string ComboGetLBText(HWND combo, int index)
{
    const Window* box = ControlOf(combo, ControlClass::ComboBox);
    if (!box || index < 0 || static_cast<std::size_t>(index) >= box->items.size())
        return {};
    return box->items[static_cast<std::size_t>(index)];
}

}  // namespace backend
