#include "catalogue/catalogue.h"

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
