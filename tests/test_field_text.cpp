// A field's text read as a signed 32-bit integer. Always: an optional '-' and decimal digits
// whose value fits read as that value; rejected text reads 0. Our choices:
// surrounding blanks are ignored, a leading '+' is accepted, digits may be
// grouped in threes with commas, out-of-range digit strings saturate to the
// nearer int32 bound, and anything else is rejected.
#include "platform/field_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// The two limits play two parts below: values that text can spell exactly, and the results
// expected when text overshoots them. "2147483647" and "2147483648" must both give Int32Max, the
// first by plain reading and the second by saturation.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// What a window's integer field reads: text that is not a number reads as 0.
std::int32_t FieldValue(std::string_view text)
{
    // The fallback folds a rejection into the same 0 that "0" gives, so this result alone cannot
    // show which happened. The parameterised tests therefore check the optional as well.
    return ParseFieldInteger(text).value_or(0);
}

// A field text spelled with letters and digits only, for test names:
// "-1,000" becomes "Minus1Comma000".
std::string Spelled(std::string_view text)
{
    // GoogleTest does not accept an empty parameter name, so the empty text needs a word of its
    // own.
    if (text.empty())
        return "Nothing";
    std::string name;
    for (const char c : text) {
        switch (c) {
            case '-':
                name += "Minus";
                break;
            case '+':
                name += "Plus";
                break;
            case ',':
                name += "Comma";
                break;
            case '.':
                name += "Dot";
                break;
            case ' ':
                name += "Space";
                break;
            case '\t':
                name += "Tab";
                break;
            case '\n':
                name += "Newline";
                break;
            case '\r':
                name += "Return";
                break;
            case '\v':
                name += "VerticalTab";
                break;
            case '\f':
                name += "FormFeed";
                break;
            // Underscores are spelled out too, because GoogleTest reserves them as separators in
            // the full test names it builds.
            case '_':
                name += "Underscore";
                break;
            case '\'':
                name += "Apostrophe";
                break;
            default:
                // The cast matters where char is signed: a byte such as '\xb2' would be negative
                // there, and passing that to isalnum is undefined.
                if (std::isalnum(static_cast<unsigned char>(c))) {
                    name += c;
                } else {
                    constexpr char hex[] = "0123456789ABCDEF";
                    const auto byte = static_cast<unsigned char>(c);
                    name += "Byte";
                    // The high four bits come first, so byte 0xB2 picks hex[11] and hex[2] and is
                    // named "ByteB2".
                    name += hex[byte >> 4];
                    name += hex[byte & 15];
                }
        }
    }
    return name;
}

