// Mining, Smithing and Crafting. Required levels fall back within Smithing
// and Crafting, so skipped columns close up behind the open ones.
#include "catalogue/action_tables.h"

namespace {
constexpr auto S = MultiplierPrecision::Single;
constexpr auto D = MultiplierPrecision::Double;
}  // namespace

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 11> MiningActions = {{
    MakeAction("Clay",      1,      5, S,  60),
    MakeAction("Rune ess",  1,      5, S,  60),
    MakeAction("Copper",    1,   17.5, D,  60),
    MakeAction("Tin",       1,   17.5, D,  60),
    MakeAction("Iron",     15,     35, S,  60),
    MakeAction("Silve",    20,     40, S,  60),
    MakeAction("Coal",     30,     50, S,  60),
    MakeAction("Gold",     40,     65, S,  60),
    MakeAction("Mithril",  55,     80, S,  60),
    MakeAction("Adamant",  70,     95, S,  60),
    MakeAction("Rune",     85,    125, S,  60),
}};
// clang-format on

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 14> SmithingActions = {{
    MakeAction("Bronze Bar",    1,   6.25, D,  70),
    MakeAction("Iron Bar",     15,   12.5, D,  70),
    MakeAction("Silver Bar",   20,   13.5, D,  70),
    MakeAction("Steel Bar",    30,   17.5, D,  70),
    MakeAction("Gold Bar",     40,   22.5, D,  70),
    MakeAction("Mithril Bar",  50,     30, S,  70),
    MakeAction("Adamant Bar",  70,   37.5, D,  80),
    MakeAction("Rune Bar",     85,     50, S,  70),
    MakeAction("Bronze Item",   1,  18.75, D,  70),
    MakeAction("Iron Item",    15,   37.5, D,  70),
    MakeAction("Steel Item",   30,     55, D,  70),
    MakeAction("Mithril Item", 50,     80, S,  70),
    MakeAction("Adamant Item", 70,    100, D,  80),
    MakeAction("Rune Item",    85,    125, S,  70),
}};
// clang-format on

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 14> CraftingActions = {{
    MakeAction("Pot",              1,     13, S,  60),
    MakeAction("PieDish",          7,     25, S,  60),
    MakeAction("Bowl",             8,     33, S,  60),
    MakeAction("Gloves",           1,   13.5, D,  60),
    MakeAction("Boots",            7,  16.25, D,  60),
    MakeAction("Cowl",             9,   18.5, D,  60),
    MakeAction("Vambraces",       11,     22, S,  70),
    MakeAction("LeatherBody",     14,     25, S,  90),
    MakeAction("Chaps",           18,     27, S,  60),
    MakeAction("HardLeatherBody", 28,     35, S, 100),
    MakeAction("GoldRing",         5,     15, S,  60),
    MakeAction("GoldNeck",         8,     20, S,  60),
    MakeAction("GoldAmulet",       8,     30, S,  70),
    MakeAction("HolySymbol",      16,     50, S,  70),
}};
// clang-format on
