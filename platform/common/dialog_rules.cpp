/*
 * Works out how a dialog made from a template behaves: pixel sizes, focus moves, what a key comes
 * to, names for screen readers, menu entries, rows on a narrow screen and the dialog's place. The
 * functions compute their answers from their arguments and keep no state between calls; carrying
 * out an answer is the caller's part. A key goes through DecideKey, which asks NextTabStop,
 * NextInGroup or EnterCommand, and EnterCommand rests on DefaultButtonLook, so Enter presses the
 * button drawn as the default. Searches that find nothing say so in different ways (items.size(),
 * the starting index, -1 or an empty optional), so a caller must test for the right one.
 */
#include "platform/common/dialog_rules.h"

#include <algorithm>
#include <cctype>

namespace common {
namespace {

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator)
{
    // The product is formed in 64 bits, since two large ints would overflow before the division
    // brings the value back into range.
    const long long product = static_cast<long long>(value) * numerator;
    // Division truncates towards zero, so half the denominator is added on the side of the
    // product's sign: 7 units at baseX 6 give (42 + 2) / 4 = 11 for 10.5. This needs a positive
    // denominator.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

bool IsPushButton(const DialogItem& item)
{
    // Goes by the class alone; the style bits play no part.
    return item.controlClass == ControlClass::Button;
}

}  // namespace

DialogUnits DialogUnits::ForFont(int alphabetWidth, int fontHeight)
{
    // Alphabet has 52 letters, so the width over 26 is twice the average letter, and adding 1
    // before halving rounds it to the nearest pixel: 338 gives 13, then 14 / 2 = 7. A width below
    // 26 gives a base of 0.
    return {(alphabetWidth / 26 + 1) / 2, fontHeight};
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, baseX, PerBaseX);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, baseY, PerBaseY);
}

int DialogUnits::ColumnPixels(int templatePixels) const
{
    return MulDiv(templatePixels, baseX, TemplateBaseX);
}

int DialogUnits::TemplateColumnPixels(int pixels) const
{
    // A base of 0 cannot be divided by, so the width is then returned as it is. Otherwise this
    // undoes ColumnPixels up to rounding: at baseX 7, 100 becomes 117 and 117 comes back as 100.
    return baseX > 0 ? MulDiv(pixels, TemplateBaseX, baseX) : pixels;
}

double DesktopPointSize(int templatePoints, double desktopPoints, double defaultPoints)
{
    // Written as a negated comparison so that a NaN size, like zero or a negative one, also falls
    // back to the template's own size. With usable sizes, 8 points at 12 over 10 become 9.6.
    if (!(desktopPoints > 0) || !(defaultPoints > 0))
        return templatePoints;
    return templatePoints * desktopPoints / defaultPoints;
}

bool TakesFocus(const DialogItem& item)
{
    return item.controlClass != ControlClass::Static;
}

bool IsTabStop(const DialogItem& item)
{
    return TakesFocus(item) && (item.style & WS_TABSTOP);
}

std::size_t FirstTabStop(std::span<const DialogItem> items)
{
    return static_cast<std::size_t>(std::find_if(items.begin(), items.end(), IsTabStop) - items.begin());
}

std::size_t NextInGroup(std::span<const DialogItem> items, std::size_t from, bool forward)
{
    // An index outside the template has no group, and returning it unchanged tells the caller that
    // there is nowhere to go.
    if (from >= items.size())
        return from;
    std::size_t first = from;
    while (first > 0 && !(items[first].style & WS_GROUP))
        --first;
    // The search for the end starts after `from`, because a WS_GROUP on `from` itself opens its
    // group and must not close it.
    std::size_t last = from + 1;
    while (last < items.size() && !(items[last].style & WS_GROUP))
        ++last;
    const std::size_t size = last - first;
    for (std::size_t step = 1; step < size; ++step) {
        // Going backward adds size - step instead of subtracting step, which keeps the unsigned
        // sum from dropping below zero. In a group at 4 to 6, backward from 4 gives 4 + (0 + 2) %
        // 3 = 6. WS_TABSTOP is not asked for here, so arrows also reach controls that Tab passes
        // over.
        const std::size_t candidate = first + (from - first + (forward ? step : size - step)) % size;
        if (TakesFocus(items[candidate]))
            return candidate;
    }
    return from;
}

