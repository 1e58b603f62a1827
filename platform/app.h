// The application object and process start-up.
#pragma once

#include "platform/message_map.h"
#include "platform/window.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    CWnd* m_pMainWnd = nullptr;

    // Returns false to end the process without a message loop.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Names the key settings would be kept under. The program keeps no
    // settings, so nothing is stored, read or written.
    void SetRegistryKey(const char* key);

    HICON LoadIcon(UINT resourceId) const;

    // The standard Help command. No help file ships, so there is nothing to show.
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// Hosting of embedded controls; no such control is used, so there is nothing to set up.
void AfxEnableControlContainer();

#ifndef _WIN32
// Registration of the common controls; the Qt backend needs none.
void InitCommonControls();
#endif

// The process entry of a backend calls this: initialises the application
// object and returns the process exit code.
int AfxRunApplication(const char* programName);
