// The dialog manager's way to the window object, apart from the records so
// that the rules and records build and are tested without the window classes.
#include "platform/common/dialog_manager.h"
#include "platform/window.h"

namespace common {

void DialogManager::SendCommand(int id, UINT code)
{
    if (m_closing || !m_owner)
        return;
    Message message{MessageKind::Command};
    message.id = static_cast<UINT>(id);
    message.code = code;
    m_owner->Dispatch(message);
}

SystemAction DialogManager::ChooseSystemCommand(UINT_PTR id)
{
    if (m_closing || !m_owner)
        return SystemAction::None;
    Message message{MessageKind::SysCommand};
    message.wParam = id;
    const CWnd::DispatchResult outcome = m_owner->Dispatch(message);
    if (outcome.handled && !outcome.useDefault)
        return SystemAction::None;
    const SystemAction action = DefaultSystemAction(id);
    if (action == SystemAction::Cancel)
        SendCommand(IDCANCEL, BN_CLICKED);
    return action;
}

}  // namespace common
