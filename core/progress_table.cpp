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

// A cell's digits are written straight into the string's own small buffer:
// an int32 needs at most 11 characters, so a cell costs neither a heap block
// nor a copy. Inlined, because the largest grid calls this 6,860 times.
[[gnu::always_inline]] inline void AppendDecimalCell(std::vector<std::string>& cells, std::int32_t value)
{
    constexpr std::size_t MaxChars = 11;  // "-2147483648"
    std::string& cell = cells.emplace_back(MaxChars, '\0');
    const auto end = std::to_chars(cell.data(), cell.data() + MaxChars, value).ptr;
    cell.resize(static_cast<std::size_t>(end - cell.data()));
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

    table.rows.reserve(MaxLevel);
    bool started = false;
    for (int target = 1; target <= MaxLevel; ++target) {
        const std::int32_t threshold = ExperienceTable[static_cast<std::size_t>(target)];
        const std::int32_t remaining = WrappedDifference(threshold, xp);
        if (remaining <= 0 && !started)
            continue;
        started = true;

        ProgressRow& row = table.rows.emplace_back();
        row.cells.reserve(table.columns.size());
        AppendDecimalCell(row.cells, target);
        AppendDecimalCell(row.cells, threshold);
        for (const SkillAction* action : shown) {
            if (remaining > 0)
                AppendDecimalCell(row.cells, ActionsNeeded(remaining, *action));
            else
                row.cells.emplace_back(1, '-');
        }
    }
    return table;
}
