/*
 * Runs the main window, turning a chosen skill and an XP figure into a grid of progress rows.
 * Setup fills the skill list from SkillCatalogue and then calls OnRecalc, which the recalculate
 * button and a change of selection also reach through the message map. OnRecalc passes the
 * catalogue entry and the XP to BuildProgressTable, and ShowProgressTable replaces the label,
 * columns and rows with the result.
 */
#include "ui/skill_calc_dlg.h"

#include "catalogue/catalogue.h"
#include "combat/combat_level_dlg.h"
#include "core/progress_table.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "ui/about_dlg.h"

BEGIN_MESSAGE_MAP(CSkillCalcDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_RECALC, &CSkillCalcDlg::OnRecalc)
    ON_CBN_SELCHANGE(IDC_SKILL_COMBO, &CSkillCalcDlg::OnRecalc)
    ON_BN_CLICKED(IDC_COMBAT_LEVEL, &CSkillCalcDlg::OnCombatLevel)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF GridBackground = RGB(240, 240, 240);
constexpr COLORREF GridText = RGB(0, 0, 0);
}  // namespace

CSkillCalcDlg::CSkillCalcDlg(CWnd* parent) : CDialog(IDD_MAIN, parent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

void CSkillCalcDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_LIST, m_listProgress);
}

BOOL CSkillCalcDlg::OnInitDialog()
{
    // Comes first because the list control used below has to be bound to its window through
    // DoDataExchange.
    CDialog::OnInitDialog();

    if (CMenu* sysMenu = GetSystemMenu(FALSE)) {
        const std::string_view aboutText = FindResourceString(IDS_ABOUTBOX);
        if (!aboutText.empty()) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutText);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_listProgress.SetExtendedStyle(m_listProgress.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listProgress.SetTextBkColor(GridBackground);
    m_listProgress.SetBkColor(GridBackground);
    m_listProgress.SetTextColor(GridText);

    SetDlgItemInt(IDC_XP_EDIT, 0);

    auto* skills = static_cast<CComboBox*>(GetDlgItem(IDC_SKILL_COMBO));
    for (const SkillDef& skill : SkillCatalogue)
        skills->AddString(skill.listLabel);
    // A selection made here sends no notification, so recalculate by hand.
    skills->SetCurSel(0);
    OnRecalc();

    return TRUE;
}

void CSkillCalcDlg::OnSysCommand(UINT id, LPARAM param)
{
    // Windows uses the low four bits of a system command id internally, so they are masked off
    // before comparing. IDM_ABOUTBOX must have those bits clear to match.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, param);
    }
}

void CSkillCalcDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        // Centres the icon, rounding an odd gap up: a client width of 37 and an icon of 32 give
        // (37 - 32 + 1) / 2 = 3.
        const int x = (static_cast<int>(rect.right - rect.left) - cxIcon + 1) / 2;
        const int y = (static_cast<int>(rect.bottom - rect.top) - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CSkillCalcDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CSkillCalcDlg::OnRecalc()
{
    const int xp = GetDlgItemInt(IDC_XP_EDIT);
    const int index = static_cast<CComboBox*>(GetDlgItem(IDC_SKILL_COMBO))->GetCurSel();
    // The list position doubles as the catalogue index, so the combo box must keep the order in
    // which the skills were added. With no selection the index is negative and the grid's rows are
    // cleared.
    if (index >= 0 && static_cast<std::size_t>(index) < SkillCatalogue.size()) {
        ShowProgressTable(BuildProgressTable(SkillCatalogue[static_cast<std::size_t>(index)], xp));
    } else {
        m_listProgress.DeleteAllItems();
    }
}

void CSkillCalcDlg::ShowProgressTable(const ProgressTable& table)
{
    SetDlgItemText(IDC_LEVEL_LABEL, table.levelLabel);

    const int oldColumns = m_listProgress.GetHeaderCtrl()->GetItemCount();
    m_listProgress.DeleteAllItems();
    // Later columns shift down after each deletion, so removing column 0 as many times as there
    // were columns empties the header.
    for (int i = 0; i < oldColumns; ++i)
        m_listProgress.DeleteColumn(0);

    int position = 0;
    for (const ProgressColumn& column : table.columns) {
        const int format = column.align == ColumnAlign::Center ? LVCFMT_CENTER : LVCFMT_LEFT;
        m_listProgress.InsertColumn(position++, column.header, format, column.width);
    }

    int item = 0;
    for (const ProgressRow& row : table.rows) {
        // The first cell creates the row and the others are set as its subitems, so every row
        // needs at least one cell.
        m_listProgress.InsertItem(item, row.cells.front());
        for (std::size_t sub = 1; sub < row.cells.size(); ++sub)
            m_listProgress.SetItemText(item, static_cast<int>(sub), row.cells[sub]);
        ++item;
    }
}

void CSkillCalcDlg::OnCombatLevel()
{
    CCombatLevelDlg dlg;
    dlg.DoModal();
}
