/*
 * Connects the dialog's controls to the rating formula. Opening the window fills in starting
 * values; each IDOK command then reads all seven levels afresh, passes them through
 * ComputeCombatRatings and FormatCombatRatings, and shows the three texts. No level or rating is
 * stored in the class, so the controls hold the only state.
 */
#include "combat/combat_level_dlg.h"

#include "combat/combat_ratings.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CCombatLevelDlg, CDialog)
    ON_COMMAND(IDOK, &CCombatLevelDlg::OnComputeRatings)
END_MESSAGE_MAP()

namespace {
constexpr int LevelFields[] = {IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT, IDC_RANGER, IDC_PRAYER, IDC_MAGIC};
}  // namespace

CCombatLevelDlg::CCombatLevelDlg(CWnd* parent) : CDialog(IDD_COMBAT_LEVEL, parent) {}

BOOL CCombatLevelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    for (int field : LevelFields)
        SetDlgItemInt(field, 1);

    // These are fixed texts, not ratings computed from the 1s just entered; real results appear
    // only after the first IDOK command.
    const CombatRatingTexts texts = InitialCombatRatingTexts();
    SetDlgItemText(IDC_CLOSE_COMBAT, texts.close);
    SetDlgItemText(IDC_RANGER_COMBAT, texts.ranger);
    SetDlgItemText(IDC_MAGIC_COMBAT, texts.magic);
    return TRUE;
}

void CCombatLevelDlg::OnComputeRatings()
{
    const int attack = GetDlgItemInt(IDC_ATTACK);
    const int strength = GetDlgItemInt(IDC_STRENGTH);
    const int defense = GetDlgItemInt(IDC_DEFENSE);
    const int hitpoint = GetDlgItemInt(IDC_HITPOINT);
    const int ranger = GetDlgItemInt(IDC_RANGER);
    const int prayer = GetDlgItemInt(IDC_PRAYER);
    const int magic = GetDlgItemInt(IDC_MAGIC);

    const CombatRatingTexts texts =
        FormatCombatRatings(ComputeCombatRatings(attack, strength, defense, hitpoint, ranger, prayer, magic));
    SetDlgItemText(IDC_CLOSE_COMBAT, texts.close);
    SetDlgItemText(IDC_RANGER_COMBAT, texts.ranger);
    SetDlgItemText(IDC_MAGIC_COMBAT, texts.magic);
}
