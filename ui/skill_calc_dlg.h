// The main window: skill list, XP field, level label and progress grid.
#pragma once

#include "platform/controls.h"
#include "platform/dialog.h"

struct ProgressTable;

class CSkillCalcDlg : public CDialog {
public:
    explicit CSkillCalcDlg(CWnd* parent = nullptr);

    // Reads the XP field and the skill list and rebuilds the grid.
    void OnRecalc();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT id, LPARAM param);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnCombatLevel();

    DECLARE_MESSAGE_MAP()

private:
    void ShowProgressTable(const ProgressTable& table);

    CListCtrl m_listProgress;
    HICON m_hIcon;
};
