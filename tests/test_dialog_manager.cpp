// The dialog manager of the backends without one of their own: what a key
// does, the tab walk and arrow groups, the default button, the system menu,
// combobox text matching, the metrics, and the records that handles point at.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/dialog_manager.h"
#include "platform/common/handler_scope.h"

namespace common {

// Tests the dialog manager's decisions as plain function calls first, then its handles, texts,
// menus and redraws through a dialog without a toolkit. For the decisions, tables of items and
// inputs go in and the returned values are compared. For the rest, backend calls find a record by
// its handle and change it, and the overrides of FakeDialog note what they were told to show. The
// list tests also watch how HandlerScope and HoldRedraw join several changes into one drawing.
// Each test builds its own dialog, so no recorded calls carry over.
void PrintTo(const KeyDecision& decision, std::ostream* out)
{
    // Indexed by the value of the action, so the names must stand in the order of the enumerators,
    // and a new action needs its name here.
    constexpr const char* Actions[] = {"Pass", "Command", "SystemCommand", "Focus", "WindowMenu", "Swallow"};
    *out << Actions[static_cast<int>(decision.action)] << " id 0x" << std::hex << decision.id << std::dec << " control "
         << decision.control << (decision.forward ? " forward" : " backward");
}

// Has to live in the namespace of MenuEntry, because the test library finds printers through the
// namespace of the argument's type.
void PrintTo(const MenuEntry& entry, std::ostream* out)
{
    *out << "{flags 0x" << std::hex << entry.flags << ", id 0x" << entry.id << std::dec << ", \"" << entry.text
         << "\"}";
}

// Spells out the two flags, since a bare pair of booleans in a failed row comparison would be hard
// to tell apart.
void PrintTo(const NarrowPlace& place, std::ostream* out)
{
    *out << "{" << (place.startsRow ? "starts a row" : "continues") << ", " << (place.sharesRow ? "shared" : "alone")
         << ", grow " << place.grow << "}";
}

}  // namespace common

namespace {

using common::Key;
using common::KeyDecision;
using Action = KeyDecision::Action;
using common::Alt;
using common::Control;
using common::NoModifier;
using common::Shift;

// Short enough to keep the style column of the tables below aligned.
constexpr DWORD Stop = WS_TABSTOP;

// A field with its label, a combobox with none, a group of two buttons (the
// second the default) around a label, a button alone in its group, and one
// that Tab passes by.
// clang-format off
constexpr std::array<DialogItem, 8> Items{{
    //  id  class                  text       x  y  cx cy style
    {  -1, ControlClass::Static,   "Name",    0, 0, 10, 8, WS_GROUP,                        0, 0, {}},  // 0
    {  10, ControlClass::Edit,     "",        0, 0, 10, 8, Stop,                            0, 0, {}},  // 1
    {  11, ControlClass::ComboBox, "",        0, 0, 10, 8, Stop,                            0, 0, {}},  // 2
    {  20, ControlClass::Button,   "A",       0, 0, 10, 8, Stop | WS_GROUP,                 0, 0, {}},  // 3
    {  -1, ControlClass::Static,   "between", 0, 0, 10, 8, 0,                               0, 0, {}},  // 4
    {  21, ControlClass::Button,   "B",       0, 0, 10, 8, Stop | BS_DEFPUSHBUTTON,         0, 0, {}},  // 5
    {  22, ControlClass::Button,   "Alone",   0, 0, 10, 8, Stop | WS_GROUP,                 0, 0, {}},  // 6
    {  23, ControlClass::Button,   "Skipped", 0, 0, 10, 8, WS_GROUP,                        0, 0, {}},  // 7
}};
// clang-format on
constexpr std::size_t None = 99;  // the dialog itself has the focus

// Wraps the items in a whole dialog. The index of a control in Items is therefore also its index
// in a dialog made from this template, which the later tests rely on.
constexpr DialogTemplate Probed{7, "Probe", 0, 0, 100, 50, WS_CAPTION, 0, "MS Shell Dlg", 8, Items};

struct KeyCase {
    // Serves as the test's name too, so it must be unique and made of letters and digits.
    const char* rule;
    // An index into Items, not a control id, or None when no control has the focus.
    std::size_t focused;
    Key key;
    unsigned modifiers;
    KeyDecision expected;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.rule;
}

// Shortens the rows whose outcome is a move of the focus. The id stays 0 because such a decision
// names its target by index.
KeyDecision Focus(std::size_t control, bool forward)
{
    return {Action::Focus, 0, control, forward};
}

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, DecideWhatTheKeyDoes)
{
    const KeyCase& c = GetParam();
    // None lies outside the eight items and must be turned into an empty optional here; passed on
    // as an index it would point past the end.
    const auto focused = c.focused == None ? std::nullopt : std::optional<std::size_t>(c.focused);
    EXPECT_EQ(common::DecideKey(Items, focused, c.key, c.modifiers), c.expected);
}

