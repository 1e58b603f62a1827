// Runs zenkel.exe (next to this program, or where ZENKEL_PROGRAM says) and
// checks one window scenario through real window messages and input, reading
// the results back from the controls. Usage: zenkel-driver SCENARIO; exits 0
// when every check holds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"
#include "res/resource.h"
#include "tests/skill_index.h"
#include "tests/win32/probe.h"

namespace {

using namespace std::chrono_literals;
using probe::Program;

// Open hands this caption to WaitForWindow, so the main window has to carry it before a scenario
// can go any further. The other two captions serve the same way for the windows opened from it.
constexpr std::string_view MainCaption = "Zenkel Calculator - www.zenkel.example - Free (v1.02)";
constexpr std::string_view CombatCaption = "Calculate Combat Levels";
constexpr std::string_view AboutCaption = "About zenkel";
// Positions in the skill list, which is the catalogue's order.
const int CombatIndex = static_cast<int>(SkillIndex("Combat (Attack, Strength, Defense, Ranger)"));
// Doubles as a number of key presses: XpThenMiningRecalculatesAtOnce sends this many Down keys,
// which ends on Mining only if the opening selection, Combat, is at index 0.
const int MiningIndex = static_cast<int>(SkillIndex("Mining"));
const int PrayerIndex = static_cast<int>(SkillIndex("Prayer"));

// Counts failures for the whole process and is not reset, which works because main runs one
// scenario per process. CheckGridShows also reads it to stop early, and main turns it into the
// exit code.
int g_failures = 0;

// Records a failure and returns, so the scenario carries on. A caller that cannot continue has to
// return by itself.
void Fail(const char* what, const std::string& detail = {})
{
    ++g_failures;
    std::printf("FAILED: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
}

// Hands the condition back so that a caller can guard the steps depending on it, as in `if
// (!Check(...)) return;`.
bool Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
    return condition;
}

// Reads nothing itself and does not wait: the caller passes text already fetched, so text that is
// still about to change needs a WaitFor first.
void CheckText(const std::string& actual, std::string_view expected, const char* what)
{
    if (actual != expected)
        Fail(what, "\"" + actual + "\", expected \"" + std::string(expected) + "\"");
}

void CheckNumber(long long actual, long long expected, const char* what)
{
    if (actual != expected)
        Fail(what, std::to_string(actual) + ", expected " + std::to_string(expected));
}

// Puts a space before a cell only once there is some text, so {"12", "1584"} gives "12 1584" while
// empty cells at the front leave no trace. Good for messages and short comparisons; CheckGridShows
// compares the cells themselves.
std::string Joined(const std::vector<std::string>& cells)
{
    std::string text;
    for (const std::string& cell : cells)
        text += (text.empty() ? "" : " ") + cell;
    return text;
}

std::string ModuleFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the trailing separator, so a file name can be appended directly. With no
    // separator found, npos + 1 wraps to 0 and the folder is empty, which leaves a relative path.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The environment variable is used as the full path including the file name, not as a folder.
// VersionBlock and Resources read the file at this same path without starting it.
std::string ProgramPath()
{
    // An installed copy, for the installer's test.
    if (const char* installed = std::getenv("ZENKEL_PROGRAM"))
        return installed;
    return ModuleFolder() + "zenkel.exe";
}

// The main window of a freshly started program, with its controls.
struct MainWindow {
    // Constructing a MainWindow already launches the program; Open only asks whether that worked.
    // Each scenario that needs a window declares its own MainWindow and so begins with a fresh
    // process.
    Program program{ProgramPath()};
    // The handles stay null until Open fills them in, so no other member or helper may be used
    // before Open has returned true.
    HWND dialog = nullptr;
    HWND skills = nullptr;
    HWND xp = nullptr;
    HWND level = nullptr;
    HWND grid = nullptr;

    // Each step needs the one before: without a process there is no window to wait for, and
    // without the dialog there are no controls to look up. The failure is recorded here, so
    // scenarios simply return on false.
    bool Open()
    {
        if (!Check(program.Started(), "zenkel.exe starts"))
            return false;
        dialog = program.WaitForWindow(MainCaption);
        if (!Check(dialog != nullptr, "the main window appears with its caption"))
            return false;
        skills = ::GetDlgItem(dialog, IDC_SKILL_COMBO);
        xp = ::GetDlgItem(dialog, IDC_XP_EDIT);
        level = ::GetDlgItem(dialog, IDC_LEVEL_LABEL);
        grid = ::GetDlgItem(dialog, IDC_PROGRESS_LIST);
        return Check(skills && xp && level && grid, "the main window has its controls");
    }

    // SetFocus does not reach into another process, so the dialog is asked to move its own focus.
    // TRUE says that the first parameter is a window handle, not a direction. The message is only
    // posted, so the focus may not have moved yet when this returns.
    void FocusControl(HWND control) const
    {
        ::PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    }

