// A dialog made from a template, on the dialog manager of platform/common:
// its controls as widgets laid out in dialog units, the toolkit's input
// handed to the manager's rules and their decisions carried out, the
// system menu shown, and paint requests routed to the window object.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QWindow>

#include "platform/common/dialog_manager.h"
#include "platform/dialog_template.h"
#include "platform/qt/handles.h"

class CDialog;
class QMenu;

namespace qtbackend {

class Notice;
class Tip;

class DialogWindow final : public QDialog, public common::DialogManager {
public:
    DialogWindow(const DialogTemplate& tmpl, QWidget* parent, CDialog* owner);
    ~DialogWindow() override;

    // Initialises the owner's side, then runs modally until End.
    int Run();

    // The widget of control `index`.
    QWidget* Widget(std::size_t index) const { return m_widgets[index]; }
    // The record of this dialog or of one of its controls, or nullptr.
    WindowRecord* Find(const QWidget* widget);

    void ShowCaption(std::string_view text) override;
    void ShowText(std::size_t index, std::string_view text) override;
    std::string EditText(std::size_t index) const override;
    void AddComboEntry(std::size_t index, std::string_view text) override;
    void ShowComboSelection(std::size_t index, int entry) override;
    int ComboSelection(std::size_t index) const override;

    // The window menu; `byKeyboard` when a key opened it, not the mouse.
    void OpenSystemMenu(QPoint globalPosition, bool byKeyboard);
    QMenu* OpenMenu() const { return m_openMenu; }
    bool OpenMenuByKeyboard() const { return m_openMenuByKeyboard; }

    void SetIcon(const IconResource* icon, bool big);
    bool InPaint() const { return m_inPaint; }
    // A modal dialog runs above this one.
    bool Blocked() const;
    // What this dialog tells readers as it happens.
    Notice* SpokenNotice() const { return m_notice; }

protected:
    void OnEnd(int result) override;
    void FocusControl(std::size_t index, bool forward, bool selectAll) override;
    std::optional<std::size_t> FocusedControl() const override;
    void ShowDefaultButtonLook(std::optional<std::size_t> button) override;
    void OpenWindowMenu() override;
    void StartMove() override;
    void RunModal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* CreateControl(const DialogItem& item);
    void UpdateAccessibleName(std::size_t index);
    void UpdateAccessibleDescription(std::size_t index);
    // A typed character that digits-only field `index` does not take.
    void RefuseCharacter(std::size_t index);
    void HideRefusalTip();
    // The key goes to control `target` (nothing: to the dialog itself).
    bool HandleKey(std::optional<std::size_t> target, const QKeyEvent& key);
    // The index of a control of this dialog, or nothing.
    std::optional<std::size_t> ControlIndex(const QWidget* widget) const;

    // Watches the dialog's own window for what only some window systems need.
    void WatchOwnWindow();
    // Fixes the size again once a maximised window is back to its own.
    void KeepFixedSize();

    common::DialogUnits m_units;
    QSize m_fixedSize;
    QPointer<QWindow> m_watchedWindow;
    std::vector<QWidget*> m_widgets;  // in the order of the template's items
    const IconResource* m_bigIcon = nullptr;
    const IconResource* m_smallIcon = nullptr;
    QMenu* m_openMenu = nullptr;
    bool m_openMenuByKeyboard = false;
    bool m_inPaint = false;
    Notice* m_notice = nullptr;  // tells what is worked out as it changes
    std::unique_ptr<Tip> m_refusalTip;
};

// The windows of the running dialogs, innermost last.
std::vector<DialogWindow*> RunningDialogWindows();

}  // namespace qtbackend
