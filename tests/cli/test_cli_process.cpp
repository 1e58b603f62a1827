// zenkel-cli run as a real process: what it prints, where, and its exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/experience.h"
#include "core/progress_table.h"
#include "readers.h"
#include "run_process.h"
#include "tests/skill_index.h"

namespace {

using Cells = std::vector<std::string>;

// Takes the arguments by value so that the program path can be put in front as argv[0] without
// touching the caller's list. An empty list therefore runs the program with no arguments, which
// the "no command" case relies on. Standard output is captured, so tests that need another sink
// call RunProcess themselves.
ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), ZENKEL_CLI_PATH);
    return RunProcess(args);
}

// Used for failure messages only. The blank goes before an argument once some text is there, and
// nothing is quoted, so an empty argument is hard to see in the result.
std::string Joined(const std::vector<std::string>& args)
{
    std::string text;
    for (const std::string& arg : args)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

// A final line feed ends the last line and does not add an empty one, while an empty line in the
// middle is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        // Without a line feed, end is npos and end + 1 would wrap to 0; nothing would be removed
        // and the loop would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// A successful run: status 0, nothing on standard error.
std::string Output(const std::vector<std::string>& args)
{
    // The checks are EXPECT, not ASSERT, because a gtest ASSERT returns without a value and so
    // cannot stand in a function that returns a string. After a failed check the caller still gets
    // whatever was printed.
    const ProcessResult result = Cli(args);
    EXPECT_EQ(result.status, 0) << Joined(args);
    EXPECT_EQ(result.err, "") << Joined(args);
    return result.out;
}

// A parse error is recorded as a test failure here and the caller receives an empty list.
std::vector<Cells> CsvOutput(const std::vector<std::string>& args)
{
    std::string error;
    const auto records = ParseCsv(Output(args), error);
    EXPECT_TRUE(records) << error;
    return records.value_or(std::vector<Cells>{});
}

// Checks the line shape before parsing: exactly one line feed, and it is the last byte. On a parse
// error the caller gets a default JsonValue, so tests check the kind or the keys before they
// follow members.
JsonValue JsonOutput(const std::vector<std::string>& args)
{
    const std::string out = Output(args);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line";
    EXPECT_TRUE(out.ends_with("\n"));
    std::string error;
    const auto value = ParseJson(out, error);
    EXPECT_TRUE(value) << error << "\n" << out;
    return value.value_or(JsonValue{});
}

TEST(CliSkills, ListsIndexTabLabelInCatalogueOrder)
{
    // Built from the catalogue itself, so the test follows its order and labels. It guards the
    // format, an index from 0, a tab, the label and a line feed, not the labels' wording.
    std::string expected;
    for (std::size_t i = 0; i < SkillCatalogue.size(); ++i)
        expected += std::to_string(i) + "\t" + std::string(SkillCatalogue[i].listLabel) + "\n";
    EXPECT_EQ(Output({"skills"}), expected);
}

TEST(CliLevel, PrintsTheLevelOfTheCurve)
{
    struct Case {
        const char* rule;
        const char* xp;
        const char* level;
    };
    // Pairs of neighbouring values straddle a threshold: 82 and 83 around level 2, 13034430 and
    // 13034431 around level 99. The XP stays a string so that commas, blanks and numbers beyond
    // int32 reach the program exactly as typed. 99999999999 is cut to 2147483647 and so gives 99.
    const Case cases[] = {
        {"zero xp is level one", "0", "1"},
        {"just below level two", "82", "1"},
        {"threshold reached exactly counts", "83", "2"},
        {"one short of the top", "13034430", "98"},
        {"top threshold", "13034431", "99"},
        {"no level beyond 99", "2147483647", "99"},
        {"negative xp is level zero", "-1", "0"},
        {"most negative int32", "-2147483648", "0"},
        {"grouped digits as pasted from a web page", "13,034,431", "99"},
        {"out of range saturates to the int32 bound", "99999999999", "99"},
        {"blanks around the number", " 83 ", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(Output({"level", c.xp}), std::string(c.level) + "\n");
    }
}

// One run of the table command and what it must show. There is one row for each level above the
// current one up to 99, so level 11 gives 99 - 11 = 88 rows and level 98 gives one. The most
// negative XP is the exception, with level 0 and no rows.
struct TableCase {
    const char* rule;
    // Usually two arguments, but a case may put "--" between them, so don't index this list as
    // skill and XP.
    std::vector<std::string> skillAndXp;
    const char* label;
    Cells headers;
    std::size_t rowCount;
    Cells firstRow;  // empty when there are no rows
};

// The worked cases of the progress table, each read back from all three formats.
const TableCase TableCases[] = {
    {"mining at 1500 leaves out ores above level 11",
     {"mining", "1500"},
     " Level: 11",
     {"Level", "XP", "Clay", "Rune ess", "Copper", "Tin"},
     88,
     {"12", "1584", "17", "17", "5", "5"}},
    {"skill by index",
     {std::to_string(SkillIndex("Mining")), "1500"},
     " Level: 11",
     {"Level", "XP", "Clay", "Rune ess", "Copper", "Tin"},
     88,
     {"12", "1584", "17", "17", "5", "5"}},
    {"skill name ignores case, xp may be grouped",
     {"MINING", "1,500"},
     " Level: 11",
     {"Level", "XP", "Clay", "Rune ess", "Copper", "Tin"},
     88,
     {"12", "1584", "17", "17", "5", "5"}},
    {"prayer at zero",
     {"prayer", "0"},
     " Level: 1",
     {"Level", "XP", "Bone", "Monkey Bone", "Big Bone"},
     98,
     {"2", "83", "18", "17", "6"}},
    {"negative xp is an argument, not an option",
     {"prayer", "-5"},
     " Level: 0",
     {"Level", "XP", "Bone", "Monkey Bone", "Big Bone"},
     99,
     {"1", "0", "1", "1", "0"}},
    {"smithing item columns close up behind skipped bars",
     {"Smithing", "0"},
     " Level: 1",
     {"Level", "XP", "Bronze Bar", "Bronze Item"},
     98,
     {"2", "83", "13", "4"}},
    {"woodcutting at zero", {"woodcutting", "0"}, " Level: 1", {"Level", "XP", "Regular"}, 98, {"2", "83", "3"}},
    {"firemaking opens oak at 15",
     {"firemaking", "2411"},
     " Level: 15",
     {"Level", "XP", "Regular", "Oak"},
     84,
     {"16", "2746", "8", "6"}},
    {"runecrafting stops before fire",
     {"runecrafting", "1000"},
     " Level: 9",
     {"Level", "XP", "Air", "Mind", "Water", "Earth"},
     90,
     {"10", "1154", "31", "28", "26", "24"}},
    {"one short of 99 gives one row of zeros",
     {"prayer", "13034430"},
     " Level: 98",
     {"Level", "XP", "Bone", "Monkey Bone", "Big Bone"},
     1,
     {"99", "13034431", "0", "0", "0"}},
    {"level 99 has no rows",
     {"prayer", "13034431"},
     " Level: 99",
     {"Level", "XP", "Bone", "Monkey Bone", "Big Bone"},
     0,
     {}},
    {"most negative xp wraps at level one: columns, no rows",
     {"prayer", "-2147483648"},
     " Level: 0",
     {"Level", "XP", "Bone", "Monkey Bone", "Big Bone"},
     0,
     {}},
    {"options end at --",
     {"prayer", "--", "-5"},
     " Level: 0",
     {"Level", "XP", "Bone", "Monkey Bone", "Big Bone"},
     99,
     {"1", "0", "1", "1", "0"}},
};

// A null format leaves the option out, which tests the default. For the "--" case with "csv" the
// result is: table --format csv prayer -- -5. Were the option placed last, the program would take
// it as a plain argument after "--".
std::vector<std::string> TableArgs(const std::vector<std::string>& skillAndXp, const char* format)
{
    // The option goes first, so "--" in a case ends options after it.
    std::vector<std::string> args = {"table"};
    if (format) {
        args.push_back("--format");
        args.push_back(format);
    }
    args.insert(args.end(), skillAndXp.begin(), skillAndXp.end());
    return args;
}

// Checks the kind of each item as well as its text, because a bare number 12 and the string "12"
// could not be told apart by text alone.
Cells StringItems(const JsonValue& array)
{
    Cells texts;
    for (const JsonValue& item : array.items) {
        EXPECT_EQ(item.kind, JsonValue::Kind::String);
        texts.push_back(item.text);
    }
    return texts;
}

TEST(CliTable, CsvGivesTheHeaderRowThenTheRows)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.rule);
        const std::vector<Cells> records = CsvOutput(TableArgs(c.skillAndXp, "csv"));
        // The extra record is the header. A wrong count stops the test here, before records[0] and
        // records[1] are read.
        ASSERT_EQ(records.size(), c.rowCount + 1);
        EXPECT_EQ(records[0], c.headers);
        // Level 99 and the most negative XP give only the header, so there is no records[1] to
        // compare.
        if (!c.firstRow.empty()) {
            EXPECT_EQ(records[1], c.firstRow);
        }
        for (const Cells& record : records)
            EXPECT_EQ(record.size(), c.headers.size());
    }
}

