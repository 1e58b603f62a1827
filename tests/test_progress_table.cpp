// The progress table and the catalogue's edge cases.
#include "core/progress_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/experience.h"
#include "tests/progress_rows.h"
#include "tests/skill_index.h"

namespace {

using Texts = std::vector<std::string>;

// The two ends of the XP type. XP close to Int32Min makes "threshold minus XP" too large for 32
// bits, which the wrap tests below rely on; Int32Max stands for XP far beyond the level 99
// threshold.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The skills these tests chart, by their list label.
constexpr std::string_view Combat = "Combat (Attack, Strength, Defense, Ranger)";
constexpr std::string_view Cooking = "Cooking";
constexpr std::string_view Crafting = "Crafting";
constexpr std::string_view Firemaking = "Firemaking";
constexpr std::string_view Fishing = "Fishing";
constexpr std::string_view Magic = "Magic";
constexpr std::string_view Mining = "Mining";
constexpr std::string_view Prayer = "Prayer";
constexpr std::string_view Runecrafting = "Runecrafting";
constexpr std::string_view Smithing = "Smithing";
constexpr std::string_view Woodcutting = "Woodcutting";

// The reference points into SkillCatalogue itself, so nothing is copied and the result may be held
// for a whole test. The argument is one of the label constants above, which SkillIndex turns into
// a position.
const SkillDef& SkillAt(std::string_view skill)
{
    return SkillCatalogue[SkillIndex(skill)];
}

// A skill and an action as one part of a test name, letters and digits
// only: "Combat (Attack, ...)" and "Zombi L24" give "Combat_ZombiL24".
std::string NamePart(std::string_view skill, std::string_view action)
{
    std::string name;
    // Keeps the text up to the first space. A label without a space works too: find then gives
    // npos and substr takes the whole string, so "Smithing" with "Mithril Bar" becomes
    // "Smithing_MithrilBar".
    for (const char c : skill.substr(0, skill.find(' '))) {
        // isalnum is undefined for negative values other than EOF, and plain char may be signed,
        // hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    }
    name += '_';
    for (const char c : action) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    }
    return name;
}

// Looks an action up by its exact label and returns a reference into the catalogue. With duplicate
// labels the first one wins.
const SkillAction& ActionNamed(std::string_view skill, std::string_view label)
{
    for (const SkillAction& action : SkillAt(skill).actions) {
        if (action.label == label)
            return action;
    }
    // A misspelt label fails the test here, but the function still has to return a reference. The
    // first action serves for that, which needs a skill with at least one action.
    ADD_FAILURE() << "no action " << label;
    return SkillAt(skill).actions.front();
}

// Gives only the headers that depend on skill and level, in table order, ready to compare with a
// list of action labels.
Texts ActionHeaders(const ProgressTable& table)
{
    Texts headers;
    // Columns 0 and 1 are the fixed "Level" and "XP"; actions start at index 2. A table with just
    // the fixed columns gives an empty list.
    for (std::size_t i = 2; i < table.columns.size(); ++i)
        headers.push_back(table.columns[i].header);
    return headers;
}

// The labels in catalogue order, regardless of required level: what ActionHeaders must return once
// every action of the skill is open.
Texts AllLabels(std::string_view skill)
{
    Texts labels;
    for (const SkillAction& action : SkillAt(skill).actions)
        labels.emplace_back(action.label);
    return labels;
}

Texts Repeat(const std::string& text, std::size_t count)
{
    return Texts(count, text);
}

// Takes the first list by value, so the insertion works on a private copy and a braced list can be
// passed directly, as in the expected row of level 99.
Texts Concat(Texts a, const Texts& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------------------
// Tables worked out by hand: level, shown action columns, number of rows and
// the first row.

struct FirstRowCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string_view skill;
    // May be negative: at -5 the level is 0 and the first row is level 1.
    std::int32_t xp;
    int level;
    Texts headers;  // action columns only, in order
    // One row for each level still to reach, so 99 - level: 98 rows at level 1 and 69 at level 30.
    std::size_t rows;
    // The next level, its XP threshold, then one count for each shown action. Prayer at 0 needs 83
    // XP: 83 / 4.5 = 18.4 gives "18", 83 / 5 = 16.6 gives "17" and 83 / 15 = 5.5 gives "6".
    Texts firstRow;
};

// GoogleTest finds this operator through the type's namespace and prints the case by name when it
// fails, instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const FirstRowCase& c)
{
    return out << c.name;
}

class FirstRow : public testing::TestWithParam<FirstRowCase> {};

// Builds the table once per case and compares label, columns, row count and first row. The later
// rows are left to the tests on whole ranges further down.
TEST_P(FirstRow, GivesTheLevelColumnsRowCountAndFirstRow)
{
    const FirstRowCase& c = GetParam();
    const ProgressTable table = BuildProgressTable(SkillAt(c.skill), c.xp);
    EXPECT_EQ(table.levelLabel, " Level: " + std::to_string(c.level));
    EXPECT_EQ(ActionHeaders(table), c.headers);
    // The two ASSERTs stop the case before front() is called; on an empty row list that call would
    // be undefined.
    ASSERT_EQ(table.rows.size(), c.rows);
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.rows.front().cells, c.firstRow);
}

