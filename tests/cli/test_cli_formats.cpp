// The command-line formatters and skill lookup, called in-process on tables
// whose texts the catalogue never holds (commas, quotes, line breaks).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/table_formats.h"
#include "core/progress_table.h"
#include "readers.h"
#include "tests/progress_rows.h"
#include "tests/skill_index.h"

namespace {

using Cells = std::vector<std::string>;

// Each text needs some care in CSV or JSON: a comma, a lone quote, a line break, an empty cell,
// outer blanks, a control character. Both rows hold five cells to match the five columns. The CSV
// and JSON round-trip tests share this table, so a new column also needs a new entry in the header
// list that the CSV test spells out.
ProgressTable AwkwardTable()
{
    ProgressTable table;
    // Quote, tab and backslash in the label matter to the JSON test alone; the CSV test does not
    // look for the label.
    table.levelLabel = " Level: \"7\"\t\\";
    table.columns = {{"Level", ColumnAlign::Center, 40},
                     {"a,b", ColumnAlign::Left, 60},
                     {"Say \"hi\"", ColumnAlign::Left, 70},
                     {"two\r\nlines", ColumnAlign::Left, 80},
                     {"", ColumnAlign::Left, 10}};
    table.rows = RowsOf({{"8", "x,y", "\"", "\n", ""}, {"9", " lead", "trail ", "-", "\x01"}});
    return table;
}

TEST(CsvField, QuotesOnlyCommasQuotesAndLineBreaks)
{
    struct Case {
        const char* rule;
        std::string_view text;
        std::string_view field;
    };
    // The line break cases expect the raw character inside the quotes, not an escape, so a CSV
    // record may span several lines of text.
    const Case cases[] = {
        {"a space needs no quotes", "Rune ess", "Rune ess"},
        {"a full stop needs no quotes", "AlKharid Warr.", "AlKharid Warr."},
        {"a dash cell", "-", "-"},
        {"empty stays empty", "", ""},
        {"comma", "Combat (Attack, Strength)", "\"Combat (Attack, Strength)\""},
        {"quote is doubled", "Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"lone quote", "\"", "\"\"\"\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"line feed", "a\nb", "\"a\nb\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CsvField(c.text), c.field);
    }
}

TEST(TableAsCsv, ReadsBackFieldForField)
{
    const ProgressTable table = AwkwardTable();
    const std::string csv = TableAsCsv(table);
    std::string error;
    const auto records = ParseCsv(csv, error);
    ASSERT_TRUE(records) << error << "\n" << csv;
    // One header record and two rows. The line feed cell and the "\r\n" header would raise this
    // count if they were written without quotes.
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0], (Cells{"Level", "a,b", "Say \"hi\"", "two\r\nlines", ""}));
    EXPECT_EQ((*records)[1], table.rows[0].cells);
    EXPECT_EQ((*records)[2], table.rows[1].cells);
}

