// A running dialog as the dialog manager keeps it, for a backend whose
// toolkit has no dialog manager of its own: one record for the dialog and
// one per control of its template, which the handles point at. The
// backend's dialog derives from DialogManager, makes the toolkit's widgets
// beside the records, forwards raw input to the rules (dialog_rules.h) and
// carries out what they decide. The handle-level operations that need no
// toolkit (GetDlgItem, the control class, window texts, comboboxes, the
// system menu, the system metrics, EndDialog, and a list view's cells and
// looks) are written here once, for every such backend; the toolkit shows
// what they change through the virtual functions below.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/dialog_rules.h"
#include "platform/common/list_store.h"
#include "platform/dialog_template.h"
#include "platform/wintypes.h"

class CDialog;

namespace common {

class DialogManager;

// A list view in report mode: its cells and looks are kept here and changed
// by the list-view operations; the toolkit shows them. Changes to a list
// that no handler holds (HandlerScope) are shown at once, the others when
// its redraw resumes.
class ListControl {
public:
    struct Looks {
        DWORD extendedStyle = 0;
        COLORREF background = RGB(255, 255, 255);
        COLORREF textBackground = RGB(255, 255, 255);
        COLORREF textColour = RGB(0, 0, 0);
    };

    ListControl() = default;
    ListControl(const ListControl&) = delete;
    ListControl& operator=(const ListControl&) = delete;
    virtual ~ListControl() = default;

    ListStore& Cells() { return m_cells; }
    const ListStore& Cells() const { return m_cells; }
    Looks looks;

    // Off: the toolkit keeps showing what it shows; on: it shows the cells
    // and looks as they are now.
    virtual void SetRedraw(bool redraw) = 0;
    // The looks changed.
    virtual void ShowLooks() = 0;

private:
    ListStore m_cells;
};

// A dialog or one of its controls. An HWND points at one of these.
struct WindowRecord {
    DialogManager* dialog;
    const DialogItem* item;          // the control's template entry; nullptr for the dialog
    std::size_t index;               // the control's place in the template; 0 for the dialog
    std::string text;                // the caption, or a static's, button's or list's text
    std::vector<std::string> items;  // a combobox's entries
    ListControl* list = nullptr;     // a list view's, once the backend made it

    bool IsDialog() const { return item == nullptr; }
    int Id() const { return item ? item->id : 0; }
    ControlClass Class() const { return item ? item->controlClass : ControlClass::Static; }
};

class DialogManager {
public:
    // `owner`: the dialog whose run this is, which receives its messages.
    DialogManager(const DialogTemplate& tmpl, CDialog* owner);
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;
    virtual ~DialogManager();

    const DialogTemplate& Template() const { return *m_template; }
    std::span<const DialogItem> Items() const { return m_template->items; }
    CDialog* Owner() const { return m_owner; }

    WindowRecord& Self() { return m_self; }
    HWND Handle() { return HandleOf(m_self); }
    std::size_t ControlCount() const { return m_controls.size(); }
    WindowRecord& Control(std::size_t index) { return *m_controls[index]; }
    const WindowRecord& Control(std::size_t index) const { return *m_controls[index]; }
    // The index of one of this dialog's control records, or nothing.
    std::optional<std::size_t> IndexOf(const WindowRecord* control) const;
    WindowRecord* FindControl(int id);

    std::vector<MenuEntry>& SystemMenu() { return m_systemMenu; }

    // Commands from a control, and system commands from the window menu or
    // a key, to the window object; nothing once it ends or goes.
    void SendCommand(int id, UINT code);
    // The owner's handler first; what is left to do for the toolkit
    // (SystemAction::Move) is returned, a Cancel is sent already.
    SystemAction ChooseSystemCommand(UINT_PTR id);

    // EndDialog: ends the modal run; the backend stops its loop in OnEnd.
    void End(int result);

    // Opens the dialog and runs it until End, returning EndDialog's result:
    // the owner is attached, its init handler runs, the focus goes to the
    // first tab stop when the handler asks for that, the default button's
    // look is shown, and the toolkit runs its modal loop.
    int Open();
    // Carries out what a key came to (DecideKey): false when the key goes on
    // to the control with the focus.
    bool CarryOut(const KeyDecision& decision);
    // A system command, from the window menu, a key or the window system:
    // the owner's handler first, then what is left of the default processing.
    void DoSystemCommand(UINT_PTR id);
    // Gives the default button's look to the button that has it now.
    void UpdateDefaultButtonLook();

    // The toolkit's side of the texts and comboboxes: show the caption, or
    // the new text of control `index` (a static, button or list view), read
    // what the user left in an edit, and show a combobox's entries and its
    // selection (-1: none).
    virtual void ShowCaption(std::string_view text) = 0;
    virtual void ShowText(std::size_t index, std::string_view text) = 0;
    virtual std::string EditText(std::size_t index) const = 0;
    virtual void AddComboEntry(std::size_t index, std::string_view text) = 0;
    virtual void ShowComboSelection(std::size_t index, int entry) = 0;
    virtual int ComboSelection(std::size_t index) const = 0;
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    // From now on no command reaches the owner (the dialog is being taken down).
    void Close() { m_closing = true; }
    bool Closing() const { return m_closing; }

    static HWND HandleOf(WindowRecord& window) { return reinterpret_cast<HWND>(&window); }

protected:
    virtual void OnEnd(int result) = 0;
    // The toolkit's side of carrying out decisions: move the focus to control
    // `index` as Tab (forward) or Shift+Tab does, selecting its text when
    // `selectAll`; the control that has the focus; show `button` (nothing:
    // none) as the default; open the window menu as the keyboard opens it;
    // let the user move the window; run the modal loop until End.
    virtual void FocusControl(std::size_t index, bool forward, bool selectAll) = 0;
    virtual std::optional<std::size_t> FocusedControl() const = 0;
    virtual void ShowDefaultButtonLook(std::optional<std::size_t> button) = 0;
    virtual void OpenWindowMenu() = 0;
    virtual void StartMove() = 0;
    virtual void RunModal() = 0;

private:
    const DialogTemplate* m_template;
    CDialog* m_owner;
    WindowRecord m_self;
    std::vector<std::unique_ptr<WindowRecord>> m_controls;
    std::vector<MenuEntry> m_systemMenu;
    int m_result = IDCANCEL;
    bool m_ended = false;
    bool m_closing = false;
};

// The live record `handle` points at, or nullptr.
WindowRecord* FindRecord(HWND handle);
// The running dialog `handle` is the handle of, or nullptr.
DialogManager* FindDialog(HWND handle);
// The live control `handle`, when it is one of class `controlClass`.
WindowRecord* FindControl(HWND handle, ControlClass controlClass);

}  // namespace common