// clang-format off
const FirstRowCase FirstRowCases[] = {
    {"PrayerAt0", Prayer, 0, 1, {"Bone", "Monkey Bone", "Big Bone"}, 98, {"2", "83", "18", "17", "6"}},
    {"PrayerAtMinus5", Prayer, -5, 0, {"Bone", "Monkey Bone", "Big Bone"}, 99, {"1", "0", "1", "1", "0"}},
    {"MiningAt1500", Mining, 1500, 11, {"Clay", "Rune ess", "Copper", "Tin"}, 88,
     {"12", "1584", "17", "17", "5", "5"}},
    {"MiningAt14808", Mining, 14808, 30, {"Clay", "Rune ess", "Copper", "Tin", "Iron", "Silve", "Coal"}, 69,
     {"31", "14833", "5", "5", "1", "1", "1", "1", "0"}},
    {"SmithingAt0", Smithing, 0, 1, {"Bronze Bar", "Bronze Item"}, 98, {"2", "83", "13", "4"}},
    {"SmithingAt4470", Smithing, 4470, 20, {"Bronze Bar", "Iron Bar", "Silver Bar", "Bronze Item", "Iron Item"}, 79,
     {"21", "5018", "88", "44", "41", "29", "15"}},
    {"CraftingAt0", Crafting, 0, 1, {"Pot", "Gloves"}, 98, {"2", "83", "6", "6"}},
    {"CraftingAt1000", Crafting, 1000, 9,
     {"Pot", "PieDish", "Bowl", "Gloves", "Boots", "Cowl", "GoldRing", "GoldNeck", "GoldAmulet"}, 90,
     {"10", "1154", "12", "6", "5", "11", "9", "8", "10", "8", "5"}},
    {"WoodcuttingAt0", Woodcutting, 0, 1, {"Regular"}, 98, {"2", "83", "3"}},
    {"FiremakingAt2411", Firemaking, 2411, 15, {"Regular", "Oak"}, 84, {"16", "2746", "8", "6"}},
    {"RunecraftingAt1000", Runecrafting, 1000, 9, {"Air", "Mind", "Water", "Earth"}, 90,
     {"10", "1154", "31", "28", "26", "24"}},
    {"FishingAt0", Fishing, 0, 1, {"Shrimp"}, 98, {"2", "83", "8"}},
    {"FishingAt4470", Fishing, 4470, 20, {"Shrimp", "Sardine", "Herring", "Anchovies", "Trout"}, 79,
     {"21", "5018", "55", "27", "18", "14", "11"}},
    {"CookingAt0", Cooking, 0, 1, {"Meat", "Shrimp", "Bread", "Sardine"}, 98, {"2", "83", "3", "3", "2", "2"}},
    {"CookingAt400", Cooking, 400, 5, {"Meat", "Shrimp", "Bread", "Sardine", "Herring"}, 94,
     {"6", "512", "4", "4", "3", "3", "22"}},
    {"MagicAt0", Magic, 0, 1, {"WindStrike"}, 98, {"2", "83", "15"}},
    {"MagicAt1000", Magic, 1000, 9, {"WindStrike", "WaterStrike", "EarthStrike", "Confuse", "EnchantJew L1"}, 90,
     {"10", "1154", "28", "21", "16", "12", "9"}},
    {"MagicAt50339", Magic, 50339, 43,
     {"WindStrike", "WaterStrike", "EarthStrike", "FireStrike", "WindBolt", "WaterBolt", "EarthBolt", "FireBolt",
      "WindBlast", "CrumbleUndead", "Confuse", "Weaken", "EnchantJew L1", "EnchantJew L2", "SuperheatItem",
      "LowLevl Alch", "Varrock Tel.", "Lumbridge Tel.", "Falandor Tel."},
     56,
     {"44", "55649", "965", "708", "559", "462", "393", "322", "272", "236", "208", "108", "408", "259", "303", "144",
      "100", "171", "152", "130", "113"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Examples, FirstRow, testing::ValuesIn(FirstRowCases),
                         [](const testing::TestParamInfo<FirstRowCase>& p) { return std::string(p.param.name); });

// At XP 0 the next threshold is 83, so an action worth more than 166 XP comes to less than half an
// action and shows "0". That is what the checks at the end of the row rely on.
TEST(ProgressTable, CombatAt0)
{
    const ProgressTable table = BuildProgressTable(SkillAt(Combat), 0);
    EXPECT_EQ(table.levelLabel, " Level: 1");
    // 68 actions plus the two fixed columns; the full set is on show even at level 1.
    ASSERT_EQ(table.columns.size(), 70U);
    EXPECT_EQ(ActionHeaders(table), AllLabels(Combat));
    ASSERT_EQ(table.rows.size(), 98U);
    const RowCells cells = table.rows.front().cells;
    // The first eight cells are the level, its threshold and the counts of the first six actions.
    EXPECT_EQ(Texts(cells.begin(), cells.begin() + 8), (Texts{"2", "83", "7", "7", "10", "10", "3", "4"}));
    EXPECT_EQ(Texts(cells.end() - 7, cells.end()), Repeat("0", 7));  // "Moss Giant" .. "greater Demon"
    // 53 and 58 are positions in the catalogue's action list, and the added 2 steps over the fixed
    // columns. The header checks below tie these positions to the intended monsters, so a
    // reordered catalogue is noticed.
    EXPECT_EQ(cells[2 + 53], "0");                                   // "Black Knight"
    EXPECT_EQ(cells[2 + 58], "0");                                   // "White Knight"
    EXPECT_EQ(table.columns[2 + 53].header, "Black Knight");
    EXPECT_EQ(table.columns[2 + 58].header, "White Knight");
}

// Only 18 XP are missing here (5018 - 5000), so even the leading actions need just one or two
// repetitions. The 79 rows are levels 21 to 99.
TEST(ProgressTable, CombatAt5000)
{
    const ProgressTable table = BuildProgressTable(SkillAt(Combat), 5000);
    EXPECT_EQ(table.levelLabel, " Level: 20");
    EXPECT_EQ(table.columns.size(), 70U);
    ASSERT_EQ(table.rows.size(), 79U);
    const RowCells cells = table.rows.front().cells;
    EXPECT_EQ(Texts(cells.begin(), cells.begin() + 8), (Texts{"21", "5018", "2", "2", "2", "2", "1", "1"}));
}

// Mining at 1500 XP is level 11 with four open actions, hence six columns. Each comparison covers
// header, alignment and width together.
TEST(ProgressTable, FixedColumns)
{
    const ProgressTable table = BuildProgressTable(SkillAt(Mining), 1500);
    ASSERT_EQ(table.columns.size(), 6U);
    EXPECT_EQ(table.columns[0], (ProgressColumn{"Level", ColumnAlign::Center, 40}));
    EXPECT_EQ(table.columns[1], (ProgressColumn{"XP", ColumnAlign::Left, 60}));
    EXPECT_EQ(table.columns[2], (ProgressColumn{"Clay", ColumnAlign::Left, 60}));
}

// Int32Max gives level 99, where no action is filtered out. Only then does catalogue position i
// match column i + 2, which the loop depends on: 14 actions make 16 columns.
TEST(ProgressTable, ColumnsCarryTheActionWidths)
{
    const ProgressTable table = BuildProgressTable(SkillAt(Crafting), Int32Max);
    ASSERT_EQ(table.columns.size(), 16U);
    for (std::size_t i = 0; i < 14; ++i) {
        const SkillAction& action = SkillAt(Crafting).actions[i];
        EXPECT_EQ(table.columns[i + 2], (ProgressColumn{std::string(action.label), ColumnAlign::Left, action.width}));
    }
}

// ---------------------------------------------------------------------------
// Column sets on either side of a level boundary.

struct BoundaryCase {
    std::string_view skill;
    std::string_view label;
    int level;  // first level at which the column is shown
};

// GoogleTest calls PrintTo to describe the parameter in its messages; without it the struct would
// appear as raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* out)
{
    *out << c.skill << " \"" << c.label << "\" from level " << c.level;
}

class ColumnBoundary : public testing::TestWithParam<BoundaryCase> {};

// Compares the whole header, so "Mithril" does not match "Mithril Bar". The two fixed columns are
// searched as well, which is harmless as long as no tested label is "Level" or "XP".
bool Shows(const ProgressTable& table, std::string_view label)
{
    for (const ProgressColumn& column : table.columns) {
        if (column.header == label)
            return true;
    }
    return false;
}

TEST_P(ColumnBoundary, OpensExactlyAtItsLevel)
{
    const BoundaryCase& c = GetParam();
    // The table is indexed by the level itself, so entry 45 is the XP at which level 45 begins.
    const std::int32_t threshold = ExperienceTable[static_cast<std::size_t>(c.level)];
    // One XP below the threshold is still the previous level. Both sides are needed: the first
    // check catches a column that opens too early, the second one that opens too late.
    EXPECT_FALSE(Shows(BuildProgressTable(SkillAt(c.skill), threshold - 1), c.label));
    EXPECT_TRUE(Shows(BuildProgressTable(SkillAt(c.skill), threshold), c.label));
}

INSTANTIATE_TEST_SUITE_P(Examples, ColumnBoundary,
                         testing::Values(BoundaryCase{Woodcutting, "Maple", 45}, BoundaryCase{Mining, "Iron", 15},
                                         BoundaryCase{Mining, "Mithril", 55}, BoundaryCase{Smithing, "Mithril Bar", 50},
                                         BoundaryCase{Runecrafting, "Fire", 14}, BoundaryCase{Cooking, "Herring", 5},
                                         BoundaryCase{Magic, "Watchtower Tel.", 58},
                                         BoundaryCase{Crafting, "HardLeatherBody", 28},
                                         BoundaryCase{Fishing, "Swordfish", 50}),
                         [](const testing::TestParamInfo<BoundaryCase>& p) {
                             // Skill and label together identify a case, so two cases of the same
                             // skill, such as Iron and Mithril in Mining, still get different
                             // names.
                             return NamePart(p.param.skill, p.param.label);
                         });

// Writes both sides of the level 45 threshold as plain numbers, so that this check does not depend
// on ExperienceTable as the parameterised one does.
TEST(ProgressTable, Level44And45OfWoodcutting)
{
    EXPECT_EQ(ActionHeaders(BuildProgressTable(SkillAt(Woodcutting), 61511)), (Texts{"Regular", "Oak", "Willow"}));
    EXPECT_EQ(ActionHeaders(BuildProgressTable(SkillAt(Woodcutting), 61512)),
              (Texts{"Regular", "Oak", "Willow", "Maple"}));
}

// Goes through each skill at the exact start of each level. The expected list applies "required
// level at most the current level" directly to the catalogue, and comparing whole lists catches a
// missing, additional or misplaced column alike.
TEST(ProgressTable, ShownColumnsAtEachLevelAreTheOpenActionsInOrder)
{
    for (std::size_t s = 0; s < SkillCount; ++s) {
        for (int level = 1; level <= MaxLevel; ++level) {
            Texts open;
            for (const SkillAction& action : SkillCatalogue[s].actions) {
                if (action.requiredLevel <= level)
                    open.emplace_back(action.label);
            }
            const ProgressTable table =
                BuildProgressTable(SkillCatalogue[s], ExperienceTable[static_cast<std::size_t>(level)]);
            EXPECT_EQ(ActionHeaders(table), open) << "skill " << s << " level " << level;
        }
    }
}

// 13034431 is the threshold of level 99, so no spell may be held back by its required level.
TEST(ProgressTable, EverySpellAtLevel99)
{
    EXPECT_EQ(ActionHeaders(BuildProgressTable(SkillAt(Magic), 13034431)), AllLabels(Magic));
}

// ---------------------------------------------------------------------------
// The top of the curve and negative XP, for every skill.

TEST(ProgressTable, OneRowLeftAt13034430)
{
    // One XP short of level 99 leaves a single row with 1 XP to go. Each count must be "0", since
    // even the smallest action, at 4.5 XP, gives 1 / 4.5 = 0.22.
    for (std::size_t s = 0; s < SkillCount; ++s) {
        const SkillDef& skill = SkillCatalogue[s];
        const ProgressTable table = BuildProgressTable(skill, 13034430);
        EXPECT_EQ(table.levelLabel, " Level: 98");
        EXPECT_EQ(table.columns.size(), skill.actions.size() + 2) << "skill " << s;
        // Must be an ASSERT, because rows[0] is read next.
        ASSERT_EQ(table.rows.size(), 1U) << "skill " << s;
        EXPECT_EQ(table.rows[0].cells, Concat({"99", "13034431"}, Repeat("0", skill.actions.size()))) << "skill " << s;
    }
}

TEST(ProgressTable, NoRowsAtLevel99)
{
    // The threshold itself, one above it, and the largest possible XP: the level stays at 99
    // however far the XP goes, and the columns remain although there is nothing left to list.
    for (const std::int32_t xp : {13034431, 13034432, Int32Max}) {
        for (std::size_t s = 0; s < SkillCount; ++s) {
            const ProgressTable table = BuildProgressTable(SkillCatalogue[s], xp);
            EXPECT_EQ(table.levelLabel, " Level: 99");
            EXPECT_EQ(table.columns.size(), SkillCatalogue[s].actions.size() + 2) << "skill " << s;
            EXPECT_TRUE(table.rows.empty()) << "skill " << s << " xp " << xp;
        }
    }
}

TEST(ProgressTable, NegativeXpShowsOnlyLevelZeroActions)
{
    // Includes Int32Min: level and columns must come out right even where the differences to the
    // thresholds no longer fit 32 bits.
    for (const std::int32_t xp : {-1, -5, -2140000000, Int32Min}) {
        for (std::size_t s = 0; s < SkillCount; ++s) {
            const ProgressTable table = BuildProgressTable(SkillCatalogue[s], xp);
            EXPECT_EQ(table.levelLabel, " Level: 0");
            // Combat and Prayer are the two skills whose actions are all shown at level 0. For the
            // others just the two fixed columns remain.
            const bool allShown = SkillCatalogue[s].listLabel == Combat || SkillCatalogue[s].listLabel == Prayer;
            EXPECT_EQ(table.columns.size(), allShown ? SkillCatalogue[s].actions.size() + 2 : 2U)
                << "skill " << s << " xp " << xp;
        }
    }
}

// With negative XP the level is 0, so the rows run from level 1 to 99. The values lie on both
// sides of the point where differences start to wrap, and wrapping must not cost a row.
TEST(ProgressTable, EveryNegativeXpAboveInt32MinHas99Rows)
{
    for (const std::int32_t xp : {-1, -5, -1000000, -2134449216, -2134449217, -2140000000, Int32Min + 1}) {
        const ProgressTable table = BuildProgressTable(SkillAt(Prayer), xp);
        ASSERT_EQ(table.rows.size(), 99U) << "xp " << xp;
        EXPECT_EQ(table.rows.front().cells[0], "1");
        EXPECT_EQ(table.rows.back().cells[0], "99");
    }
}

TEST(ProgressTable, WrapStartsBelowMinus2134449216)
{
    // 13034431 - (-2134449216) is exactly INT32_MAX: no wrap yet.
    const ProgressTable last = BuildProgressTable(SkillAt(Prayer), -2134449216);
    // Int32Max XP to go. For 4.5 the count is the plain quotient, 477218588.2 rounded. For 5 the
    // exact quotient would be 429496729.4; the larger count comes from the stored single-precision
    // multiplier.
    EXPECT_EQ(last.rows.back().cells, (Texts{"99", "13034431", "477218588", "429496736", "143165584"}));
    // One XP lower, level 99's difference wraps to INT32_MIN: its row stays,
    // with "-" in every action cell.
    const ProgressTable wrapped = BuildProgressTable(SkillAt(Prayer), -2134449217);
    EXPECT_EQ(wrapped.rows.back().cells, (Texts{"99", "13034431", "-", "-", "-"}));
    // Rows start at level 1, so index 97 is level 98. Its threshold is lower than that of level
    // 99, so its difference still fits and must give a number: the dash is decided row by row.
    EXPECT_EQ(wrapped.rows[97].cells[0], "98");
    EXPECT_NE(wrapped.rows[97].cells[2], "-");
}

// Checks each row of a table in which the wrap begins partway down, so that the change from
// numbers to dashes is pinned to one level.
TEST(ProgressTable, PrayerAtMinus2140000000)
{
    const ProgressTable table = BuildProgressTable(SkillAt(Prayer), -2140000000);
    ASSERT_EQ(table.rows.size(), 99U);
    for (std::size_t i = 0; i < 99; ++i) {
        const RowCells cells = table.rows[i].cells;
        const int level = static_cast<int>(i) + 1;
        ASSERT_EQ(cells.size(), 5U);
        EXPECT_EQ(cells[0], std::to_string(level));
        // Level and threshold do not depend on the difference and stay readable in the rows with
        // dashes too. Row i is level i + 1, hence the index.
        EXPECT_EQ(cells[1], std::to_string(ExperienceTable[i + 1]));
        for (std::size_t c = 2; c < 5; ++c) {
            // A difference fits while the threshold is at most 2147483647 - 2140000000 = 7483647.
            // Level 93 is the last one below that limit.
            if (level <= 93) {
                EXPECT_NE(cells[c], "-") << "level " << level;
            } else {
                EXPECT_EQ(cells[c], "-") << "level " << level;
            }
        }
    }
    // Level 1: 2140000000 XP to go. The single-precision multipliers of 5
    // and 15 lie above 1/5 and 1/15, which shows at counts this large.
    EXPECT_EQ(table.rows[0].cells, (Texts{"1", "0", "475555556", "428000006", "142666674"}));
}

// Here even level 1 is out of reach: 0 - INT32_MIN would be 2147483648. The result is a table
// without rows, not 99 rows of dashes, which is what sets this value apart from Int32Min + 1.
TEST(ProgressTable, Int32MinHasColumnsAndNoRows)
{
    const ProgressTable table = BuildProgressTable(SkillAt(Prayer), Int32Min);
    EXPECT_EQ(table.levelLabel, " Level: 0");
    EXPECT_EQ(ActionHeaders(table), AllLabels(Prayer));
    EXPECT_TRUE(table.rows.empty());

    const ProgressTable combat = BuildProgressTable(SkillAt(Combat), Int32Min);
    EXPECT_EQ(combat.columns.size(), 70U);
    EXPECT_TRUE(combat.rows.empty());
}

TEST(ProgressTable, Int32MinPlusOneStartsAtLevel1)
{
    // 0 - (INT32_MIN + 1) = INT32_MAX; every higher level wraps.
    // (INT32_MAX * float(1/5) = 429496735.8: the single multiplier's excess.)
    const ProgressTable table = BuildProgressTable(SkillAt(Prayer), Int32Min + 1);
    ASSERT_EQ(table.rows.size(), 99U);
    EXPECT_EQ(table.rows[0].cells, (Texts{"1", "0", "477218588", "429496736", "143165584"}));
    // 83 - (INT32_MIN + 1) is 2147483730, already beyond INT32_MAX, so the dashes begin with the
    // second row.
    EXPECT_EQ(table.rows[1].cells, (Texts{"2", "83", "-", "-", "-"}));
    EXPECT_EQ(table.rows[98].cells, (Texts{"99", "13034431", "-", "-", "-"}));
}

// A skill without actions must still give a usable table: the two fixed columns, and rows that
// hold just level and threshold.
TEST(ProgressTable, EmptyActionList)
{
    const SkillDef empty{"Nothing", {}};
    for (const std::int32_t xp : {Int32Min, -5, 0, 1500, 13034430, Int32Max}) {
        const ProgressTable table = BuildProgressTable(empty, xp);
        ASSERT_EQ(table.columns.size(), 2U);
        EXPECT_EQ(table.columns[0].header, "Level");
        EXPECT_EQ(table.columns[1].header, "XP");
        // Passes without checking anything when there are no rows, as at Int32Max. The two checks
        // after the loop make sure that rows do appear at XP 0.
        for (const ProgressRow& row : table.rows)
            EXPECT_EQ(row.cells.size(), 2U);
    }
    EXPECT_EQ(BuildProgressTable(empty, 0).rows.size(), 98U);
    EXPECT_EQ(BuildProgressTable(empty, 0).rows[0].cells, (Texts{"2", "83"}));
}

// Copies and moved tables must not refer to texts held by their source. The source is overwritten
// with a larger table and then destroyed before anything is compared.
TEST(ProgressTable, CopiesOwnTheirTexts)
{
    ProgressTable copy;
    ProgressTable moved;
    {
        ProgressTable original = BuildProgressTable(SkillAt(Prayer), 0);
        copy = original;
        // The order matters: the copy is taken first, because after the move the content of the
        // source can no longer be relied on. It is then assigned anew before any other use.
        moved = std::move(original);
        original = BuildProgressTable(SkillAt(Combat), 5000);  // reuses nothing the others read
    }
    const ProgressTable fresh = BuildProgressTable(SkillAt(Prayer), 0);
    EXPECT_EQ(copy, fresh);
    EXPECT_EQ(moved, fresh);
    ASSERT_EQ(copy.rows.size(), 98U);
    EXPECT_EQ(copy.rows[0].cells[1], "83");
    EXPECT_EQ(moved.rows.back().cells[1], "13034431");
}

// ---------------------------------------------------------------------------
// ProgressRows: the texts of many rows in one buffer must behave as a plain
// list of rows of strings when grown, copied, moved and compared.

using Rows = std::vector<Texts>;

// Turns the compact form into independent strings, so that comparisons with plain vectors do not
// rest on the equality operators of ProgressRows, which are under test themselves.
Rows AsStrings(const ProgressRows& rows)
{
    Rows strings;
    for (const ProgressRow& row : rows)
        strings.emplace_back(row.cells.begin(), row.cells.end());
    return strings;
}

TEST(ProgressRows, KeepsTextsInOrderAcrossGrowth)
{
    ProgressRows rows;
    Rows expected;
    for (int r = 0; r < 200; ++r) {
        // This reference holds until expected grows again, which happens at the start of the next
        // pass; the writer below fills it alongside the real row.
        Texts& texts = expected.emplace_back();
        const int cells = r % 5;  // rows of 0 to 4 cells
        // Appends one row per call, so storage has to grow many times while earlier texts stay
        // intact. 11 characters per cell are always enough: the longest 32-bit number,
        // "-2147483648", has exactly that length.
        rows.AppendRows(1, static_cast<std::size_t>(cells), 11 * static_cast<std::size_t>(cells),
                        [&](ProgressRows::RowWriter& out) {
                            for (int i = 0; i < cells; ++i) {
                                // Mixes 11-character negative numbers with short ones, so that
                                // cells differ in length. Row 199, for example, becomes "199000",
                                // "199001", "-", "199003".
                                const std::int32_t value = (r + i) % 3 == 0 ? Int32Min + r : r * 1000 + i;
                                if (i == 2) {
                                    out.Text("-");
                                    texts.push_back("-");
                                } else {
                                    out.Decimal(value);
                                    texts.push_back(std::to_string(value));
                                }
                            }
                        });
    }
    EXPECT_EQ(AsStrings(rows), expected);
    EXPECT_EQ(rows.size(), 200U);
    // Row 0 has 0 % 5 = 0 cells, while the last row, 199, has four; both ends of the list are thus
    // covered by different shapes.
    EXPECT_TRUE(rows.front().cells.empty());
    EXPECT_EQ(rows.back().cells, expected.back());
    EXPECT_EQ(rows[199].cells.front(), expected[199].front());
    EXPECT_EQ(rows[199].cells.back(), expected[199].back());
}

// With all texts in one buffer, equal characters do not mean equal rows. These checks make sure
// that cell ends and row ends take part in comparison.
TEST(ProgressRows, EmptyTextsAndEmptyRowsAreOfTheirOwn)
{
    const ProgressRows rows = RowsOf({{"", "a", "", "bc", ""}, {}, {""}});
    EXPECT_EQ(AsStrings(rows), (Rows{{"", "a", "", "bc", ""}, {}, {""}}));
    EXPECT_NE(rows, RowsOf({{"a", "bc"}, {}, {""}}));
    // Both sides hold the characters "abc" and differ only in where the first cell ends. The next
    // check keeps the cells the same and moves the row end instead.
    EXPECT_NE(RowsOf({{"ab", "c"}}), RowsOf({{"a", "bc"}}));
    EXPECT_NE(RowsOf({{"a"}, {"b", "c"}}), RowsOf({{"a", "b"}, {"c"}}));
    EXPECT_NE(RowsOf({{}, {"a"}}), RowsOf({{"a"}}));
    // One row without cells is not the same as no row at all.
    EXPECT_NE(RowsOf({{}}), ProgressRows());
    EXPECT_NE(rows[0].cells, rows[2].cells);
    // Equal cells must compare equal even though they come from different lists and follow
    // different texts there.
    EXPECT_EQ(rows[2].cells, (RowsOf({{"x"}, {""}})[1].cells));
}

TEST(ProgressRows, CopiesAreIndependentAndMovesLeaveAnEmptyList)
{
    ProgressRows original = RowsOf({{"12", "1584"}, {"17"}});
    ProgressRows copy = original;
    // Appending to the copy must leave the original as it was, which the next two checks confirm
    // from both sides.
    AppendRow(copy, {"5"});
    EXPECT_EQ(original, RowsOf({{"12", "1584"}, {"17"}}));
    EXPECT_EQ(copy, RowsOf({{"12", "1584"}, {"17"}, {"5"}}));

    ProgressRows moved = std::move(copy);
    EXPECT_EQ(moved.size(), 3U);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the state after a move is the point
    EXPECT_EQ(copy, ProgressRows());
    // A list that has been moved from must accept new rows, with no trace of its former three.
    AppendRow(copy, {"again"});
    EXPECT_EQ(copy, RowsOf({{"again"}}));

    // Assigns two rows over a list that held three, so a leftover third row would show up here.
    moved = original;
    EXPECT_EQ(moved, original);
    EXPECT_EQ(AsStrings(moved), (Rows{{"12", "1584"}, {"17"}}));
}

TEST(ProgressRows, PrintsEveryCell)
{
    std::ostringstream out;
    out << RowsOf({{"2", "83"}, {"", "-"}});
    // The quotes make an empty cell visible as "", and there is no line break after the last row.
    EXPECT_EQ(out.str(), "2 rows\n  {\"2\", \"83\"}\n  {\"\", \"-\"}");
}

// ---------------------------------------------------------------------------
// ActionsNeeded: rounding to nearest with the stored multiplier, and the
// exact halves that single vs double precision decide.

struct HalfCase {
    std::string_view skill;
    std::string_view label;
    // XP still to gain, not the current XP.
    std::int32_t remaining;
    std::int32_t count;
};

void PrintTo(const HalfCase& c, std::ostream* out)
{
    *out << c.skill << " \"" << c.label << "\" for " << c.remaining << " XP: " << c.count;
}

class ActionsNeededAt : public testing::TestWithParam<HalfCase> {};

TEST_P(ActionsNeededAt, GivesTheExpectedCount)
{
    const HalfCase& c = GetParam();
    EXPECT_EQ(ActionsNeeded(c.remaining, ActionNamed(c.skill, c.label)), c.count);
}

// Most cases are exact halves, where the side of 1 / xp on which the stored multiplier lies
// decides. Maple at 50 XP is half of 100 and gives 0, and 150 gives 1; Adamant Item, with the same
// XP but a double multiplier, gives 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Examples, ActionsNeededAt,
    testing::Values(HalfCase{Smithing, "Bronze Bar", 83, 13},  // 13.28: not rounded up
                    HalfCase{Woodcutting, "Maple", 50, 0},     // 100 single: just below 0.01
                    HalfCase{Woodcutting, "Maple", 150, 1}, HalfCase{Smithing, "Adamant Item", 50, 1},  // 100 double
                    HalfCase{Smithing, "Adamant Item", 150, 2}, HalfCase{Smithing, "Rune Bar", 25, 0},  // 50 single
                    HalfCase{Mining, "Coal", 25, 0}, HalfCase{Mining, "Coal", 75, 1}, HalfCase{Fishing, "Trout", 25, 0},
                    HalfCase{Fishing, "Swordfish", 50, 0}, HalfCase{Cooking, "Tune", 50, 0},
                    HalfCase{Cooking, "Wine", 55, 0},                                              // 110
                    HalfCase{Combat, "Ghost", 50, 0}, HalfCase{Combat, "Ice Giant", 142, 0},       // 284
                    HalfCase{Combat, "GuardBandit", 58, 0}, HalfCase{Combat, "Zombi L24", 62, 0},  // 116, 124
                    HalfCase{Combat, "Chaos Dwarf", 122, 0},                                       // 244
                    HalfCase{Combat, "Chicken", 6, 1}, HalfCase{Combat, "Moss Giant", 120, 1},     // at/above
                    HalfCase{Combat, "greater Demon", 184, 1}, HalfCase{Combat, "greater Demon", 183, 0},
                    HalfCase{Mining, "Clay", 2, 0}, HalfCase{Mining, "Clay", 3, 1},
                    // Beyond what the nearest quotient gives: the stored single
                    // multiplier of 15 lies above 1/15, and at 9586987 (639132.47
                    // actions) its excess has grown past the distance to the half.
                    HalfCase{Prayer, "Big Bone", 9586987, 639133}, HalfCase{Prayer, "Big Bone", 9586986, 639132}),
    [](const testing::TestParamInfo<HalfCase>& p) {
        // The XP is part of the name because some actions occur more than once; Maple alone would
        // name two cases.
        return NamePart(p.param.skill, p.param.label) + "_" + std::to_string(p.param.remaining);
    });

// Same XP, different storage: 0.02 in single precision is slightly too small, so 25 XP fall just
// short of 0.5 and round to 0. In double precision they reach the half and round up to 1. 75 XP
// show the same at 1.5.
TEST(ActionsNeeded, StoredPrecisionDecidesTheHalf)
{
    const SkillAction single = MakeAction("single", 1, 50, MultiplierPrecision::Single, 60);
    const SkillAction dbl = MakeAction("double", 1, 50, MultiplierPrecision::Double, 60);
    EXPECT_EQ(ActionsNeeded(25, single), 0);
    EXPECT_EQ(ActionsNeeded(25, dbl), 1);
    EXPECT_EQ(ActionsNeeded(75, single), 1);
    EXPECT_EQ(ActionsNeeded(75, dbl), 2);
}

// Counts against the exact quotient remaining / xp for every catalogue action:
// nearest whole number; at an exact half n + 1 when the stored multiplier is
// at or above 1 / xp and n below it. The remainders checked are 1 .. 20000
// and every difference of two thresholds up to 9 000 000 (beyond, the stored
// single-precision error can outgrow the distance to a half; see Big Bone).
TEST(ActionsNeeded, NearestQuotientForEveryAction)
{
    std::vector<std::int32_t> remainders;
    for (std::int32_t r = 1; r <= 20000; ++r)
        remainders.push_back(r);
    for (std::size_t high = 1; high <= MaxLevel; ++high) {
        for (std::size_t low = 0; low < high; ++low) {
            const std::int32_t r = ExperienceTable[high] - ExperienceTable[low];
            // Values up to 20000 are already in the list, so the lower bound avoids testing them
            // again.
            if (r > 20000 && r <= 9000000)
                remainders.push_back(r);
        }
    }
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            // Working in quarters keeps the expected value in whole numbers: 4.5 XP become 18 and
            // 6.25 become 25. The ASSERT below stops the test if an action's XP is not a multiple
            // of a quarter, since the cast would then cut something off.
            const auto quarters = static_cast<std::int64_t>(action.xpPerAction * 4);  // xp = quarters / 4 exactly
            ASSERT_EQ(static_cast<double>(quarters) / 4, action.xpPerAction);
            // Tells whether the stored multiplier is at or above 1 / xp by multiplying back. Where
            // long double is wider than double, it keeps low bits that could otherwise be rounded
            // away to exactly 1.
            const bool atOrAbove = static_cast<long double>(action.multiplier) * action.xpPerAction >= 1.0L;
            int failures = 0;
            for (const std::int32_t r : remainders) {
                // Whole-number division with rest. For 83 XP at 6.25: 332 / 25 = 13, rest 7; twice
                // the rest is 14, less than 25, so 13 stays.
                const std::int64_t quotient = 4 * std::int64_t{r} / quarters;
                const std::int64_t twiceRest = 2 * (4 * std::int64_t{r} - quotient * quarters);
                // Twice the rest against the divisor says above, below or exactly half. On a half,
                // atOrAbove counts as 1 or 0: 50 XP at 100 give quotient 0 and twice the rest 400
                // = quarters, so the multiplier decides between 1 and 0.
                const std::int64_t expected =
                    twiceRest > quarters ? quotient + 1 : (twiceRest < quarters ? quotient : quotient + atOrAbove);
                // failures rises only on a mismatch, and the limit of three messages per action
                // keeps a systematic error from flooding the output.
                if (ActionsNeeded(r, action) != expected && ++failures <= 3) {
                    ADD_FAILURE() << action.label << " remaining " << r << " gives " << ActionsNeeded(r, action)
                                  << ", expected " << expected;
                }
            }
        }
    }
}

