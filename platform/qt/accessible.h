// What assistive technology reads of the windows beyond Qt's own interfaces:
// the grid as a table, a dialog under a modal one as disabled, and the
// window menu as one of the application's windows.
#pragma once

class QComboBox;
class QWidget;

namespace qtbackend {

// Registers the interfaces with Qt; the first call does it.
void InstallAccessibleInterfaces();
// Tells assistive technology that `dialog` was enabled or disabled by a
// modal dialog opening or closing over it.
void NotifyEnabledChanged(QWidget* dialog);
// Tells assistive technology that the current item of `combo` changed, and
// keeps its list's selection on that item.
void NotifyCurrentItemChanged(QComboBox* combo);
// Tells assistive technology that the focus is back on `widget` after a
// popup (a drop-down list, a menu) closed over it.
void NotifyFocusBack(QWidget* widget);

}  // namespace qtbackend
