// libFuzzer target: the field text conversion, the progress table built at the
// XP it reads, and the rating texts of seven levels, each checked against
// properties that must hold for every input. A violation aborts.
//
// Input layout: byte 0 picks the skill (modulo the number of skills), byte 1
// is the length of the XP text that follows, or 255 for a raw int32 XP in the
// next four bytes (so the wrapping extremes are one mutation away); the rest
// holds seven level texts separated by '\n', and its first 28 bytes are also
// read as seven raw int32 levels.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "combat/combat_ratings.h"
#include "core/experience.h"
#include "core/progress_table.h"
#include "platform/field_text.h"

namespace {

// Ends the process through abort, which libFuzzer reports as a crash and answers by saving the
// input. Code after a failed Require therefore never runs, and later checks may rely on earlier
// ones.
[[noreturn]] void Violated(const char* property, std::string_view detail)
{
    // A string_view has no terminating zero, so its length goes in as the int precision that %.*s
    // expects.
    std::fprintf(stderr, "property violated: %s [%.*s]\n", property, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void Require(bool holds, const char* property, std::string_view detail = {})
{
    if (!holds)
        Violated(property, detail);
}

// The longest long long, -9223372036854775808, takes 20 characters, so 24 are enough and to_chars
// cannot run out of room. It writes no terminator; the returned ptr marks the end of the text.
std::string Decimal(long long value)
{
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Empty text fails, which is what refuses a lone sign and the empty group in "1,,234". Comparing
// with '0' and '9' directly keeps the result independent of the locale.
bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// An independent reading of the accepted forms: blanks trimmed, one optional
// sign, then plain digits or comma-separated groups of three after a first
// group of one to three; out-of-range values clamp to the int32 bounds.
std::optional<std::int32_t> ExpectedFieldValue(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    // A non-blank character is known to exist here, so find_last_not_of finds one too. For " 12 "
    // first is 1 and last is 2, giving a length of 2.
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    const bool negative = text.front() == '-';
    // Only one sign is taken off. "+-5" leaves "-5", which AllDigits then refuses.
    if (text.front() == '-' || text.front() == '+')
        text.remove_prefix(1);

    std::string digits;
    std::size_t groupStart = 0;
    bool firstGroup = true;
    while (true) {
        const std::size_t comma = text.find(',', groupStart);
        // Without a further comma the count is npos less groupStart, still beyond the end, so
        // substr takes all that remains.
        const std::string_view group = text.substr(groupStart, comma - groupStart);
        // The group rules apply once a comma has been seen on either side. "1234" has none and may
        // be any length; "1234,567" fails on its first group and "1,23" on its second.
        const bool grouped = comma != std::string_view::npos || !firstGroup;
        if (!AllDigits(group))
            return std::nullopt;
        if (grouped && (firstGroup ? group.size() > 3 : group.size() != 3))
            return std::nullopt;
        digits += group;
        if (comma == std::string_view::npos)
            break;
        groupStart = comma + 1;
        firstGroup = false;
    }

    // Leading zeros must not count towards the ten-digit limit below. For "000" the search gives
    // npos, min turns that into 3, and the magnitude is empty.
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view magnitude = std::string_view(digits).substr(significant);
    // 2147483648 is the magnitude of the lowest int32 and one more than the highest, so one bound
    // serves both signs.
    constexpr std::int64_t bound = std::int64_t{1} << 31;
    std::int64_t value = bound + 1;  // stands for "too large" when over 10 digits
    // Ten digits always fit in 64 bits. The argument value = 0 resets the "too large" mark before
    // the call, and an empty magnitude makes from_chars leave that zero in place.
    if (magnitude.size() <= 10)
        std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value = 0);
    // Negating in 64 bits avoids overflow: "-3000000000" is cut to 2147483648 and becomes
    // -2147483648, while "3000000000" becomes 2147483647.
    if (negative)
        return static_cast<std::int32_t>(-std::min(value, bound));
    return static_cast<std::int32_t>(std::min(value, bound - 1));
}

// Compares ParseFieldInteger with the independent reading, then feeds variations of the result
// back in. Refused text returns 0, so the caller can go on with a number.
std::int32_t CheckFieldText(std::string_view text)
{
    const std::optional<std::int32_t> parsed = ParseFieldInteger(text);
    Require(parsed == ExpectedFieldValue(text), "conversion reads the accepted forms", text);
    if (parsed) {
        const std::string plain = Decimal(*parsed);
        Require(ParseFieldInteger(plain) == parsed, "plain decimal text reads back", plain);
        // A plus sign replaces any minus, so -5 is tried as " +5" with a tab after it and must
        // read as 5. The lowest int32 has no positive counterpart: its digits must clamp to
        // INT32_MAX, and the negation is done in 64 bits for the same reason.
        Require(ParseFieldInteger(" +" + plain.substr(plain[0] == '-' ? 1 : 0) + "\t") ==
                    (*parsed < 0 ? std::optional(-static_cast<std::int64_t>(*parsed) > INT32_MAX
                                                     ? INT32_MAX
                                                     : static_cast<std::int32_t>(-static_cast<std::int64_t>(*parsed)))
                                 : parsed),
                "a plus sign and blanks change nothing", plain);
    }
    return parsed.value_or(0);
}

// Converting to a number and back accepts only the plain form: "007" returns as "7" and an empty
// cell as "0", so both fail.
bool IsCount(const std::string& cell)
{
    return cell == Decimal(std::strtoll(cell.c_str(), nullptr, 10)) && cell[0] != '-';
}

// Rebuilds what the table should hold from the skill, the XP and ExperienceTable, then compares
// label, columns and rows in that order. The row checks index cells by column, so the column
// checks have to come first.
void CheckTable(const SkillDef& skill, std::int32_t xp)
{
    const ProgressTable table = BuildProgressTable(skill, xp);
    const int level = LevelForExperience(xp);
    const std::string detail = std::string(skill.listLabel) + " at " + Decimal(xp);
    // Level 0 belongs to negative XP alone; an XP of 0 must already give level 1 or more.
    Require(level >= 0 && level <= MaxLevel && (xp < 0) == (level == 0), "level in range", detail);
    Require(table.levelLabel == " Level: " + Decimal(level), "level label", detail);

    Require(table.columns.size() >= 2, "level and XP columns", detail);
    Require(table.columns[0] == ProgressColumn{"Level", ColumnAlign::Center, 40}, "level column", detail);
    Require(table.columns[1] == ProgressColumn{"XP", ColumnAlign::Left, 60}, "XP column", detail);
    // Actions open at this level, in catalogue order. Entry k belongs to table column k + 2, after
    // Level and XP.
    std::vector<const SkillAction*> shown;
    for (const SkillAction& action : skill.actions) {
        if (action.requiredLevel <= level)
            shown.push_back(&action);
    }
    Require(table.columns.size() == shown.size() + 2, "one column per open action", detail);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const ProgressColumn& column = table.columns[k + 2];
        Require(
            column.header == shown[k]->label && column.align == ColumnAlign::Left && column.width == shown[k]->width,
            "action columns in catalogue order", detail);
    }

    // The number of rows is fixed only for XP of 0 or more. Rows built for negative XP still go
    // through the checks in the loop.
    if (xp >= 0)
        Require(table.rows.size() == static_cast<std::size_t>(MaxLevel - level), "rows are the levels ahead", detail);
    // Counted back from the last level, since rows must end there: with 3 rows and a MaxLevel of
    // 99 the first is 97.
    const int firstLevel = MaxLevel + 1 - static_cast<int>(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const RowCells& cells = table.rows[r].cells;
        const int target = firstLevel + static_cast<int>(r);
        const std::int32_t threshold = ExperienceTable[static_cast<std::size_t>(target)];
        Require(cells.size() == table.columns.size(), "one cell per column", detail);
        Require(cells[0] == Decimal(target), "rows ascend to 99", detail);
        Require(cells[1] == Decimal(threshold), "XP cell is the threshold", detail);
        // The 64-bit difference keeps its true value where int32 would wrap: a threshold of 100
        // less an XP of -2147483648 is 2147483748, above INT32_MAX, so every action cell in that
        // row must show "-".
        const std::int64_t remaining = std::int64_t{threshold} - xp;
        const bool wrapped = remaining > INT32_MAX;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const std::string cell(cells[k + 2]);
            if (wrapped) {
                Require(cell == "-", "wrapped difference shows -", detail);
                continue;
            }
            Require(cell != "-" && IsCount(cell), "a count where XP remains", detail);
            // Within one of the true quotient, whatever the multiplier's rounding.
            const double exact = static_cast<double>(remaining) / shown[k]->xpPerAction;
            const double count = static_cast<double>(std::strtoll(cell.c_str(), nullptr, 10));
            // Rounding to the nearest whole number accounts for 0.5, and the relative part grows
            // with the count: at a quotient of 1,000,000 the cell may be off by 1.5.
            Require(std::fabs(count - exact) <= 0.5 + 1e-6 * exact, "count rounds the quotient", detail + " " + cell);
        }
    }
    // At the last level no rows remain, so there is no first row to compare.
    if (xp >= 0 && !table.rows.empty())
        Require(firstLevel == level + 1, "first row is the next level", detail);
}

// Checks the shape of one rating line, then its number. The shape is a field at least six wide
// with two decimals: 3.5 gives "  3.50" and 1234.5 gives "1234.50" without padding.
void CheckRatingText(const std::string& text, std::string_view prefix, double value)
{
    // Must precede the substr below, which throws if the text is shorter than the prefix.
    Require(text.starts_with(prefix), "rating text prefix", text);
    const std::string_view number = std::string_view(text).substr(prefix.size());
    Require(number.size() >= 6, "at least six characters", text);
    const std::size_t start = number.find_first_not_of(' ');
    // Leading blanks are allowed only when they bring the number to exactly six characters; a
    // longer one must start at once.
    Require(start != std::string_view::npos && (start == 0 || number.size() == 6), "padded only to six", text);
    std::string_view digits = number.substr(start);
    if (digits.front() == '-')
        digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    // The test for npos stands first because the later terms use point as a position and length.
    Require(point != std::string_view::npos && point > 0 && AllDigits(digits.substr(0, point)) &&
                digits.size() == point + 3 && AllDigits(digits.substr(point + 1)),
            "[-]digits.dd", text);
    // "0.50" passes as its point is at 1; "03.50" does not.
    Require(point == 1 || digits[0] != '0', "no leading zeros", text);
    // strtod needs a terminated string, so the piece of the view is copied first, sign included.
    const double shown = std::strtod(std::string(number.substr(start)).c_str(), nullptr);
    // Two decimals may be off by half a hundredth; the relative term allows for double rounding in
    // very large values.
    Require(std::fabs(shown - value) <= 0.005 + 1e-12 * std::fabs(value), "two decimals of the value", text);
}

void CheckRatings(const std::int32_t (&levels)[7])
{
    const CombatRatings ratings =
        ComputeCombatRatings(levels[0], levels[1], levels[2], levels[3], levels[4], levels[5], levels[6]);
    // Going to float and back loses nothing only when the double already holds a single precision
    // value.
    Require(static_cast<double>(static_cast<float>(ratings.magic)) == ratings.magic, "magic is single precision");
    const CombatRatingTexts texts = FormatCombatRatings(ratings);
    CheckRatingText(texts.close, "Close Combat: ", ratings.close);
    CheckRatingText(texts.ranger, "Ranger Combat: ", ratings.ranger);
    CheckRatingText(texts.magic, "Magic Combat: ", ratings.magic);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The two header bytes must exist before either is read, and size - 2 below would wrap around
    // without this.
    if (size < 2)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const SkillDef& skill = SkillCatalogue[data[0] % SkillCatalogue.size()];
    constexpr std::uint8_t RawXp = 255;
    // The stated length is cut to the bytes that follow, which also keeps the later substr calls
    // in range.
    std::size_t xpLength = std::min<std::size_t>(data[1], size - 2);
    std::int32_t xp = 0;
    // With fewer than four bytes left, 255 is treated as an ordinary text length instead.
    if (data[1] == RawXp && size >= 2 + sizeof xp) {
        xpLength = sizeof xp;
        // memcpy because the bytes at data + 2 need not be aligned for an int32.
        std::memcpy(&xp, data + 2, sizeof xp);
        CheckFieldText(Decimal(xp));
    } else {
        xp = CheckFieldText(input.substr(2, xpLength));
    }
    CheckTable(skill, xp);

    std::string_view rest = input.substr(2 + xpLength);
    std::int32_t levels[7] = {};
    std::string_view fields = rest;
    // Once the lines run out, fields stays empty and each remaining level reads as 0, so short
    // inputs still give seven levels.
    for (std::int32_t& level : levels) {
        const std::size_t end = fields.find('\n');
        level = CheckFieldText(fields.substr(0, end));
        fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
    }
    CheckRatings(levels);

    // The same bytes serve again as raw integers, reaching extreme levels that would take long
    // digit strings to spell out.
    if (rest.size() >= sizeof levels) {
        std::memcpy(levels, rest.data(), sizeof levels);
        CheckRatings(levels);
    }
    return 0;
}