// clang-format off
const KeyCase KeyCases[] = {
    {"EnterPressesTheFocusedButton",          3, Key::Enter,  NoModifier, {Action::Command, 20}},
    {"EnterElsewherePressesTheDefaultButton", 1, Key::Enter,  NoModifier, {Action::Command, 21}},
    {"EnterWithShiftStillPresses",            1, Key::Enter,  Shift,      {Action::Command, 21}},
    {"EnterWithControlIsTheControls",         1, Key::Enter,  Control,    {}},
    {"EscapeCancels",                         2, Key::Escape, NoModifier, {Action::Command, IDCANCEL}},
    {"EscapeWithAltIsTheControls",            2, Key::Escape, Alt,        {}},
    {"F1AsksForHelp",                         1, Key::F1,     NoModifier, {Action::Command, ZENKEL_ID_HELP}},
    {"ShiftF1IsTheControls",                  1, Key::F1,     Shift,      {}},
    {"AltF4Closes",                           1, Key::F4,     Alt,        {Action::SystemCommand, SC_CLOSE}},
    {"F4AloneIsTheControls",                  2, Key::F4,     NoModifier, {}},
    {"AltSpaceOpensTheWindowMenu",            1, Key::Space,  Alt,        {Action::WindowMenu}},
    {"SpaceAloneIsTheControls",               3, Key::Space,  NoModifier, {}},
    {"ShiftF10OpensTheWindowMenu",            2, Key::F10,    Shift,      {Action::WindowMenu}},
    {"F10AloneIsTheControls",                 2, Key::F10,    NoModifier, {}},
    {"MenuKeyOpensTheWindowMenu",             None, Key::Menu, NoModifier, {Action::WindowMenu}},
    {"TabGoesToTheNextTabStop",               1, Key::Tab,    NoModifier, Focus(2, true)},
    {"TabSkipsStaticsAndNonTabStops",         6, Key::Tab,    NoModifier, Focus(1, true)},
    {"ShiftTabGoesBackRoundTheStart",         1, Key::Tab,    Shift,      Focus(6, false)},
    {"TabFromTheDialogGoesToTheFirstStop",    None, Key::Tab, NoModifier, Focus(1, true)},
    {"ShiftTabFromTheDialogGoesToTheLast",    None, Key::Tab, Shift,      Focus(6, false)},
    {"ControlTabIsTheControls",               1, Key::Tab,    Control,    {}},
    {"DownMovesWithinTheGroupPastStatics",    3, Key::Down,   NoModifier, Focus(5, true)},
    {"RightWrapsWithinTheGroup",              5, Key::Right,  NoModifier, Focus(3, true)},
    {"UpWrapsBackWithinTheGroup",             3, Key::Up,     NoModifier, Focus(5, false)},
    {"ArrowOnAButtonAloneGoesNowhere",        6, Key::Left,   NoModifier, {Action::Swallow}},
    {"ArrowsInAFieldAreTheFields",            1, Key::Down,   NoModifier, {}},
    {"ArrowsInAComboboxAreTheComboboxs",      2, Key::Up,     NoModifier, {}},
    {"ShiftArrowOnAButtonIsTheButtons",       3, Key::Down,   Shift,      {}},
    {"OtherKeysAreTheControls",               1, Key::Other,  NoModifier, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(DialogManager, Keys, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.rule); });

// The only button is neither focused nor marked as default, so Enter cannot name a control of the
// dialog and falls back to IDOK.
TEST(DialogManager, EnterWithoutADefaultButtonSendsOk)
{
    constexpr std::array<DialogItem, 2> plain{{
        {10, ControlClass::Edit, "", 0, 0, 10, 8, Stop, 0, 0, {}},
        {20, ControlClass::Button, "A", 0, 0, 10, 8, Stop, 0, 0, {}},
    }};
    EXPECT_EQ(common::DecideKey(plain, 0, Key::Enter, NoModifier), (KeyDecision{Action::Command, IDOK}));
    // The fallback command belongs to no visible button, so none is drawn as the default.
    EXPECT_EQ(common::DefaultButtonLook(plain, 0), std::nullopt);
}

TEST(DialogManager, AFocusedButtonTakesTheDefaultLook)
{
    // Button 3 has the focus and takes the look away from button 5, which carries the default
    // style. This agrees with Enter, which presses the focused button.
    EXPECT_EQ(common::DefaultButtonLook(Items, 3), 3u);
    // With the focus in a field the look returns to the button marked in the template.
    EXPECT_EQ(common::DefaultButtonLook(Items, 1), 5u);
    EXPECT_EQ(common::DefaultButtonLook(Items, std::nullopt), 5u);
}

