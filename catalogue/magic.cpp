// Magic: elemental spells, curses, enchantments, alchemy and teleports.
#include "catalogue/action_tables.h"

namespace {
// Used here for the rows with whole XP. Among them only Watchtower Tel. has an even value, so only
// it can meet an exact half at whole XP: 34 XP times the float form of 1 / 68 lands just above
// 0.5, while the double form gives 0.5.
constexpr auto S = MultiplierPrecision::Single;
// Used here for the rows with fractional XP, such as WindStrike at 5.5. That split holds in this
// table but is no general rule: Smithing has Double rows at 55 and 100 XP, so precision is set per
// row and not derived from the XP.
constexpr auto D = MultiplierPrecision::Double;
}  // namespace

// clang-format off
// label, required level, XP per action, multiplier precision, width
const std::array<SkillAction, 26> MagicActions = {{
    MakeAction("WindStrike",       1,    5.5, D,  80),
    MakeAction("WaterStrike",      5,    7.5, D,  80),
    MakeAction("EarthStrike",      9,    9.5, D,  80),
    MakeAction("FireStrike",      13,   11.5, D,  80),
    MakeAction("WindBolt",        17,   13.5, D,  80),
    MakeAction("WaterBolt",       23,   16.5, D,  80),
    MakeAction("EarthBolt",       29,   19.5, D,  80),
    MakeAction("FireBolt",        35,   22.5, D,  80),
    MakeAction("WindBlast",       41,   25.5, D,  80),
    MakeAction("WaterBlast",      47,   28.5, D,  80),
    MakeAction("EarthBlast",      53,   31.5, D,  80),
    MakeAction("FireBlast",       59,   34.5, D,  80),
    MakeAction("CrumbleUndead",   39,     49, S,  90),
    MakeAction("Confuse",          3,     13, S,  80),
    MakeAction("Weaken",          11,   20.5, D,  80),
    MakeAction("EnchantJew L1",    7,   17.5, D,  90),
    MakeAction("EnchantJew L2",   27,     37, S,  90),
    MakeAction("EnchantJew L3",   49,     59, S,  90),
    MakeAction("EnchantJew L4",   57,     67, S,  90),
    MakeAction("SuperheatItem",   43,     53, S,  90),
    MakeAction("LowLevl Alch",    21,     31, S,  90),
    MakeAction("HighLevel Alch",  55,     65, S,  90),
    MakeAction("Varrock Tel.",    25,     35, S,  90),
    MakeAction("Lumbridge Tel.",  31,     41, S,  90),
    MakeAction("Falandor Tel.",   37,     47, S,  90),
    MakeAction("Watchtower Tel.", 58,     68, S,  95),
}};
// clang-format on