// Every exact half reachable from a non-negative XP (remaining up to
// 13034431): n for the single-precision 50, 100, 110, 116, 124, 244 and 284,
// n + 1 for every other action. Halves need an even whole XP per action.
TEST(ActionsNeeded, EveryReachableHalf)
{
    const double below[] = {50, 100, 110, 116, 124, 244, 284};
    for (const SkillDef& skill : SkillCatalogue) {
        for (const SkillAction& action : skill.actions) {
            const auto xp = static_cast<std::int64_t>(action.xpPerAction);
            // An odd multiple of xp / 2 is a whole number only for even whole XP. So 17.5 and 25
            // are skipped, while 50 has halves at 25, 75, 125 and so on.
            if (static_cast<double>(xp) != action.xpPerAction || xp % 2 != 0)
                continue;
            bool roundsDown = false;
            // The list holds only for single precision: a double multiplier for the same 100 XP
            // rounds its halves up. Comparing doubles with == is exact here, as the values are
            // small whole numbers.
            if (action.precision == MultiplierPrecision::Single) {
                for (const double value : below)
                    roundsDown = roundsDown || value == action.xpPerAction;
            }
            int failures = 0;
            // Steps through the halves until they pass the level 99 threshold, the most XP that
            // can be missing when starting from 0. This bound also guarantees that the cast to 32
            // bits below loses nothing.
            for (std::int64_t n = 0; (2 * n + 1) * xp / 2 <= ExperienceTable[MaxLevel]; ++n) {
                const auto remaining = static_cast<std::int32_t>((2 * n + 1) * xp / 2);
                const std::int64_t expected = roundsDown ? n : n + 1;
                if (ActionsNeeded(remaining, action) != expected && ++failures <= 3) {
                    ADD_FAILURE() << action.label << " remaining " << remaining << " gives "
                                  << ActionsNeeded(remaining, action) << ", expected " << expected;
                }
            }
        }
    }
}

TEST(ActionsNeeded, ExtremeRemainders)
{
    const SkillAction& bone = ActionNamed(Prayer, "Bone");  // 4.5, the smallest XP per action
    EXPECT_EQ(ActionsNeeded(Int32Max, bone), 477218588);
    EXPECT_EQ(ActionsNeeded(1, bone), 0);
    EXPECT_EQ(ActionsNeeded(2, bone), 0);
    EXPECT_EQ(ActionsNeeded(3, bone), 1);
    EXPECT_EQ(ActionsNeeded(0, bone), 0);
}

}  // namespace