TEST(DialogManager, TheFirstTabStopHasTheFocusWhenTheDialogOpens)
{
    // Item 0 is a label without the tab style, so the field after it comes first.
    EXPECT_EQ(common::FirstTabStop(Items), 1u);
    constexpr std::array<DialogItem, 1> labels{{{-1, ControlClass::Static, "x", 0, 0, 1, 1, Stop, 0, 0, {}}}};
    // The label has the tab style, but a static cannot take the focus. The result 1 is the number
    // of items and means that no stop was found, so a caller must compare it with the size before
    // using it as an index.
    EXPECT_EQ(common::FirstTabStop(labels), 1u);
    // The walk also ends with the item count when nothing can be reached, instead of going round
    // for ever.
    EXPECT_EQ(common::NextTabStop(labels, std::nullopt, true), 1u);
}

TEST(DialogManager, ARightClickOpensTheWindowMenuOnlyOnTheBackgroundAndStatics)
{
    using common::RightClick;
    // Null stands for the background, where the click hits no control.
    EXPECT_EQ(common::RightClickOn(nullptr), RightClick::WindowMenu);
    EXPECT_EQ(common::RightClickOn(&Items[0]), RightClick::WindowMenu);  // a label
    EXPECT_EQ(common::RightClickOn(&Items[1]), RightClick::OwnMenu);     // an edit
    EXPECT_EQ(common::RightClickOn(&Items[2]), RightClick::Nothing);     // a combobox
    EXPECT_EQ(common::RightClickOn(&Items[3]), RightClick::Nothing);     // a button
}

TEST(DialogManager, ARefusalTipSitsUnderTheFieldAtTheCaret)
{
    using common::TipPlace;
    // The arguments are the field's width, its height and the caret's horizontal position. The tip
    // starts at the caret, 37, and hangs from the bottom edge, 20.
    EXPECT_EQ(common::RefusalTipPlace(100, 20, 37), (TipPlace{37, 20}));
    // A caret scrolled out of a narrow field does not take the tip with it.
    EXPECT_EQ(common::RefusalTipPlace(100, 20, 140), (TipPlace{100, 20}));
    // The other end of the same limit: a caret left of the field is held at 0.
    EXPECT_EQ(common::RefusalTipPlace(100, 20, -5), (TipPlace{0, 20}));
    // The spoken form is one text of its own, so a change to the title or the wording has to be
    // made there as well.
    EXPECT_EQ(common::RefusalSpoken, std::string(common::RefusalTitle) + ". " + std::string(common::RefusalText));
}

TEST(DialogManager, DialogUnitsFollowTheFont)
{
    // An alphabet 312 pixels wide is 6 a letter on average, 3 for half of it
    // rounded; the unit is a quarter of that across and an eighth of 13 down.
    const auto units = common::DialogUnits::ForFont(312, 13);
    // 312 / 26 / 2 is 6 pixels, the horizontal base that the conversions below multiply by.
    EXPECT_EQ(units.baseX, 6);
    EXPECT_EQ(units.X(4), 6);
    EXPECT_EQ(units.X(379), 569);  // 568.5, half away from zero
    EXPECT_EQ(units.Y(8), 13);
    // 191 * 13 / 8 is 310.375, which goes down. Together with the half above, this shows rounding
    // to the nearest pixel rather than up or down throughout.
    EXPECT_EQ(units.Y(191), 310);  // 310.375
}

TEST(DialogManager, SettingAComboboxsTextSelectsTheEntryOfThatText)
{
    const std::vector<std::string> entries{"Combat", "Mining", "Mining and more"};
    // Both later entries begin with this text, but only the one that equals it as a whole counts.
    EXPECT_EQ(common::ComboMatch(entries, "Mining"), 1);
    EXPECT_EQ(common::ComboMatch(entries, "mINING"), 1);
    // A beginning is not enough. The result -1 also covers an empty text and an empty list.
    EXPECT_EQ(common::ComboMatch(entries, "Min"), -1);
    EXPECT_EQ(common::ComboMatch(entries, ""), -1);
    EXPECT_EQ(common::ComboMatch({}, "Mining"), -1);
}

TEST(DialogManager, SystemCommandsDoWhatTheirMenuEntriesSay)
{
    EXPECT_EQ(common::DefaultSystemAction(SC_CLOSE), common::SystemAction::Cancel);
    // The low four bits are the system's own and do not change the command.
    EXPECT_EQ(common::DefaultSystemAction(SC_MOVE | 0x2), common::SystemAction::Move);
    // An id that an application could give to its own menu entry gets no built-in action.
    EXPECT_EQ(common::DefaultSystemAction(0x0010), common::SystemAction::None);
}

