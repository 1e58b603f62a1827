#include "platform/qt/combo_box.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "platform/qt/accessible_events.h"

namespace qtbackend {

ComboBox::ComboBox(QWidget* parent, std::function<void()> onUserChange) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this, notify = std::move(onUserChange)](int) {
        // Readers hear the item the box settles on: a run of quick changes
        // (a held key, a flick through the list) is told once, at its end,
        // instead of queueing a reader's work for every item passed.
        // The program's own changes are not the user's to hear as they
        // happen; a reader reads the current item when it meets the box.
        if (m_quiet)
            return;
        m_tellCurrent.start();
        notify();
    });
    m_tellCurrent.setSingleShot(true);
    m_tellCurrent.setInterval(TellCurrentAfter);
    connect(&m_tellCurrent, &QTimer::timeout, this, [this] { NotifyCurrentItemChanged(this); });
}

void ComboBox::AddString(const QString& text)
{
    const int selected = currentIndex();
    m_quiet = true;
    addItem(text);
    // Adding to an empty list selects nothing here, unlike Qt's default.
    if (selected < 0)
        setCurrentIndex(-1);
    m_quiet = false;
}

void ComboBox::Select(int index)
{
    m_quiet = true;
    setCurrentIndex(index);
    m_quiet = false;
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The box is told with its current item as the focus comes back to it.
    m_tellCurrent.stop();
    NotifyFocusBack(this);
}

void ComboBox::TypeAhead(const QString& text)
{
    if (count() == 0)
        return;
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_sinceTyped.start();
    m_typed += text;

    // One repeated letter steps through the items starting with it; several
    // letters typed in quick succession look for an item starting with them.
    const bool repeated = m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size();
    const QString prefix = repeated ? QString(m_typed.front()) : m_typed;
    const int current = currentIndex();
    const int first = (m_typed.size() == 1 || repeated) ? current + 1 : std::max(current, 0);
    for (int step = 0; step < count(); ++step) {
        const int candidate = (first + step) % count();
        if (itemText(candidate).startsWith(prefix, Qt::CaseInsensitive)) {
            setCurrentIndex(candidate);
            return;
        }
    }
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    if (modifiers == Qt::NoModifier && !text.isEmpty() && text.front().isPrint()) {
        // A space is a letter to search for, not a request to drop the list.
        TypeAhead(text);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        QKeyEvent step(event->type(), event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down, event->modifiers());
        QComboBox::keyPressEvent(&step);
        event->setAccepted(step.isAccepted());
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel changes the selection only of the combobox that has the focus.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace qtbackend
