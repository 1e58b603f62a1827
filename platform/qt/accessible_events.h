// Changes told to assistive technology that Qt does not tell itself, or
// tells in a form that readers misplace. Knows Qt's classes only, so that
// any widget of this backend may use it.
#pragma once

class QAbstractItemView;
class QComboBox;
class QModelIndex;
class QWidget;

namespace qtbackend {

// `dialog` was enabled or disabled by a modal dialog opening or closing over it.
void NotifyEnabledChanged(QWidget* dialog);
// The current item of the closed `combo` changed.
void NotifyCurrentItemChanged(QComboBox* combo);
// The focus is back on `widget` after a popup (a drop-down list, a menu)
// closed over it.
void NotifyFocusBack(QWidget* widget);
// The current cell of the table `view` moved to `current`; the view has
// the focus.
void NotifyCurrentCell(QAbstractItemView* view, const QModelIndex& current);
// Cell `index` of the table `view` was selected or deselected.
void NotifyCellSelection(QAbstractItemView* view, const QModelIndex& index);

}  // namespace qtbackend
