// The skill catalogue, read against an independent transcription of the
// game's action tables.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string_view>
#include <vector>

#include "tests/skill_index.h"

namespace {

// Short names that keep the reference table below to one line per action.
constexpr auto S = MultiplierPrecision::Single;
constexpr auto D = MultiplierPrecision::Double;

// Which side of 1 / xp the stored multiplier lies on: below it (B), or at
// or above it (A).
enum Side { A, B };

// One row of the transcription, holding what the catalogue should say about an action. The
// multiplier itself is left out, as it follows from the XP and the precision.
struct ReferenceAction {
    std::string_view label;
    int requiredLevel;
    // Compared with == later on. This is sound because the values are multiples of 0.25, which a
    // double holds exactly.
    double xpPerAction;
    MultiplierPrecision precision;
    int width;
    // Depends on the precision as well as the XP. At 100 XP the single nearest to 0.01 is about
    // 0.0099999998, so Ghost is B, while the double nearest to it lies just above, so Adamant Item
    // is A. At 8 XP the multiplier 0.125 is exact, which counts as A.
    Side side;
};

// Skills are matched to the catalogue by position, so their order here is part of what is tested.
struct ReferenceSkill {
    std::string_view listLabel;
    std::vector<ReferenceAction> actions;
};

// Every skill in list order, and its actions in catalogue order (label,
// required level, XP per action, precision, width, side of the reciprocal).
// clang-format off
const std::vector<ReferenceSkill> ReferenceSkills = {
    {"Combat (Attack, Strength, Defense, Ranger)", {
        {"Chicken", 0, 12, S, 60, A},
        {"Duck", 0, 12, S, 60, A},
        {"Rat L1", 0, 8, S, 60, A},
        {"Spider L1", 0, 8, S, 60, A},
        {"Cow", 0, 32, S, 60, A},
        {"GiantSpider L2", 0, 20, S, 85, A},
        {"Imp L2", 0, 32, S, 60, A},
        {"Man", 0, 28, S, 60, A},
        {"Woman L2", 0, 28, S, 70, A},
        {"GiantRat L2", 0, 20, S, 75, A},
        {"Imp L3", 0, 36, S, 60, A},
        {"Monkey", 0, 24, S, 60, A},
        {"Woman L3", 0, 52, S, 70, A},
        {"Goblin L5", 0, 48, S, 70, A},
        {"Highway Man", 0, 52, S, 80, A},
        {"Monk", 0, 60, S, 60, A},
        {"Snake L5", 0, 24, S, 65, A},
        {"Mugger", 0, 32, S, 65, A},
        {"Barbarian", 0, 56, S, 65, A},
        {"DarkWizard L7", 0, 48, S, 65, A},
        {"Farmer", 0, 48, S, 65, A},
        {"Barb.Woman L8", 0, 56, S, 65, A},
        {"DarkWarrior", 0, 40, S, 65, A},
        {"AlKharid Warr.", 0, 76, S, 65, A},
        {"Wizard", 0, 56, S, 65, A},
        {"Dwarf", 0, 64, S, 65, A},
        {"Zombie L13", 0, 92, S, 65, A},
        {"Scorpion L14", 0, 68, S, 65, A},
        {"Unicorn", 0, 76, S, 65, A},
        {"Thief", 0, 60, S, 65, A},
        {"MonkRed L17", 0, 44, S, 65, A},
        {"Skeleton L18", 0, 72, S, 65, A},
        {"Bear L19", 0, 112, S, 65, A},
        {"Ghost", 0, 100, S, 65, B},
        {"Warrior Woman", 0, 80, S, 65, A},
        {"Fortress Guard", 0, 88, S, 65, A},
        {"Witch", 0, 40, S, 65, A},
        {"Bear L21", 0, 108, S, 65, A},
        {"Guard", 0, 88, S, 65, A},
        {"Skeleton L21", 0, 96, S, 65, A},
        {"GuardBandit", 0, 116, S, 65, B},
        {"MonkRed L22", 0, 92, S, 65, A},
        {"Skeleton L22", 0, 112, S, 65, A},
        {"DarkWizard L23", 0, 72, S, 65, A},
        {"Zombi L24", 0, 124, S, 65, B},
        {"Skeleton L25", 0, 112, S, 65, A},
        {"Zombi L25", 0, 120, S, 65, A},
        {"Jailguard", 0, 104, S, 65, A},
        {"Pirate", 0, 92, S, 65, A},
        {"GiantSpider", 0, 92, S, 65, A},
        {"HillGiant", 0, 140, S, 65, A},
        {"Gunthor Brave", 0, 140, S, 65, A},
        {"King Scorpion", 0, 124, S, 65, B},
        {"Black Knight", 0, 168, S, 65, A},
        {"Black Heather", 0, 152, S, 65, A},
        {"Red Spider", 0, 140, S, 65, A},
        {"Donny Lad", 0, 148, S, 65, A},
        {"Speedy Keith", 0, 148, S, 65, A},
        {"White Knight", 0, 212, S, 65, A},
        {"Wizard Grayzag", 0, 136, S, 65, A},
        {"Hobgoblin", 0, 160, S, 65, A},
        {"Moss Giant", 0, 240, S, 65, A},
        {"Skeleton L45", 0, 236, S, 65, A},
        {"Chaos Dwarf", 0, 244, S, 65, B},
        {"Ice Giant", 0, 284, S, 65, B},
        {"Ice Warrior", 0, 236, S, 65, A},
        {"Lesser Demon", 0, 316, S, 65, A},
        {"greater Demon", 0, 368, S, 65, A},
    }},
    {"Cooking", {
        {"Meat", 1, 30, S, 60, A},
        {"Shrimp", 1, 30, S, 60, A},
        {"Bread", 1, 40, S, 60, A},
        {"Sardine", 1, 40, S, 60, A},
        {"Herring", 5, 5, S, 60, A},
        {"RedberryPie", 10, 78, S, 80, A},
        {"Trout", 15, 70, S, 60, A},
        {"Anchovies", 15, 30, S, 65, A},
        {"MeatPie", 20, 104, S, 60, A},
        {"Pike", 20, 80, S, 60, A},
        {"Stew", 25, 117, S, 60, A},
        {"Salmon", 25, 90, S, 60, A},
        {"ApplePie", 30, 130, S, 60, A},
        {"Tune", 30, 100, S, 60, B},
        {"Pizza", 35, 143, S, 60, B},
        {"Wine", 35, 110, S, 60, B},
        {"Cake", 40, 180, S, 60, A},
        {"Lobster", 40, 120, S, 60, A},
        {"MeatPizza", 45, 169, S, 70, A},
        {"Swordfish", 45, 140, S, 60, A},
        {"ChocolateCake", 50, 210, S, 85, A},
        {"AnchovyPizza", 55, 182, S, 85, A},
    }},
    {"Crafting", {
        {"Pot", 1, 13, S, 60, A},
        {"PieDish", 7, 25, S, 60, B},
        {"Bowl", 8, 33, S, 60, A},
        {"Gloves", 1, 13.5, D, 60, B},
        {"Boots", 7, 16.25, D, 60, A},
        {"Cowl", 9, 18.5, D, 60, A},
        {"Vambraces", 11, 22, S, 70, A},
        {"LeatherBody", 14, 25, S, 90, B},
        {"Chaps", 18, 27, S, 60, A},
        {"HardLeatherBody", 28, 35, S, 100, A},
        {"GoldRing", 5, 15, S, 60, A},
        {"GoldNeck", 8, 20, S, 60, A},
        {"GoldAmulet", 8, 30, S, 70, A},
        {"HolySymbol", 16, 50, S, 70, B},
    }},
    {"Firemaking", {
        {"Regular", 1, 40, S, 60, A},
        {"Oak", 15, 60, S, 60, A},
        {"Willow", 30, 90, S, 60, A},
        {"Maple", 45, 135, S, 60, B},
        {"Yew", 60, 202.5, D, 60, B},
    }},
    {"Fishing", {
        {"Shrimp", 1, 10, S, 60, A},
        {"Sardine", 5, 20, S, 60, A},
        {"Herring", 10, 30, S, 60, A},
        {"Anchovies", 15, 40, S, 65, A},
        {"Trout", 20, 50, S, 60, B},
        {"Pike", 25, 60, S, 60, A},
        {"Salmon", 30, 70, S, 60, A},
        {"Tuna", 35, 35, S, 60, A},
        {"Lobster", 40, 90, S, 60, A},
        {"Swordfish", 50, 100, S, 60, B},
    }},
    {"Magic", {
        {"WindStrike", 1, 5.5, D, 80, A},
        {"WaterStrike", 5, 7.5, D, 80, B},
        {"EarthStrike", 9, 9.5, D, 80, B},
        {"FireStrike", 13, 11.5, D, 80, B},
        {"WindBolt", 17, 13.5, D, 80, B},
        {"WaterBolt", 23, 16.5, D, 80, A},
        {"EarthBolt", 29, 19.5, D, 80, B},
        {"FireBolt", 35, 22.5, D, 80, A},
        {"WindBlast", 41, 25.5, D, 80, B},
        {"WaterBlast", 47, 28.5, D, 80, B},
        {"EarthBlast", 53, 31.5, D, 80, B},
        {"FireBlast", 59, 34.5, D, 80, A},
        {"CrumbleUndead", 39, 49, S, 90, B},
        {"Confuse", 3, 13, S, 80, A},
        {"Weaken", 11, 20.5, D, 80, A},
        {"EnchantJew L1", 7, 17.5, D, 90, B},
        {"EnchantJew L2", 27, 37, S, 90, A},
        {"EnchantJew L3", 49, 59, S, 90, A},
        {"EnchantJew L4", 57, 67, S, 90, B},
        {"SuperheatItem", 43, 53, S, 90, A},
        {"LowLevl Alch", 21, 31, S, 90, B},
        {"HighLevel Alch", 55, 65, S, 90, A},
        {"Varrock Tel.", 25, 35, S, 90, A},
        {"Lumbridge Tel.", 31, 41, S, 90, B},
        {"Falandor Tel.", 37, 47, S, 90, B},
        {"Watchtower Tel.", 58, 68, S, 95, A},
    }},
    {"Mining", {
        {"Clay", 1, 5, S, 60, A},
        {"Rune ess", 1, 5, S, 60, A},
        {"Copper", 1, 17.5, D, 60, B},
        {"Tin", 1, 17.5, D, 60, B},
        {"Iron", 15, 35, S, 60, A},
        {"Silve", 20, 40, S, 60, A},
        {"Coal", 30, 50, S, 60, B},
        {"Gold", 40, 65, S, 60, A},
        {"Mithril", 55, 80, S, 60, A},
        {"Adamant", 70, 95, S, 60, A},
        {"Rune", 85, 125, S, 60, A},
    }},
    {"Prayer", {
        {"Bone", 0, 4.5, D, 60, B},
        {"Monkey Bone", 0, 5, S, 90, A},
        {"Big Bone", 0, 15, S, 80, A},
    }},
    {"Runecrafting", {
        {"Air", 1, 5, S, 60, A},
        {"Mind", 2, 5.5, D, 60, A},
        {"Water", 5, 6, S, 60, A},
        {"Earth", 9, 6.5, D, 60, A},
        {"Fire", 14, 7, S, 60, A},
        {"Body", 20, 7.5, D, 60, B},
    }},
    {"Smithing", {
        {"Bronze Bar", 1, 6.25, D, 70, A},
        {"Iron Bar", 15, 12.5, D, 70, A},
        {"Silver Bar", 20, 13.5, D, 70, B},
        {"Steel Bar", 30, 17.5, D, 70, B},
        {"Gold Bar", 40, 22.5, D, 70, A},
        {"Mithril Bar", 50, 30, S, 70, A},
        {"Adamant Bar", 70, 37.5, D, 80, A},
        {"Rune Bar", 85, 50, S, 70, B},
        {"Bronze Item", 1, 18.75, D, 70, A},
        {"Iron Item", 15, 37.5, D, 70, A},
        {"Steel Item", 30, 55, D, 70, B},
        {"Mithril Item", 50, 80, S, 70, A},
        {"Adamant Item", 70, 100, D, 80, A},
        {"Rune Item", 85, 125, S, 70, A},
    }},
    {"Woodcutting", {
        {"Regular", 1, 25, S, 60, B},
        {"Oak", 15, 37.5, D, 60, A},
        {"Willow", 30, 67.5, D, 60, A},
        {"Maple", 45, 100, S, 60, B},
        {"Yew", 60, 175, S, 60, B},
    }},
};
// clang-format on

TEST(SkillCatalogue, ListLabelsInOrder)
{
    // An ASSERT, not an EXPECT, because the loop indexes both tables with the same number and must
    // not start when their lengths differ.
    ASSERT_EQ(SkillCatalogue.size(), ReferenceSkills.size());
    for (std::size_t s = 0; s < SkillCatalogue.size(); ++s)
        EXPECT_EQ(SkillCatalogue[s].listLabel, ReferenceSkills[s].listLabel) << "skill " << s;
}

TEST(SkillCatalogue, ActionCountsPerSkill)
{
    // This test and the one before it catch missing or surplus entries, which
    // ForEachReferenceAction passes over without a word.
    ASSERT_EQ(SkillCatalogue.size(), ReferenceSkills.size());
    for (std::size_t s = 0; s < SkillCatalogue.size(); ++s)
        EXPECT_EQ(SkillCatalogue[s].actions.size(), ReferenceSkills[s].actions.size()) << ReferenceSkills[s].listLabel;
}

// Calls `check(reference, action)` for each reference action and the
// catalogue action at its place, while both have one.
template <class Check>
void ForEachReferenceAction(Check check)
{
    // Stopping at the shorter table keeps the indexes in range when an entry is missing, so the
    // remaining actions are still compared.
    for (std::size_t s = 0; s < std::min(SkillCatalogue.size(), ReferenceSkills.size()); ++s) {
        const auto& actions = SkillCatalogue[s].actions;
        const auto& reference = ReferenceSkills[s].actions;
        for (std::size_t i = 0; i < std::min(actions.size(), reference.size()); ++i) {
            // Names the skill and action in every failure reported from within `check`, with
            // actions numbered from 1.
            SCOPED_TRACE(testing::Message()
                         << ReferenceSkills[s].listLabel << " #" << i + 1 << " " << reference[i].label);
            // A return inside `check` ends the work on this one action and the loop goes on; the
            // half-capable test uses that to skip rows.
            check(reference[i], actions[i]);
        }
    }
}

TEST(SkillCatalogue, EveryActionMatchesTheReference)
{
    // EXPECT and not ASSERT, so one wrong field does not hide the others of the same action.
    ForEachReferenceAction([](const ReferenceAction& row, const SkillAction& action) {
        EXPECT_EQ(action.label, row.label);
        EXPECT_EQ(action.requiredLevel, row.requiredLevel);
        EXPECT_EQ(action.xpPerAction, row.xpPerAction);
        EXPECT_EQ(action.precision, row.precision);
        EXPECT_EQ(action.width, row.width);
    });
}

TEST(SkillCatalogue, LabelsDistinctWithinASkill)
{
    for (std::size_t s = 0; s < SkillCount; ++s) {
        std::set<std::string_view> seen;
        // insert reports false when the label is already present. Labels need to differ within one
        // skill only: Shrimp, for one, appears under both Cooking and Fishing.
        for (const SkillAction& action : SkillCatalogue[s].actions)
            EXPECT_TRUE(seen.insert(action.label).second) << "skill " << s << " repeats " << action.label;
    }
}

TEST(SkillCatalogue, FieldRanges)
{
    // Checks each entry by itself without the reference, so it also covers catalogue actions that
    // have no counterpart there.
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            SCOPED_TRACE(action.label);
            // 0 is allowed because Combat and Prayer actions carry no level requirement; 99 is the
            // last level the grid charts.
            EXPECT_GE(action.requiredLevel, 0);
            EXPECT_LE(action.requiredLevel, 99);
            EXPECT_GT(action.width, 0);
            // Must hold for the reciprocal in the next test to exist.
            EXPECT_GT(action.xpPerAction, 0);
            // For example 16.25 * 4 = 65 leaves no remainder. The exactness of the comparisons and
            // products in the other tests rests on the XP having so few fractional bits.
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
            // The multiplier field is a double for both precisions, so a Single action must hold
            // the float value widened back. For 100 XP that is about 0.0099999998 and not 0.01.
            if (action.precision == MultiplierPrecision::Single) {
                const float narrowed = static_cast<float>(reciprocal);
                EXPECT_EQ(action.multiplier, static_cast<double>(narrowed));
                // Narrowing the double gives the correctly rounded single: no
                // neighbour of `narrowed` is nearer to 1 / xp (exact: each
                // neighbour times xp is an exact long double product).
                const long double xp = action.xpPerAction;
                // Multiplying by xp scales the distances of all three candidates from 1 / xp by
                // the same factor, so comparing the products with 1 ranks them correctly without a
                // rounded division.
                const long double error = std::fabs(static_cast<long double>(narrowed) * xp - 1.0L);
                // The XP values in the reference are all above 1, so `narrowed` lies between 0 and
                // 1 and the two calls give the next float below and the next one above.
                for (const float neighbour : {std::nextafter(narrowed, 0.0f), std::nextafter(narrowed, 1.0f)})
                    EXPECT_LE(error, std::fabs(static_cast<long double>(neighbour) * xp - 1.0L));
            } else {
                // Both sides are the double nearest to 1 / xp, so exact equality is expected and
                // no tolerance is needed.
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
    // Both factors are widened before they are multiplied. A product formed in double could round
    // to exactly 1 and lose the side that is being asked for.
    return static_cast<long double>(action.multiplier) * static_cast<long double>(action.xpPerAction) < 1.0L;
}

// Where an exact half can occur (an even whole XP per action), the side of
// the reciprocal decides the count: a multiplier below 1 / xp gives n for
// n + 1/2 actions, one at or above it gives n + 1.
TEST(SkillCatalogue, MultipliersBelowTheReciprocalWhereHalvesOccur)
{
    // Counts the actions that get past the filter, for the check after the loop.
    int halfCapable = 0;
    ForEachReferenceAction([&](const ReferenceAction& row, const SkillAction& action) {
        const double xp = action.xpPerAction;
        // The remaining XP is a whole number. At 20 XP per action, 30 remaining is exactly 1.5
        // actions; at 25 XP a half would need 12.5 or 37.5 remaining, and at 4.5 XP it would need
        // 2.25, so odd and fractional values are skipped.
        if (std::floor(xp) != xp || std::fmod(xp, 2.0) != 0)
            return;
        ++halfCapable;
        // With 50 XP remaining, a multiplier just below 0.01 makes the half come out as 0 actions
        // and one just above makes it 1, so a wrong side would change a displayed count.
        EXPECT_EQ(BelowReciprocal(action), row.side == B) << action.label << " (" << xp << " XP)";
    });
    // Without this the test would pass when nothing was compared, as with an empty catalogue or a
    // filter that rejects every row.
    EXPECT_GT(halfCapable, 0);
}

// Off the half-capable actions, a multiplier below the reciprocal is harmless
// (no remaining XP lands on a half); the catalogue has these.
TEST(SkillCatalogue, ReciprocalSideOfEveryMultiplier)
{
    // Applies the same check without the filter, so it also takes in rows such as PieDish at 25
    // XP, whose single multiplier is just under 0.04.
    ForEachReferenceAction([](const ReferenceAction& row, const SkillAction& action) {
        EXPECT_EQ(BelowReciprocal(action), row.side == B) << action.label << " (" << action.xpPerAction << " XP)";
    });
}

TEST(SkillCatalogue, CombatAndPrayerAlwaysShown)
{
    // Looks the skills up by label, so the test does not depend on their positions; a missing
    // label throws and fails it.
    for (const std::size_t s : {SkillIndex("Combat (Attack, Strength, Defense, Ranger)"), SkillIndex("Prayer")}) {
        // A requirement of 0 is met even at level 0, which the window shows for a negative XP.
        for (const SkillAction& action : SkillCatalogue[s].actions)
            EXPECT_EQ(action.requiredLevel, 0) << action.label;
    }
    // The precision rule holds for Combat alone of these two: Prayer has a Double action, Bone at
    // 4.5 XP.
    for (const SkillAction& action : SkillCatalogue[SkillIndex("Combat (Attack, Strength, Defense, Ranger)")].actions)
        EXPECT_EQ(action.precision, MultiplierPrecision::Single) << action.label;
}

}  // namespace