TEST(CliTable, JsonGivesOneObjectWithLabelColumnsAndRows)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.rule);
        const JsonValue json = JsonOutput(TableArgs(c.skillAndXp, "json"));
        ASSERT_EQ(json.kind, JsonValue::Kind::Object);
        // Makes sure the three members are present before the lines below dereference the pointers
        // that Member returns.
        ASSERT_TRUE(json.Member("label") && json.Member("columns") && json.Member("rows"));
        EXPECT_EQ(json.Member("label")->text, c.label);
        Cells headers;
        for (const JsonValue& column : json.Member("columns")->items)
            headers.push_back(column.Member("header")->text);
        EXPECT_EQ(headers, c.headers);
        const JsonValue& rows = *json.Member("rows");
        ASSERT_EQ(rows.kind, JsonValue::Kind::Array);
        ASSERT_EQ(rows.items.size(), c.rowCount);
        if (!c.firstRow.empty()) {
            EXPECT_EQ(StringItems(rows.items[0]), c.firstRow);
        }
    }
}

// Every cell of every row sits in its column: left-aligned cells start where
// their header starts, the centred level cell lies within its column, and a
// blank separates neighbours.
void ExpectAligned(const std::vector<std::string>& lines, const Cells& headers, const std::vector<Cells>& rows)
{
    // The label line and the header line come before the rows, so table row r is found at lines[r
    // + 2].
    ASSERT_EQ(lines.size(), rows.size() + 2);
    const std::string& headerLine = lines[1];
    std::vector<std::size_t> starts;
    // Each search resumes after the previous header, so the headers must appear in the given order
    // and none can match inside one already found.
    std::size_t from = 0;
    for (const std::string& header : headers) {
        const std::size_t at = headerLine.find(header, from);
        ASSERT_NE(at, std::string::npos) << header;
        starts.push_back(at);
        from = at + header.size();
    }
    ASSERT_EQ(starts[0], 0u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& line = lines[r + 2];
        SCOPED_TRACE(line);
        // Everything before the second header, so the gap between the columns counts as part of
        // the level column.
        const std::string levelColumn = line.substr(0, starts[1]);
        const std::size_t left = levelColumn.find_first_not_of(' ');
        // Counts the blanks after the level. For the seven characters "  12   ", left is 2, the
        // last digit is at 3 and right is 7 - 1 - 3 = 3, which leaves the two characters "12" in
        // the middle.
        const std::size_t right = levelColumn.size() - 1 - levelColumn.find_last_not_of(' ');
        EXPECT_EQ(levelColumn.substr(left, levelColumn.size() - left - right), rows[r][0]);
        EXPECT_LE(left, right) << "centred, gap included on the right";
        for (std::size_t k = 1; k < headers.size(); ++k) {
            const std::string& cell = rows[r][k];
            // Compares only as many characters as the cell has, so an expected "5" would also
            // match a printed "57". The check of the character after the cell rules that out.
            EXPECT_EQ(line.compare(starts[k], cell.size(), cell), 0) << "column " << headers[k];
            EXPECT_EQ(line[starts[k] - 1], ' ');
            const std::size_t after = starts[k] + cell.size();
            // The last cell may end the line, since no blanks are padded after it; any other cell
            // must be followed by a blank.
            EXPECT_TRUE(after == line.size() || line[after] == ' ') << "column " << headers[k];
        }
        EXPECT_NE(line.back(), ' ') << "no trailing blanks";
    }
}

