// The list view in report mode: a table view over a cell store that takes
// the list-view operations one cell at a time. The view hears of a batch of
// changes once, rather than once per cell: when the handler making them
// returns, or else when the event loop next runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include "platform/wintypes.h"

namespace qtbackend {

class ListModel final : public QAbstractTableModel {
public:
    struct Column {
        std::string heading;
        int format;
        int width;
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The list-view operations, with the platform's results.
    int InsertColumn(int column, std::string_view heading, int format, int width);
    bool DeleteColumn(int column);
    int InsertItem(int item, std::string_view text);
    bool SetItemText(int item, int subItem, std::string_view text);
    bool DeleteAllItems();
    std::string_view ItemText(int item, int subItem) const;
    const std::vector<Column>& Columns() const { return m_columns; }
    void SetColumnWidth(int column, int width);
    void SetCellBackground(std::optional<QColor> colour);

    // While redraw is off the views keep what they show; turning it on
    // tells them of every change made meanwhile.
    void SetRedraw(bool redraw);
    // Tells the views about the changes made since the last call.
    void Flush();

private:
    // Where a cell's text lies in m_text; an empty cell is {0, 0}.
    struct Cell {
        std::uint32_t offset;
        std::uint32_t length;
    };

    void WillChange();
    std::size_t Stride() const { return std::max<std::size_t>(m_columns.size(), 1); }
    // Gives every row `stride` cells, a new empty one at `inserted` or
    // without the one at `erased`.
    void Restride(std::size_t stride, std::size_t inserted, std::size_t erased);

    std::vector<Column> m_columns;
    // The cells row by row, Stride() to a row, their texts side by side in
    // one buffer: two allocations for the whole grid instead of one or two a
    // cell. Overwritten texts stay in the buffer until the rows are deleted.
    std::vector<Cell> m_cells;
    std::string m_text;
    std::size_t m_rows = 0;
    std::optional<QColor> m_cellBackground;
    bool m_pending = false;
    bool m_held = false;
};

class ListView final : public QTableView {
public:
    ListView(QWidget* parent, int rowHeight);

    ListModel& Model() { return m_model; }
    DWORD ExtendedStyle() const { return m_extendedStyle; }
    void SetExtendedStyle(DWORD style);
    void SetBackground(COLORREF colour);
    void SetTextBackground(COLORREF colour);
    void SetTextColour(COLORREF colour);

private:
    void ApplyColumnWidths();
    void UpdateCellBackground();

    ListModel m_model;
    DWORD m_extendedStyle = 0;
    QColor m_background;
    std::optional<QColor> m_textBackground;
    bool m_applyingWidths = false;
};

QColor ToColour(COLORREF colour);

}  // namespace qtbackend
