// The three dialog templates, in dialog units. Controls are listed in tab order.
#include "platform/dialog_template.h"
#include "res/program_resources.h"
#include "res/resource.h"

namespace {

using enum ControlClass;

// Every edit control in the templates builds on this value, so each one takes part in the tab
// order and has a border. ES_LEFT is zero and adds no bit; the sum is 0x00810080.
constexpr DWORD EditStyle = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// ES_NUMBER limits typing to digits, but on Windows text can still be pasted, so code that reads a
// level must cope with text that is not a number.
constexpr DWORD LevelEditStyle = EditStyle | ES_NUMBER;
// Read-only fields keep WS_TABSTOP from EditStyle, so the keyboard can still reach a result to
// select and copy it.
constexpr DWORD ResultEditStyle = EditStyle | ES_READONLY;

// clang-format off
// id, class, text, x, y, cx, cy, style, extended style, image, accessible name
constexpr DialogItem MainItems[] = {
    {IDC_SKILL_COMBO, ComboBox, "", 6, 6, 204, 138, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 0, "Skill"},
    {IDC_STATIC, Static, " Current XP", 6, 30, 54, 12, SS_LEFT | SS_SUNKEN | WS_GROUP, 0, 0, {}},
    {IDC_XP_EDIT, Edit, "", 66, 30, 84, 12, ES_NUMBER | EditStyle, 0, 0, {}},
    {IDC_LEVEL_LABEL, Static, "Static", 156, 30, 54, 12, SS_LEFT | SS_SUNKEN | WS_GROUP, 0, 0, {}},
    {IDC_PROGRESS_LIST, ListView, "", 5, 54, 367, 132, LVS_REPORT | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP, 0, 0,
     "Progress table"},
    {IDC_STATIC, Static, "", 228, 6, 81, 27, SS_BITMAP | SS_SUNKEN, 0, IDB_LOGO, "Zenkel Calculator logo"},
    {IDC_COMBAT_LEVEL, Button, "Combat Level", 228, 36, 81, 12, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, {}},
    {IDC_RECALC, Button, "Recalc", 323, 6, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, {}},
    {IDCANCEL, Button, "Exit", 323, 25, 50, 16, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, {}},
};

// The IDC_STATIC items share the id -1, so an id lookup cannot tell them apart; an item that code
// must find needs its own id. The OK button ends at 178 + 50 = 228 of the dialog's 235 units,
// which leaves a margin of 7.
constexpr DialogItem AboutItems[] = {
    {IDC_STATIC, Static, "", 11, 17, 20, 20, SS_ICON, 0, IDR_MAINFRAME, "Zenkel Calculator icon"},
    {IDC_STATIC, Static, "zenkel Version 1.0", 40, 10, 119, 8, SS_LEFT | SS_NOPREFIX, 0, 0, {}},
    {IDC_STATIC, Static, "Free to use and share. No warranty.", 40, 25, 119, 8, SS_LEFT, 0, 0, {}},
    {IDOK, Button, "OK", 178, 7, 50, 16, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 0, {}},
};

// The order of the rows sets the tab order, and it differs from the order of the ids: Hitpoint
// (1011) comes before Ranger (1008). Ids need to be unique only within one dialog, so IDC_ATTACK
// may share 1005 with the main dialog's IDC_COMBAT_LEVEL. Rows step by 12 units, the height of an
// edit, so the boxes touch. The result fields have no label before them and carry an accessible
// name instead. IDOK belongs to the Recalc button here.
constexpr DialogItem CombatItems[] = {
    {IDC_STATIC, Static, "Attack", 6, 6, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_ATTACK, Edit, "", 42, 6, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_STATIC, Static, "Strength", 6, 18, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_STRENGTH, Edit, "", 42, 18, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_STATIC, Static, "Defense", 6, 30, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_DEFENSE, Edit, "", 42, 30, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_STATIC, Static, "Hitpoint", 6, 42, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_HITPOINT, Edit, "", 42, 42, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_STATIC, Static, "Ranger", 6, 54, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_RANGER, Edit, "", 42, 54, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_STATIC, Static, "Prayer", 6, 66, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_PRAYER, Edit, "", 42, 66, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_STATIC, Static, "Magic", 6, 78, 36, 12, SS_LEFT, 0, 0, {}},
    {IDC_MAGIC, Edit, "", 42, 78, 84, 12, LevelEditStyle, 0, 0, {}},
    {IDC_CLOSE_COMBAT, Edit, "", 138, 12, 138, 12, ResultEditStyle, 0, 0, "Close combat rating"},
    {IDC_RANGER_COMBAT, Edit, "", 138, 30, 138, 12, ResultEditStyle, 0, 0, "Ranger combat rating"},
    {IDC_MAGIC_COMBAT, Edit, "", 138, 48, 138, 12, ResultEditStyle, 0, 0, "Magic combat rating"},
    {IDOK, Button, "Recalc", 138, 78, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, {}},
    {IDCANCEL, Button, "Exit", 228, 78, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, {}},
    {IDC_STATIC, Static, "The highest combat is your Combat Level", 138, 65, 138, 12, SS_LEFT, 0, 0, {}},
};

// id, caption, x, y, cx, cy, style, extended style, font, point size, controls
constexpr DialogTemplate Templates[] = {
    {IDD_MAIN, "Zenkel Calculator - www.zenkel.example - Free (v1.02)", 0, 0, 379, 191,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SHELLFONT, WS_EX_APPWINDOW, "MS Shell Dlg", 8,
     MainItems},
    {IDD_ABOUTBOX, "About zenkel", 0, 0, 235, 55, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT,
     0, "MS Shell Dlg", 8, AboutItems},
    {IDD_COMBAT_LEVEL, "Calculate Combat Levels", 0, 0, 286, 101,
     WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SHELLFONT, 0, "MS Shell Dlg", 8, CombatItems},
};
// clang-format on

}  // namespace

// The span points at constant data that lives as long as the program, so callers may keep it.
std::span<const DialogTemplate> DialogTemplates()
{
    // The length comes from the array itself, so a template added there needs no count changed
    // here.
    return Templates;
}