    // Polls, because the program handles its input in its own time. The result is false if the
    // text never turns up, and the caller has to check it.
    bool WaitForLabel(std::string_view text) const
    {
        return probe::WaitFor([&] { return probe::TextOf(level) == text; });
    }
};

// The whole grid against what the logic layer computes for the same input:
// every heading, alignment, width and cell.
void CheckGridShows(const MainWindow& main, int skill, int xp)
{
    // The expected table comes from the logic layer linked into the driver, so this comparison
    // tests what is displayed and not the arithmetic. The literal values in the scenarios pin down
    // the numbers themselves. The index must be a valid position in SkillCatalogue.
    const ProgressTable expected = BuildProgressTable(SkillCatalogue[static_cast<std::size_t>(skill)], xp);
    CheckText(probe::TextOf(main.level), expected.levelLabel, "level label");
    // The list view belongs to another process, and list-view messages that carry pointers are not
    // marshalled across, so the reader needs the process as well as the window.
    probe::ListReader grid(main.program.Process(), main.grid);
    CheckNumber(grid.ColumnCount(), static_cast<long long>(expected.columns.size()), "column count");
    CheckNumber(grid.RowCount(), static_cast<long long>(expected.rows.size()), "row count");
    // The loops below take their indices from the expected table, so they make sense only when the
    // counts match. A failure from earlier in the scenario stops the comparison here too.
    if (g_failures)
        return;
    for (std::size_t c = 0; c < expected.columns.size(); ++c) {
        const int column = static_cast<int>(c);
        const ProgressColumn& want = expected.columns[c];
        CheckText(grid.Heading(column), want.header, "column heading");
        CheckNumber(grid.ColumnWidth(column), want.width, "column width");
        // Any alignment other than Center is expected to show as left.
        CheckNumber(grid.ColumnFormat(column), want.align == ColumnAlign::Center ? LVCFMT_CENTER : LVCFMT_LEFT,
                    "column alignment");
    }
    // Stops after the first wrong row, since one misplaced row would otherwise bring dozens of
    // similar reports. A wrong column above means no row is compared.
    for (std::size_t r = 0; r < expected.rows.size() && !g_failures; ++r) {
        const std::vector<std::string> row = grid.Row(static_cast<int>(r));
        const RowCells cells = expected.rows[r].cells;
        // Comparing whole vectors catches a missing or extra cell as well as different text.
        if (row != std::vector<std::string>(cells.begin(), cells.end()))
            Fail("grid row", "row " + std::to_string(r) + " is \"" + Joined(row) + "\", expected \"" +
                                 Joined({cells.begin(), cells.end()}) + "\"");
    }
}

// Reads the grid once without waiting, so the caller must first know that any recalculation is
// over.
std::string FirstRow(const MainWindow& main)
{
    probe::ListReader grid(main.program.Process(), main.grid);
    return Joined(grid.Row(0));
}

// The steps count from the current selection, not from the top of the list. The keys may still be
// in progress on return, so callers follow up with WaitForSelection.
void PickSkillWithDownKeys(const MainWindow& main, int steps)
{
    main.FocusControl(main.skills);
    for (int i = 0; i < steps; ++i)
        probe::PressKey(main.skills, VK_DOWN);
}

bool WaitForSelection(const MainWindow& main, int index)
{
    // Passes no pointers, so an ordinary SendMessage works across processes. With nothing selected
    // the answer is CB_ERR, -1, which matches no real index.
    return probe::WaitFor([&] { return ::SendMessageA(main.skills, CB_GETCURSEL, 0, 0) == index; });
}

// Tab from the skill list into the XP field, which selects its text, and type.
void TypeXp(const MainWindow& main, std::string_view text)
{
    // Starting from the skill list makes the Tab land in the XP field. Because its text gets
    // selected on the way, the opening \"0\" is replaced and 1500 does not end up joined to it.
    main.FocusControl(main.skills);
    probe::PressKey(main.skills, VK_TAB);
    probe::TypeText(main.xp, text);
}

void OpeningState()
{
    MainWindow main;
    if (!main.Open())
        return;
    // The count comes from the catalogue, so adding a skill there needs no change here. The
    // literal counts for Combat further down do depend on the catalogue's contents.
    CheckNumber(::SendMessageA(main.skills, CB_GETCOUNT, 0, 0), static_cast<long long>(SkillCatalogue.size()),
                "skills in the list");
    CheckNumber(::SendMessageA(main.skills, CB_GETCURSEL, 0, 0), CombatIndex, "selected skill");
    CheckText(probe::TextOf(main.skills), "Combat (Attack, Strength, Defense, Ranger)", "skill list shows");
    CheckText(probe::TextOf(main.xp), "0", "XP field");
    CheckText(probe::TextOf(main.level), " Level: 1", "level label");
    probe::ListReader grid(main.program.Process(), main.grid);
    CheckNumber(grid.ColumnCount(), 70, "Combat columns");
    // At 0 XP the level is 1, so the rows run from level 2 to level 99: 99 - 1 = 98.
    CheckNumber(grid.RowCount(), 98, "Combat rows at 0 XP");
    CheckGridShows(main, CombatIndex, 0);
    Check(probe::FocusOf(main.dialog) == main.skills, "the skill list, the first tab stop, has the focus");

    // GetWindowLongPtr reads styles from a window of another process too, and the cast drops the
    // upper half that a 64-bit LONG_PTR adds.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(main.dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrA(main.dialog, GWL_EXSTYLE));
    Check(!(style & WS_SYSMENU), "the caption has no window-menu icon or close button");
    Check((exStyle & WS_EX_APPWINDOW) != 0, "the main window has its own taskbar button");
    const auto listStyle = static_cast<DWORD>(::SendMessageA(main.grid, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // 0x20 is full-row selection and 0x01 grid lines. Masking first leaves other extended styles
    // free to change.
    CheckNumber(listStyle & 0x21, 0x21, "grid has full-row selection and grid lines");
    // Colours are stored as 0x00BBGGRR; with all three parts at 0xF0 this is a light grey
    // whichever way round it is read.
    CheckNumber(::SendMessageA(main.grid, LVM_GETBKCOLOR, 0, 0), 0xF0F0F0, "grid background");
    CheckNumber(::SendMessageA(main.grid, LVM_GETTEXTBKCOLOR, 0, 0), 0xF0F0F0, "grid text background");
    CheckNumber(::SendMessageA(main.grid, LVM_GETTEXTCOLOR, 0, 0), 0, "grid text colour");
    const auto gridStyle = static_cast<DWORD>(::GetWindowLongPtrA(main.grid, GWL_STYLE));
    CheckNumber(gridStyle & LVS_TYPEMASK, LVS_REPORT, "the grid is a list view in report view");
    const auto comboStyle = static_cast<DWORD>(::GetWindowLongPtrA(main.skills, GWL_STYLE));
    // The low two bits hold the combo box kind as a number: 1 simple, 2 drop-down, 3 drop-down
    // list. Only comparing for equality tells 3 from the others, since testing for any set bit
    // would accept them all.
    CheckNumber(comboStyle & 3, CBS_DROPDOWNLIST, "the skill list is a drop-down list");
}

// No Enter and no click on Recalc is sent here, so a label at level 11 proves that choosing a
// skill recalculates by itself and picks up the XP typed before.
void XpThenMiningRecalculatesAtOnce()
{
    MainWindow main;
    if (!main.Open())
        return;
    TypeXp(main, "1500");
    Check(probe::WaitFor([&] { return probe::TextOf(main.xp) == "1500"; }), "the XP field takes 1500");
    PickSkillWithDownKeys(main, MiningIndex);
    Check(WaitForSelection(main, MiningIndex), "Down keys reach Mining");
    Check(main.WaitForLabel(" Level: 11"), "the label shows level 11 at once");
    probe::ListReader grid(main.program.Process(), main.grid);
    CheckNumber(grid.ColumnCount(), 6, "Mining columns at level 11");
    // Level 11 is already reached, so the rows run from 12 to 99: 99 - 11 = 88. That is also why
    // the first row below starts with 12.
    CheckNumber(grid.RowCount(), 88, "Mining rows at level 11");
    CheckText(FirstRow(main), "12 1584 17 17 5 5", "first Mining row");
    CheckGridShows(main, MiningIndex, 1500);
}

void TypingDoesNotRecalculate()
{
    MainWindow main;
    if (!main.Open())
        return;
    // Taken before any key is sent, so that the later comparison shows the grid was left alone.
    const std::string before = FirstRow(main);
    TypeXp(main, "1500");
    // Once the field shows the typed text every key has been handled, so a
    // recalculation would already have happened.
    Check(probe::WaitFor([&] { return probe::TextOf(main.xp) == "1500"; }), "the XP field takes 1500");
    CheckText(probe::TextOf(main.level), " Level: 1", "label after typing");
    probe::ListReader grid(main.program.Process(), main.grid);
    CheckNumber(grid.RowCount(), 98, "rows after typing");
    CheckText(FirstRow(main), before, "first row after typing");

    // Enter presses the default button, Recalc.
    probe::PressKey(main.xp, VK_RETURN);
    // The same 1500 XP that left the label at level 1 while being typed now counts, which shows
    // that the value was there and only the recalculation was missing.
    Check(main.WaitForLabel(" Level: 11"), "Enter recalculates");
    CheckGridShows(main, CombatIndex, 1500);
}

void CombatThenPrayerLeavesFiveColumns()
{
    MainWindow main;
    if (!main.Open())
        return;
    // One key straight from Combat to Prayer, the only skill starting with P.
    main.FocusControl(main.skills);
    probe::TypeText(main.skills, "p");
    Check(WaitForSelection(main, PrayerIndex), "the P key selects Prayer");
    // Going from 70 columns down to 5 shows that surplus columns are removed and not just left
    // over. A new reader is made for each poll, so every count is read afresh.
    Check(probe::WaitFor([&] { return probe::ListReader(main.program.Process(), main.grid).ColumnCount() == 5; }),
          "exactly five columns remain");
    CheckGridShows(main, PrayerIndex, 0);
}

int FocusedRow(HWND grid)
{
    // A start index of -1 searches from the very first row. The result is the row with the focus,
    // which need not be the selected one, and -1 if there is none.
    return static_cast<int>(::SendMessageA(grid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Typed characters take the grid to the first row whose level starts with
// them, the arrow keys move on from there, and a recalculation starts again
// with nothing selected and every column as wide as the table says, one the
// user widened too.
void GridKeysThenRecalc()
{
    MainWindow main;
    if (!main.Open())
        return;
    main.FocusControl(main.grid);
    if (!Check(probe::WaitFor([&] { return probe::FocusOf(main.dialog) == main.grid; }), "the grid takes the focus"))
        return;
    // Combat rows start at level 2, so level 50 is row 48.
    probe::TypeText(main.grid, "50");
    Check(probe::WaitFor([&] { return FocusedRow(main.grid) == 48; }), "typing 50 finds the level-50 row");
    // The wait above can only say that row 48 never came; this line adds which row had the focus
    // instead.
    CheckNumber(FocusedRow(main.grid), 48, "row found by typing 50");
    probe::PressKey(main.grid, VK_DOWN);
    Check(probe::WaitFor([&] { return FocusedRow(main.grid) == 49; }), "Down moves to the next row");
    // Row 49 holds level 51, because row r shows level r + 2 while the player is at level 1.
    CheckText(probe::ListReader(main.program.Process(), main.grid).Cell(FocusedRow(main.grid), 0), "51",
              "level of the row after 50");
    CheckNumber(::SendMessageA(main.grid, LVM_GETSELECTEDCOUNT, 0, 0), 1, "rows selected");

    // As a drag of the header divider leaves it.
    ::SendMessageA(main.grid, LVM_SETCOLUMNWIDTH, 1, 123);
    // Shows that the widening took effect; otherwise the width check at the end would pass without
    // any width having been restored. SendMessage returns only after the grid has handled the
    // change, so no wait is needed.
    CheckNumber(probe::ListReader(main.program.Process(), main.grid).ColumnWidth(1), 123, "widened column");

    probe::PressKey(main.grid, VK_RETURN);
    // The XP is unchanged, so neither the label nor the rows would show that a recalculation took
    // place. The selection going from one row to none is the sign to wait for.
    Check(probe::WaitFor([&] { return ::SendMessageA(main.grid, LVM_GETSELECTEDCOUNT, 0, 0) == 0; }),
          "Enter recalculates, leaving no row selected");
    CheckGridShows(main, CombatIndex, 0);
}

// Replaces whatever the user's clipboard holds. False means that the clipboard could not be opened
// or did not take the text.
bool PutOnClipboard(std::string_view text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    // CF_TEXT has to be null-terminated and in movable memory, so \"-5\" takes three bytes.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    auto* bytes = static_cast<char*>(::GlobalLock(memory));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    ::GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, which is why it is not freed here.
    const bool placed = ::SetClipboardData(CF_TEXT, memory) != nullptr;
    ::CloseClipboard();
    return placed;
}

void PastedNegativeXp()
{
    MainWindow main;
    if (!main.Open())
        return;
    // Typing the minus sign alone would leave nothing to wait for if it is dropped. The 7 sent
    // after it shows when both keys have been handled, and a sign let through would show as -7.
    TypeXp(main, "-");
    probe::TypeText(main.xp, "7");
    // The digits-only field drops the typed minus sign but keeps the digit.
    Check(probe::WaitFor([&] { return probe::TextOf(main.xp) == "7"; }), "a typed minus sign is refused");

    if (!Check(PutOnClipboard("-5"), "the clipboard takes \"-5\""))
        return;
    ::PostMessageA(main.xp, EM_SETSEL, 0, -1);
    ::PostMessageA(main.xp, WM_PASTE, 0, 0);
    // The digits-only style filters typed characters but not pasted text, which is how a negative
    // number gets in. Selecting everything first makes the paste replace the 7; otherwise the
    // field would read 7-5.
    Check(probe::WaitFor([&] { return probe::TextOf(main.xp) == "-5"; }), "pasting puts -5 in the XP field");
    main.FocusControl(main.skills);
    probe::TypeText(main.skills, "p");
    Check(WaitForSelection(main, PrayerIndex), "the P key selects Prayer");
    Check(main.WaitForLabel(" Level: 0"), "a negative XP shows level 0");
    probe::ListReader grid(main.program.Process(), main.grid);
    // At level 0 even level 1 is still ahead, which gives one row more than the 98 seen at 0 XP.
    CheckNumber(grid.RowCount(), 99, "rows for levels 1 to 99");
    CheckText(FirstRow(main), "1 0 1 1 0", "first row at -5 XP");
    CheckGridShows(main, PrayerIndex, -5);
}

// The field keeps the first 32,767 characters of a longer paste, as the
// system edit control does on Windows; Wine's own default would be 30,000.
void LongPasteCutAtEditLimit()
{
    MainWindow main;
    if (!main.Open())
        return;
    if (!Check(PutOnClipboard(std::string(40000, '1')), "the clipboard takes 40,000 digits"))
        return;
    ::PostMessageA(main.xp, EM_SETSEL, 0, -1);
    ::PostMessageA(main.xp, WM_PASTE, 0, 0);
    // Polling the length is enough here, as the pasted text is a single repeated digit, and it
    // avoids copying the text across on every try.
    Check(probe::WaitFor([&] { return ::SendMessageA(main.xp, WM_GETTEXTLENGTH, 0, 0) == 32767; }),
          "a 40,000-character paste leaves 32,767 characters in the XP field");
}

// Must follow the dialog's tab order: RatingWindow types into one field, presses Tab and goes on
// with the next entry. In another order, a field's old text would not be selected and the new
// digits would be added to it.
constexpr int LevelFields[] = {IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT, IDC_RANGER, IDC_PRAYER, IDC_MAGIC};

// Waits for the close combat text alone and then reads the other two once. The step under test
// must therefore change the close combat rating, or the wait would be met by the old text.
void CheckRatings(HWND combat, std::string_view close, std::string_view ranger, std::string_view magic)
{
    HWND closeField = ::GetDlgItem(combat, IDC_CLOSE_COMBAT);
    Check(probe::WaitFor([&] { return probe::TextOf(closeField) == close; }), "close combat rating appears");
    // Repeats the comparison so that a failure also prints the text actually shown.
    CheckText(probe::TextOf(closeField), close, "close combat");
    CheckText(probe::TextOf(::GetDlgItem(combat, IDC_RANGER_COMBAT)), ranger, "ranger combat");
    CheckText(probe::TextOf(::GetDlgItem(combat, IDC_MAGIC_COMBAT)), magic, "magic combat");
}

void RatingWindow()
{
    MainWindow main;
    if (!main.Open())
        return;
    // Posted and not sent, because a sent click would not return until the modal window it opens
    // had closed again.
    probe::PostClick(::GetDlgItem(main.dialog, IDC_COMBAT_LEVEL));
    HWND combat = main.program.WaitForWindow(CombatCaption);
    if (!Check(combat != nullptr, "Combat Level opens the rating window"))
        return;
    Check(!::IsWindowEnabled(main.dialog), "the main window is disabled while the rating window is open");
    Check(!(::GetWindowLongPtrA(combat, GWL_STYLE) & WS_SYSMENU), "the rating window has no close button");
    for (int id : LevelFields)
        CheckText(probe::TextOf(::GetDlgItem(combat, id)), "1", "a level field opens with 1");
    CheckRatings(combat, "Close Combat:    0.0", "Ranger Combat:    0.0", "Magic Combat:    0.0");
    HWND attack = ::GetDlgItem(combat, IDC_ATTACK);
    Check(probe::FocusOf(combat) == attack, "the Attack field has the focus");

    probe::PressKey(attack, VK_RETURN);
    // The number is right-aligned in six characters after the colon and one space, so 1.27 is
    // preceded by three spaces in all, 0.0 by four and 126.13 by one.
    CheckRatings(combat, "Close Combat:   1.27", "Ranger Combat:   1.11", "Magic Combat:   1.11");
    Check(::IsWindowVisible(combat) != FALSE, "Enter leaves the rating window open");

    // The dialog manager selects a field's text when Tab moves into it, so
    // typing replaces the old value.
    for (std::size_t i = 0; i < std::size(LevelFields); ++i) {
        HWND field = ::GetDlgItem(combat, LevelFields[i]);
        // No Tab has moved into the first field since Enter was pressed in it, so its text has to
        // be selected by hand. Otherwise 99 would be added to the 1 already there.
        if (i == 0)
            ::PostMessageA(field, EM_SETSEL, 0, -1);
        probe::TypeText(field, "99");
        probe::PressKey(field, VK_TAB);
    }
    HWND magic = ::GetDlgItem(combat, IDC_MAGIC);
    // Magic is the last entry in LevelFields, so by the time it shows 99 the keys for the earlier
    // fields have been handled and they can be read without waiting.
    Check(probe::WaitFor([&] { return probe::TextOf(magic) == "99"; }), "every level field takes 99");
    for (int id : LevelFields)
        CheckText(probe::TextOf(::GetDlgItem(combat, id)), "99", "a level field shows 99");
    // This time the ratings are recalculated by the button itself, where the first round used
    // Enter.
    probe::PostClick(::GetDlgItem(combat, IDOK));
    CheckRatings(combat, "Close Combat: 126.13", "Ranger Combat: 109.84", "Magic Combat: 109.53");

    probe::PressKey(probe::FocusOf(combat), VK_ESCAPE);
    Check(probe::WaitFor([&] { return !::IsWindow(combat); }), "Escape closes the rating window");
    Check(probe::WaitFor([&] { return ::IsWindowEnabled(main.dialog) != FALSE; }), "the main window is enabled again");
    // Working in the rating window must leave the main grid as it was at the start.
    CheckGridShows(main, CombatIndex, 0);
}

void CheckAboutBox(HWND about)
{
    Check(probe::ChildWithText(about, "zenkel Version 1.0") != nullptr, "the About box shows its version line");
    HWND ok = ::GetDlgItem(about, IDOK);
    if (Check(ok != nullptr, "the About box has OK"))
        CheckText(probe::TextOf(ok), "OK", "OK button");
    // GW_CHILD gives the first child in Z-order, which is the first control of the dialog
    // template. The icon has to stay first there for this check to find it.
    HWND icon = ::GetWindow(about, GW_CHILD);
    Check(icon && ::SendMessageA(icon, STM_GETICON, 0, 0) != 0, "the About box shows the program's icon");
}

// Opens the About box through `open`, checks it and closes it through `close`.
template <typename Open, typename Close>
void AboutRoundTrip(MainWindow& main, const char* how, Open open, Close close)
{
    // The callback must not block until the box closes, because the checks and the closing only
    // come afterwards. That is why callers post messages and key presses.
    open();
    HWND about = main.program.WaitForWindow(AboutCaption);
    if (!Check(about != nullptr, how))
        return;
    CheckAboutBox(about);
    Check(!::IsWindowEnabled(main.dialog), "the main window is disabled under the About box");
    close(about);
    // Waiting for the window to be gone before going on keeps a second round trip from finding the
    // old box again.
    Check(probe::WaitFor([&] { return !::IsWindow(about); }), "the About box closes");
    Check(probe::WaitFor([&] { return ::IsWindowEnabled(main.dialog) != FALSE; }), "the main window is back");
}

void AboutBoxFromSystemCommand()
{
    MainWindow main;
    if (!main.Open())
        return;
    // As 0x0010 the command has its low four bits clear, which Windows keeps for its own use in
    // WM_SYSCOMMAND, and it lies below 0xF000, where the system's own commands begin.
    auto open = [&] { ::PostMessageA(main.dialog, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); };
    // Three rounds on one program close the box by click, Enter and Escape, and also show that it
    // can be opened again each time.
    AboutRoundTrip(main, "WM_SYSCOMMAND 0x0010 opens the About box", open,
                   [](HWND about) { probe::PostClick(::GetDlgItem(about, IDOK)); });
    AboutRoundTrip(main, "the About box opens again", open,
                   [](HWND about) { probe::PressKey(probe::FocusOf(about), VK_RETURN); });
    AboutRoundTrip(main, "the About box opens a third time", open,
                   [](HWND about) { probe::PressKey(probe::FocusOf(about), VK_ESCAPE); });
    // Guards against the closing key, Escape above all, also reaching the main window, which
    // Escape would end.
    Check(::IsWindow(main.dialog) != FALSE, "closing the About box leaves the main window open");
}

// With the system menu open, End picks its last entry and Return chooses it.
void ChooseLastMenuEntry(const MainWindow& main)
{
    HWND popup = nullptr;
    if (!Check(probe::WaitFor([&] { return (popup = main.program.FindMenuPopup()) != nullptr; }),
               "the system menu opens"))
        return;
    // An open menu takes keys from the message queue of the thread that owns it, so they are
    // addressed to the dialog and not to the popup. Sent before the menu is open, they would act
    // on the dialog instead.
    probe::PressKey(main.dialog, VK_END);
    probe::PressKey(main.dialog, VK_RETURN);
}

void SystemMenuByAltSpace()
{
    MainWindow main;
    if (!main.Open())
        return;
    AboutRoundTrip(
        main, "Alt+Space and the last menu entry open the About box",
        [&] {
            // Sent to the focused control, as a real Alt+Space would be, so the path from a
            // control up to the dialog is tested too.
            probe::PressSysKey(probe::FocusOf(main.dialog), VK_SPACE);
            ChooseLastMenuEntry(main);
        },
        [](HWND about) { probe::PostClick(::GetDlgItem(about, IDOK)); });
}

// Shift+F10 and the Menu key open the menu of a right click from any
// control, an edit included (whose own menu they would open otherwise).
void WindowMenuByKeys()
{
    MainWindow main;
    if (!main.Open())
        return;
    HWND xp = ::GetDlgItem(main.dialog, IDC_XP_EDIT);
    // The program opens with the focus in the skill list, so a single Tab is enough to reach the
    // XP field.
    probe::PressKey(probe::FocusOf(main.dialog), VK_TAB);
    if (!Check(probe::WaitFor([&] { return probe::FocusOf(main.dialog) == xp; }), "Tab reaches the XP field"))
        return;
    AboutRoundTrip(
        main, "the Menu key in the XP field and the last menu entry open the About box",
        [&] {
            probe::PressKey(xp, VK_APPS);
            ChooseLastMenuEntry(main);
        },
        [](HWND about) { probe::PostClick(::GetDlgItem(about, IDOK)); });
    // Checked before the second round as well as after it, because the Shift+F10 keys below are
    // meant for a field that has the focus.
    Check(probe::WaitFor([&] { return probe::FocusOf(main.dialog) == xp; }), "the focus is back in the XP field");
    AboutRoundTrip(
        main, "Shift+F10 in the XP field and the last menu entry open the About box",
        [&] {
            // Shift stays down until the menu entry is chosen and is then released. If the menu
            // never opens, ChooseLastMenuEntry just returns, so the release below still happens.
            probe::HoldShift(xp, true);
            // Windows delivers F10 as a system key even without Alt, so it goes through
            // PressSysKey like Alt+Space.
            probe::PressSysKey(xp, VK_F10, false);
            ChooseLastMenuEntry(main);
            probe::HoldShift(xp, false);
        },
        [](HWND about) { probe::PostClick(::GetDlgItem(about, IDOK)); });
    Check(probe::WaitFor([&] { return probe::FocusOf(main.dialog) == xp; }), "the focus is back in the XP field");
}

void SystemMenuByRightClick()
{
    MainWindow main;
    if (!main.Open())
        return;
    // A point of the dialog's own background: between the Combat Level
    // button and the Exit button, level with the first.
    RECT combat{};
    RECT exit{};
    ::GetWindowRect(::GetDlgItem(main.dialog, IDC_COMBAT_LEVEL), &combat);
    ::GetWindowRect(::GetDlgItem(main.dialog, IDCANCEL), &exit);
    // Both rectangles are in screen coordinates. With the first button ending at x = 200 and the
    // second starting at 240, the point lies at 220. It is then converted, because the hit test
    // below expects client coordinates.
    POINT point{(combat.right + exit.left) / 2, (combat.top + combat.bottom) / 2};
    ::ScreenToClient(main.dialog, &point);
    // The call returns the parent itself when no child covers the point. A child found here would
    // mean that the right click tests a control and not the background.
    Check(::ChildWindowFromPointEx(main.dialog, point, CWP_SKIPINVISIBLE) == main.dialog,
          "the point is on the dialog background");
    AboutRoundTrip(
        main, "a right click and the last menu entry open the About box",
        [&] {
            probe::PostRightClick(main.dialog, point);
            ChooseLastMenuEntry(main);
        },
        [](HWND about) { probe::PostClick(::GetDlgItem(about, IDOK)); });
}

void CheckEndsCleanly(const MainWindow& main)
{
    // Starts at 1 so that if the wait ends without a code being stored, the exit code check fails
    // too and does not pass on a leftover 0.
    DWORD code = 1;
    Check(main.program.WaitForExit(10s, &code), "the process ends");
    CheckNumber(code, 0, "exit code");
}

void SystemMenuCloseEndsProcess()
{
    MainWindow main;
    if (!main.Open())
        return;
    probe::PressSysKey(probe::FocusOf(main.dialog), VK_SPACE);
    // The menu has to be open before C is sent, since only the menu treats that key as a mnemonic.
    if (!Check(probe::WaitFor([&] { return main.program.FindMenuPopup() != nullptr; }), "the system menu opens"))
        return;
    // C is the mnemonic of Close, which ends the dialog as Exit does.
    probe::PressKey(main.dialog, 'C');
    CheckEndsCleanly(main);
}

void ExitButtonEndsProcess()
{
    MainWindow main;
    if (!main.Open())
        return;
    // IDCANCEL is the id of the Exit button and also the command the dialog manager issues for
    // Escape, so this scenario and the next reach the program by the same command.
    probe::PostClick(::GetDlgItem(main.dialog, IDCANCEL));
    CheckEndsCleanly(main);
}

void EscapeEndsProcess()
{
    MainWindow main;
    if (!main.Open())
        return;
    probe::PressKey(probe::FocusOf(main.dialog), VK_ESCAPE);
    CheckEndsCleanly(main);
}

// Returns \"(missing)\" for an absent entry and an empty string for one present without text, so
// callers can tell them apart. The text is copied out, since the pointer from VerQueryValue points
// into the block.
std::string VersionString(const std::vector<char>& block, const char* name)
{
    char* value = nullptr;
    UINT length = 0;
    // The folder name is the language and code page in hex: 0409 is US English and 04e4 is 1252.
    // VersionBlock checks that the translation table names the same pair.
    const std::string path = std::string("\\StringFileInfo\\040904e4\\") + name;
    if (!::VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "(missing)";
    return length ? std::string(value, std::strlen(value)) : std::string();
}

void VersionBlock()
{
    const std::string path = ProgramPath();
    DWORD ignored = 0;
    // A size of 0 means that the file has no version information or cannot be read.
    const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (!Check(size > 0, "zenkel.exe has a version block"))
        return;
    std::vector<char> block(size);
    if (!Check(::GetFileVersionInfoA(path.c_str(), 0, size, block.data()), "the version block reads"))
        return;
    // Will point into the block, so it must not be used after the block is gone.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (Check(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed,
              "fixed version numbers")) {
        // Each half packs two numbers of 16 bits: 0x00010000 is 1 and 0, and 0x00000001 is 0 and
        // 1, together 1.0.0.1.
        CheckNumber(fixed->dwFileVersionMS, 0x00010000, "file version 1.0");
        CheckNumber(fixed->dwFileVersionLS, 0x00000001, "file version .0.1");
        CheckNumber(fixed->dwProductVersionMS, 0x00010000, "product version 1.0");
        CheckNumber(fixed->dwProductVersionLS, 0x00000001, "product version .0.1");
    }
    CheckText(VersionString(block, "FileVersion"), "1.0.0.1", "FileVersion");
    CheckText(VersionString(block, "ProductVersion"), "1.0.0.1", "ProductVersion");
    CheckText(VersionString(block, "InternalName"), "zenkel.exe", "InternalName");
    CheckText(VersionString(block, "OriginalFilename"), "zenkel.exe", "OriginalFilename");
    // Either form of unfilled is accepted, an entry that is absent or one that is empty; only real
    // text counts as a failure.
    for (const char* empty : {"CompanyName", "FileDescription", "ProductName", "LegalCopyright"}) {
        const std::string value = VersionString(block, empty);
        if (value != "(missing)" && !value.empty())
            Fail("a field the program leaves unfilled has text", std::string(empty) + " = " + value);
    }
    WORD* translation = nullptr;
    if (Check(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length) &&
                  length >= 4,
              "translation table")) {
        // An entry is two 16-bit words, language then code page, which is why at least four bytes
        // were required above. Only the first entry is checked.
        CheckNumber(translation[0], 0x409, "translation language");
        CheckNumber(translation[1], 1252, "translation code page");
    }
}

// Stores the first name through the pointer passed in as param and returns FALSE to end the
// enumeration there. For a resource with a numeric id, the name is the number itself and stays
// usable after the callback.
BOOL CALLBACK FirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    *reinterpret_cast<LPSTR*>(param) = name;
    return FALSE;
}

void Resources()
{
    // Loading as a data file maps the resources without running any of the program's code.
    HMODULE module = ::LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!Check(module != nullptr, "zenkel.exe loads as data"))
        return;
    // Zero-filled, so a string that cannot be loaded compares as empty and fails the check.
    char text[64] = {};
    ::LoadStringA(module, IDS_ABOUTBOX, text, static_cast<int>(sizeof text));
    CheckText(text, "&About zenkel...", "string 101");

    // Explorer shows the first icon group as the program's icon.
    LPSTR first = nullptr;
    ::EnumResourceNamesA(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&first));
    // With no icon group at all, first stays null. That passes IS_INTRESOURCE as id 0 but then
    // fails the comparison with the expected id.
    Check(IS_INTRESOURCE(first) && reinterpret_cast<ULONG_PTR>(first) == IDR_MAINFRAME,
          "icon 128 is the first icon group");
    Check(::LoadImageA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0) != nullptr, "icon 128, 32 px");
    Check(::LoadImageA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0) != nullptr, "icon 128, 16 px");

    HRSRC bitmap = ::FindResourceA(module, MAKEINTRESOURCEA(IDB_LOGO), RT_BITMAP);
    if (Check(bitmap != nullptr, "bitmap 129")) {
        // A bitmap resource starts directly with the info header, without the file header a .bmp
        // has. The pointer refers to the module's own memory, so the fields have to be read before
        // FreeLibrary.
        const auto* info = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(module, bitmap)));
        CheckNumber(info->biWidth, 120, "logo width");
        // A negative height only means that the rows are stored top-down, so the sign is ignored.
        CheckNumber(info->biHeight < 0 ? -info->biHeight : info->biHeight, 42, "logo height");
        CheckNumber(info->biBitCount, 24, "logo colour depth");
    }
    ::FreeLibrary(module);
}