TEST(DialogManager, IconsAreThirtyTwoPixelsSquare)
{
    EXPECT_EQ(backend::GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(backend::GetSystemMetrics(SM_CYICON), 32);
    // Index 0 is neither of the two icon metrics, and such a request is answered with zero.
    EXPECT_EQ(backend::GetSystemMetrics(0), 0);
}

// One row of the traits table: an item as a template would hold it and the traits read from it.
struct TraitsCase {
    const char* rule;
    DialogItem item;
    common::ControlTraits expected;
};

// The icon row ignores the 20 by 20 of its template and gets 32 by 32, while a bitmap's size of 0
// by 0 leaves the measure to the picture. The class has to be looked at before the style, because
// the same low style bits mean something different on a button than on a static.
TEST(DialogManager, ControlTraitsFollowTheClassAndStyle)
{
    using common::Picture;
    // clang-format off
    const TraitsCase cases[] = {
        //                                             id  class                  text x  y  cx  cy style                       picture          w   h  list   selectAll
        {"AnIconStaticIsDrawnAtTheIconSize",          {-1, ControlClass::Static,   "", 0, 0, 20, 20, SS_ICON,          0, 1, {}}, {Picture::Icon,   32, 32, false, false}},
        {"ABitmapStaticIsDrawnAtItsOwnSize",          {-1, ControlClass::Static,   "", 0, 0, 80, 27, SS_BITMAP | SS_SUNKEN, 0, 2, {}}, {Picture::Bitmap, 0, 0, false, false}},
        {"ATextStaticIsNoPicture",                    {-1, ControlClass::Static,   "", 0, 0, 80, 8,  SS_LEFT | SS_NOPREFIX, 0, 0, {}}, {}},
        {"OnlyAStaticsTypeMakesAPicture",             {20, ControlClass::Button,   "", 0, 0, 50, 14, SS_ICON,          0, 0, {}}, {}},
        {"ADropDownListsHeightIncludesItsList",       {11, ControlClass::ComboBox, "", 0, 0, 80, 90, CBS_DROPDOWNLIST, 0, 0, {}}, {Picture::None,   0, 0, true,  false}},
        {"ArrivingInAnEditSelectsItsText",            {10, ControlClass::Edit,     "", 0, 0, 80, 12, ES_NUMBER,        0, 0, {}}, {Picture::None,   0, 0, false, true}},
        {"AReadOnlyEditSelectsItsTextToo",            {10, ControlClass::Edit,     "", 0, 0, 80, 12, ES_READONLY,      0, 0, {}}, {Picture::None,   0, 0, false, true}},
        {"AListViewHasNoneOfThese",                   {30, ControlClass::ListView, "", 0, 0, 80, 80, LVS_REPORT,       0, 0, {}}, {}},
    };
    // clang-format on
    for (const TraitsCase& c : cases) {
        // Adds the row's rule to a failure message, since all the rows run inside one test.
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(common::TraitsOf(c.item), c.expected);
    }
}

// What the template height leaves below the field is divided by the line height and rounded down:
// (100 - 21) / 13 gives 6. The result is held at one or more, which covers a height smaller than
// the field, and a line height of zero must not reach the division.
TEST(DialogManager, ADropDownListShowsTheWholeLinesItsTemplateLeaves)
{
    struct Case {
        const char* rule;
        // All three must be in the same unit; the template height includes the closed field.
        int templateHeight, fieldHeight, lineHeight;
        int expected;
    };
    const Case cases[] = {
        {"PartLinesAreLeftOut", 100, 21, 13, 6},
        {"AnExactFitShowsEveryLine", 73, 21, 13, 4},
        {"NoRoomStillShowsOne", 14, 21, 13, 1},
        {"NoLineHeightShowsOne", 100, 21, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(common::DropListEntries(c.templateHeight, c.fieldHeight, c.lineHeight), c.expected);
    }
}

// Items share a row when their vertical bands overlap by at least half. Bands 0 to 12 and 6 to 18
// share 6 of 12 and stay together; moved to 7, the second shares only 5 and starts a new row. The
// first item has no row before it, so it is not marked as starting one.
TEST(DialogManager, ANarrowScreenBreaksRowsWhereTemplateBandsPart)
{
    using C = ControlClass;
    // id, class, text, x, y, cx, cy, style: only the class and the band matter here.
    const auto item = [](ControlClass kind, short y, short cx, short cy) {
        // Gives every item the same id, left edge and empty style, so a difference in the result
        // can come only from the class, the band or the width.
        return DialogItem{1, kind, "", 0, y, cx, cy, 0, 0, 0, {}};
    };
    struct Case {
        const char* rule;
        std::vector<DialogItem> items;
        // One place for each item, in the same order. The grow value is the template width, raised
        // to 1 for the button whose width is 0.
        std::vector<common::NarrowPlace> expected;
    };
    const Case cases[] = {
        {"OneBandIsOneRow",
         {item(C::Static, 30, 54, 12), item(C::Edit, 30, 84, 12), item(C::Static, 31, 54, 12)},
         {{false, true, 54}, {false, true, 84}, {false, true, 54}}},
        {"HalfAnOverlapStillSharesTheRow",
         {item(C::Static, 0, 10, 12), item(C::Edit, 6, 10, 12)},
         {{false, true, 10}, {false, true, 10}}},
        {"LessThanHalfStartsARow",
         {item(C::Static, 0, 10, 12), item(C::Edit, 7, 10, 12), item(C::Button, 100, 0, 12)},
         {{false, false, 10}, {true, false, 10}, {true, false, 1}}},
        // Its template height of 138 takes in the list it drops; the field alone stands clear of the row below.
        {"ADropDownListCountsAsAField",
         {item(C::ComboBox, 6, 204, 138), item(C::Static, 30, 54, 12), item(C::Edit, 30, 84, 12)},
         {{false, false, 204}, {true, true, 54}, {false, true, 84}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(common::NarrowRows(c.items), c.expected);
    }
}

// Column 0 stays left whatever its format asks for. For the others only the alignment bits are
// compared, so LVCFMT_CENTER together with the image flag still means centre; comparing the whole
// format would miss it.
TEST(DialogManager, AReportListsFirstColumnIsAlwaysLeftAligned)
{
    using common::ColumnAlign;
    struct Case {
        const char* rule;
        int column;
        int format;
        ColumnAlign expected;
    };
    constexpr int ImageFlag = 0x800;  // LVCFMT_IMAGE, a flag beside the alignment bits
    const Case cases[] = {
        {"TheFirstColumnIgnoresCenter", 0, LVCFMT_CENTER, ColumnAlign::Left},
        {"TheFirstColumnIgnoresRight", 0, LVCFMT_RIGHT, ColumnAlign::Left},
        {"OthersFollowLeft", 1, LVCFMT_LEFT, ColumnAlign::Left},
        {"OthersFollowRight", 2, LVCFMT_RIGHT, ColumnAlign::Right},
        {"OthersFollowCenter", 69, LVCFMT_CENTER, ColumnAlign::Center},
        {"OtherFlagsLeaveTheAlignment", 1, LVCFMT_CENTER | ImageFlag, ColumnAlign::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(common::ColumnAlignment(c.column, c.format), c.expected);
    }
}

// Half of the spare room goes on each side: for an owner from 100 to 500 and a width of 200, x is
// 100 + (400 - 200) / 2 = 200. The place is then moved inside the screen. An owner from 1100 to
// 1500 would put x at 1200, but 1280 - 200 allows no more than 1080.
TEST(DialogManager, ADialogOpensCentredOverItsOwnerWithinTheWorkArea)
{
    using common::Point;
    using common::Rect;
    struct Case {
        const char* rule;
        // Rectangles hold left, top, right and bottom edges, not a width and a height. Their
        // origin need not be zero, as the lowered work area and the scrolled viewport show.
        Rect owner;
        int width, height;
        Rect screen;
        // When the dialog is larger than the screen, the left and top limits win over the right
        // and bottom ones. 1400 on 1280 gives 0, not -120, so the caption can still be reached.
        Point expected;
    };
    constexpr Rect Screen{0, 0, 1280, 1024};
    // clang-format off
    const Case cases[] = {
        {"CentredOverTheOwner",                 {100, 100, 500, 400},    200, 100,  Screen,               {200, 200}},
        {"AnOddRemainderIsDropped", {0, 0, 301, 301},        100, 100,  Screen,               {100, 100}},
        {"WiderThanTheOwnerStillCentred",       {100, 100, 200, 200},    300, 100,  Screen,               {0, 100}},
        {"PushedInFromTheRightEdge",            {1100, 100, 1500, 400},  200, 100,  Screen,               {1080, 200}},
        {"PushedUpFromTheBottomEdge",           {100, 900, 500, 1200},   200, 200,  Screen,               {200, 824}},
        {"PushedInFromTheTopLeftCorner",        {-300, -300, 100, 100},  200, 200,  Screen,               {0, 0}},
        {"LargerThanTheScreenKeepsItsCaption",  {0, 0, 1280, 1024},      1400, 1100, Screen,              {0, 0}},
        {"KeptBelowAWorkAreaThatStartsLower",   {0, 0, 1280, 100},       200, 300,  {0, 40, 1280, 1024},  {540, 40}},
        {"BroughtIntoAScrolledViewport",        {100, 0, 700, 600},      200, 200,  {0, 500, 800, 1100},  {300, 500}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Point place = common::DialogPlace(c.owner, c.width, c.height, c.screen);
        EXPECT_EQ(place.x, c.expected.x);
        EXPECT_EQ(place.y, c.expected.y);
    }
}

// A running dialog without a toolkit: it remembers how it was ended, and
// shows texts and combobox entries as a toolkit would.
class FakeDialog : public common::DialogManager {
public:
    explicit FakeDialog(const DialogTemplate& tmpl) : DialogManager(tmpl, nullptr) {}
    // Collects each reported result in order, so a second ending would show up as a second
    // element.
    std::vector<int> ends;
    std::string caption;
    // Items() is the base class's method, not the table above. It can be used here because the
    // base is built before the members, and its size gives each control a slot at its own index.
    std::vector<std::string> shown = std::vector<std::string>(Items().size());  // each control's text
    std::vector<std::vector<std::string>> entries = std::vector<std::vector<std::string>>(Items().size());
    // -1 means that nothing is selected, the value a combobox starts with.
    std::vector<int> selection = std::vector<int>(Items().size(), -1);

    void ShowCaption(std::string_view text) override { caption = text; }
    void ShowText(std::size_t index, std::string_view text) override { shown[index] = text; }
    // Differs from the empty text in the template and contains the index, so a test can tell that
    // the text was asked of this dialog and for which control.
    std::string EditText(std::size_t index) const override { return "typed " + std::to_string(index); }
    void AddComboEntry(std::size_t index, std::string_view text) override { entries[index].emplace_back(text); }
    // Stores the entry that ComboSelection later reports, so the selection has one home, as it
    // would in a real combobox.
    void ShowComboSelection(std::size_t index, int entry) override { selection[index] = entry; }
    int ComboSelection(std::size_t index) const override { return selection[index]; }

protected:
    void OnEnd(int result) override { ends.push_back(result); }
    void FocusControl(std::size_t, bool, bool) override {}
    // No control of this dialog has the focus, which suits tests that go through handles and send
    // no keys.
    std::optional<std::size_t> FocusedControl() const override { return std::nullopt; }
    void ShowDefaultButtonLook(std::optional<std::size_t>) override {}
    void OpenWindowMenu() override {}
    void StartMove() override {}
    // Returns at once instead of waiting for events, so no test can hang in a modal loop.
    void RunModal() override {}
};

class Probe final : public FakeDialog {
public:
    Probe() : FakeDialog(Probed) {}
};

TEST(DialogManager, GetDlgItemFindsTheControlsOfItsOwnDialog)
{
    Probe probe;
    Probe other;
    const HWND combo = backend::GetDlgItem(probe.Handle(), 11);
    ASSERT_NE(combo, nullptr);
    // Id 11 belongs to the third item, so its handle must lead to the record at index 2.
    EXPECT_EQ(common::FindRecord(combo), &probe.Control(2));
    EXPECT_EQ(backend::GetControlClass(combo), ControlClass::ComboBox);
    EXPECT_EQ(backend::GetDlgItem(probe.Handle(), 99), nullptr);
    // Both dialogs come from the same template, so equal ids must still give different handles.
    EXPECT_NE(backend::GetDlgItem(other.Handle(), 11), combo);
    // A control is no dialog to look in.
    EXPECT_EQ(backend::GetDlgItem(combo, 11), nullptr);
    // The handle is valid but names a combobox, and asking for it as an edit yields null. Callers
    // can use this lookup as a check of the class.
    EXPECT_EQ(common::FindControl(combo, ControlClass::Edit), nullptr);
    // Before anything is shown, the records already hold the texts of the template.
    EXPECT_EQ(probe.Control(0).text, "Name");
    EXPECT_EQ(probe.Self().text, "Probe");
}

// A handle may be kept longer than its dialog. Looking it up must then give null, and the calls
// built on the lookup must report failure without using the old record.
TEST(DialogManager, HandlesOfAGoneDialogAreRefused)
{
    HWND dialog;
    HWND edit;
    {
        // The dialog is destroyed at the end of this block, while both handles live on outside it.
        Probe probe;
        dialog = probe.Handle();
        edit = backend::GetDlgItem(dialog, 10);
    }
    EXPECT_EQ(common::FindRecord(dialog), nullptr);
    EXPECT_EQ(common::FindRecord(edit), nullptr);
    EXPECT_EQ(backend::GetDlgItem(dialog, 10), nullptr);
    EXPECT_EQ(backend::GetSystemMenu(dialog), nullptr);
    // Passes the old window handle as a menu, which must be refused in the same way.
    EXPECT_FALSE(backend::AppendMenu(reinterpret_cast<HMENU>(dialog), MF_STRING, 0x10, "&About"));
}

TEST(DialogManager, AppendMenuAddsToTheStandardEntries)
{
    Probe probe;
    const HMENU menu = backend::GetSystemMenu(probe.Handle());
    ASSERT_NE(menu, nullptr);
    // The system menu belongs to the dialog, so a control's handle gets none.
    EXPECT_EQ(backend::GetSystemMenu(backend::GetDlgItem(probe.Handle(), 10)), nullptr);
    // Gives the separator an id and a text to show that neither is kept: the list below holds 0
    // and an empty string in its place.
    EXPECT_TRUE(backend::AppendMenu(menu, MF_SEPARATOR, 0x10, "ignored"));
    EXPECT_TRUE(backend::AppendMenu(menu, MF_STRING, 0x10, "&About"));
    // Appended entries follow Move and Close, in the order of the calls.
    const std::vector<common::MenuEntry> expected{{MF_STRING, SC_MOVE, "&Move"},
                                                  {MF_STRING, SC_CLOSE, "&Close"},
                                                  {MF_SEPARATOR, 0, ""},
                                                  {MF_STRING, 0x10, "&About"}};
    EXPECT_EQ(probe.SystemMenu(), expected);
}

TEST(DialogManager, ADropDownListsTextIsItsSelectedEntry)
{
    Probe probe;
    const HWND combo = backend::GetDlgItem(probe.Handle(), 11);
    // The return value is the index of the new entry, counted from 0.
    EXPECT_EQ(backend::ComboAddString(combo, "Combat"), 0);
    EXPECT_EQ(backend::ComboAddString(combo, "Mining"), 1);
    EXPECT_EQ(probe.entries[2], (std::vector<std::string>{"Combat", "Mining"}));
    // Entries alone do not make a text; one of them has to be selected.
    EXPECT_EQ(backend::GetWindowText(combo), "");
    backend::SetWindowText(combo, "mining");
    EXPECT_EQ(backend::ComboGetCurSel(combo), 1);
    // The text comes back as the entry spells it, not as it was given, because setting it only
    // picked the matching entry.
    EXPECT_EQ(backend::GetWindowText(combo), "Mining");
    // A text no entry has leaves the selection as it is.
    backend::SetWindowText(combo, "Magic");
    EXPECT_EQ(backend::ComboGetCurSel(combo), 1);
    // Two entries have the indexes 0 and 1, so 2 is refused. Unlike an unknown text, a bad index
    // also clears the selection.
    EXPECT_EQ(backend::ComboSetCurSel(combo, 2), CB_ERR);
    EXPECT_EQ(backend::ComboGetCurSel(combo), -1);
    EXPECT_EQ(backend::ComboSetCurSel(combo, 0), 0);
    EXPECT_EQ(backend::GetWindowText(combo), "Combat");
    // Id 10 is an edit, and the combobox calls answer other classes with CB_ERR.
    EXPECT_EQ(backend::ComboAddString(backend::GetDlgItem(probe.Handle(), 10), "x"), CB_ERR);
}

TEST(DialogManager, WindowTextsAreKeptAndShown)
{
    Probe probe;
    // A dialog's text is its caption, so the same call takes a different path here than it does
    // for a control.
    backend::SetWindowText(probe.Handle(), "Renamed");
    EXPECT_EQ(probe.caption, "Renamed");
    EXPECT_EQ(backend::GetWindowText(probe.Handle()), "Renamed");
    const HWND button = backend::GetDlgItem(probe.Handle(), 20);
    EXPECT_EQ(backend::GetWindowText(button), "A");
    backend::SetWindowText(button, "Again");
    // The button with id 20 is item 3. The new text must reach the screen as well as the record
    // read on the next line.
    EXPECT_EQ(probe.shown[3], "Again");
    EXPECT_EQ(backend::GetWindowText(button), "Again");
    // An edit's text is what the user left in it.
    EXPECT_EQ(backend::GetWindowText(backend::GetDlgItem(probe.Handle(), 10)), "typed 1");
    // A null handle reads as an empty text.
    EXPECT_EQ(backend::GetWindowText(nullptr), "");
}

TEST(DialogManager, EndDialogEndsTheRunWithItsResult)
{
    Probe probe;
    EXPECT_FALSE(probe.Ended());
    // Must have no effect. If it did, the result 5 would appear in the list of endings below.
    backend::EndDialog(backend::GetDlgItem(probe.Handle(), 10), 5);  // a control is no dialog
    backend::EndDialog(probe.Handle(), 7);
    EXPECT_TRUE(probe.Ended());
    EXPECT_EQ(probe.Result(), 7);
    // One element shows that the ending was reported exactly once.
    EXPECT_EQ(probe.ends, std::vector<int>{7});
}

// A list view that records what the toolkit was asked to do.
class ListProbe final : public common::ListControl {
public:
    // Holds the requests in the order they came, which is what the batching tests compare.
    std::vector<std::string> calls;

    void SetRedraw(bool redraw) override
    {
        // Notes the number of rows at the moment of drawing. That shows whether a change was
        // already stored when the list was drawn, and not just that a drawing took place.
        calls.push_back(redraw ? "draw " + std::to_string(Cells().Rows()) + " rows" : "hold");
    }
    // Changes of colour or style arrive here, apart from the row drawing, so the two can be told
    // apart in the record.
    void ShowLooks() override { calls.push_back("looks"); }
};

constexpr std::array<DialogItem, 1> ListItems{{
    {30, ControlClass::ListView, "", 0, 0, 10, 8, Stop, 0, 0, {}},
}};
// A dialog with a list view as its only control, so that control has index 0.
constexpr DialogTemplate ListDialog{8, "List", 0, 0, 100, 50, WS_CAPTION, 0, "MS Shell Dlg", 8, ListItems};

class ListDialogProbe final : public FakeDialog {
public:
    // Connects the control's record to the list below, as a toolkit would when it creates the
    // control. The record holds only a pointer; the list itself belongs to this dialog and lives
    // as long as it does.
    ListDialogProbe() : FakeDialog(ListDialog) { Control(0).list = &list; }
    ListProbe list;
    HWND ListHandle() { return backend::GetDlgItem(Handle(), 30); }
};

using Calls = std::vector<std::string>;

// With no handler running, nothing would come later to release the list. Each change therefore
// holds and draws it by itself: the column with 0 rows, then the item with 1.
TEST(RedrawBatching, AChangeOutsideAnyHandlerIsShownAtOnce)
{
    ListDialogProbe dialog;
    EXPECT_EQ(backend::ListInsertColumn(dialog.ListHandle(), 0, "Level", LVCFMT_LEFT, 40), 0);
    EXPECT_EQ(backend::ListInsertItem(dialog.ListHandle(), 0, "2"), 0);
    EXPECT_EQ(dialog.list.calls, (Calls{"hold", "draw 0 rows", "hold", "draw 1 rows"}));
}

TEST(RedrawBatching, AHandlersChangesAreShownOnceWhenItReturns)
{
    ListDialogProbe dialog;
    const HWND list = dialog.ListHandle();
    {
        // Marks the start of a handler. The lists held from here on are drawn when this object is
        // destroyed.
        const common::HandlerScope handler;
        // As the list control's wrapper does before each change.
        for (int row = 0; row < 3; ++row) {
            // Called three times here and once more below, yet only the first call reaches the
            // list, so the record shows a single "hold".
            common::HoldRedraw(list);
            backend::ListInsertItem(list, row, "cell");
        }
        common::HoldRedraw(list);
        backend::ListSetBkColor(list, RGB(240, 240, 240));
        // The colour is passed on at once, while the drawing of the rows still waits for the end
        // of the handler.
        EXPECT_EQ(dialog.list.calls, (Calls{"hold", "looks"}));
    }
    // One drawing with all 3 rows, where separate changes would have needed one for each.
    EXPECT_EQ(dialog.list.calls, (Calls{"hold", "looks", "draw 3 rows"}));
    EXPECT_EQ(dialog.list.looks.background, RGB(240, 240, 240));
}

// Handlers can nest. The list belongs to the scope that held it first, and only the end of that
// scope may draw it.
TEST(RedrawBatching, AListHeldByAnOuterHandlerWaitsForIt)
{
    ListDialogProbe dialog;
    const HWND list = dialog.ListHandle();
    {
        const common::HandlerScope outer;
        common::HoldRedraw(list);
        backend::ListInsertItem(list, 0, "a");
        {
            // A modal dialog's handler, run from within the outer one.
            const common::HandlerScope inner;
            // The outer handler already holds the list, so this must not hand it over to the inner
            // scope.
            common::HoldRedraw(list);
            backend::ListInsertItem(list, 1, "b");
        }
        // The inner scope has ended and nothing was drawn. A drawing here would show the list
        // halfway through the outer handler's work.
        EXPECT_EQ(dialog.list.calls, Calls{"hold"});
    }
    EXPECT_EQ(dialog.list.calls, (Calls{"hold", "draw 2 rows"}));
}

TEST(RedrawBatching, ListOperationsOnOtherWindowsFail)
{
    ListDialogProbe dialog;
    const HWND notAList = dialog.Handle();
    // A dialog's handle is known but names no list. Calls that return an index answer -1, the
    // others false or 0.
    EXPECT_EQ(backend::ListInsertItem(notAList, 0, "a"), -1);
    EXPECT_EQ(backend::ListInsertColumn(nullptr, 0, "a", LVCFMT_LEFT, 1), -1);
    EXPECT_FALSE(backend::ListSetItemText(notAList, 0, 0, "a"));
    EXPECT_EQ(backend::ListGetHeaderItemCount(notAList), 0);
    // The refused calls must not have reached the one list that does exist.
    EXPECT_TRUE(dialog.list.calls.empty());
    backend::ListSetExtendedStyle(dialog.ListHandle(), LVS_EX_GRIDLINES);
    // On a real list view the extended style is kept and read back unchanged.
    EXPECT_EQ(backend::ListGetExtendedStyle(dialog.ListHandle()), LVS_EX_GRIDLINES);
}

}  // namespace
