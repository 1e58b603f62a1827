// The list view in report mode: a table view over the dialog manager's list
// (common::ListControl), whose cells the list-view operations change one at
// a time. The view hears of a batch of changes once, rather than once per
// cell: while the list's redraw is held, the model is being reset.
#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include "platform/common/dialog_manager.h"
#include "platform/common/dialog_rules.h"
#include "platform/common/list_store.h"
#include "platform/wintypes.h"

namespace qtbackend {

class ListModel final : public QAbstractTableModel {
public:
    explicit ListModel(const common::ListStore& store) : m_store(store) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetCellBackground(std::optional<QColor> colour);

    // While redraw is off the views keep their old layout, and data()
    // answers from the store, which is always consistent; turning it on
    // tells them of every change made meanwhile, at once.
    void SetRedraw(bool redraw);

private:
    const common::ListStore& m_store;
    std::optional<QColor> m_cellBackground;
};

class ListView final : public QTableView, public common::ListControl {
public:
    // Column widths are shown in the proportion of `units` to the templates' font.
    ListView(QWidget* parent, int rowHeight, common::DialogUnits units);

    ListModel& Model() { return m_model; }
    void SetRedraw(bool redraw) override { m_model.SetRedraw(redraw); }
    void ShowLooks() override;

protected:
    bool event(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void ApplyColumnWidths();
    // Gives the header the dialog's colours, not the cells'.
    void KeepHeaderColours();

    ListModel m_model;
    common::DialogUnits m_units;
    bool m_applyingWidths = false;
    bool m_keepingColours = false;
};

}  // namespace qtbackend
