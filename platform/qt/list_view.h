// The list view in report mode: a table view over a cell store that takes
// the list-view operations one cell at a time. The view hears of a batch of
// changes once, rather than once per cell: while the window layer holds the
// list's redraw (common::HandlerScope) the model is being reset.
#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include "platform/common/list_store.h"
#include "platform/wintypes.h"

namespace qtbackend {

class ListModel final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cells; change them only while redraw is off.
    common::ListStore& Store() { return m_store; }
    void SetCellBackground(std::optional<QColor> colour);

    // While redraw is off the views keep their old layout, and data()
    // answers from the store, which is always consistent; turning it on
    // tells them of every change made meanwhile, at once.
    void SetRedraw(bool redraw);

private:
    common::ListStore m_store;
    std::optional<QColor> m_cellBackground;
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
