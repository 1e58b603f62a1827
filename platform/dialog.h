// Modal dialogs created from a template.
#pragma once

#include <cstdint>
#include <span>

#include "platform/window.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog until EndDialog; returns the code it was given
    // (IDOK, IDCANCEL, ...) or -1 when the dialog could not be created.
    virtual std::intptr_t DoModal();
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Called by the backend once the controls exist.
    BOOL HandleInitDialog();

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
    CWnd* m_pParentWnd;
};

// The dialogs whose modal run is under way, outermost first.
std::span<CDialog* const> RunningDialogs();
