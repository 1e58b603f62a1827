// The compact store of a row's cell texts: it must behave as a plain list of
// strings when copied, moved, grown and compared.
#include "core/cell_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(CellTexts, KeepsTextsInOrderAcrossGrowth)
{
    CellTexts cells;
    cells.reserve(1, 1);  // far too small: every append after the first grows the buffer
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        const std::int32_t value = i % 3 == 0 ? std::numeric_limits<std::int32_t>::min() + i : i * 1000;
        cells.push_back_decimal(value);
        expected.push_back(std::to_string(value));
        if (i % 7 == 0) {
            cells.push_back("-");
            expected.push_back("-");
        }
    }
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(cells.front(), expected.front());
    EXPECT_EQ(cells.back(), expected.back());
}

TEST(CellTexts, EmptyTextsAreCellsOfTheirOwn)
{
    const CellTexts cells = {"", "a", "", "bc", ""};
    EXPECT_EQ(cells, (std::vector<std::string>{"", "a", "", "bc", ""}));
    EXPECT_NE(cells, (CellTexts{"a", "bc"}));
    EXPECT_NE((CellTexts{"ab", "c"}), (CellTexts{"a", "bc"}));
}

TEST(CellTexts, CopiesAreIndependentAndMovesLeaveAnEmptyList)
{
    CellTexts original = {"12", "1584", "17"};
    CellTexts copy = original;
    copy.push_back("5");
    EXPECT_EQ(original, (CellTexts{"12", "1584", "17"}));
    EXPECT_EQ(copy, (CellTexts{"12", "1584", "17", "5"}));

    CellTexts moved = std::move(copy);
    EXPECT_EQ(moved.size(), 4U);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the state after a move is the point
    EXPECT_EQ(copy, CellTexts{});
    copy.push_back("again");
    EXPECT_EQ(copy, (CellTexts{"again"}));

    moved = original;
    EXPECT_EQ(moved, original);
}

}  // namespace
