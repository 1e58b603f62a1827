// The skill catalogue, read against an independent transcription of the
// game's action tables.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string_view>

namespace {

constexpr auto S = MultiplierPrecision::Single;
constexpr auto D = MultiplierPrecision::Double;

struct ReferenceRow {
    std::size_t skill;
    std::string_view label;
    int requiredLevel;
    double xpPerAction;
    MultiplierPrecision precision;
    int width;
};

// Every action, row by row, in catalogue order
// (skill index, label, required level, XP per action, precision, width).
const ReferenceRow ReferenceRows[] = {
    // Combat (index 0)
    {0, "Chicken", 0, 12, S, 60},
    {0, "Duck", 0, 12, S, 60},
    {0, "Rat L1", 0, 8, S, 60},
    {0, "Spider L1", 0, 8, S, 60},
    {0, "Cow", 0, 32, S, 60},
    {0, "GiantSpider L2", 0, 20, S, 85},
    {0, "Imp L2", 0, 32, S, 60},
    {0, "Man", 0, 28, S, 60},
    {0, "Woman L2", 0, 28, S, 70},
    {0, "GiantRat L2", 0, 20, S, 75},
    {0, "Imp L3", 0, 36, S, 60},
    {0, "Monkey", 0, 24, S, 60},
    {0, "Woman L3", 0, 52, S, 70},
    {0, "Goblin L5", 0, 48, S, 70},
    {0, "Highway Man", 0, 52, S, 80},
    {0, "Monk", 0, 60, S, 60},
    {0, "Snake L5", 0, 24, S, 65},
    {0, "Mugger", 0, 32, S, 65},
    {0, "Barbarian", 0, 56, S, 65},
    {0, "DarkWizard L7", 0, 48, S, 65},
    {0, "Farmer", 0, 48, S, 65},
    {0, "Barb.Woman L8", 0, 56, S, 65},
    {0, "DarkWarrior", 0, 40, S, 65},
    {0, "AlKharid Warr.", 0, 76, S, 65},
    {0, "Wizard", 0, 56, S, 65},
    {0, "Dwarf", 0, 64, S, 65},
    {0, "Zombie L13", 0, 92, S, 65},
    {0, "Scorpion L14", 0, 68, S, 65},
    {0, "Unicorn", 0, 76, S, 65},
    {0, "Thief", 0, 60, S, 65},
    {0, "MonkRed L17", 0, 44, S, 65},
    {0, "Skeleton L18", 0, 72, S, 65},
    {0, "Bear L19", 0, 112, S, 65},
    {0, "Ghost", 0, 100, S, 65},
    {0, "Warrior Woman", 0, 80, S, 65},
    {0, "Fortress Guard", 0, 88, S, 65},
    {0, "Witch", 0, 40, S, 65},
    {0, "Bear L21", 0, 108, S, 65},
    {0, "Guard", 0, 88, S, 65},
    {0, "Skeleton L21", 0, 96, S, 65},
    {0, "GuardBandit", 0, 116, S, 65},
    {0, "MonkRed L22", 0, 92, S, 65},
    {0, "Skeleton L22", 0, 112, S, 65},
    {0, "DarkWizard L23", 0, 72, S, 65},
    {0, "Zombi L24", 0, 124, S, 65},
    {0, "Skeleton L25", 0, 112, S, 65},
    {0, "Zombi L25", 0, 120, S, 65},
    {0, "Jailguard", 0, 104, S, 65},
    {0, "Pirate", 0, 92, S, 65},
    {0, "GiantSpider", 0, 92, S, 65},
    {0, "HillGiant", 0, 140, S, 65},
    {0, "Gunthor Brave", 0, 140, S, 65},
    {0, "King Scorpion", 0, 124, S, 65},
    {0, "Black Knight", 0, 168, S, 65},
    {0, "Black Heather", 0, 152, S, 65},
    {0, "Red Spider", 0, 140, S, 65},
    {0, "Donny Lad", 0, 148, S, 65},
    {0, "Speedy Keith", 0, 148, S, 65},
    {0, "White Knight", 0, 212, S, 65},
    {0, "Wizard Grayzag", 0, 136, S, 65},
    {0, "Hobgoblin", 0, 160, S, 65},
    {0, "Moss Giant", 0, 240, S, 65},
    {0, "Skeleton L45", 0, 236, S, 65},
    {0, "Chaos Dwarf", 0, 244, S, 65},
    {0, "Ice Giant", 0, 284, S, 65},
    {0, "Ice Warrior", 0, 236, S, 65},
    {0, "Lesser Demon", 0, 316, S, 65},
    {0, "greater Demon", 0, 368, S, 65},
    // Cooking (index 1)
    {1, "Meat", 1, 30, S, 60},
    {1, "Shrimp", 1, 30, S, 60},
    {1, "Bread", 1, 40, S, 60},
    {1, "Sardine", 1, 40, S, 60},
    {1, "Herring", 5, 5, S, 60},
    {1, "RedberryPie", 10, 78, S, 80},
    {1, "Trout", 15, 70, S, 60},
    {1, "Anchovies", 15, 30, S, 65},
    {1, "MeatPie", 20, 104, S, 60},
    {1, "Pike", 20, 80, S, 60},
    {1, "Stew", 25, 117, S, 60},
    {1, "Salmon", 25, 90, S, 60},
    {1, "ApplePie", 30, 130, S, 60},
    {1, "Tune", 30, 100, S, 60},
    {1, "Pizza", 35, 143, S, 60},
    {1, "Wine", 35, 110, S, 60},
    {1, "Cake", 40, 180, S, 60},
    {1, "Lobster", 40, 120, S, 60},
    {1, "MeatPizza", 45, 169, S, 70},
    {1, "Swordfish", 45, 140, S, 60},
    {1, "ChocolateCake", 50, 210, S, 85},
    {1, "AnchovyPizza", 55, 182, S, 85},
    // Crafting (index 2)
    {2, "Pot", 1, 13, S, 60},
    {2, "PieDish", 7, 25, S, 60},
    {2, "Bowl", 8, 33, S, 60},
    {2, "Gloves", 1, 13.5, D, 60},
    {2, "Boots", 7, 16.25, D, 60},
    {2, "Cowl", 9, 18.5, D, 60},
    {2, "Vambraces", 11, 22, S, 70},
    {2, "LeatherBody", 14, 25, S, 90},
    {2, "Chaps", 18, 27, S, 60},
    {2, "HardLeatherBody", 28, 35, S, 100},
    {2, "GoldRing", 5, 15, S, 60},
    {2, "GoldNeck", 8, 20, S, 60},
    {2, "GoldAmulet", 8, 30, S, 70},
    {2, "HolySymbol", 16, 50, S, 70},
    // Firemaking (index 3)
    {3, "Regular", 1, 40, S, 60},
    {3, "Oak", 15, 60, S, 60},
    {3, "Willow", 30, 90, S, 60},
    {3, "Maple", 45, 135, S, 60},
    {3, "Yew", 60, 202.5, D, 60},
    // Fishing (index 4)
    {4, "Shrimp", 1, 10, S, 60},
    {4, "Sardine", 5, 20, S, 60},
    {4, "Herring", 10, 30, S, 60},
    {4, "Anchovies", 15, 40, S, 65},
    {4, "Trout", 20, 50, S, 60},
    {4, "Pike", 25, 60, S, 60},
    {4, "Salmon", 30, 70, S, 60},
    {4, "Tuna", 35, 35, S, 60},
    {4, "Lobster", 40, 90, S, 60},
    {4, "Swordfish", 50, 100, S, 60},
    // Magic (index 5)
    {5, "WindStrike", 1, 5.5, D, 80},
    {5, "WaterStrike", 5, 7.5, D, 80},
    {5, "EarthStrike", 9, 9.5, D, 80},
    {5, "FireStrike", 13, 11.5, D, 80},
    {5, "WindBolt", 17, 13.5, D, 80},
    {5, "WaterBolt", 23, 16.5, D, 80},
    {5, "EarthBolt", 29, 19.5, D, 80},
    {5, "FireBolt", 35, 22.5, D, 80},
    {5, "WindBlast", 41, 25.5, D, 80},
    {5, "WaterBlast", 47, 28.5, D, 80},
    {5, "EarthBlast", 53, 31.5, D, 80},
    {5, "FireBlast", 59, 34.5, D, 80},
    {5, "CrumbleUndead", 39, 49, S, 90},
    {5, "Confuse", 3, 13, S, 80},
    {5, "Weaken", 11, 20.5, D, 80},
    {5, "EnchantJew L1", 7, 17.5, D, 90},
    {5, "EnchantJew L2", 27, 37, S, 90},
    {5, "EnchantJew L3", 49, 59, S, 90},
    {5, "EnchantJew L4", 57, 67, S, 90},
    {5, "SuperheatItem", 43, 53, S, 90},
    {5, "LowLevl Alch", 21, 31, S, 90},
    {5, "HighLevel Alch", 55, 65, S, 90},
    {5, "Varrock Tel.", 25, 35, S, 90},
    {5, "Lumbridge Tel.", 31, 41, S, 90},
    {5, "Falandor Tel.", 37, 47, S, 90},
    {5, "Watchtower Tel.", 58, 68, S, 95},
    // Mining (index 6)
    {6, "Clay", 1, 5, S, 60},
    {6, "Rune ess", 1, 5, S, 60},
    {6, "Copper", 1, 17.5, D, 60},
    {6, "Tin", 1, 17.5, D, 60},
    {6, "Iron", 15, 35, S, 60},
    {6, "Silve", 20, 40, S, 60},
    {6, "Coal", 30, 50, S, 60},
    {6, "Gold", 40, 65, S, 60},
    {6, "Mithril", 55, 80, S, 60},
    {6, "Adamant", 70, 95, S, 60},
    {6, "Rune", 85, 125, S, 60},
    // Prayer (index 7)
    {7, "Bone", 0, 4.5, D, 60},
    {7, "Monkey Bone", 0, 5, S, 90},
    {7, "Big Bone", 0, 15, S, 80},
    // Runecrafting (index 8)
    {8, "Air", 1, 5, S, 60},
    {8, "Mind", 2, 5.5, D, 60},
    {8, "Water", 5, 6, S, 60},
    {8, "Earth", 9, 6.5, D, 60},
    {8, "Fire", 14, 7, S, 60},
    {8, "Body", 20, 7.5, D, 60},
    // Smithing (index 9)
    {9, "Bronze Bar", 1, 6.25, D, 70},
    {9, "Iron Bar", 15, 12.5, D, 70},
    {9, "Silver Bar", 20, 13.5, D, 70},
    {9, "Steel Bar", 30, 17.5, D, 70},
    {9, "Gold Bar", 40, 22.5, D, 70},
    {9, "Mithril Bar", 50, 30, S, 70},
    {9, "Adamant Bar", 70, 37.5, D, 80},
    {9, "Rune Bar", 85, 50, S, 70},
    {9, "Bronze Item", 1, 18.75, D, 70},
    {9, "Iron Item", 15, 37.5, D, 70},
    {9, "Steel Item", 30, 55, D, 70},
    {9, "Mithril Item", 50, 80, S, 70},
    {9, "Adamant Item", 70, 100, D, 80},
    {9, "Rune Item", 85, 125, S, 70},
    // Woodcutting (index 10)
    {10, "Regular", 1, 25, S, 60},
    {10, "Oak", 15, 37.5, D, 60},
    {10, "Willow", 30, 67.5, D, 60},
    {10, "Maple", 45, 100, S, 60},
    {10, "Yew", 60, 175, S, 60},
};

TEST(SkillCatalogue, ListLabelsInOrder)
{
    const std::string_view labels[SkillCount] = {"Combat (Attack, Strength, Defense, Ranger)",
                                                 "Cooking",
                                                 "Crafting",
                                                 "Firemaking",
                                                 "Fishing",
                                                 "Magic",
                                                 "Mining",
                                                 "Prayer",
                                                 "Runecrafting",
                                                 "Smithing",
                                                 "Woodcutting"};
    ASSERT_EQ(SkillCatalogue.size(), 11U);
    for (std::size_t s = 0; s < SkillCount; ++s)
        EXPECT_EQ(SkillCatalogue[s].listLabel, labels[s]) << "skill " << s;
}

TEST(SkillCatalogue, ActionCountsPerSkill)
{
    const std::size_t counts[SkillCount] = {68, 22, 14, 5, 10, 26, 11, 3, 6, 14, 5};
    std::size_t total = 0;
    for (std::size_t s = 0; s < SkillCount; ++s) {
        EXPECT_EQ(SkillCatalogue[s].actions.size(), counts[s]) << "skill " << s;
        total += SkillCatalogue[s].actions.size();
    }
    EXPECT_EQ(total, 184U);
    EXPECT_EQ(std::size(ReferenceRows), 184U);
}

TEST(SkillCatalogue, EveryActionMatchesTheReference)
{
    std::size_t next[SkillCount] = {};
    for (const ReferenceRow& row : ReferenceRows) {
        const auto& actions = SkillCatalogue[row.skill].actions;
        const std::size_t index = next[row.skill]++;
        ASSERT_LT(index, actions.size()) << row.label;
        const SkillAction& action = actions[index];
        SCOPED_TRACE(testing::Message() << "skill " << row.skill << " #" << index + 1 << " " << row.label);
        EXPECT_EQ(action.label, row.label);
        EXPECT_EQ(action.requiredLevel, row.requiredLevel);
        EXPECT_EQ(action.xpPerAction, row.xpPerAction);
        EXPECT_EQ(action.precision, row.precision);
        EXPECT_EQ(action.width, row.width);
    }
}

TEST(SkillCatalogue, LabelsDistinctWithinASkill)
{
    for (std::size_t s = 0; s < SkillCount; ++s) {
        std::set<std::string_view> seen;
        for (const SkillAction& action : SkillCatalogue[s].actions)
            EXPECT_TRUE(seen.insert(action.label).second) << "skill " << s << " repeats " << action.label;
    }
}

TEST(SkillCatalogue, FieldRanges)
{
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            SCOPED_TRACE(action.label);
            EXPECT_GE(action.requiredLevel, 0);
            EXPECT_LE(action.requiredLevel, 99);
            EXPECT_GT(action.width, 0);
            EXPECT_GT(action.xpPerAction, 0);
            EXPECT_EQ(std::fmod(action.xpPerAction * 4, 1.0), 0.0);  // a multiple of 0.25
            EXPECT_FALSE(action.label.empty());
        }
    }
}

