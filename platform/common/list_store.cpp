/*
 * Keeps a grid as an array of cells that point into one text buffer. A change of columns rebuilds
 * the cell array through Restride and leaves the text where it is. A new row puts empty cells into
 * the array, then sets its first text through SetItemText. Replaced or deleted texts leave unused
 * bytes behind until DeleteAllItems empties the cells and the buffer together.
 */
#include "platform/common/list_store.h"

namespace common {

void ListStore::Restride(std::size_t stride, std::size_t inserted, std::size_t erased)
{
    // Without rows there is nothing to move, and the cells keep the room
    // they had for the next fill.
    if (m_rows == 0)
        return;
    // Stride() still gives the old width here, because both callers change m_columns only after
    // this call.
    const std::size_t old = Stride();
    std::vector<Cell> cells(m_rows * stride, Cell{0, 0});
    for (std::size_t row = 0; row < m_rows; ++row) {
        std::size_t to = 0;
        for (std::size_t from = 0; from < old; ++from) {
            // Inserting at 1 in rows of two: cell 0 goes to slot 0, then `to` skips from 1 to 2
            // and cell 1 lands there, so slot 1 stays {0, 0}. SIZE_MAX matches no slot and stands
            // for no insertion or no erasure.
            if (to == inserted)
                ++to;
            if (from != erased && to < stride)
                cells[row * stride + to++] = m_cells[row * old + from];
        }
    }
    m_cells = std::move(cells);
}

int ListStore::InsertColumn(int column, std::string_view heading, int format, int width)
{
    if (column < 0)
        return -1;
    const auto at = std::min(static_cast<std::size_t>(column), m_columns.size());
    // The first column takes over the cells rows held without any column.
    if (!m_columns.empty())
        Restride(m_columns.size() + 1, at, SIZE_MAX);
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(at), Column{std::string(heading), format, width});
    return static_cast<int>(at);
}

bool ListStore::DeleteColumn(int column)
{
    const auto at = static_cast<std::size_t>(column);
    if (column < 0 || at >= m_columns.size())
        return false;
    // Rows keep one cell even without columns, so deleting the last column blanks the cells
    // instead of removing them.
    if (m_columns.size() > 1)
        Restride(m_columns.size() - 1, SIZE_MAX, at);
    else
        std::fill(m_cells.begin(), m_cells.end(), Cell{0, 0});
    m_columns.erase(m_columns.begin() + column);
    return true;
}

int ListStore::InsertItem(int item, std::string_view text)
{
    if (item < 0)
        return -1;
    const auto at = std::min(static_cast<std::size_t>(item), m_rows);
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(at * Stride());
    m_cells.insert(first, Stride(), Cell{0, 0});
    ++m_rows;
    SetItemText(static_cast<int>(at), 0, text);
    return static_cast<int>(at);
}

bool ListStore::SetItemText(int item, int subItem, std::string_view text)
{
    const auto row = static_cast<std::size_t>(item);
    const auto column = static_cast<std::size_t>(subItem);
    if (item < 0 || row >= m_rows || subItem < 0 || column >= Stride())
        return false;
    Cell& cell = m_cells[row * Stride() + column];
    // The replacement swaps equally many bytes, so the buffer keeps its size and the other cells'
    // offsets stay right. The cell remembers only its latest length: going from 5 bytes to 2 and
    // then to 4 appends.
    if (text.size() <= cell.length) {
        // Fits where the old text was: no growth when a cell is rewritten.
        m_text.replace(cell.offset, text.size(), text);
    } else {
        cell.offset = static_cast<std::uint32_t>(m_text.size());
        m_text.append(text);
    }
    cell.length = static_cast<std::uint32_t>(text.size());
    return true;
}

void ListStore::DeleteAllItems()
{
    m_rows = 0;
    m_cells.clear();
    m_text.clear();
}

void ListStore::SetColumnWidth(int column, int width)
{
    const auto at = static_cast<std::size_t>(column);
    if (column >= 0 && at < m_columns.size())
        m_columns[at].width = width;
}

}  // namespace common
