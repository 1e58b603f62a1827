/*
 * Presents the list view to screen readers as a table. GridAccessible stands for the whole view
 * and makes a GridCellAccessible for a place when one is first asked for, registering it with
 * QAccessible and remembering its id. A cell stores just its row and column and looks up text,
 * position and state in the view on every call, so it can outlast its place and has to test
 * isValid first. When the model changes or the grid goes away, the remembered cells are deleted,
 * and pointers to them must not be used after that.
 */
#include "platform/qt/list_view_accessible.h"

#include <unordered_map>

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>

#include "platform/qt/list_view.h"
#include "platform/qt/part_accessible.h"

namespace qtbackend {
namespace {

// One cell of the grid, or one of its column headings (row -1).
class GridCellAccessible final : public PartAccessible<ListView>, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(ListView* view, int row, int column) : PartAccessible(view), m_row(row), m_column(column) {}

    bool isValid() const override
    {
        // A heading's row of -1 is below any row count, so headings stay valid in a grid without
        // rows.
        return m_owner && m_column < m_owner->model()->columnCount() && m_row < m_owner->model()->rowCount();
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        if (m_row < 0)
            return m_owner->model()->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
        return m_owner->model()->index(m_row, m_column).data(Qt::DisplayRole).toString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView* header = m_owner->horizontalHeader();
            // Section positions are relative to the header's viewport and cell rectangles to the
            // view's, so each is mapped to the screen through its own widget.
            const QRect section(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                                header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        const QRect cell = m_owner->visualRect(m_owner->model()->index(m_row, m_column));
        return QRect(m_owner->viewport()->mapToGlobal(cell.topLeft()), cell.size());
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
        // Headings can be neither selected nor focused.
        if (m_row >= 0) {
            state.selectable = true;
            state.selected = isSelected();
            state.focusable = true;
            const QModelIndex current = m_owner->currentIndex();
            // The view keeps its current index when it loses the focus, so the index alone does
            // not prove that the cell is focused.
            state.focused = m_owner->hasFocus() && current.row() == m_row && current.column() == m_column;
        }
        // Cells scrolled out of view still exist as children and are marked here; headings are not
        // tested.
        const QRect shown = m_owner->viewport()->rect();
        if (m_row >= 0 && !shown.intersects(m_owner->visualRect(m_owner->model()->index(m_row, m_column))))
            state.invisible = state.offscreen = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes, the table cell part lies at another address
        // than the object, and the caller gets a bare void pointer.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_row >= 0 && m_owner->selectionModel() &&
               m_owner->selectionModel()->isSelected(m_owner->model()->index(m_row, m_column));
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    // Is -1 for a heading; indexOfChild counts on that.
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    int m_row;
    int m_column;
};

// The grid as a table: its column headings, then its cells row by row. The
// vertical header is hidden, so it is not part of what a reader meets (the
// view tells of its moves by cell for that reason); a grid without rows
// still has its headings.
class GridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(ListView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // The cells are registered with QAccessible, which would keep them after the grid is gone.
    ~GridAccessible() override { Forget(); }

    // The cast holds because the constructor accepts nothing but a ListView.
    ListView* View() const { return static_cast<ListView*>(widget()); }
    int Rows() const { return View()->model()->rowCount(); }
    int Columns() const { return View()->model()->columnCount(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The headings count as one more row: 3 columns and 2 rows make 9 children.
    int childCount() const override { return Columns() * (Rows() + 1); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = Columns();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        // Headings take the first indexes and come out as row -1. With 3 columns, child 7 is row 7
        // / 3 - 1 = 1, column 7 % 3 = 1.
        return Cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The view's own child widgets (header, viewport, scroll bars) also
        // have the grid as parent; only its cells have an index here.
        const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
        if (!cell || cell->parent() != this)
            return -1;
        // The inverse of child, and the two must change together: row 1, column 1 of 3 columns
        // gives (1 + 1) * 3 + 1 = 7.
        return (cell->rowIndex() + 1) * Columns() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point is tried against the cells first and the header second, converted separately
        // because each has its own viewport.
        const QPoint inViewport = View()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = View()->indexAt(inViewport);
        if (index.isValid())
            return Cell(index.row(), index.column());
        const QHeaderView* header = View()->horizontalHeader();
        const QPoint inHeader = header->viewport()->mapFromGlobal(QPoint(x, y));
        if (header->viewport()->rect().contains(inHeader)) {
            const int column = header->logicalIndexAt(inHeader.x());
            // The column is negative where the header has no section, such as to the right of the
            // last one.
            if (column >= 0)
                return Cell(-1, column);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = View()->currentIndex();
        // As in the cell's state, a current cell counts as focused only while the view has the
        // focus.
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
    // Counting builds the full list, and so makes an interface for every selected cell.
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
    // The view selects whole rows, so the column functions report nothing selected and refuse
    // changes.
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const QItemSelectionModel* selection = View()->selectionModel()) {
            // Qt lists a row here only when it is selected in all its columns.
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
        // The index names the first cell, and the Rows flag widens the change to the whole row.
        View()->selectionModel()->select(View()->model()->index(row, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }

    // Whatever changed, the cells handed out so far may name places that are
    // gone: they are dropped, and made again when asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

private:
    // Returns the one interface for a place, making it on first use, so repeated questions get the
    // same object. It does not check the range: callers pass a row from -1 up and a column that
    // exists.
    QAccessibleInterface* Cell(int row, int column) const
    {
        // Adding 1 gives the headings keys from 0 up. Row 2, column 5 becomes 3 * 65536 + 5 =
        // 196613; keys stay distinct while columns number no more than 65536.
        const long long key = static_cast<long long>(row + 1) * 0x10000 + column;
        if (const auto found = m_cells.find(key); found != m_cells.end())
            return QAccessible::accessibleInterface(found->second);
        auto* cell = new GridCellAccessible(View(), row, column);
        // Registering hands the cell to QAccessible, which owns it from here on; the id is kept to
        // find it again and to delete it in Forget.
        m_cells.emplace(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void Forget()
    {
        // Deletes the interfaces themselves, not just the ids, so the map has to be cleared with
        // them or Cell would look up ids that no longer exist.
        for (const auto& [key, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Mutable because const queries such as child and cellAt fill it.
    mutable std::unordered_map<long long, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* grid = parent();
    if (!grid || !isValid())
        return {};
    // A heading is its own column header; the list takes non-const pointers, hence the cast.
    if (m_row < 0)
        return {const_cast<GridCellAccessible*>(this)};
    // The headings are the grid's first children, so the column number is also the child index.
    return {grid->child(m_column)};
}

}  // namespace

// The caller takes over the new object; its cells are made later, on demand.
QAccessibleInterface* MakeListViewAccessible(ListView* view)
{
    return new GridAccessible(view);
}

}  // namespace qtbackend
