// The dialog manager's rules for a dialog made from a template, for a
// backend whose toolkit has no dialog manager of its own (the native Win32
// backend gets the same behaviour from the system): layout in dialog
// units, tab and arrow-key order, the command Enter sends, the standard
// system menu and how its commands end up.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"

class CWnd;

namespace common {

// Dialog units: a quarter of the average width of the letters of the
// dialog font, and an eighth of its height.
inline constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
struct DialogUnits {
    int baseX;
    int baseY;

    // `alphabetWidth` is the advance of Alphabet in the dialog font.
    static DialogUnits ForFont(int alphabetWidth, int fontHeight);
    int X(int units) const;
    int Y(int units) const;
};

// Statics never take the focus; Tab stops only at WS_TABSTOP controls.
bool TakesFocus(const DialogItem& item);
bool IsTabStop(const DialogItem& item);
// The control that has the focus when the dialog opens, or items.size().
std::size_t FirstTabStop(std::span<const DialogItem> items);
// Where an arrow key moves the focus from a push button: the next control
// that takes the focus within its group (a WS_GROUP control starts one),
// wrapping around; `from` when there is none.
std::size_t NextInGroup(std::span<const DialogItem> items, std::size_t from, bool forward);
// The template's default push button (BS_DEFPUSHBUTTON), if it has one.
std::optional<std::size_t> DefaultButton(std::span<const DialogItem> items);
// The command Enter sends: the focused push button's, else the template's
// default push button's, else IDOK.
int EnterCommand(std::span<const DialogItem> items, std::optional<std::size_t> focused);
// What a screen reader calls control `index`: the template's accessible
// name, else, for an edit or combobox (they show a value, not a name), the
// text of the static just before it without the blanks that pad it.
// Nothing when the control's own text names it. `staticText(i)` is the
// text static i shows now, which may have changed since the dialog opened.
std::optional<std::string> AccessibleName(std::span<const DialogItem> items, std::size_t index,
                                          const std::function<std::string_view(std::size_t)>& staticText);
// A digits-only edit refuses other typed characters (pasting goes around this).
bool TakesDigitsOnly(const DialogItem& item);
bool AllDigits(std::string_view text);

// One entry of a system menu, as AppendMenu gave it.
struct MenuEntry {
    UINT flags;  // MF_STRING or MF_SEPARATOR
    UINT_PTR id;
    std::string text;

    bool operator==(const MenuEntry&) const = default;
};
// The entries that apply to a window of fixed size.
std::vector<MenuEntry> StandardSystemMenu();

// Sends a command from a control of the dialog to its window object.
void SendCommand(CWnd& owner, int id, UINT code);
// Gives a system-menu command to the window object first; true when the
// default processing is still to be done.
bool SystemCommandWantsDefault(CWnd& owner, UINT_PTR id);
// The default processing of the system-menu command `id` that the toolkit
// need not do itself: Close is the dialog's Cancel. False for others (Move).
bool DefaultSystemCommand(CWnd& owner, UINT_PTR id);

}  // namespace common