TEST(JsonString, EscapesWhatJsonRequires)
{
    struct Case {
        const char* rule;
        std::string_view text;
        std::string_view literal;
    };
    // The control character case passes its length, 3, because its first byte is zero and a view
    // made from the bare literal would end there, empty.
    const Case cases[] = {
        {"plain", "Monkey Bone", R"("Monkey Bone")"},
        {"leading space kept", " Level: 1", R"(" Level: 1")"},
        {"quote", "a\"b", R"("a\"b")"},
        {"backslash", "a\\b", R"("a\\b")"},
        {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"other control characters as \\u", std::string_view("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"slash and delete need nothing", "/\x7f", "\"/\x7f\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(JsonString(c.text), c.literal);
    }
}

// Covers codes 0 to 127, the zero byte included, which std::string holds like any other. Bytes
// from 128 up are not tried here.
TEST(JsonString, EveryAsciiCharacterReadsBack)
{
    std::string all;
    for (int c = 0; c < 128; ++c)
        all += static_cast<char>(c);
    std::string error;
    const auto value = ParseJson(JsonString(all), error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(value->kind, JsonValue::Kind::String);
    EXPECT_EQ(value->text, all);
}

TEST(TableAsJson, AwkwardTextsStayWellFormed)
{
    const ProgressTable table = AwkwardTable();
    const std::string json = TableAsJson("Skill \"x\", y", -7, 0, table);
    ASSERT_TRUE(json.ends_with("}\n"));
    // The first line feed found must also be the last byte, so the ones inside the header and the
    // cell have to come out escaped.
    EXPECT_EQ(json.find('\n'), json.size() - 1) << "one line";
    std::string error;
    const auto value = ParseJson(json, error);
    ASSERT_TRUE(value) << error << "\n" << json;
    EXPECT_EQ(value->Member("skill")->text, "Skill \"x\", y");
    EXPECT_EQ(value->Member("xp")->text, "-7");
    EXPECT_EQ(value->Member("label")->text, table.levelLabel);
    const JsonValue& columns = *value->Member("columns");
    // Stops the test on a wrong count, since the loop below indexes both lists by the same k.
    ASSERT_EQ(columns.items.size(), table.columns.size());
    for (std::size_t k = 0; k < table.columns.size(); ++k)
        EXPECT_EQ(columns.items[k].Member("header")->text, table.columns[k].header);
    const JsonValue& rows = *value->Member("rows");
    ASSERT_EQ(rows.items.size(), table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        Cells cells;
        for (const JsonValue& cell : rows.items[r].items)
            cells.push_back(cell.text);
        EXPECT_EQ(cells, table.rows[r].cells);
    }
}

TEST(TableAsJson, EmptyTableHasEmptyLists)
{
    ProgressTable table;
    table.levelLabel = " Level: 0";
    // Comparing the whole text pins the key order and the blanks after colons and commas, which a
    // parsed value would not show.
    EXPECT_EQ(
        TableAsJson("None", 0, 0, table),
        "{\"skill\": \"None\", \"xp\": 0, \"level\": 0, \"label\": \" Level: 0\", \"columns\": [], \"rows\": []}\n");
}

TEST(FindSkill, AcceptsIndexLabelOrFirstWordInAnyCase)
{
    struct Case {
        const char* rule;
        std::string name;
        std::optional<std::size_t> index;
    };
    // Indexes come from the catalogue, so the cases hold when skills are added or reordered: last
    // is accepted and last + 1 is refused. The huge index does not fit in 64 bits and must be
    // refused rather than wrap round to a valid one.
    const std::size_t last = SkillCatalogue.size() - 1;
    const std::size_t mining = SkillIndex("Mining");
    const Case cases[] = {
        {"first index", "0", 0},
        {"last index", std::to_string(last), last},
        {"leading zero is still the index", "0" + std::to_string(mining), mining},
        {"past the catalogue", std::to_string(last + 1), std::nullopt},
        {"huge index", "99999999999999999999999", std::nullopt},
        {"negative index", "-1", std::nullopt},
        {"signed index", "+" + std::to_string(mining), std::nullopt},
        {"lower case", "mining", mining},
        {"upper case", "WOODCUTTING", SkillIndex("Woodcutting")},
        {"first word of a long label", "combat", SkillIndex("Combat (Attack, Strength, Defense, Ranger)")},
        {"whole long label in any case", "combat (attack, strength, defense, ranger)",
         SkillIndex("Combat (Attack, Strength, Defense, Ranger)")},
        {"a later word is not a name", "Attack", std::nullopt},
        {"prefix is not a name", "Min", std::nullopt},
        {"blanks are not trimmed", " mining", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FindSkill(c.name), c.index);
    }
}

TEST(RunCli, SameResultAsTheProcessWouldPrint)
{
    // 83 is the first XP of level 2, hence "2". A usage error leaves the output text empty and
    // puts the full line, newline included, in the error text.
    const std::vector<std::string_view> args = {"level", "83"};
    EXPECT_EQ(RunCli(args), (CliResult{0, "2\n", ""}));
    const std::vector<std::string_view> bad = {"level", "8x3"};
    const CliResult failure = RunCli(bad);
    EXPECT_EQ(failure.status, UsageError);
    EXPECT_EQ(failure.out, "");
    EXPECT_EQ(failure.err, "zenkel-cli: XP is not a number: '8x3'\n");
}

}  // namespace
