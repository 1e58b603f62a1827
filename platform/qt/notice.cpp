/*
 * Two ways to deliver a short message without moving the focus: a zero-sized child widget that
 * carries it as its accessible name, and a parentless tooltip window that a timer hides.
 */
#include "platform/qt/notice.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qtbackend {

Notice::Notice(QWidget* dialog) : QWidget(dialog)
{
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Notice::Tell(const QString& spoken)
{
    // Showing a visible widget does nothing, so it is hidden first; the name is set before it
    // reappears.
    hide();
    setAccessibleName(spoken);
    show();
}

Tip::Tip()
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_title(new QLabel(this)),
      m_text(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    for (QLabel* label : {m_title, m_text}) {
        // Characters such as "<" appear as typed, never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setForegroundRole(QPalette::ToolTipText);
        layout->addWidget(label);
    }
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &QWidget::hide);
}

void Tip::Show(const QString& title, const QString& text, QPoint globalPosition, int milliseconds)
{
    m_title->setText(title);
    m_text->setText(text);
    // Resized after the texts change, so the window fits the new message.
    adjustSize();
    move(globalPosition);
    show();
    raise();
    // Starting a running timer restarts it: shown for 5000 ms and again after 3000, the tip goes
    // at 8000.
    m_expiry.start(milliseconds);
}

}  // namespace qtbackend
