#include "platform/win32/list_view.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/common/dialog_rules.h"
#include "platform/common/handler_scope.h"
#include "platform/common/list_store.h"

namespace win32 {
namespace {

struct OwnerList {
    HWND list;
    common::ListStore cells;
    // The columns the system was last given, to change only those that
    // differ: a Recalc of the same skill rebuilds every column, and each one
    // the system deletes and inserts costs it a relayout.
    std::vector<common::ListStore::Column> shown;
    // The rows were deleted since the system was last told, so it must
    // forget its selection and focus too.
    bool emptied = false;
};

std::vector<std::unique_ptr<OwnerList>>& Lists()
{
    static std::vector<std::unique_ptr<OwnerList>> lists;
    return lists;
}

OwnerList* Find(HWND list)
{
    for (const auto& owner : Lists()) {
        if (owner->list == list)
            return owner.get();
    }
    return nullptr;
}

OwnerList& Of(HWND list)
{
    if (OwnerList* found = Find(list))
        return *found;
    Lists().push_back(std::make_unique<OwnerList>(OwnerList{list, {}, {}, false}));
    return *Lists().back();
}

// The dialog units of the list's dialog: its font's base width and height
// in pixels, which follow the font, its size and the window's DPI.
common::DialogUnits UnitsOf(HWND list)
{
    RECT base{0, 0, 4, 8};
    if (!::MapDialogRect(::GetParent(list), &base))
        return {common::TemplateBaseX, 13};
    return {static_cast<int>(base.right), static_cast<int>(base.bottom)};
}

void SetColumn(HWND list, UINT message, std::size_t column, const common::ListStore::Column& shown, int width)
{
    std::string text = shown.heading;
    LVCOLUMNA info{};
    info.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | LVCF_WIDTH;
    info.fmt = shown.format;
    info.pszText = text.data();
    info.iSubItem = static_cast<int>(column);
    info.cx = width;
    ::SendMessageA(list, message, column, reinterpret_cast<LPARAM>(&info));
}

// Makes the system's list view show what the store holds: the columns that
// differ from those it has (a width the user dragged counts), and the rows.
void Show(OwnerList& owner)
{
    HWND list = owner.list;
    const std::vector<common::ListStore::Column>& columns = owner.cells.Columns();
    const std::size_t kept = std::min(owner.shown.size(), columns.size());
    // Widths are the templates' font's pixels, shown in the dialog's font.
    const common::DialogUnits units = UnitsOf(list);
    for (std::size_t i = 0; i < kept; ++i) {
        const common::ListStore::Column& want = columns[i];
        const common::ListStore::Column& had = owner.shown[i];
        const int width = units.ColumnPixels(want.width);
        if (want.heading != had.heading || want.format != had.format)
            SetColumn(list, LVM_SETCOLUMNA, i, want, width);
        else if (::SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0) != width)
            ::SendMessageA(list, LVM_SETCOLUMNWIDTH, i, width);
    }
    for (std::size_t i = owner.shown.size(); i > columns.size(); --i)
        ::SendMessageA(list, LVM_DELETECOLUMN, i - 1, 0);
    for (std::size_t i = kept; i < columns.size(); ++i)
        SetColumn(list, LVM_INSERTCOLUMNA, i, columns[i], units.ColumnPixels(columns[i].width));
    owner.shown = columns;

    if (owner.emptied)
        ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    owner.emptied = false;
    const auto rows = static_cast<LRESULT>(owner.cells.Rows());
    if (::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != rows)
        ::SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
}

// After a change to the store: shown at once, or, while a handler holds the
// list's drawing, once when drawing resumes.
void Changed(OwnerList& owner)
{
    if (!common::RedrawHeld(owner.list))
        Show(owner);
}

template <typename Char>
void CopyText(std::string_view text, Char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // The cells are ASCII, so each char widens to one UTF-16 unit unchanged.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), buffer,
                   [](char c) { return static_cast<Char>(static_cast<unsigned char>(c)); });
    buffer[length] = 0;
}

template <typename DispInfo>
void GiveItem(const OwnerList& owner, DispInfo& info)
{
    auto& item = info.item;
    if (item.mask & LVIF_TEXT)
        CopyText(owner.cells.ItemText(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
}

template <typename Char>
bool StartsWith(std::string_view text, const Char* prefix, bool whole)
{
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        const auto wanted = static_cast<unsigned long>(prefix[i]);
        if (i >= text.size() || wanted > 0x7F ||
            std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<int>(wanted)))
            return false;
    }
    return !whole || i == text.size();
}

