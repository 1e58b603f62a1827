// The dialog manager's rules for a dialog made from a template, for a
// backend whose toolkit has no dialog manager of its own (the native Win32
// backend gets the same behaviour from the system): layout in dialog
// units, the tab walk and arrow-key groups, the default button, what a key
// does, the standard system menu and what its commands do, combobox text
// matching and the system metrics. Each is a plain function of the
// template's items and the input, so the toolkits only carry out what
// these decide.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"

namespace common {

// Dialog units: a quarter of the average width of the letters of the
// dialog font, and an eighth of its height.
inline constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
struct DialogUnits {
    int baseX;
    int baseY;

    // A base unit is this many dialog units across, and down.
    static constexpr int PerBaseX = 4;
    static constexpr int PerBaseY = 8;

    // `alphabetWidth` is the advance of Alphabet in the dialog font.
    static DialogUnits ForFont(int alphabetWidth, int fontHeight);
    int X(int units) const;
    int Y(int units) const;
    // A list column's width is given in pixels of the font the templates
    // were drawn in (TemplateBaseX): shown in this font, it keeps its
    // proportion to the text, whatever the font, its size or the DPI.
    int ColumnPixels(int templatePixels) const;
    // The inverse, for a width the user dragged.
    int TemplateColumnPixels(int pixels) const;
};
// The base width of the templates' font, 8-point MS Shell Dlg at 96 DPI.
inline constexpr int TemplateBaseX = 6;

// The dialog font's size in points on a desktop whose interface font is
// `desktopPoints` large where the platform's own default is `defaultPoints`:
// the template's `templatePoints` in the same proportion, so that a larger
// desktop font makes the dialogs (laid out in dialog units) larger with it.
double DesktopPointSize(int templatePoints, double desktopPoints, double defaultPoints);

// Statics never take the focus; Tab stops only at WS_TABSTOP controls.
bool TakesFocus(const DialogItem& item);
bool IsTabStop(const DialogItem& item);
// The control that has the focus when the dialog opens, or items.size().
std::size_t FirstTabStop(std::span<const DialogItem> items);
// Where an arrow key moves the focus from a push button: the next control
// that takes the focus within its group (a WS_GROUP control starts one),
// wrapping around; `from` when there is none.
std::size_t NextInGroup(std::span<const DialogItem> items, std::size_t from, bool forward);
// Tab and Shift+Tab: the next tab stop after `from` (before it when
// backward), round the end; from nothing, the first (or last) one.
// items.size() when there is no tab stop.
std::size_t NextTabStop(std::span<const DialogItem> items, std::optional<std::size_t> from, bool forward);
// The template's default push button (BS_DEFPUSHBUTTON), if it has one.
std::optional<std::size_t> DefaultButton(std::span<const DialogItem> items);
// The button that looks like the default one: a focused push button,
// else the template's default push button.
std::optional<std::size_t> DefaultButtonLook(std::span<const DialogItem> items, std::optional<std::size_t> focused);
// The command Enter sends: the focused push button's, else the template's
// default push button's, else IDOK.
int EnterCommand(std::span<const DialogItem> items, std::optional<std::size_t> focused);

// A key as the dialog manager tells keys apart, whatever the toolkit calls it.
enum class Key { Other, Enter, Escape, Tab, F1, F4, F10, Space, Menu, Up, Down, Left, Right };
enum KeyModifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4, Meta = 8 };

// What a key press comes to.
struct KeyDecision {
    enum class Action {
        Pass,           // the control with the focus gets the key
        Command,        // send command `id` (BN_CLICKED)
        SystemCommand,  // choose system command `id`, as from the window menu
        Focus,          // move the focus to `control`, forward or backward
        WindowMenu,     // open the window menu, as the keyboard opens it
        Swallow,        // nobody gets the key
    };
    Action action = Action::Pass;
    UINT_PTR id = 0;
    std::size_t control = 0;
    bool forward = true;

    bool operator==(const KeyDecision&) const = default;
};
// `modifiers` are KeyModifier bits; `focused` is the control with the focus,
// nothing when the dialog itself has it.
KeyDecision DecideKey(std::span<const DialogItem> items, std::optional<std::size_t> focused, Key key,
                      unsigned modifiers);
// What a screen reader calls control `index`: the template's accessible
// name, else, for an edit or combobox (they show a value, not a name), the
// text of the static just before it without the blanks that pad it.
// Nothing when the control's own text names it. `staticText(i)` is the
// text static i shows now, which may have changed since the dialog opened.
std::optional<std::string> AccessibleName(std::span<const DialogItem> items, std::size_t index,
                                          const std::function<std::string_view(std::size_t)>& staticText);
