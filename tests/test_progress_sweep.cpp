// A sweep of BuildProgressTable over every skill and the int32 values where
// the level, the wrap or the row start change. Run in the debug preset
// (AddressSanitizer and UndefinedBehaviorSanitizer, no recovery), it is also
// the check that no such input overflows, reads out of bounds or truncates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/experience.h"
#include "core/progress_table.h"

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

std::vector<std::int32_t> SweepValues()
{
    std::vector<std::int32_t> values = {Int32Min,  Int32Min + 1, -2140000000,  -2134449217, -2134449216, -1000000000,
                                        -13034431, -5,           -1,           0,           1,           13034430,
                                        13034431,  13034432,     Int32Max - 1, Int32Max};
    for (std::size_t level = 1; level <= MaxLevel; ++level) {
        const std::int32_t threshold = ExperienceTable[level];
        values.push_back(threshold - 1);
        values.push_back(threshold);
        // The xp at which level `level`'s difference is exactly INT32_MAX,
        // and one below, where it wraps.
        values.push_back(static_cast<std::int32_t>(std::int64_t{threshold} - Int32Max));
        values.push_back(static_cast<std::int32_t>(std::int64_t{threshold} - Int32Max - 1));
    }
    return values;
}

std::int64_t ExactDifference(std::size_t level, std::int32_t xp)
{
    return std::int64_t{ExperienceTable[level]} - xp;
}

TEST(ProgressSweep, InvariantsForEverySkill)
{
    for (const std::int32_t xp : SweepValues()) {
        const int level = LevelForExperience(xp);
        ASSERT_GE(level, 0);
        ASSERT_LE(level, MaxLevel);
        for (std::size_t s = 0; s < SkillCount; ++s) {
            const SkillDef& skill = SkillCatalogue[s];
            SCOPED_TRACE("skill " + std::to_string(s) + " xp " + std::to_string(xp));
            const ProgressTable table = BuildProgressTable(skill, xp);

            EXPECT_EQ(table.levelLabel, " Level: " + std::to_string(level));
            std::size_t open = 0;
            for (const SkillAction& action : skill.actions)
                open += action.requiredLevel <= level ? 1 : 0;
            ASSERT_EQ(table.columns.size(), open + 2);
            for (const ProgressColumn& column : table.columns)
                EXPECT_GT(column.width, 0);

            // Rows are consecutive levels ending at 99 (or there are none).
            for (std::size_t i = 0; i < table.rows.size(); ++i) {
                const RowCells cells = table.rows[i].cells;
                ASSERT_EQ(cells.size(), table.columns.size());
                const std::size_t rowLevel = MaxLevel + 1 - table.rows.size() + i;
                EXPECT_EQ(cells[0], std::to_string(rowLevel));
                EXPECT_EQ(cells[1], std::to_string(ExperienceTable[rowLevel]));
                const std::int64_t difference = ExactDifference(rowLevel, xp);
                const bool wraps = difference > Int32Max;
                for (std::size_t c = 2; c < cells.size(); ++c) {
                    if (wraps) {
                        EXPECT_EQ(cells[c], "-");
                    } else {
                        ASSERT_NE(cells[c], "-");
                        EXPECT_GE(std::stoll(std::string(cells[c])), 0);
                    }
                }
            }

            if (xp >= 0) {
                ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(MaxLevel - level));
                if (!table.rows.empty()) {
                    EXPECT_EQ(table.rows.front().cells[0], std::to_string(level + 1));
                }
            } else if (xp == Int32Min) {
                EXPECT_TRUE(table.rows.empty());
            } else {
                EXPECT_EQ(table.rows.size(), static_cast<std::size_t>(MaxLevel));
            }
        }
    }
}

}  // namespace