std::size_t NextTabStop(std::span<const DialogItem> items, std::optional<std::size_t> from, bool forward)
{
    const std::size_t count = items.size();
    // `count` stands for having no starting control, and a `from` out of range is treated the same
    // way.
    const std::size_t start = from && *from < count ? *from : count;
    // The walk runs up to and including `count` steps, so its last step returns to the start: a
    // dialog's only tab stop is its own successor. With 5 items, backward from 1 tries 0, 4, 3, 2
    // and then 1. An empty template skips the loop and returns 0, which is also its size.
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t index;
        if (start == count)
            index = forward ? step - 1 : count - step;
        else
            index = forward ? (start + step) % count : (start + count - step) % count;
        if (IsTabStop(items[index]))
            return index;
    }
    return count;
}

std::optional<std::size_t> DefaultButton(std::span<const DialogItem> items)
{
    const auto isDefault = [](const DialogItem& item) { return IsPushButton(item) && (item.style & BS_DEFPUSHBUTTON); };
    const auto found = std::find_if(items.begin(), items.end(), isDefault);
    return found != items.end() ? std::optional<std::size_t>(static_cast<std::size_t>(found - items.begin()))
                                : std::nullopt;
}

std::optional<std::size_t> DefaultButtonLook(std::span<const DialogItem> items, std::optional<std::size_t> focused)
{
    if (focused && *focused < items.size() && IsPushButton(items[*focused]))
        return focused;
    return DefaultButton(items);
}

int EnterCommand(std::span<const DialogItem> items, std::optional<std::size_t> focused)
{
    const auto button = DefaultButtonLook(items, focused);
    return button ? items[*button].id : IDOK;
}

KeyDecision DecideKey(std::span<const DialogItem> items, std::optional<std::size_t> focused, Key key,
                      unsigned modifiers)
{
    using Action = KeyDecision::Action;
    // A stale index is dropped first, because the arrow keys below index `items` with it
    // unchecked.
    if (focused && *focused >= items.size())
        focused.reset();
    // Shift changes only the direction of Tab; Control, Alt and the
    // system's own key leave Enter, Escape and Tab to the control.
    const bool plain = (modifiers & ~Shift) == NoModifier;
    switch (key) {
        case Key::Enter:
            return plain ? KeyDecision{Action::Command, static_cast<UINT_PTR>(EnterCommand(items, focused))}
                         : KeyDecision{};
        case Key::Escape:
            return plain ? KeyDecision{Action::Command, IDCANCEL} : KeyDecision{};
        case Key::Tab: {
            // Returning the default decision passes the key on, so Control+Tab, for one, stays
            // with the focused control.
            if (!plain)
                return {};
            const bool forward = !(modifiers & Shift);
            const std::size_t next = NextTabStop(items, focused, forward);
            // NextTabStop answers items.size() when there is no tab stop; the key is then
            // swallowed, and no Focus decision carries an index out of range.
            return next < items.size() ? KeyDecision{Action::Focus, 0, next, forward} : KeyDecision{Action::Swallow};
        }
        case Key::F1:
            return modifiers == NoModifier ? KeyDecision{Action::Command, ZENKEL_ID_HELP} : KeyDecision{};
        case Key::F4:
            // Alt+F4 becomes a system command and not IDCANCEL as Escape does, so it takes the
            // same way as Close in the window menu, where the owner's handler comes first.
            return modifiers == Alt ? KeyDecision{Action::SystemCommand, SC_CLOSE} : KeyDecision{};
        // Alt+Space, and the keyboard's ways to the menu of a right click on
        // the background, from whichever control has the focus.
        case Key::Space:
            return modifiers == Alt ? KeyDecision{Action::WindowMenu} : KeyDecision{};
        case Key::F10:
            return modifiers == Shift ? KeyDecision{Action::WindowMenu} : KeyDecision{};
        case Key::Menu:
            return modifiers == NoModifier ? KeyDecision{Action::WindowMenu} : KeyDecision{};
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: {
            // Push buttons take no arrow keys: the arrows move within the group.
            if (modifiers != NoModifier || !focused || !IsPushButton(items[*focused]))
                return {};
            const bool forward = key == Key::Down || key == Key::Right;
            const std::size_t next = NextInGroup(items, *focused, forward);
            // NextInGroup returning the same index means the button is alone in its group; the
            // arrow is swallowed and the focus stays.
            return next != *focused ? KeyDecision{Action::Focus, 0, next, forward} : KeyDecision{Action::Swallow};
        }
        case Key::Other:
            break;
    }
    return {};
}