// The static whose text a screen reader tells along with edit or combobox
// `index` (as its description): the text static just after it, when that
// static is no label of the control after it. A field and what it yields
// (a value and the level it comes to) are then heard together.
std::optional<std::size_t> DescribedBy(std::span<const DialogItem> items, std::size_t index);
// What a right click opens: on the dialog's background (no item) or a
// static, the window menu; in an edit, the edit's own menu; on other
// controls, nothing.
enum class RightClick { WindowMenu, OwnMenu, Nothing };
RightClick RightClickOn(const DialogItem* item);
// A digits-only edit refuses other typed characters (pasting goes around this).
bool TakesDigitsOnly(const DialogItem& item);
// The most characters an edit holds, typed or pasted: the system edit
// control's own limit, so one paste reads the same on every backend.
inline constexpr int EditTextLimit = 32767;
bool AllDigits(std::string_view text);

// A typed character that a digits-only edit refuses is told by a tip beside
// the field, in the system edit control's words: a title and a line of text,
// which a screen reader hears as RefusalSpoken. The tip's top-left corner is
// just under the field at the caret, kept within the field's width; it goes
// after RefusalTipMilliseconds, or sooner when the field takes a character
// or loses the focus. A further refused character shows it for the whole
// time again.
inline constexpr std::string_view RefusalTitle = "Unacceptable character";
inline constexpr std::string_view RefusalText = "You can only type a number here.";
inline constexpr std::string_view RefusalSpoken = "Unacceptable character. You can only type a number here.";
inline constexpr int RefusalTipMilliseconds = 5000;
struct TipPlace {
    int x;  // in the field's own pixels, from its top-left corner
    int y;

    bool operator==(const TipPlace&) const = default;
};
TipPlace RefusalTipPlace(int fieldWidth, int fieldHeight, int caretX);

// One entry of a system menu, as AppendMenu gave it.
struct MenuEntry {
    UINT flags;  // MF_STRING or MF_SEPARATOR
    UINT_PTR id;
    std::string text;

    bool operator==(const MenuEntry&) const = default;
};
// The entries that apply to a window of fixed size.
std::vector<MenuEntry> StandardSystemMenu();
// The entry AppendMenu adds: a separator has neither id nor text.
MenuEntry AppendedEntry(UINT flags, UINT_PTR id, std::string_view text);

// The default processing of a system command the window object left to it.
enum class SystemAction {
    None,
    Cancel,  // Close: the dialog's Cancel
    Move,    // the toolkit lets the user move the window
};
SystemAction DefaultSystemAction(UINT_PTR id);

// Setting a drop-down list's text selects the entry of that text, compared
// without regard to case; -1 when there is none (the selection stays).
int ComboMatch(std::span<const std::string> entries, std::string_view text);

// GetSystemMetrics: the sizes a dialog of this layer asks for.
int SystemMetric(int index);

// What a control is beyond its class, as each toolkit must draw it: read
// from the template here, so that no backend reads the styles for it.
enum class Picture { None, Icon, Bitmap };
struct ControlTraits {
    // A static that shows its icon or bitmap resource instead of a text.
    Picture picture = Picture::None;
    // The size the picture is drawn at: an icon's is the system's icon
    // size, a bitmap's is its own (0 x 0 here).
    int pictureWidth = 0;
    int pictureHeight = 0;
    // A drop-down list: the template's height includes the dropped-down
    // list, and the closed box is as high as the toolkit makes one field.
    bool heightIncludesList = false;
    // Arriving in it by the keyboard selects its text, so typing replaces it.
    bool selectsAllOnArrival = false;

    bool operator==(const ControlTraits&) const = default;
};
ControlTraits TraitsOf(const DialogItem& item);
// How a window's controls flow on a screen too narrow for its template:
// in template order, in rows. A control starts a new row unless its band of
// the template overlaps at least half of that of the control before it (a
// drop-down list counts as high as a field, NarrowFieldHeight units); each
// control grows by its template width, so a row shares the screen's width
// as the template shares its own.
inline constexpr int NarrowFieldHeight = 12;
struct NarrowPlace {
    bool startsRow;  // a row break goes before it (never before the first)
    bool sharesRow;  // its row holds other controls too
    int grow;        // its share of its row's width
    bool operator==(const NarrowPlace&) const = default;
};
std::vector<NarrowPlace> NarrowRows(std::span<const DialogItem> items);
// How many entries a drop-down list shows at once: the whole lines that its
// template height leaves under the closed box, and never fewer than one.
int DropListEntries(int templateHeight, int fieldHeight, int lineHeight);

// Where a report list draws the texts of a column, heading and cells: its
// first column is always left-aligned, whatever format it was given; the
// others as their format says (LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER).
enum class ColumnAlign { Left, Right, Center };
ColumnAlign ColumnAlignment(int column, int format);

// A rectangle in screen pixels; right and bottom lie just outside it.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;

    bool operator==(const Rect&) const = default;
};
struct Point {
    int x;
    int y;

    bool operator==(const Point&) const = default;
};
// The top-left corner of a dialog of `width` by `height` that did not place
// itself: centred over `owner` (the work area when it has no visible owner),
// then moved as far as it takes to lie within `screen`, the work area. A
// dialog larger than the work area keeps its top-left corner on it, so its
// caption, and the window menu there, can still be reached.
Point DialogPlace(const Rect& owner, int width, int height, const Rect& screen);

}  // namespace common
