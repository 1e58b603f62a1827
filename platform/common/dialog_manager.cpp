/*
 * Keeps the records behind dialog and control handles and carries out the backend operations on
 * them. A manager registers one record for itself and one per template item when built, and
 * removes them when destroyed. The backend functions look a handle up in that shared registry,
 * reach the manager through the record and pass the change on for display. An unknown handle does
 * nothing or gives a neutral result such as null, false or CB_ERR. List changes go through
 * ChangeList, which pauses drawing around them.
 */
#include "platform/common/dialog_manager.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/common/handle_registry.h"
#include "platform/common/handler_scope.h"

namespace common {
namespace {

HandleRegistry<WindowRecord>& Windows()
{
    // Built on first use, so it is ready whenever the first dialog registers, whatever the order
    // of static initialisation.
    static HandleRegistry<WindowRecord> windows;
    return windows;
}

}  // namespace

DialogManager::DialogManager(const DialogTemplate& tmpl, CDialog* owner)
    : m_template(&tmpl),
      m_owner(owner),
      m_self{this, nullptr, 0, std::string(tmpl.caption), {}},
      m_systemMenu(StandardSystemMenu())
{
    Windows().Add(m_self);
    // One record per template item in template order, so a control's index is also its position in
    // the template.
    m_controls.reserve(tmpl.items.size());
    for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
        const DialogItem& item = tmpl.items[i];
        // Allocated singly so that a record keeps its address; FindControl and the registry hand
        // out pointers to it.
        m_controls.push_back(std::make_unique<WindowRecord>(WindowRecord{this, &item, i, std::string(item.text), {}}));
        Windows().Add(*m_controls.back());
    }
}

DialogManager::~DialogManager()
{
    // Unregistered before the members are destroyed, so a handle used later finds no record.
    for (auto& control : m_controls)
        Windows().Remove(*control);
    Windows().Remove(m_self);
}

std::optional<std::size_t> DialogManager::IndexOf(const WindowRecord* control) const
{
    // Null, a control of another dialog and the dialog's own record have no index here.
    if (!control || control->dialog != this || control->IsDialog())
        return std::nullopt;
    return control->index;
}

WindowRecord* DialogManager::FindControl(int id)
{
    // Where several controls share an id, the first in the template wins.
    for (auto& control : m_controls) {
        if (control->Id() == id)
            return control.get();
    }
    return nullptr;
}

void DialogManager::End(int result)
{
    // Result and flag are stored before OnEnd runs, so it sees the final state. Open also reads
    // the flag, to skip the modal run if the dialog ended during initialisation.
    m_result = result;
    m_ended = true;
    OnEnd(result);
}

WindowRecord* FindRecord(HWND handle)
{
    return Windows().Find(handle);
}

DialogManager* FindDialog(HWND handle)
{
    WindowRecord* window = FindRecord(handle);
    // A control's record names its dialog too, so the IsDialog test is what stops a control handle
    // from passing as a dialog.
    return window && window->IsDialog() ? window->dialog : nullptr;
}

WindowRecord* FindControl(HWND handle, ControlClass controlClass)
{
    WindowRecord* window = FindRecord(handle);
    // The class test keeps, say, a combo box operation from acting on an edit field.
    return window && !window->IsDialog() && window->Class() == controlClass ? window : nullptr;
}

}  // namespace common

namespace {

// Null for an unknown handle, for another class of control, and while the record has no list set.
common::ListControl* ListOf(HWND handle)
{
    const common::WindowRecord* record = common::FindControl(handle, ControlClass::ListView);
    return record ? record->list : nullptr;
}

// Runs `change` on list `handle`, shown at once when no handler holds it.
template <typename Change>
auto ChangeList(HWND handle, Change change, decltype(change(std::declval<common::ListControl&>())) failed)
{
    common::ListControl* list = ListOf(handle);
    if (!list)
        return failed;
    // When a handler already holds the drawing, its holder resumes it. Resuming here as well would
    // draw after the first of several changes.
    const bool held = common::RedrawHeld(handle);
    if (!held)
        list->SetRedraw(false);
    // Kept in a variable so that drawing can resume before the result is returned.
    const auto result = change(*list);
    if (!held)
        list->SetRedraw(true);
    return result;
}

// Sets one of the looks of list `handle`.
void ChangeLooks(HWND handle, auto set)
{
    // The lambda returns true only because ChangeList needs a value to store and return; the
    // outcome is not used.
    ChangeList(
        handle,
        [&](common::ListControl& list) {
            set(list.looks);
            list.ShowLooks();
            return true;
        },
        false);
}

}  // namespace

