#include "core/progress_table.h"

#include <charconv>

#include "catalogue/catalogue.h"
#include "core/experience.h"

namespace {

constexpr int LevelColumnWidth = 40;
constexpr int XpColumnWidth = 60;

std::string DecimalText(std::int32_t value)
{
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The difference wraps as 32-bit two's complement, as the grid always has:
// for xp below -2134449216 the high thresholds come out negative.
std::int32_t WrappedDifference(std::int32_t threshold, std::int32_t xp)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(threshold) - static_cast<std::uint32_t>(xp));
}

}  // namespace

std::int32_t ActionsNeeded(std::int32_t remaining, const SkillAction& action)
{
    // Two separate double roundings; the build keeps the compiler from fusing
    // them, since a fused multiply-add would move counts at exact halves.
    const double scaled = static_cast<double>(remaining) * action.multiplier;
    const double shifted = scaled + 0.5;
    return static_cast<std::int32_t>(shifted);
}

ProgressTable BuildProgressTable(const SkillDef& skill, std::int32_t xp)
{
    const int level = LevelForExperience(xp);

    ProgressTable table;
    table.levelLabel = " Level: " + DecimalText(level);

    std::vector<const SkillAction*> shown;
    shown.reserve(skill.actions.size());
    for (const SkillAction& action : skill.actions) {
        if (action.requiredLevel <= level)
            shown.push_back(&action);
    }

    table.columns.reserve(shown.size() + 2);
    table.columns.push_back({"Level", ColumnAlign::Center, LevelColumnWidth});
    table.columns.push_back({"XP", ColumnAlign::Left, XpColumnWidth});
    for (const SkillAction* action : shown)
        table.columns.push_back({std::string(action->label), ColumnAlign::Left, action->width});

    // Every level from the first one still ahead to 99 gets a row.
    int firstTarget = 1;
    while (firstTarget <= MaxLevel &&
           WrappedDifference(ExperienceTable[static_cast<std::size_t>(firstTarget)], xp) <= 0)
        ++firstTarget;
    const std::size_t rowCount = static_cast<std::size_t>(MaxLevel + 1 - firstTarget);
    const std::size_t cellsPerRow = table.columns.size();
    // Two digits of level, eight of threshold, up to eleven for a count.
    static_assert(MaxLevel < 100 && ExperienceTable[MaxLevel] < 100'000'000);
    const std::size_t charsPerRow = 2 + 8 + 11 * shown.size();
    table.rows.AppendRows(rowCount, cellsPerRow, rowCount * charsPerRow, [&](ProgressRows::RowWriter& out) {
        for (int target = firstTarget; target <= MaxLevel; ++target) {
            const std::int32_t threshold = ExperienceTable[static_cast<std::size_t>(target)];
            const std::int32_t remaining = WrappedDifference(threshold, xp);
            out.Decimal(target);
            out.Decimal(threshold);
            for (const SkillAction* action : shown) {
                if (remaining > 0)
                    out.Decimal(ActionsNeeded(remaining, *action));
                else
                    out.Text("-");
            }
        }
    });
    return table;
}
