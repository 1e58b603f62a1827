#include "platform/qt/accessible.h"

#include <algorithm>
#include <unordered_map>

#include <QAbstractItemView>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWindow>

#include "platform/qt/combo_box.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/list_view.h"

namespace qtbackend {
namespace {

// One cell of the grid, or one of its column headings (row -1).
class GridCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(ListView* view, int row, int column) : m_view(view), m_row(row), m_column(column) {}

    bool isValid() const override
    {
        return m_view && m_column < m_view->model()->columnCount() && m_row < m_view->model()->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        if (m_row < 0)
            return m_view->model()->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
        return m_view->model()->index(m_row, m_column).data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView* header = m_view->horizontalHeader();
            const QRect section(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                                header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        const QRect cell = m_view->visualRect(m_view->model()->index(m_row, m_column));
        return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.readOnly = true;
        if (m_row >= 0) {
            state.selectable = true;
            state.selected = isSelected();
        }
        const QRect shown = m_view->viewport()->rect();
        if (m_row >= 0 && !shown.intersects(m_view->visualRect(m_view->model()->index(m_row, m_column))))
            state.invisible = state.offscreen = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_row >= 0 && m_view->selectionModel() &&
               m_view->selectionModel()->isSelected(m_view->model()->index(m_row, m_column));
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ListView> m_view;
    int m_row;
    int m_column;
};

// The grid as a table: its column headings, then its cells row by row. The
// vertical header is hidden, so it is not part of what a reader meets; a grid
// without rows still has its headings.
class GridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(ListView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~GridAccessible() override { Forget(); }

    ListView* View() const { return static_cast<ListView*>(widget()); }
    int Rows() const { return View()->model()->rowCount(); }
    int Columns() const { return View()->model()->columnCount(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Columns() * (Rows() + 1); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = Columns();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return Cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The view's own child widgets (header, viewport, scroll bars) also
        // have the grid as parent; only its cells have an index here.
        const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
        if (!cell || cell->parent() != this)
            return -1;
        return (cell->rowIndex() + 1) * Columns() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint inViewport = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = View()->indexAt(inViewport);
        if (index.isValid())
            return Cell(index.row(), index.column());
        const QHeaderView* header = View()->horizontalHeader();
        const QPoint inHeader = header->viewport()->mapFromGlobal(QPoint(x, y));
        if (header->viewport()->rect().contains(inHeader)) {
            const int column = header->logicalIndexAt(inHeader.x());
            if (column >= 0)
                return Cell(-1, column);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = View()->currentIndex();
        return current.isValid() && View()->hasFocus() ? Cell(current.row(), current.column()) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (column < 0 || column >= Columns())
            return nullptr;
        // Readers find a column's header through the cell in its first row;
        // in a grid without rows the header answers for that cell.
        if (row == 0 && Rows() == 0)
            return Cell(-1, column);
        if (row < 0 || row >= Rows())
            return nullptr;
        return Cell(row, column);
    }
    int columnCount() const override { return Columns(); }
    int rowCount() const override { return Rows(); }
    QString columnDescription(int column) const override
    {
        return View()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (const QItemSelectionModel* selection = View()->selectionModel()) {
            for (const QModelIndex& index : selection->selectedIndexes())
                cells.append(Cell(index.row(), index.column()));
        }
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const QItemSelectionModel* selection = View()->selectionModel()) {
            for (const QModelIndex& index : selection->selectedRows())
                rows.append(index.row());
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return View()->selectionModel() && View()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= Rows())
            return false;
        View()->selectRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        if (!View()->selectionModel() || row < 0 || row >= Rows())
            return false;
        View()->selectionModel()->select(View()->model()->index(row, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }

    // Whatever changed, the cells handed out so far may name places that are
    // gone: they are dropped, and made again when asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

private:
    QAccessibleInterface* Cell(int row, int column) const
    {
        const long long key = static_cast<long long>(row + 1) * 0x10000 + column;
        if (const auto found = m_cells.find(key); found != m_cells.end())
            return QAccessible::accessibleInterface(found->second);
        auto* cell = new GridCellAccessible(View(), row, column);
        m_cells.emplace(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void Forget()
    {
        for (const auto& [key, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    mutable std::unordered_map<long long, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* grid = parent();
    if (!grid || !isValid())
        return {};
    if (m_row < 0)
        return {const_cast<GridCellAccessible*>(this)};
    return {grid->child(m_column)};
}

// One line of text to read, never to edit: the read-only fields and the
// current item of the drop-down list. Readers take the text interface for
// what the control shows.
class LineOfText : public QAccessibleTextInterface {
public:
    virtual QString Line() const = 0;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Line().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Line().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const QString all = Line();
        *start = 0;
        *end = static_cast<int>(all.size());
        if (offset < 0 || offset > all.size()) {
            *start = *end = -1;
            return {};
        }
        if (type == QAccessible::CharBoundary) {
            *start = offset;
            *end = std::min<int>(offset + 1, static_cast<int>(all.size()));
        } else if (type == QAccessible::WordBoundary) {
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, all);
            words.setPosition(offset);
            if (!words.isAtBoundary() || offset == all.size())
                words.toPreviousBoundary();
            *start = static_cast<int>(words.position());
            *end = static_cast<int>(words.toNextBoundary());
            if (*end < 0)
                *end = static_cast<int>(all.size());
        }
        return all.mid(*start, *end - *start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Neighbour(offset, type, false, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Neighbour(offset, type, true, start, end);
    }

private:
    // The piece of text next to the one at `offset`, as textAtOffset cuts it.
    QString Neighbour(int offset, QAccessible::TextBoundaryType type, bool after, int* start, int* end) const
    {
        int first = 0;
        int last = 0;
        textAtOffset(offset, type, &first, &last);
        const int next = after ? last : first - 1;
        if (next < 0 || (after && next >= characterCount())) {
            *start = *end = -1;
            return {};
        }
        return textAtOffset(next, type, start, end);
    }
};

// A drop-down list named for what it chooses; Qt's own interface on this
// platform always names it after its current item, which is its value. The
// bridge passes no value on, so the current item is also its text, which is
// where a reader looks for what a combobox shows.
class ComboAccessible final : public QAccessibleWidget, public LineOfText {
public:
    explicit ComboAccessible(ComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    ComboBox* Combo() const { return static_cast<ComboBox*>(widget()); }
    QString Line() const override { return Combo()->currentText(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || (kind == QAccessible::Name && Combo()->accessibleName().isEmpty()))
            return Combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == Combo()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Combo()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A read-only field: text to read and select, never to edit. Qt's own
// interface calls such a field editable as well as read-only.
class ReadOnlyFieldAccessible final : public QAccessibleWidget, public LineOfText {
public:
    explicit ReadOnlyFieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QString Line() const override { return Edit()->text(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
};

// A dialog under a modal one takes no input, and says so.
class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(DialogWindow* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (static_cast<DialogWindow*>(widget())->Blocked())
            state.disabled = true;
        return state;
    }
};

// The application's windows, with the window menu while it is open: a popup
// is not among Qt's own list of the application's windows.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + (OpenMenuInterface() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index == windows)
            return OpenMenuInterface();
        return QAccessibleApplication::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QAccessibleInterface* menu = OpenMenuInterface();
        if (child && child == menu)
            return QAccessibleApplication::childCount();
        return QAccessibleApplication::indexOfChild(child);
    }

private:
    static QAccessibleInterface* OpenMenuInterface()
    {
        for (DialogWindow* running : RunningDialogWindows()) {
            if (QMenu* menu = running->OpenMenu())
                return QAccessible::queryAccessibleInterface(menu);
        }
        return nullptr;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new ApplicationAccessible;
    if (auto* edit = qobject_cast<QLineEdit*>(object); edit && edit->isReadOnly())
        return new ReadOnlyFieldAccessible(edit);
    if (auto* combo = dynamic_cast<ComboBox*>(object))
        return new ComboAccessible(combo);
    if (auto* view = dynamic_cast<ListView*>(object))
        return new GridAccessible(view);
    if (auto* dialog = dynamic_cast<DialogWindow*>(object))
        return new DialogAccessible(dialog);
    return nullptr;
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
    // The list's selection follows the box's current item, also while the
    // list is closed, so that only the current item reads as selected.
    QAbstractItemView* list = combo->view();
    const QModelIndex current = combo->model()->index(combo->currentIndex(), combo->modelColumn());
    if (list->selectionModel()) {
        if (current.isValid())
            list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
        else
            list->selectionModel()->clear();
    }
    if (!QAccessible::isActive() || !current.isValid() || !combo->hasFocus() || list->isVisible())
        return;
    // A change of the closed box is told as the list's selection moving to
    // the new item, and that item taking the focus: a reader follows the
    // focus, and says the item.
    QAccessibleEvent selection(list, QAccessible::Selection);
    selection.setChild(current.row());
    QAccessible::updateAccessibility(&selection);
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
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

void InstallAccessibleInterfaces()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(Factory);
    installed = true;
}

}  // namespace qtbackend
