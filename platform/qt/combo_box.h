// The drop-down list combobox. It tells its dialog of every change of
// selection the user makes (mouse, arrow keys, wheel, typing), once per
// change, and of none made by the program.
#pragma once

#include <functional>

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

namespace qtbackend {

class ComboBox final : public QComboBox {
public:
    ComboBox(QWidget* parent, std::function<void()> onUserChange);

    // Adds an entry, or selects one (-1: none), without telling the dialog.
    void AddString(const QString& text);
    void Select(int index);
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void TypeAhead(const QString& text);

    // How long the current item must stay before readers are told of it.
    static constexpr int TellCurrentAfter = 80;  // milliseconds

    bool m_quiet = false;  // the program is changing the list
    QTimer m_tellCurrent;
    QString m_typed;
    QElapsedTimer m_sinceTyped;
};

}  // namespace qtbackend
