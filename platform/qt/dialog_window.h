// A dialog made from a template: its controls laid out in dialog units, the
// dialog manager's keyboard handling, the system menu, and the routing of
// commands and paint requests to the window object that owns it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QDialog>

#include "platform/common/dialog_rules.h"
#include "platform/dialog_template.h"
#include "platform/qt/handles.h"

class CWnd;
class QMenu;

namespace qtbackend {

class DialogWindow final : public QDialog {
public:
    DialogWindow(const DialogTemplate& tmpl, QWidget* parent, CWnd* owner);
    ~DialogWindow() override;

    // Initialises the owner's side, then runs modally until End.
    int Run();
    void End(int result);

    HWND Handle() { return HandleOf(m_self); }
    WindowRecord* FindControl(int id);

    void SetText(WindowRecord& window, std::string_view text);
    std::string Text(const WindowRecord& window) const;

    void SendCommand(int id, UINT code);
    SystemMenu& GetSystemMenu();
    void OpenSystemMenu(QPoint globalPosition);
    void ChooseSystemCommand(UINT_PTR id);
    QMenu* OpenMenu() const { return m_openMenu; }

    void SetIcon(const IconResource* icon, bool big);
    bool InPaint() const { return m_inPaint; }
    // A modal dialog runs above this one.
    bool Blocked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* CreateControl(const DialogItem& item);
    void UpdateAccessibleName(std::size_t index);
    // The key goes to control `target` (nothing: to the dialog itself).
    bool HandleKey(std::optional<std::size_t> target, const QKeyEvent& key);
    void FocusFirstTabStop();
    void UpdateDefaultButtonLook();
    // The index of a control of this dialog, or nothing.
    std::optional<std::size_t> IndexOf(const QWidget* widget) const;
    std::size_t IndexOf(const WindowRecord& control) const;

    CWnd* m_owner;
    std::span<const DialogItem> m_items;  // the template's, in the order of m_controls
    WindowRecord m_self;
    common::DialogUnits m_units;
    std::vector<std::unique_ptr<WindowRecord>> m_controls;
    std::unique_ptr<SystemMenu> m_systemMenu;
    const IconResource* m_bigIcon = nullptr;
    const IconResource* m_smallIcon = nullptr;
    QMenu* m_openMenu = nullptr;
    int m_result = IDCANCEL;
    bool m_ended = false;
    bool m_inPaint = false;
    bool m_closing = false;
};

}  // namespace qtbackend