// The view does not own its text. The rows below use string literals, which live for the whole
// run, so the copies GoogleTest keeps stay valid; a temporary std::string here would dangle.
struct Accepted {
    std::string_view text;
    std::int32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Accepted. PrintToString quotes the text and escapes control characters, which keeps tabs and
// newlines visible in a failure message.
void PrintTo(const Accepted& c, std::ostream* out)
{
    *out << testing::PrintToString(c.text) << " reads " << c.value;
}

// Names must be unique within one instantiation. Spelling out blanks ensures this for rows such as
// " 12" and "12 ", which become "Space12" and "12Space".
std::string AcceptedName(const testing::TestParamInfo<Accepted>& info)
{
    return Spelled(info.param.text);
}

std::string RejectedName(const testing::TestParamInfo<std::string_view>& info)
{
    return Spelled(info.param);
}

class FieldTextAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(FieldTextAccepts, ReadsTheValue)
{
    const Accepted& c = GetParam();
    EXPECT_EQ(ParseFieldInteger(c.text), std::optional<std::int32_t>(c.value)) << '"' << c.text << '"';
    EXPECT_EQ(FieldValue(c.text), c.value) << '"' << c.text << '"';
}

// Leading zeros neither switch to octal nor count towards overflow: the last row has far more
// digits than an int32 can need, yet reads 42. The magnitude of "-2147483648" is one more than
// Int32Max, so it cannot be held as a positive int32 and then negated.
INSTANTIATE_TEST_SUITE_P(Plain, FieldTextAccepts,
                         testing::Values(Accepted{"0", 0}, Accepted{"1", 1}, Accepted{"1500", 1500},
                                         Accepted{"13034431", 13034431}, Accepted{"-5", -5}, Accepted{"-0", 0},
                                         Accepted{"007", 7}, Accepted{"-007", -7}, Accepted{"2147483647", Int32Max},
                                         Accepted{"-2147483648", Int32Min}, Accepted{"-2147483647", Int32Min + 1},
                                         Accepted{"00000000000000000000042", 42}),
                         AcceptedName);

// Together these rows cover the six whitespace characters of the C locale. In " +9 " the blanks
// lie outside the sign; a blank between sign and digit is rejected further down.
INSTANTIATE_TEST_SUITE_P(Blanks, FieldTextAccepts,
                         testing::Values(Accepted{" 12", 12}, Accepted{"12 ", 12}, Accepted{"  12  ", 12},
                                         Accepted{"\t-3\r\n", -3}, Accepted{"\v\f7", 7}, Accepted{" +9 ", 9}),
                         AcceptedName);

INSTANTIATE_TEST_SUITE_P(Plus, FieldTextAccepts,
                         testing::Values(Accepted{"+1", 1}, Accepted{"+0", 0}, Accepted{"+2147483647", Int32Max},
                                         Accepted{"+1,000", 1000}),
                         AcceptedName);

// The first group may have one to three digits and each later one has exactly three. Zeros follow
// the same rule, so "0,000" is valid.
INSTANTIATE_TEST_SUITE_P(Grouped, FieldTextAccepts,
                         testing::Values(Accepted{"13,034,431", 13034431}, Accepted{"1,000", 1000},
                                         Accepted{"12,345", 12345}, Accepted{"123,456", 123456},
                                         Accepted{"-2,147,483,648", Int32Min}, Accepted{"2,147,483,647", Int32Max},
                                         Accepted{"0,000", 0}, Accepted{" 1,500 ", 1500}),
                         AcceptedName);

// These values catch arithmetic that wraps instead of clamping: 4294967296 is 2^32 and would
// become 0 in 32 bits, 9223372036854775808 is 2^63 and just misses a signed 64-bit integer, and
// the long runs of nines exceed 64 bits altogether.
INSTANTIATE_TEST_SUITE_P(Saturated, FieldTextAccepts,
                         testing::Values(Accepted{"2147483648", Int32Max}, Accepted{"-2147483649", Int32Min},
                                         Accepted{"99999999999999999999999999", Int32Max},
                                         Accepted{"-99999999999999999999999999", Int32Min},
                                         Accepted{"4294967296", Int32Max}, Accepted{"-4294967296", Int32Min},
                                         Accepted{"+9223372036854775808", Int32Max},
                                         Accepted{"2,147,483,648", Int32Max}, Accepted{"-9,999,999,999", Int32Min}),
                         AcceptedName);

class FieldTextRejects : public testing::TestWithParam<std::string_view> {};

TEST_P(FieldTextRejects, ReadsZero)
{
    const std::string_view text = GetParam();
    // This is the check that tells a rejection from a text that really reads as zero.
    EXPECT_EQ(ParseFieldInteger(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(FieldValue(text), 0) << '"' << text << '"';
}

// A sign, a comma or blanks without a single digit do not make a number.
INSTANTIATE_TEST_SUITE_P(Empty, FieldTextRejects, testing::Values("", " ", "\t\n", "-", "+", " - ", ","), RejectedName);

INSTANTIATE_TEST_SUITE_P(Signs, FieldTextRejects,
                         testing::Values("--5", "+-5", "-+5", "++5", "- 5", "+ 5", "5-", "5+", "1-2"), RejectedName);

// The whole text has to be consumed. A parser that stops at the first foreign character, as strtol
// does, would read "12abc" as 12 and "1e3" as 1.
INSTANTIATE_TEST_SUITE_P(Trailing, FieldTextRejects,
                         testing::Values("12abc", "abc12", "12 34", "1.5", "1.", ".5", "1e3", "0x10", "1_000", "1'000",
                                         "12 a", "\xb2"),
                         RejectedName);

// One comma puts the whole number under the grouping rule: "1234,567" fails on its first group,
// "12,34,567" on its middle one and "1,000," on its empty last one.
INSTANTIATE_TEST_SUITE_P(BadGroups, FieldTextRejects,
                         testing::Values(",000", "1,", "1,00", "1,0000", "1234,567", "1,,000", "1,000,", "1,000,00",
                                         "1, 000", "1 ,000", "12,34,567", "-,100", "1,000.5", "1.000"),
                         RejectedName);

TEST(FieldText, EmbeddedNulIsNotABlank)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL in the view, giving length 3. A conversion from const char*
    // would stop at the NUL and test plain "12" instead.
    EXPECT_EQ(FieldValue("12\0"sv), 0);
    // The literal is split because "\012" would be a single octal escape, a newline, rather than a
    // NUL followed by "12".
    EXPECT_EQ(FieldValue("\0"
                         "12"sv),
              0);
    EXPECT_EQ(FieldValue("1\0"
                         "2"sv),
              0);
}

TEST(FieldText, RoundTripsEveryBoundary)
{
    for (const std::int32_t value : {Int32Min, Int32Min + 1, -1, 0, 1, 83, 13034431, Int32Max - 1, Int32Max})
        EXPECT_EQ(FieldValue(std::to_string(value)), value);
}

}  // namespace
