// A part of a widget that readers meet as an object of its own (a cell of
// the grid, a choice of the skill list): no QObject and no children of its
// own, in the window of the widget it belongs to.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qtbackend {

template <typename Owner>
class PartAccessible : public QAccessibleInterface {
public:
    explicit PartAccessible(Owner* owner) : m_owner(owner) {}

    Owner* Widget() const { return m_owner; }

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<Owner> m_owner;
};

}  // namespace qtbackend