// The row a search of the first column finds, as the system's own list view
// finds one when the user types its first characters: the first from
// `start` whose text begins with (or, without LVFI_PARTIAL, is) the string,
// ignoring case, going round to the top with LVFI_WRAP. -1 when none does.
template <typename FindInfo>
LRESULT FindRow(const OwnerList& owner, const FindInfo& request)
{
    const auto& find = request.lvfi;
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz)
        return -1;
    const int rows = static_cast<int>(owner.cells.Rows());
    const int start = std::clamp(request.iStart, 0, rows);
    const bool whole = !(find.flags & LVFI_PARTIAL);
    const int searched = (find.flags & LVFI_WRAP) ? rows : rows - start;
    for (int i = 0; i < searched; ++i) {
        const int row = (start + i) % rows;
        if (StartsWith(owner.cells.ItemText(row, 0), find.psz, whole))
            return row;
    }
    return -1;
}

}  // namespace

bool AnswerListRequest(const NMHDR& request, LRESULT& result)
{
    const OwnerList* owner = Find(request.hwndFrom);
    if (!owner)
        return false;
    switch (request.code) {
        case LVN_GETDISPINFOA:
            GiveItem(*owner, *reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&request)));
            result = 0;
            return true;
        case LVN_GETDISPINFOW:
            GiveItem(*owner, *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&request)));
            result = 0;
            return true;
        case LVN_ODFINDITEMA:
            result = FindRow(*owner, reinterpret_cast<const NMLVFINDITEMA&>(request));
            return true;
        case LVN_ODFINDITEMW:
            result = FindRow(*owner, reinterpret_cast<const NMLVFINDITEMW&>(request));
            return true;
        default:
            return false;
    }
}

void RescaleLists(HWND dialog)
{
    for (const auto& owner : Lists()) {
        if (::IsChild(dialog, owner->list))
            Show(*owner);
    }
}

void ForgetLists(HWND dialog)
{
    auto& lists = Lists();
    std::erase_if(lists, [&](const auto& owner) { return ::IsChild(dialog, owner->list) != FALSE; });
}

}  // namespace win32

namespace backend {

DWORD ListGetExtendedStyle(HWND list)
{
    return static_cast<DWORD>(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

void ListSetExtendedStyle(HWND list, DWORD style)
{
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style));
}

void ListSetBkColor(HWND list, COLORREF color)
{
    ::SendMessageA(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
}

void ListSetTextBkColor(HWND list, COLORREF color)
{
    ::SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color));
}

void ListSetTextColor(HWND list, COLORREF color)
{
    ::SendMessageA(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color));
}

// The columns are the store's; the system's header shows them once drawing
// resumes.
int ListGetHeaderItemCount(HWND list)
{
    return static_cast<int>(win32::Of(list).cells.Columns().size());
}

bool ListDeleteAllItems(HWND list)
{
    win32::OwnerList& owner = win32::Of(list);
    owner.cells.DeleteAllItems();
    owner.emptied = true;
    win32::Changed(owner);
    return true;
}

bool ListDeleteColumn(HWND list, int column)
{
    win32::OwnerList& owner = win32::Of(list);
    const bool deleted = owner.cells.DeleteColumn(column);
    if (deleted)
        win32::Changed(owner);
    return deleted;
}

int ListInsertColumn(HWND list, int column, std::string_view heading, int format, int width)
{
    win32::OwnerList& owner = win32::Of(list);
    const int at = owner.cells.InsertColumn(column, heading, format, width);
    if (at >= 0)
        win32::Changed(owner);
    return at;
}

int ListInsertItem(HWND list, int item, std::string_view text)
{
    win32::OwnerList& owner = win32::Of(list);
    const int at = owner.cells.InsertItem(item, text);
    if (at >= 0)
        win32::Changed(owner);
    return at;
}

bool ListSetItemText(HWND list, int item, int subItem, std::string_view text)
{
    win32::OwnerList& owner = win32::Of(list);
    const bool set = owner.cells.SetItemText(item, subItem, text);
    if (set && !common::RedrawHeld(list))
        ::SendMessageA(list, LVM_REDRAWITEMS, static_cast<WPARAM>(item), static_cast<LPARAM>(item));
    return set;
}

void ListSetRedraw(HWND list, bool redraw)
{
    if (!::IsWindow(list))
        return;
    if (redraw)
        win32::Show(win32::Of(list));
    ::SendMessageA(list, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
    if (redraw)
        ::InvalidateRect(list, nullptr, TRUE);
}

}  // namespace backend
