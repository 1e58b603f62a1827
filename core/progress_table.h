// One recalculation of the main grid: the level label, the columns of the
// actions open at the player's level and one row per level still ahead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cell_texts.h"

struct SkillAction;
struct SkillDef;

enum class ColumnAlign { Center, Left };

struct ProgressColumn {
    std::string header;
    ColumnAlign align;
    int width;  // pixels

    bool operator==(const ProgressColumn&) const = default;
};

struct ProgressRow {
    CellTexts cells;  // one per column, in column order

    bool operator==(const ProgressRow&) const = default;
};

struct ProgressTable {
    std::string levelLabel;
    std::vector<ProgressColumn> columns;
    std::vector<ProgressRow> rows;  // ascending levels

    bool operator==(const ProgressTable&) const = default;
};

ProgressTable BuildProgressTable(const SkillDef& skill, std::int32_t xp);

// Repetitions of `action` that cover `remaining` XP, rounded to nearest with
// the action's stored multiplier (not by dividing by its XP).
std::int32_t ActionsNeeded(std::int32_t remaining, const SkillAction& action);
