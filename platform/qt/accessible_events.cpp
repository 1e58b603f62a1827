#include "platform/qt/accessible_events.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

namespace qtbackend {
namespace {

// The interface of one cell, as the table's own accessible hands it out.
QAccessibleInterface* CellInterface(QAbstractItemView* view, const QModelIndex& index)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    return cells && index.isValid() ? cells->cellAt(index.row(), index.column()) : nullptr;
}

void TellCell(QAbstractItemView* view, const QModelIndex& index, QAccessible::Event type)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* cell = CellInterface(view, index)) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

void NotifyEnabledChanged(QWidget* dialog)
{
    if (!dialog || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(dialog, changed);
    QAccessible::updateAccessibility(&event);
}

void NotifyCurrentItemChanged(QComboBox* combo)
{
    if (!QAccessible::isActive() || !combo->hasFocus() || combo->view()->isVisible())
        return;
    // A change of the closed box is told as its new item taking the focus,
    // the one event a reader needs to say the item.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo);
    if (QAccessibleInterface* item = box ? box->child(combo->currentIndex()) : nullptr) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void NotifyFocusBack(QWidget* widget)
{
    // The widget never lost the keyboard focus to the popup, so Qt tells no
    // focus change; a reader would still sit on the popup's item.
    if (!widget || !QAccessible::isActive() || !widget->hasFocus())
        return;
    QAccessibleEvent focus(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void NotifyCurrentCell(QAbstractItemView* view, const QModelIndex& current)
{
    TellCell(view, current, QAccessible::Focus);
}

void NotifyCellSelection(QAbstractItemView* view, const QModelIndex& index)
{
    // The cell's own state says whether it is selected now.
    TellCell(view, index, QAccessible::SelectionAdd);
}

}  // namespace qtbackend