std::optional<std::string> AccessibleName(std::span<const DialogItem> items, std::size_t index,
                                          const std::function<std::string_view(std::size_t)>& staticText)
{
    // `index` must be valid, as it is not checked. A name in the template wins over the text of a
    // neighbouring static.
    if (!items[index].accessibleName.empty())
        return std::string(items[index].accessibleName);
    const ControlClass named = items[index].controlClass;
    // The test for index 0 has to come before the look at index - 1, which would wrap around.
    if ((named != ControlClass::Edit && named != ControlClass::ComboBox) || index == 0 ||
        items[index - 1].controlClass != ControlClass::Static)
        return std::nullopt;
    constexpr std::string_view Blanks = " \t\n\r\f\v";
    const std::string_view text = staticText(index - 1);
    const auto first = text.find_first_not_of(Blanks);
    // A static that is empty or all blanks still counts as the label and gives an empty name,
    // which differs from the nothing returned when there is no label.
    if (first == std::string_view::npos)
        return std::string();
    // Both ends are trimmed: for two blanks, "Key:" and a tab, the first kept place is 2 and the
    // last 5, so 4 characters remain.
    return std::string(text.substr(first, text.find_last_not_of(Blanks) - first + 1));
}

std::optional<std::size_t> DescribedBy(std::span<const DialogItem> items, std::size_t index)
{
    const auto isField = [&](std::size_t i) {
        return items[i].controlClass == ControlClass::Edit || items[i].controlClass == ControlClass::ComboBox;
    };
    const std::size_t next = index + 1;
    if (!isField(index) || next >= items.size() || items[next].controlClass != ControlClass::Static)
        return std::nullopt;
    // An icon or bitmap static has no text to read out.
    if (TraitsOf(items[next]).picture != Picture::None)
        return std::nullopt;
    // A static just before a field without a name of its own is its label.
    if (next + 1 < items.size() && isField(next + 1) && items[next + 1].accessibleName.empty())
        return std::nullopt;
    // Together with AccessibleName this keeps a static from being heard twice: in edit, static,
    // unnamed edit it names the second edit, and only if that edit has its own accessible name
    // does it describe the first.
    return next;
}

RightClick RightClickOn(const DialogItem* item)
{
    if (!item || item->controlClass == ControlClass::Static)
        return RightClick::WindowMenu;
    return item->controlClass == ControlClass::Edit ? RightClick::OwnMenu : RightClick::Nothing;
}

bool TakesDigitsOnly(const DialogItem& item)
{
    return item.controlClass == ControlClass::Edit && (item.style & ES_NUMBER);
}

