#include "platform/dialog.h"

#include "platform/backend.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

std::intptr_t CDialog::DoModal()
{
    const DialogTemplate* tmpl = FindDialogTemplate(static_cast<int>(m_templateId));
    if (!tmpl)
        return -1;
    const int result = backend::RunModalDialog(*tmpl, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, this);
    // The dialog and its controls are gone once the run returns.
    ReleaseChildren();
    m_hWnd = nullptr;
    return result;
}

void CDialog::EndDialog(int result)
{
    backend::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx{saveAndValidate, this};
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::HandleInitDialog()
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
