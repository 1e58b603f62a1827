// A dialog made from a template: its controls laid out in dialog units, the
// dialog manager's keyboard handling, the system menu, and the routing of
// commands and paint requests to the window object that owns it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QDialog>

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
    const std::vector<std::unique_ptr<WindowRecord>>& Controls() const { return m_controls; }
    QSize BaseUnits() const { return m_baseUnits; }

    void SetText(WindowRecord& window, std::string_view text);
    std::string Text(const WindowRecord& window) const;

    void SendCommand(int id, UINT code);
    SystemMenu& GetSystemMenu();
    void OpenSystemMenu(QPoint globalPosition);
    void ChooseSystemCommand(UINT_PTR id);
    QMenu* OpenMenu() const { return m_openMenu; }

    void SetIcon(const IconResource* icon, bool big);
    bool InPaint() const { return m_inPaint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int PixelsX(int dialogUnits) const;
    int PixelsY(int dialogUnits) const;
    QWidget* CreateControl(const DialogItem& item);
    void LinkLabels();
    void UpdateAccessibleName(std::size_t index);
    bool HandleKey(WindowRecord* target, const QKeyEvent& key);
    std::optional<int> EnterCommand() const;
    void MoveWithinGroup(const WindowRecord& from, bool forward);
    void FocusFirstTabStop();
    void UpdateDefaultButtonLook();
    void DefaultSysCommand(UINT_PTR id);
    std::size_t IndexOf(const WindowRecord& control) const;

    CWnd* m_owner;
    WindowRecord m_self;
    std::vector<std::unique_ptr<WindowRecord>> m_controls;  // in template order
    std::unique_ptr<SystemMenu> m_systemMenu;
    QSize m_baseUnits;
    const WindowRecord* m_defaultButton = nullptr;
    const IconResource* m_bigIcon = nullptr;
    const IconResource* m_smallIcon = nullptr;
    QMenu* m_openMenu = nullptr;
    int m_result = IDCANCEL;
    bool m_ended = false;
    bool m_inPaint = false;
    bool m_closing = false;
};

}  // namespace qtbackend
