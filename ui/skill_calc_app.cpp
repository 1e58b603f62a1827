#include "ui/skill_calc_app.h"

#include "ui/skill_calc_dlg.h"

BEGIN_MESSAGE_MAP(CSkillCalcApp, CWinApp)
    ON_COMMAND(ZENKEL_ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CSkillCalcApp::CSkillCalcApp() = default;

CSkillCalcApp::~CSkillCalcApp() = default;

CSkillCalcApp theApp;

BOOL CSkillCalcApp::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey("Local AppWizard-Generated Applications");

    CSkillCalcDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;

    // The dialog has closed: end the application rather than start a message loop.
    return FALSE;
}
