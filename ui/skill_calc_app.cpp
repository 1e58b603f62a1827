#include "ui/skill_calc_app.h"

#include "res/program_resources.h"
#include "ui/skill_calc_dlg.h"

BEGIN_MESSAGE_MAP(CSkillCalcApp, CWinApp)
    ON_COMMAND(ZENKEL_ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// The window layer finds the templates, pictures and strings in the
// program's tables, known to it from the moment the application exists.
CSkillCalcApp::CSkillCalcApp()
{
    RegisterResources(ProgramResources());
}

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
