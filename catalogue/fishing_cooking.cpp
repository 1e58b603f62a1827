// Fishing and Cooking.
#include "catalogue/action_tables.h"

namespace {
constexpr auto S = MultiplierPrecision::Single;
}  // namespace

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 10> FishingActions = {{
    MakeAction("Shrimp",     1,     10, S,  60),
    MakeAction("Sardine",    5,     20, S,  60),
    MakeAction("Herring",   10,     30, S,  60),
    MakeAction("Anchovies", 15,     40, S,  65),
    MakeAction("Trout",     20,     50, S,  60),
    MakeAction("Pike",      25,     60, S,  60),
    MakeAction("Salmon",    30,     70, S,  60),
    MakeAction("Tuna",      35,     35, S,  60),
    MakeAction("Lobster",   40,     90, S,  60),
    MakeAction("Swordfish", 50,    100, S,  60),
}};
// clang-format on

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 22> CookingActions = {{
    MakeAction("Meat",           1,     30, S,  60),
    MakeAction("Shrimp",         1,     30, S,  60),
    MakeAction("Bread",          1,     40, S,  60),
    MakeAction("Sardine",        1,     40, S,  60),
    MakeAction("Herring",        5,      5, S,  60),
    MakeAction("RedberryPie",   10,     78, S,  80),
    MakeAction("Trout",         15,     70, S,  60),
    MakeAction("Anchovies",     15,     30, S,  65),
    MakeAction("MeatPie",       20,    104, S,  60),
    MakeAction("Pike",          20,     80, S,  60),
    MakeAction("Stew",          25,    117, S,  60),
    MakeAction("Salmon",        25,     90, S,  60),
    MakeAction("ApplePie",      30,    130, S,  60),
    MakeAction("Tune",          30,    100, S,  60),
    MakeAction("Pizza",         35,    143, S,  60),
    MakeAction("Wine",          35,    110, S,  60),
    MakeAction("Cake",          40,    180, S,  60),
    MakeAction("Lobster",       40,    120, S,  60),
    MakeAction("MeatPizza",     45,    169, S,  70),
    MakeAction("Swordfish",     45,    140, S,  60),
    MakeAction("ChocolateCake", 50,    210, S,  85),
    MakeAction("AnchovyPizza",  55,    182, S,  85),
}};
// clang-format on
