// The combat rating window: seven level fields in, three ratings out.
#pragma once

#include "platform/dialog.h"

class CCombatLevelDlg : public CDialog {
public:
    explicit CCombatLevelDlg(CWnd* parent = nullptr);

    // Command 1 ("Recalc" or Enter): computes the ratings; the window stays open.
    void OnComputeRatings();

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
