// The dialog manager's way to the window object, apart from the records so
// that the rules and records build and are tested without the window classes.
#include "platform/common/dialog_manager.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace common {

void DialogManager::SendCommand(int id, UINT code)
{
    // Commands are dropped once the dialog is closing or when no window object owns it.
    if (m_closing || !m_owner)
        return;
    Message message{MessageKind::Command};
    message.id = static_cast<UINT>(id);
    message.code = code;
    m_owner->Dispatch(message);
}

// The owner sees the command first, and the default applies only if it left the command unhandled
// or asked for the default. Cancel is carried out here as an IDCANCEL click, taking the same path
// as the button; a move is only returned, for the caller to start.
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

void DialogManager::DoSystemCommand(UINT_PTR id)
{
    if (ChooseSystemCommand(id) == SystemAction::Move)
        StartMove();
}

void DialogManager::UpdateDefaultButtonLook()
{
    ShowDefaultButtonLook(DefaultButtonLook(Items(), FocusedControl()));
}

// True means the key is used up, including Swallow, which does nothing else; false lets it go on
// as ordinary input.
bool DialogManager::CarryOut(const KeyDecision& decision)
{
    using Action = KeyDecision::Action;
    switch (decision.action) {
        case Action::Command:
            SendCommand(static_cast<int>(decision.id), BN_CLICKED);
            return true;
        case Action::SystemCommand:
            DoSystemCommand(decision.id);
            return true;
        case Action::Focus:
            FocusControl(decision.control, decision.forward, TraitsOf(Items()[decision.control]).selectsAllOnArrival);
            return true;
        case Action::WindowMenu:
            OpenWindowMenu();
            return true;
        case Action::Swallow:
            return true;
        case Action::Pass:
            break;
    }
    return false;
}

int DialogManager::Open()
{
    // Attached first, because the init handler needs the window handle to reach its controls.
    if (m_owner)
        m_owner->Attach(Handle());
    if (m_owner && m_owner->HandleInitDialog()) {
        // An index not below the control count means there is no tab stop.
        const std::size_t first = FirstTabStop(Items());
        if (first < ControlCount())
            FocusControl(first, true, TraitsOf(Items()[first]).selectsAllOnArrival);
    }
    // Follows the focus change, since the look depends on the focused control.
    UpdateDefaultButtonLook();
    // The init handler may already have ended the dialog; its result is then returned without a
    // modal run.
    if (!m_ended)
        RunModal();
    return m_result;
}

}  // namespace common