// Takes the expected rows from the CSV output, so text and CSV must agree on every cell. The
// headers and the label come from the case instead, which is why the first CSV record is dropped.
TEST(CliTable, TextGivesTheLabelThenAlignedColumns)
{
    for (const TableCase& c : TableCases) {
        SCOPED_TRACE(c.rule);
        const std::vector<Cells> records = CsvOutput(TableArgs(c.skillAndXp, "csv"));
        const std::string text = Output(TableArgs(c.skillAndXp, nullptr));
        EXPECT_EQ(text, Output(TableArgs(c.skillAndXp, "text"))) << "text is the default";
        const std::vector<std::string> lines = Lines(text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.label);
        ExpectAligned(lines, c.headers, std::vector<Cells>(records.begin() + 1, records.end()));
    }
}

// The XP still needed for a level is its threshold minus the current XP, held in int32. From
// -2140000000 that fits only while the threshold is at most 2147483647 - 2140000000 = 7483647.
// Level 93 is the last to stay within it, and from 94 on the difference wraps and the cells show a
// dash. The arguments also cover the option placed last, in its "=" form.
TEST(CliTable, WrappedDifferencesShowDashOnceRowsHaveStarted)
{
    const std::vector<Cells> records = CsvOutput({"table", "prayer", "-2140000000", "--format=csv"});
    // One header and levels 1 to 99, so the index of a record equals its level.
    ASSERT_EQ(records.size(), 100u);
    for (std::size_t level = 1; level <= 99; ++level) {
        SCOPED_TRACE(level);
        const Cells& row = records[level];
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[0], std::to_string(level));
        // Cells 0 and 1 are the level and its XP threshold, which do not depend on the current XP;
        // the counts start at 2.
        for (std::size_t k = 2; k < row.size(); ++k) {
            if (level <= 93) {
                // The test for an empty cell is needed because find_first_not_of also returns npos
                // for an empty string.
                EXPECT_TRUE(!row[k].empty() && row[k].find_first_not_of("0123456789") == std::string::npos)
                    << "a count, not " << row[k];
            } else {
                EXPECT_EQ(row[k], "-");
            }
        }
    }
}