TEST(SkillCatalogue, StoredMultiplierIsTheRoundedReciprocal)
{
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            SCOPED_TRACE(action.label);
            const double reciprocal = 1.0 / action.xpPerAction;
            if (action.precision == MultiplierPrecision::Single) {
                const float narrowed = static_cast<float>(reciprocal);
                EXPECT_EQ(action.multiplier, static_cast<double>(narrowed));
                // Narrowing the double gives the correctly rounded single: no
                // neighbour of `narrowed` is nearer to 1 / xp (exact: each
                // neighbour times xp is an exact long double product).
                const long double xp = action.xpPerAction;
                const long double error = std::fabs(static_cast<long double>(narrowed) * xp - 1.0L);
                for (const float neighbour : {std::nextafter(narrowed, 0.0f), std::nextafter(narrowed, 1.0f)})
                    EXPECT_LE(error, std::fabs(static_cast<long double>(neighbour) * xp - 1.0L));
            } else {
                EXPECT_EQ(action.multiplier, reciprocal);
            }
        }
    }
}

// Whether the stored multiplier lies below 1 / xp, decided exactly: the
// product of a 24- or 53-bit multiplier and an XP of at most 11 significant
// bits is exact in long double (64 bits), so it is compared with 1 as is.
bool BelowReciprocal(const SkillAction& action)
{
    return static_cast<long double>(action.multiplier) * static_cast<long double>(action.xpPerAction) < 1.0L;
}

