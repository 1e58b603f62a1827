// Firemaking, Prayer, Runecrafting and Woodcutting.
#include "catalogue/action_tables.h"

namespace {
constexpr auto S = MultiplierPrecision::Single;
constexpr auto D = MultiplierPrecision::Double;
}  // namespace

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 5> FiremakingActions = {{
    MakeAction("Regular",  1,     40, S,  60),
    MakeAction("Oak",     15,     60, S,  60),
    MakeAction("Willow",  30,     90, S,  60),
    MakeAction("Maple",   45,    135, S,  60),
    MakeAction("Yew",     60,  202.5, D,  60),
}};
// clang-format on

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 3> PrayerActions = {{
    MakeAction("Bone",         0,    4.5, D,  60),
    MakeAction("Monkey Bone",  0,      5, S,  90),
    MakeAction("Big Bone",     0,     15, S,  80),
}};
// clang-format on

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 6> RunecraftingActions = {{
    MakeAction("Air",    1,      5, S,  60),
    MakeAction("Mind",   2,    5.5, D,  60),
    MakeAction("Water",  5,      6, S,  60),
    MakeAction("Earth",  9,    6.5, D,  60),
    MakeAction("Fire",  14,      7, S,  60),
    MakeAction("Body",  20,    7.5, D,  60),
}};
// clang-format on

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 5> WoodcuttingActions = {{
    MakeAction("Regular",  1,     25, S,  60),
    MakeAction("Oak",     15,   37.5, D,  60),
    MakeAction("Willow",  30,   67.5, D,  60),
    MakeAction("Maple",   45,    100, S,  60),
    MakeAction("Yew",     60,    175, S,  60),
}};
// clang-format on
