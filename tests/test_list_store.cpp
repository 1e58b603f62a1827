// The cell store of a list view: what each list-view operation does to the
// cells, as the grid shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/list_store.h"

namespace {

using Cells = std::vector<std::vector<std::string>>;

// Each cell is copied into a std::string, so a snapshot does not change with later operations on
// the store. A store with rows but no columns gives one empty inner vector per row.
Cells CellsOf(const common::ListStore& store)
{
    Cells cells(store.Rows());
    for (std::size_t row = 0; row < store.Rows(); ++row) {
        for (std::size_t column = 0; column < store.Columns().size(); ++column)
            cells[row].emplace_back(store.ItemText(static_cast<int>(row), static_cast<int>(column)));
    }
    return cells;
}

std::vector<std::string> Headings(const common::ListStore& store)
{
    std::vector<std::string> headings;
    for (const auto& column : store.Columns())
        headings.push_back(column.heading);
    return headings;
}

// Two columns, two rows, every cell set.
common::ListStore TwoByTwo()
{
    // Columns go in first, since SetItemText refuses a column that does not exist. InsertItem
    // fills only column 0, so the second column is set separately.
    common::ListStore store;
    store.InsertColumn(0, "A", 0, 10);
    // The heading skips "B" so that a test can insert that column in between.
    store.InsertColumn(1, "C", 0, 10);
    store.InsertItem(0, "a1");
    store.InsertItem(1, "a2");
    store.SetItemText(0, 1, "c1");
    store.SetItemText(1, 1, "c2");
    return store;
}

TEST(ListStore, ColumnInsertedBetweenRowsKeepsOtherCellsInTheirColumns)
{
    common::ListStore store = TwoByTwo();
    EXPECT_EQ(store.InsertColumn(1, "B", 0, 10), 1);
    EXPECT_EQ(Headings(store), (std::vector<std::string>{"A", "B", "C"}));
    // The "c" texts move from column 1 to column 2 along with their heading, and the new column
    // starts out empty in both rows.
    EXPECT_EQ(CellsOf(store), (Cells{{"a1", "", "c1"}, {"a2", "", "c2"}}));
}

TEST(ListStore, DeletedColumnTakesOnlyItsOwnCells)
{
    common::ListStore store = TwoByTwo();
    EXPECT_TRUE(store.DeleteColumn(0));
    EXPECT_EQ(CellsOf(store), (Cells{{"c1"}, {"c2"}}));
    // After the first deletion "C" has become column 0, so the same index removes it; the third
    // call finds no column left.
    EXPECT_TRUE(store.DeleteColumn(0));
    EXPECT_FALSE(store.DeleteColumn(0));
    // Rows outlive their last column, and reading a cell then gives an empty text.
    EXPECT_EQ(store.Rows(), 2u);
    EXPECT_EQ(store.ItemText(0, 0), "");
}

TEST(ListStore, RewrittenCellsLeaveTheirNeighboursAlone)
{
    common::ListStore store = TwoByTwo();
    // The new texts are longer, shorter and empty in turn, so a change of length in one cell must
    // not shift or cut another.
    store.SetItemText(0, 0, "a much longer text");
    store.SetItemText(0, 1, "c");
    store.SetItemText(1, 0, "");
    EXPECT_EQ(CellsOf(store), (Cells{{"a much longer text", "c"}, {"", "c2"}}));
}

TEST(ListStore, PositionsPastTheEndAppendAndNegativeOnesFail)
{
    common::ListStore store = TwoByTwo();
    // Position 99 is clamped to the row count, 2, and the return value is the index actually used.
    // The insertion at 0 then pushes "a3" down to row 3.
    EXPECT_EQ(store.InsertItem(99, "a3"), 2);
    EXPECT_EQ(store.InsertItem(0, "a0"), 0);
    EXPECT_EQ(store.InsertItem(-1, "x"), -1);
    EXPECT_EQ(store.InsertColumn(-1, "X", 0, 10), -1);
    EXPECT_EQ(CellsOf(store), (Cells{{"a0", ""}, {"a1", "c1"}, {"a2", "c2"}, {"a3", ""}}));
}

TEST(ListStore, CellsOutsideTheGridAreRefused)
{
    common::ListStore store = TwoByTwo();
    // Column 2 and row 2 are the first invalid indices of a two by two grid, which pins the bounds
    // check exactly.
    EXPECT_FALSE(store.SetItemText(0, 2, "x"));
    EXPECT_FALSE(store.SetItemText(2, 0, "x"));
    EXPECT_FALSE(store.SetItemText(-1, 0, "x"));
    EXPECT_EQ(store.ItemText(5, 5), "");
    EXPECT_EQ(CellsOf(store), (Cells{{"a1", "c1"}, {"a2", "c2"}}));
}

TEST(ListStore, DeletingAllItemsKeepsTheColumns)
{
    common::ListStore store = TwoByTwo();
    store.DeleteAllItems();
    EXPECT_EQ(store.Rows(), 0u);
    EXPECT_EQ(Headings(store), (std::vector<std::string>{"A", "C"}));
    store.InsertItem(0, "new");
    // The blank second cell shows that the old "c1" does not reappear in a row added after
    // clearing.
    EXPECT_EQ(CellsOf(store), (Cells{{"new", ""}}));
}

}  // namespace