// Among the actions at which an exact half can occur (an even whole
// XP per action), the half gives n exactly for the single-precision
// multipliers of 50, 100, 110, 116, 124, 244 and 284 XP, which lie below the
// reciprocal; every other such multiplier lies at or above it.
TEST(SkillCatalogue, MultipliersBelowTheReciprocalWhereHalvesOccur)
{
    const std::set<double> below = {50, 100, 110, 116, 124, 244, 284};
    int halfCapable = 0;
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            const double xp = action.xpPerAction;
            if (std::floor(xp) != xp || std::fmod(xp, 2.0) != 0)
                continue;
            ++halfCapable;
            const bool expected = action.precision == MultiplierPrecision::Single && below.count(xp) != 0;
            EXPECT_EQ(BelowReciprocal(action), expected) << action.label << " (" << xp << " XP)";
        }
    }
    EXPECT_GT(halfCapable, 0);
}

// Off the half-capable actions, a multiplier below the reciprocal is harmless
// (no remaining XP lands on a half); the catalogue has these.
TEST(SkillCatalogue, ReciprocalSideOfEveryMultiplier)
{
    const std::set<double> singleBelow = {25, 31, 41, 47, 49, 50, 67, 100, 110, 116, 124, 135, 143, 175, 244, 284};
    const std::set<double> doubleBelow = {4.5, 7.5, 9.5, 11.5, 13.5, 17.5, 19.5, 25.5, 28.5, 31.5, 55, 202.5};
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            const auto& set = action.precision == MultiplierPrecision::Single ? singleBelow : doubleBelow;
            EXPECT_EQ(BelowReciprocal(action), set.count(action.xpPerAction) != 0)
                << action.label << " (" << action.xpPerAction << " XP)";
        }
    }
}

TEST(SkillCatalogue, CombatAndPrayerAlwaysShown)
{
    for (const std::size_t s : {std::size_t{0}, std::size_t{7}}) {
        for (const SkillAction& action : SkillCatalogue[s].actions)
            EXPECT_EQ(action.requiredLevel, 0) << action.label;
    }
    for (const SkillAction& action : SkillCatalogue[0].actions)
        EXPECT_EQ(action.precision, MultiplierPrecision::Single) << action.label;
}

}  // namespace
