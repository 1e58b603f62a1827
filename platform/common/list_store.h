// The cells of a list view in report mode, for a backend whose toolkit has
// no such control: the list-view operations one cell at a time, with the
// platform's results, over a store compact enough to be the only copy of
// the grid. The toolkit's view reads the cells from here as it paints.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class ListStore {
public:
    struct Column {
        std::string heading;
        int format;
        int width;  // pixels
    };

    // Out-of-range positions append; negative ones fail with -1.
    int InsertColumn(int column, std::string_view heading, int format, int width);
    bool DeleteColumn(int column);
    int InsertItem(int item, std::string_view text);
    bool SetItemText(int item, int subItem, std::string_view text);
    void DeleteAllItems();

    std::size_t Rows() const { return m_rows; }
    const std::vector<Column>& Columns() const { return m_columns; }
    // The cell's text; empty for a cell never set or out of range. Inline:
    // the view asks for every cell it paints.
    std::string_view ItemText(int item, int subItem) const
    {
        const auto row = static_cast<std::size_t>(item);
        const auto column = static_cast<std::size_t>(subItem);
        if (item < 0 || subItem < 0 || row >= m_rows || column >= Stride())
            return {};
        const Cell cell = m_cells[row * Stride() + column];
        return std::string_view(m_text).substr(cell.offset, cell.length);
    }
    void SetColumnWidth(int column, int width);

    // Where a cell's text lies in Text(); an empty cell is {0, 0}.
    struct Cell {
        std::uint32_t offset;
        std::uint32_t length;
    };
    // The cells row by row, Stride() to a row, and the buffer their texts
    // lie in: the whole grid, for a view that takes it in one piece.
    const std::vector<Cell>& Cells() const { return m_cells; }
    std::string_view Text() const { return m_text; }
    std::size_t Stride() const { return std::max<std::size_t>(m_columns.size(), 1); }

private:
    // Gives every row `stride` cells, a new empty one at `inserted` or
    // without the one at `erased`.
    void Restride(std::size_t stride, std::size_t inserted, std::size_t erased);

    std::vector<Column> m_columns;
    // The cells row by row, Stride() to a row, their texts side by side in
    // one buffer: two allocations for the whole grid instead of one or two
    // a cell. A rewritten text longer than the old one goes to the end of
    // the buffer; the buffer is emptied with the rows.
    std::vector<Cell> m_cells;
    std::string m_text;
    std::size_t m_rows = 0;
};

}  // namespace common