// The three formats carry exactly the table the library builds, for every
// skill, including the wrapped and saturated extremes.
TEST(CliTable, AllFormatsMatchTheLibraryForEverySkill)
{
    // Includes zero, a level in mid-table, level 0, one XP short of 99, the partly wrapped case
    // and both ends of int32. Each value costs three child processes per skill, 24 with these
    // eight, so a longer list slows the test noticeably.
    const std::int32_t xps[] = {0, 1500, 101333, -5, 13034430, -2140000000, -2147483648, 2147483647};
    for (std::size_t index = 0; index < SkillCatalogue.size(); ++index) {
        for (const std::int32_t xp : xps) {
            const SkillDef& skill = SkillCatalogue[index];
            SCOPED_TRACE(std::string(skill.listLabel) + " at " + std::to_string(xp));
            // Built inside the test by calling the library, so this test shows that the formats
            // carry its table unchanged. It cannot show that the numbers are right; the literal
            // values in TableCases do that.
            const ProgressTable expected = BuildProgressTable(skill, xp);
            const std::vector<std::string> skillAndXp = {std::to_string(index), std::to_string(xp)};

            const JsonValue json = JsonOutput(TableArgs(skillAndXp, "json"));
            // Collecting the keys in order catches a missing, an extra and a moved key with one
            // comparison. It also guarantees that the Member calls below find what they ask for.
            std::vector<std::string> keys;
            for (const auto& [key, value] : json.members)
                keys.push_back(key);
            ASSERT_EQ(keys, (std::vector<std::string>{"skill", "xp", "level", "label", "columns", "rows"}));
            EXPECT_EQ(json.Member("skill")->text, skill.listLabel);
            // The text alone would be the same for 1500 and "1500", so the kind is checked too.
            EXPECT_EQ(json.Member("xp")->kind, JsonValue::Kind::Number);
            EXPECT_EQ(json.Member("xp")->text, std::to_string(xp));
            EXPECT_EQ(json.Member("level")->text, std::to_string(LevelForExperience(xp)));
            EXPECT_EQ(json.Member("label")->text, expected.levelLabel);
            const JsonValue& columns = *json.Member("columns");
            ASSERT_EQ(columns.items.size(), expected.columns.size());
            for (std::size_t k = 0; k < columns.items.size(); ++k) {
                const JsonValue& column = columns.items[k];
                std::vector<std::string> columnKeys;
                for (const auto& [key, value] : column.members)
                    columnKeys.push_back(key);
                EXPECT_EQ(columnKeys, (std::vector<std::string>{"header", "align", "width"}));
                EXPECT_EQ(column.Member("header")->text, expected.columns[k].header);
                EXPECT_EQ(column.Member("align")->text,
                          expected.columns[k].align == ColumnAlign::Center ? "center" : "left");
                EXPECT_EQ(column.Member("width")->kind, JsonValue::Kind::Number);
                EXPECT_EQ(column.Member("width")->text, std::to_string(expected.columns[k].width));
            }
            std::vector<Cells> expectedRows;
            for (const ProgressRow& row : expected.rows)
                expectedRows.emplace_back(row.cells.begin(), row.cells.end());
            std::vector<Cells> jsonRows;
            for (const JsonValue& row : json.Member("rows")->items)
                jsonRows.push_back(StringItems(row));
            EXPECT_EQ(jsonRows, expectedRows);

            // CSV has no place for the level label, so only the headers and the rows are compared.
            const std::vector<Cells> records = CsvOutput(TableArgs(skillAndXp, "csv"));
            ASSERT_FALSE(records.empty());
            Cells headers;
            for (const ProgressColumn& column : expected.columns)
                headers.push_back(column.header);
            EXPECT_EQ(records[0], headers);
            EXPECT_EQ(std::vector<Cells>(records.begin() + 1, records.end()), expectedRows);

            const std::vector<std::string> lines = Lines(Output(TableArgs(skillAndXp, "text")));
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], expected.levelLabel);
            ExpectAligned(lines, headers, expectedRows);
        }
    }
}

