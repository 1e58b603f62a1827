#include "catalogue/catalogue.h"

#include <limits>
#include <ostream>

#include "catalogue/action_tables.h"

// The order is the order of the main window's skill list: a skill's index
// here is its index there.
const std::array<SkillDef, SkillCount> SkillCatalogue = {{
    {"Combat (Attack, Strength, Defense, Ranger)", CombatActions},
    {"Cooking", CookingActions},
    {"Crafting", CraftingActions},
    {"Firemaking", FiremakingActions},
    {"Fishing", FishingActions},
    {"Magic", MagicActions},
    {"Mining", MiningActions},
    {"Prayer", PrayerActions},
    {"Runecrafting", RunecraftingActions},
    {"Smithing", SmithingActions},
    {"Woodcutting", WoodcuttingActions},
}};

std::ostream& operator<<(std::ostream& out, MultiplierPrecision precision)
{
    return out << (precision == MultiplierPrecision::Single ? "Single" : "Double");
}

std::ostream& operator<<(std::ostream& out, const SkillAction& action)
{
    const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
    out << "{\"" << action.label << "\", level " << action.requiredLevel << ", xp " << action.xpPerAction << ", "
        << action.precision << ", width " << action.width << ", multiplier " << action.multiplier << '}';
    out.precision(precision);
    return out;
}
