// The application object: runs the main window and ends when it closes.
#pragma once

#include "platform/app.h"

class CSkillCalcApp : public CWinApp {
public:
    CSkillCalcApp();
    ~CSkillCalcApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CSkillCalcApp theApp;
