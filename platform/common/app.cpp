#include "platform/app.h"

#include "platform/backend.h"

namespace {
// The one application object, registered by its constructor.
CWinApp* g_application = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char*)
{
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

void CWinApp::SetRegistryKey(const char*) {}

HICON CWinApp::LoadIcon(UINT resourceId) const
{
    return backend::LoadIcon(static_cast<int>(resourceId));
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp()
{
    return g_application;
}

void AfxEnableControlContainer() {}

#ifndef _WIN32
void InitCommonControls() {}
#endif

int AfxRunApplication(const char* programName)
{
    backend::Initialise(programName);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // A dialog program does all its work inside InitInstance and returns
    // false; there is no message loop to enter afterwards.
    app->InitInstance();
    return app->ExitInstance();
}