// The handle-level operations that are the dialog manager's alone.
namespace backend {

void EndDialog(HWND dialog, int result)
{
    // Reaches End, which stores the result.
    if (common::DialogManager* running = common::FindDialog(dialog))
        running->End(result);
}

HWND GetDlgItem(HWND dialog, int id)
{
    common::DialogManager* running = common::FindDialog(dialog);
    common::WindowRecord* control = running ? running->FindControl(id) : nullptr;
    return control ? common::DialogManager::HandleOf(*control) : nullptr;
}

ControlClass GetControlClass(HWND control)
{
    const common::WindowRecord* record = common::FindRecord(control);
    // An unknown handle reads as Static instead of failing.
    return record ? record->Class() : ControlClass::Static;
}

void SetWindowText(HWND window, std::string_view text)
{
    common::WindowRecord* record = common::FindRecord(window);
    if (!record)
        return;
    common::DialogManager& dialog = *record->dialog;
    if (record->IsDialog()) {
        record->text = std::string(text);
        dialog.ShowCaption(text);
    } else if (record->Class() == ControlClass::ComboBox) {
        // A drop-down list has no text of its own: the text picks the entry it names.
        if (const int match = common::ComboMatch(record->items, text); match >= 0)
            dialog.ShowComboSelection(record->index, match);
    } else {
        // Saved as well as shown, because GetWindowText answers from the record for classes other
        // than edit fields and combo boxes.
        record->text = std::string(text);
        dialog.ShowText(record->index, text);
    }
}

std::string GetWindowText(HWND window)
{
    const common::WindowRecord* record = common::FindRecord(window);
    if (!record)
        return {};
    const common::DialogManager& dialog = *record->dialog;
    if (record->IsDialog())
        return record->text;
    // What the user can change is asked of the live control; other classes answer from the record.
    switch (record->Class()) {
        case ControlClass::Edit:
            return dialog.EditText(record->index);
        case ControlClass::ComboBox: {
            // With nothing selected the index is negative, turns into a huge unsigned number,
            // fails the size test and gives empty text.
            const auto entry = static_cast<std::size_t>(dialog.ComboSelection(record->index));
            return entry < record->items.size() ? record->items[entry] : std::string();
        }
        default:
            return record->text;
    }
}

int ComboAddString(HWND combo, std::string_view text)
{
    common::WindowRecord* record = common::FindControl(combo, ControlClass::ComboBox);
    if (!record)
        return CB_ERR;
    // The record's items and the displayed entries must grow together, since one index is used for
    // both.
    record->items.emplace_back(text);
    record->dialog->AddComboEntry(record->index, text);
    // Position of the new entry: the third one added returns 2.
    return static_cast<int>(record->items.size()) - 1;
}

int ComboSetCurSel(HWND combo, int index)
{
    common::WindowRecord* record = common::FindControl(combo, ControlClass::ComboBox);
    if (!record)
        return CB_ERR;
    // Out of range selects nothing.
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < record->items.size();
    // -1 clears the selection, so a bad index does not leave the old entry selected.
    record->dialog->ShowComboSelection(record->index, valid ? index : -1);
    return valid ? index : CB_ERR;
}

int ComboGetCurSel(HWND combo)
{
    const common::WindowRecord* record = common::FindControl(combo, ControlClass::ComboBox);
    return record ? record->dialog->ComboSelection(record->index) : CB_ERR;
}

int GetSystemMetrics(int index)
{
    return common::SystemMetric(index);
}

// A system menu's handle is its dialog's, so it is as live as the dialog.
HMENU GetSystemMenu(HWND window)
{
    // The window handle itself is returned under another type, and AppendMenu casts it back to
    // find the dialog.
    return common::FindDialog(window) ? reinterpret_cast<HMENU>(window) : nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, UINT_PTR id, std::string_view text)
{
    common::DialogManager* running = common::FindDialog(reinterpret_cast<HWND>(menu));
    if (!running)
        return false;
    // Goes after the standard entries the menu was constructed with.
    running->SystemMenu().push_back(common::AppendedEntry(flags, id, text));
    return true;
}

DWORD ListGetExtendedStyle(HWND list)
{
    const common::ListControl* control = ListOf(list);
    return control ? control->looks.extendedStyle : 0;
}

void ListSetExtendedStyle(HWND list, DWORD style)
{
    // Replaces the whole style. To add one flag, a caller must read the current style and combine
    // the two.
    ChangeLooks(list, [style](common::ListControl::Looks& looks) { looks.extendedStyle = style; });
}

void ListSetBkColor(HWND list, COLORREF color)
{
    ChangeLooks(list, [color](common::ListControl::Looks& looks) { looks.background = color; });
}

void ListSetTextBkColor(HWND list, COLORREF color)
{
    ChangeLooks(list, [color](common::ListControl::Looks& looks) { looks.textBackground = color; });
}

void ListSetTextColor(HWND list, COLORREF color)
{
    ChangeLooks(list, [color](common::ListControl::Looks& looks) { looks.textColour = color; });
}

int ListGetHeaderItemCount(HWND list)
{
    const common::ListControl* control = ListOf(list);
    return control ? static_cast<int>(control->Cells().Columns().size()) : 0;
}

bool ListDeleteAllItems(HWND list)
{
    // The comma expression yields true once the items are deleted, so false means only that no
    // such list was found.
    return ChangeList(
        list, [](common::ListControl& control) { return control.Cells().DeleteAllItems(), true; }, false);
}

bool ListDeleteColumn(HWND list, int column)
{
    return ChangeList(
        list, [column](common::ListControl& control) { return control.Cells().DeleteColumn(column); }, false);
}

int ListInsertColumn(HWND list, int column, std::string_view heading, int format, int width)
{
    // Capturing by reference is fine here, as ChangeList runs the lambda before it returns.
    // Without a list the result is -1.
    return ChangeList(
        list,
        [&](common::ListControl& control) { return control.Cells().InsertColumn(column, heading, format, width); }, -1);
}

int ListInsertItem(HWND list, int item, std::string_view text)
{
    return ChangeList(
        list, [&](common::ListControl& control) { return control.Cells().InsertItem(item, text); }, -1);
}

bool ListSetItemText(HWND list, int item, int subItem, std::string_view text)
{
    // False covers both a missing list and a refusal by SetItemText.
    return ChangeList(
        list, [&](common::ListControl& control) { return control.Cells().SetItemText(item, subItem, text); }, false);
}

void ListSetRedraw(HWND list, bool redraw)
{
    // Switches drawing directly, not through ChangeList, which would add a pause and resume of its
    // own around the switch.
    if (common::ListControl* control = ListOf(list))
        control->SetRedraw(redraw);
}

}  // namespace backend
