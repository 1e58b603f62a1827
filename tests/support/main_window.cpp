/*
 * Reads a list view back into a plain Grid and lays out a ProgressTable in the same form, so that
 * a test can compare what a window holds with what the builder computed. ReadGrid asks the backend
 * cell by cell, while GridOf maps the table's own fields. Describe turns a grid into text, and
 * toString hands QCOMPARE a copy of it to free.
 */
#include "main_window.h"

#include <sstream>

#include <QHeaderView>
#include <QTableView>

#include "core/progress_table.h"
#include "platform/backend.h"
#include "platform/window.h"
#include "qt_inspect.h"

namespace gui {

Grid ReadGrid(HWND list)
{
    Grid grid;
    const int columns = backend::ListGetHeaderItemCount(list);
    for (int c = 0; c < columns; ++c) {
        const qtbackend::ListColumn info = qtbackend::ListGetColumn(list, c);
        grid.columns.push_back({info.heading, info.format, info.width});
    }
    for (int r = 0; r < qtbackend::ListGetItemCount(list); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < columns; ++c)
            cells.push_back(qtbackend::ListGetItemText(list, r, c));
        grid.rows.push_back(std::move(cells));
    }
    return grid;
}

Grid ReadGrid(const CWnd& window, int listId)
{
    return ReadGrid(backend::GetDlgItem(window.m_hWnd, listId));
}

Grid GridOf(const ProgressTable& table)
{
    Grid grid;
    // An alignment other than Center counts as left, matching the two formats a list column can
    // report.
    for (const ProgressColumn& column : table.columns)
        grid.columns.push_back(
            {column.header, column.align == ColumnAlign::Center ? LVCFMT_CENTER : LVCFMT_LEFT, column.width});
    for (const ProgressRow& row : table.rows)
        grid.rows.emplace_back(row.cells.begin(), row.cells.end());
    return grid;
}

ShownSize ShownSizeOf(HWND list)
{
    // Counts header sections, which is what the view has laid out and not what its model holds. A
    // handle without a widget, or with one that is no table, gives 0 and 0.
    const auto* view = dynamic_cast<const QTableView*>(qtbackend::WidgetOf(list));
    return view ? ShownSize{view->horizontalHeader()->count(), view->verticalHeader()->count()} : ShownSize{};
}

std::string ControlText(HWND dialog, int id)
{
    return backend::GetWindowText(backend::GetDlgItem(dialog, id));
}

std::string Describe(const Grid& grid)
{
    std::ostringstream out;
    out << grid.columns.size() << " columns [";
    for (const Grid::Column& column : grid.columns)
        out << " \"" << column.heading << "\"/" << column.format << "/" << column.width;
    out << " ], " << grid.rows.size() << " rows";
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        out << "\n  row " << r << ":";
        for (const std::string& cell : grid.rows[r])
            out << " \"" << cell << "\"";
    }
    return out.str();
}

char* toString(const Grid& grid)
{
    return qstrdup(Describe(grid).c_str());
}

}  // namespace gui