// Pairs the command-line name with the function to run. The two need not match:
// rating_window_enter_recalc_escape runs RatingWindow.
struct Scenario {
    const char* name;
    void (*run)();
};

// A scenario can be run only if it is entered here. The order matters just for --list, since a run
// looks its scenario up by name.
constexpr Scenario Scenarios[] = {
    {"opening_state", OpeningState},
    {"xp_then_mining_recalculates_at_once", XpThenMiningRecalculatesAtOnce},
    {"typing_does_not_recalculate", TypingDoesNotRecalculate},
    {"combat_then_prayer_leaves_five_columns", CombatThenPrayerLeavesFiveColumns},
    {"pasted_negative_xp", PastedNegativeXp},
    {"long_paste_cut_at_edit_limit", LongPasteCutAtEditLimit},
    {"grid_keys_then_recalc", GridKeysThenRecalc},
    {"rating_window_enter_recalc_escape", RatingWindow},
    {"about_box_from_system_command", AboutBoxFromSystemCommand},
    {"system_menu_by_alt_space", SystemMenuByAltSpace},
    {"system_menu_by_right_click", SystemMenuByRightClick},
    {"window_menu_by_keys", WindowMenuByKeys},
    {"system_menu_close_ends_process", SystemMenuCloseEndsProcess},
    {"exit_button_ends_process", ExitButtonEndsProcess},
    {"escape_ends_process", EscapeEndsProcess},
    {"version_block", VersionBlock},
    {"resources", Resources},
};

}  // namespace

// Exits with 0 when the scenario passes or after --list, 1 when a check failed, and 2 when the
// name is absent or unknown, so a mistyped name is not taken for a pass.
int main(int argc, char** argv)
{
    const std::string_view wanted = argc > 1 ? argv[1] : "";
    if (wanted == "--list") {
        for (const Scenario& scenario : Scenarios)
            std::printf("%s\n", scenario.name);
        return 0;
    }
    // The name has to match in full. The function returns after the first match, and further
    // arguments are ignored.
    for (const Scenario& scenario : Scenarios) {
        if (wanted == scenario.name) {
            scenario.run();
            std::printf("%s: %s\n", scenario.name, g_failures ? "FAILED" : "passed");
            return g_failures ? 1 : 0;
        }
    }
    std::fprintf(stderr, "usage: zenkel-driver --list | SCENARIO\n");
    return 2;
}
