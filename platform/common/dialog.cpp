/*
 * Runs modal dialogs and moves their data. DoModal finds the template and blocks in the backend
 * until EndDialog supplies a result; meanwhile the backend calls HandleInitDialog, whose default
 * path fills the controls. OK saves the data before ending, Cancel ends without saving.
 */
#include "platform/dialog.h"

#include <vector>

#include "platform/backend.h"
#include "platform/common/handler_scope.h"
#include "platform/dialog_template.h"
#include "platform/resources.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

namespace {
// Innermost dialog last; DoModal pushes and pops in matching order.
std::vector<CDialog*> g_running;
}  // namespace

std::span<CDialog* const> RunningDialogs()
{
    // The view is good only until a dialog starts or ends, since that changes the vector.
    return g_running;
}

std::intptr_t CDialog::DoModal()
{
    const DialogTemplate* tmpl = FindDialogTemplate(static_cast<int>(m_templateId));
    if (!tmpl)
        return -1;
    // A dialog opened with no parent belongs to the innermost running one,
    // which takes no input until this one ends.
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!m_pParentWnd && !g_running.empty())
        parent = g_running.back()->m_hWnd;
    // Pushed before the run so that a dialog opened from a handler finds this one as its parent.
    g_running.push_back(this);
    const int result = backend::RunModalDialog(*tmpl, parent, this);
    g_running.pop_back();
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
    // Named so that it lasts until OnInitDialog returns.
    const common::HandlerScope scope;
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
