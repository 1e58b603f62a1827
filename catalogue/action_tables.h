// The action lists behind SkillCatalogue, one per skill, each defined in the
// source of its catalogue group.
#pragma once

#include "catalogue/catalogue.h"

extern const std::array<SkillAction, 68> CombatActions;
extern const std::array<SkillAction, 22> CookingActions;
extern const std::array<SkillAction, 14> CraftingActions;
extern const std::array<SkillAction, 5> FiremakingActions;
extern const std::array<SkillAction, 10> FishingActions;
extern const std::array<SkillAction, 26> MagicActions;
extern const std::array<SkillAction, 11> MiningActions;
extern const std::array<SkillAction, 3> PrayerActions;
extern const std::array<SkillAction, 6> RunecraftingActions;
extern const std::array<SkillAction, 14> SmithingActions;
extern const std::array<SkillAction, 5> WoodcuttingActions;