bool AllDigits(std::string_view text)
{
    // Compares with the ASCII digits directly, independent of the locale. An empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TipPlace RefusalTipPlace(int fieldWidth, int fieldHeight, int caretX)
{
    // The width is raised to at least 0 because std::clamp needs its upper bound not to be below
    // its lower one. In a field 80 wide, a caret at 95 puts the tip at 80.
    return {std::clamp(caretX, 0, std::max(fieldWidth, 0)), std::max(fieldHeight, 0)};
}

std::vector<MenuEntry> StandardSystemMenu()
{
    return {{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close"}};
}

MenuEntry AppendedEntry(UINT flags, UINT_PTR id, std::string_view text)
{
    // The separator bit decides alone: any other flags, the id and the text given with it are
    // dropped.
    if (flags & MF_SEPARATOR)
        return MenuEntry{MF_SEPARATOR, 0, {}};
    return MenuEntry{flags, id, std::string(text)};
}

SystemAction DefaultSystemAction(UINT_PTR id)
{
    // The low four bits of a system command are used by the system itself, so they are masked off
    // before comparing; SC_MOVE with such a bit set is still Move.
    switch (id & 0xFFF0) {
        case SC_CLOSE:
            return SystemAction::Cancel;
        case SC_MOVE:
            return SystemAction::Move;
        default:
            return SystemAction::None;
    }
}

int ComboMatch(std::span<const std::string> entries, std::string_view text)
{
    const auto same = [text](const std::string& entry) {
        // The four-iterator form also compares lengths, so a mere prefix does not match. The casts
        // are needed because std::tolower is undefined for negative char values. Case is folded
        // byte by byte.
        return std::equal(entry.begin(), entry.end(), text.begin(), text.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    // Among equal entries the first one wins.
    const auto found = std::find_if(entries.begin(), entries.end(), same);
    return found != entries.end() ? static_cast<int>(found - entries.begin()) : -1;
}

int SystemMetric(int index)
{
    // Icons are drawn 32 pixels square.
    return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}

std::vector<NarrowPlace> NarrowRows(std::span<const DialogItem> items)
{
    std::vector<NarrowPlace> places(items.size());
    const auto height = [](const DialogItem& item) {
        return TraitsOf(item).heightIncludesList ? NarrowFieldHeight : static_cast<int>(item.cy);
    };
    std::size_t rowStart = 0;
    const auto endRow = [&](std::size_t end) {
        // Whether a row is shared is known only once its end is, so the flag is set for the whole
        // row here, and the next row then starts at `end`.
        for (std::size_t i = rowStart; i < end; ++i)
            places[i].sharesRow = end - rowStart > 1;
        rowStart = end;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        // At least 1, so that a control of zero width still gets a share of its row.
        places[i].grow = std::max(1, static_cast<int>(items[i].cx));
        if (i == 0)
            continue;
        const DialogItem& item = items[i];
        const DialogItem& previous = items[i - 1];
        // Negative when the two bands lie apart, which always starts a new row below.
        const int overlap =
            std::min(item.y + height(item), previous.y + height(previous)) - std::max(item.y, previous.y);
        // Doubling the overlap avoids halving an odd height, and the smaller height is the
        // measure. With 12 units at y 10 and 8 at y 14 the overlap is 8, and 16 is not below 8, so
        // they share a row. Exactly half still shares.
        if (2 * overlap < std::min(height(item), height(previous))) {
            places[i].startsRow = true;
            endRow(i);
        }
    }
    // The last row has no following control to close it; without this call its controls would
    // never be marked as sharing.
    endRow(items.size());
    return places;
}

ControlTraits TraitsOf(const DialogItem& item)
{
    ControlTraits traits;
    switch (item.controlClass) {
        case ControlClass::Static:
            // The static's type is a number within the style, not a flag, so it is masked out and
            // compared whole.
            switch (item.style & SS_TYPEMASK) {
                case SS_ICON:
                    traits.picture = Picture::Icon;
                    traits.pictureWidth = SystemMetric(SM_CXICON);
                    traits.pictureHeight = SystemMetric(SM_CYICON);
                    break;
                case SS_BITMAP:
                    traits.picture = Picture::Bitmap;
                    break;
                default:
                    break;
            }
            break;
        case ControlClass::ComboBox:
            // Every combobox of a template here is a drop-down list.
            traits.heightIncludesList = true;
            break;
        case ControlClass::Edit:
            traits.selectsAllOnArrival = true;
            break;
        case ControlClass::Button:
        case ControlClass::ListView:
            break;
    }
    return traits;
}

int DropListEntries(int templateHeight, int fieldHeight, int lineHeight)
{
    // Guards the division when no line height is known.
    if (lineHeight <= 0)
        return 1;
    // With a template height of 100, a closed box of 20 and lines of 15, 80 / 15 gives 5 whole
    // lines. A template height below the field's comes out as 1.
    return std::max(1, (templateHeight - fieldHeight) / lineHeight);
}

ColumnAlign ColumnAlignment(int column, int format)
{
    if (column == 0)
        return ColumnAlign::Left;
    // Other bits of the format may be set beside the alignment, so only the justify bits are
    // compared.
    switch (format & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT:
            return ColumnAlign::Right;
        case LVCFMT_CENTER:
            return ColumnAlign::Center;
        default:
            return ColumnAlign::Left;
    }
}

namespace {

// One axis of DialogPlace: centred over [ownerLow, ownerHigh), then within
// [screenLow, screenHigh), the low edge winning when it cannot fit.
int PlaceOnAxis(int ownerLow, int ownerHigh, int size, int screenLow, int screenHigh)
{
    const int centred = ownerLow + (ownerHigh - ownerLow - size) / 2;
    // The order matters: the high edge is applied first and the low edge last, so the low edge
    // wins. A size of 1200 on a screen from 0 to 1000 is first pulled to -200, then back to 0.
    return std::max(std::min(centred, screenHigh - size), screenLow);
}

}  // namespace

Point DialogPlace(const Rect& owner, int width, int height, const Rect& screen)
{
    return {PlaceOnAxis(owner.left, owner.right, width, screen.left, screen.right),
            PlaceOnAxis(owner.top, owner.bottom, height, screen.top, screen.bottom)};
}

}  // namespace common
