// The list view in report mode: a table view over a cell store that takes
// the list-view operations one cell at a time. The view hears of a batch of
// changes once, when the event loop next runs, rather than once per cell.
#pragma once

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
    int ItemCount() const { return static_cast<int>(m_rows.size()); }
    std::string ItemText(int item, int subItem) const;
    const std::vector<Column>& Columns() const { return m_columns; }
    void SetColumnWidth(int column, int width);
    void SetCellBackground(std::optional<QColor> colour);

    // Tells the views about the changes made since the last call.
    void Flush();
    bool Pending() const { return m_pending; }

private:
    void WillChange();

    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows;  // a row may hold fewer cells than there are columns
    std::optional<QColor> m_cellBackground;
    bool m_pending = false;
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
    bool m_fullRowSelect = false;
};

QColor ToColour(COLORREF colour);

}  // namespace qtbackend
