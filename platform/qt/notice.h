// Short messages that a screen reader speaks as they appear, while the focus
// stays where it is, and the tip that shows one beside a control.
#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace qtbackend {

// An object in the notification role inside a dialog, with no pixel of
// its own: it is there for readers only, for what sighted users read in
// the window itself. Readers hear it as one of the application's own
// objects, so they do not say the dialog's name again before it.
class Notice final : public QWidget {
public:
    explicit Notice(QWidget* dialog);

    // Says `spoken`: the notice appears anew for each message, as readers
    // hear a notice when it appears.
    void Tell(const QString& spoken);
};

// A small window beside a control, with a title above its text, that goes
// by itself. It shows what a notice says; it takes neither the focus nor
// the mouse.
class Tip final : public QFrame {
public:
    Tip();

    void Show(const QString& title, const QString& text, QPoint globalPosition, int milliseconds);

private:
    QLabel* m_title;
    QLabel* m_text;
    QTimer m_expiry;
};

}  // namespace qtbackend