TEST(CliCombat, PrintsTheThreeRatingTexts)
{
    struct Case {
        const char* rule;
        std::vector<std::string> levels;  // attack strength defense hitpoint ranger prayer magic
        const char* out;
    };
    // Each rating is printed with two decimals, right-aligned in six characters after a colon and
    // a blank. 1.27 gets two more blanks, 126.13 fills the width and 1274.07 runs past it uncut.
    // Raising hitpoint from 1 to 10 adds 2.25 to all three ratings: 1.27 becomes 3.52 and 1.11
    // becomes 3.36. The later cases sit near a rounding boundary, so a change between float and
    // double, or in the rounding, can alter their last digit.
    const Case cases[] = {
        {"all ones",
         {"1", "1", "1", "1", "1", "1", "1"},
         "Close Combat:   1.27\nRanger Combat:   1.11\nMagic Combat:   1.11\n"},
        {"hitpoint ten",
         {"1", "1", "1", "10", "1", "1", "1"},
         "Close Combat:   3.52\nRanger Combat:   3.36\nMagic Combat:   3.36\n"},
        {"all 99 fill the six characters",
         {"99", "99", "99", "99", "99", "99", "99"},
         "Close Combat: 126.13\nRanger Combat: 109.84\nMagic Combat: 109.53\n"},
        {"all zero",
         {"0", "0", "0", "0", "0", "0", "0"},
         "Close Combat:   0.00\nRanger Combat:   0.00\nMagic Combat:   0.00\n"},
        {"negative attack is an argument",
         {"-5", "0", "0", "0", "0", "0", "0"},
         "Close Combat:  -1.64\nRanger Combat:   0.00\nMagic Combat:   0.00\n"},
        {"magic narrowed to single before formatting",
         {"0", "0", "1", "28", "0", "45", "40"},
         "Close Combat:  12.83\nRanger Combat:  12.83\nMagic Combat:  32.17\n"},
        {"seven characters are shown whole",
         {"1000", "1000", "1000", "1000", "1000", "1000", "1000"},
         "Close Combat: 1274.07\nRanger Combat: 1109.50\nMagic Combat: 1106.40\n"},
        {"near half below stays down, single half rounds away",
         {"0", "0", "29", "0", "0", "96", "0"},
         "Close Combat:  19.12\nRanger Combat:  19.12\nMagic Combat:  19.13\n"},
        {"exact half rounds away from zero",
         {"0", "0", "2", "11", "0", "40", "5"},
         "Close Combat:   8.21\nRanger Combat:   8.21\nMagic Combat:  10.63\n"},
        {"ranger kept in double precision",
         {"0", "0", "1", "10", "4", "25", "0"},
         "Close Combat:   5.85\nRanger Combat:   7.79\nMagic Combat:   5.85\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        std::vector<std::string> args = {"combat"};
        args.insert(args.end(), c.levels.begin(), c.levels.end());
        EXPECT_EQ(Output(args), c.out);
    }
}

TEST(CliErrors, ExitTwoWithOneLineReasonAndNoOutput)
{
    struct Case {
        const char* rule;
        std::vector<std::string> args;
        std::vector<std::string> reasonHas;
    };
    // The message for an unknown skill must name every skill by the first word of its label, so
    // "Combat (Attack, Strength, Defense, Ranger)" is expected as "Combat". A label without a
    // blank is taken whole, as substr then receives npos.
    std::vector<std::string> skillNames = {"unknown skill", "alchemy"};
    for (const SkillDef& skill : SkillCatalogue) {
        const std::string_view label = skill.listLabel;
        skillNames.emplace_back(label.substr(0, label.find(' ')));
    }
    skillNames.push_back("or an index 0 to " + std::to_string(SkillCatalogue.size() - 1));
    // The size of the catalogue is the smallest index that must be refused.
    const std::string pastTheCatalogue = std::to_string(SkillCatalogue.size());
    // Each case lists fragments that must occur somewhere in the line, in any order, so the
    // wording around them can change without breaking the test.
    const Case cases[] = {
        {"no command", {}, {"missing command"}},
        {"unknown command", {"frobnicate"}, {"unknown command", "frobnicate"}},
        {"unknown tool option", {"--verbose"}, {"unknown option", "--verbose"}},
        {"unknown skill lists the valid names and indexes", {"table", "alchemy", "0"}, skillNames},
        {"index past the catalogue", {"table", pastTheCatalogue, "0"}, {"unknown skill", "'" + pastTheCatalogue + "'"}},
        {"a prefix of a name is not a name", {"table", "min", "0"}, {"unknown skill"}},
        {"xp with trailing letters", {"table", "mining", "12a"}, {"XP", "12a"}},
        {"empty xp is not zero", {"table", "mining", ""}, {"XP", "not a number"}},
        {"bad xp for level", {"level", "twelve"}, {"XP", "twelve"}},
        {"missing xp", {"table", "mining"}, {"missing", "XP"}},
        {"missing skill and xp", {"table"}, {"missing", "SKILL"}},
        {"missing level xp", {"level"}, {"missing", "XP"}},
        {"extra argument", {"level", "1", "2"}, {"unexpected argument", "'2'"}},
        {"skills takes none", {"skills", "all"}, {"unexpected argument", "all"}},
        {"unknown format", {"table", "mining", "0", "--format", "xml"}, {"unknown format", "xml"}},
        {"unknown format in = form", {"table", "mining", "0", "--format=yaml"}, {"unknown format", "yaml"}},
        {"format without value", {"table", "mining", "0", "--format"}, {"--format", "value"}},
        {"format is a table option only", {"level", "0", "--format", "csv"}, {"unknown option", "--format"}},
        {"unknown table option", {"table", "mining", "0", "--wide"}, {"unknown option", "--wide"}},
        {"six combat levels", {"combat", "1", "1", "1", "1", "1", "1"}, {"missing", "MAGIC"}},
        {"bad combat level names its field", {"combat", "1", "1", "x", "1", "1", "1", "1"}, {"DEFENSE", "'x'"}},
        {"help for an unknown command", {"help", "frobnicate"}, {"unknown command", "frobnicate"}},
        {"version takes nothing", {"--version", "now"}, {"now"}},
        {"control characters stay on one line", {"level", "1\n2"}, {"XP", "not a number", "'1\\x0a2'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const ProcessResult result = Cli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        ASSERT_TRUE(result.err.starts_with("zenkel-cli: ")) << result.err;
        // One line feed in total, at the very end. An argument holding a line feed must therefore
        // be echoed in escaped form, as '1\x0a2' in the last case.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.err.ends_with("\n"));
        for (const std::string& part : c.reasonHas)
            EXPECT_NE(result.err.find(part), std::string::npos) << "'" << part << "' in " << result.err;
    }
}

TEST(CliHelp, ToolAndEveryCommandHaveHelpOnStandardOutput)
{
    const std::string toolHelp = Output({"--help"});
    EXPECT_TRUE(toolHelp.starts_with("Usage: zenkel-cli")) << toolHelp;
    EXPECT_EQ(Output({"help"}), toolHelp);
    // The commands are listed by hand, so a new command is not covered until it is added here.
    for (const char* command : {"skills", "level", "table", "combat"}) {
        SCOPED_TRACE(command);
        // The two blanks match the indent of the command list, so a command name that merely
        // follows a single blank in a sentence does not count.
        EXPECT_NE(toolHelp.find(std::string("  ") + command), std::string::npos) << "listed in the tool's help";
        const std::string help = Output({"help", command});
        EXPECT_TRUE(help.starts_with(std::string("Usage: zenkel-cli ") + command)) << help;
        EXPECT_EQ(Output({command, "--help"}), help);
    }
    EXPECT_NE(Output({"help", "table"}).find("--format text|csv|json"), std::string::npos);
}

// "--help" after help, or after itself, asks for the help being given.
TEST(CliHelp, HelpOfHelpIsTheToolHelp)
{
    const std::string toolHelp = Output({"--help"});
    EXPECT_EQ(Output({"help", "--help"}), toolHelp);
    EXPECT_EQ(Output({"--help", "--help"}), toolHelp);
    // Here "help" is accepted as a topic of its own and must not be reported as an unknown
    // command.
    EXPECT_EQ(Output({"help", "help"}), toolHelp);
    EXPECT_EQ(Output({"help", "level", "--help"}), Output({"help", "level"}));
    EXPECT_EQ(Output({"--help", "level"}), Output({"help", "level"}));
}

TEST(CliHelp, HelpWinsOverOtherMistakesOnTheLine)
{
    const std::string help = Output({"help", "table"});
    // The skill, the XP and the format are all wrong, yet Output expects status 0 and an empty
    // standard error. The option therefore has to be noticed before any of the other arguments is
    // judged.
    EXPECT_EQ(Output({"table", "alchemy", "12a", "--format", "xml", "--help"}), help);
    EXPECT_EQ(Output({"table", "prayer", "-5", "--help"}), help);
}

// However long or strange the argument, the line quotes at most 40 bytes of
// it, as printable ASCII.
TEST(CliErrors, EchoedArgumentIsShortAndPrintable)
{
    struct Case {
        const char* rule;
        std::string xp;
        std::string quoted;  // between the quotes
        bool cut;            // followed by "..."
    };
    const std::string forty(40, '7');
    // Forty escapes of four characters each make 160 characters in the message, which shows that
    // the limit counts bytes of the argument and not characters printed.
    std::string fortyEscapes;
    for (int i = 0; i < 40; ++i)
        fortyEscapes += "\\x01";
    // Linux allows 131072 bytes for a single argument with its closing zero byte, and 131070
    // sevens plus "x" come to 131071. The next two cases stand on either side of the limit: 39
    // sevens and "x" are quoted whole, while 40 sevens and "x" lose the "x".
    const Case cases[] = {
        {"longest argument the system passes", std::string(131070, '7') + "x", forty, true},
        {"forty bytes are quoted whole", forty.substr(1) + "x", forty.substr(1) + "x", false},
        {"forty-one are cut", forty + "x", forty, true},
        {"invalid UTF-8", "\xff\xfe", "\\xff\\xfe", false},
        {"valid UTF-8 is escaped too", "caf\xc3\xa9", "caf\\xc3\\xa9", false},
        {"control characters", "1\r\t\x1b[2J", "1\\x0d\\x09\\x1b[2J", false},
        {"delete", "\x7f", "\\x7f", false},
        {"a backslash is doubled so escapes stay unambiguous", "a\\x41", "a\\\\x41", false},
        {"a quote is escaped so the quoting stays unambiguous", "1' or '2", "1\\x27 or \\x272", false},
        {"escapes count as one byte of the forty", std::string(45, '\x01'), fortyEscapes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        std::string expected = "zenkel-cli: XP is not a number: '";
        // The dots follow the closing quote, so they cannot be mistaken for part of the argument.
        expected.append(c.quoted).append(c.cut ? "'...\n" : "'\n");
        const ProcessResult result = Cli({"level", c.xp});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, expected);
    }
}

// A failed write is a failure, however large the output: status 1 and one
// line that names the cause.
TEST(CliOutput, FailedWriteExitsOneAndSaysWhy)
{
    struct Case {
        const char* rule;
        OutputSink sink;
        std::vector<std::string> args;
        // The errno value whose strerror text must end the message. The test asks strerror itself,
        // so the expected wording is not fixed here.
        int error;
    };
    // Small output waits in the stdio buffer, so its write fails only when the buffer is flushed;
    // larger output can fail while it is still being produced. Both kinds are needed, because a
    // check at one of these points alone could miss the other.
    const Case cases[] = {
        {"full disk, output within the stdio buffer", OutputSink::DevFull, {"level", "0"}, ENOSPC},
        {"full disk, a table", OutputSink::DevFull, {"table", "mining", "1500"}, ENOSPC},
        {"full disk, the largest table as JSON", OutputSink::DevFull, {"table", "0", "0", "--format", "json"}, ENOSPC},
        {"closed descriptor, small output", OutputSink::Closed, {"--version"}, EBADF},
        {"closed descriptor, the largest table", OutputSink::Closed, {"table", "0", "0"}, EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Puts the argument list together here because Cli has no parameter for the sink.
        std::vector<std::string> argv = {ZENKEL_CLI_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult result = RunProcess(argv, c.sink);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "zenkel-cli: cannot write to standard output: " + std::string(std::strerror(c.error)) + "\n");
    }
}

TEST(CliOutput, ClosedPipeEndsQuietly)
{
    const ProcessResult result = RunProcess({ZENKEL_CLI_PATH, "table", "0", "0"}, OutputSink::ClosedPipe);
    // The child must be ended by the signal itself. If it ignored SIGPIPE, the write would fail
    // with EPIPE instead and it would exit with a status of its own.
    EXPECT_EQ(result.signal, SIGPIPE);
    EXPECT_EQ(result.err, "");
}

TEST(CliVersion, PrintsTheToolNameAndVersion)
{
    // Holds the version in full, so this text has to change together with the program's version
    // number.
    EXPECT_EQ(Output({"--version"}), "zenkel-cli 1.0.0.1\n");
}

}  // namespace
