// A field's text read as a signed 32-bit integer. Always: an optional '-' and decimal digits
// whose value fits read as that value; rejected text reads 0. Our choices:
// surrounding blanks are ignored, a leading '+' is accepted, digits may be
// grouped in threes with commas, out-of-range digit strings saturate to the
// nearer int32 bound, and anything else is rejected.
#include "platform/field_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

struct Accepted {
    std::string_view text;
    std::int32_t value;
};

class FieldTextAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(FieldTextAccepts, ReadsTheValue)
{
    const Accepted& c = GetParam();
    EXPECT_EQ(ParseFieldInteger(c.text), std::optional<std::int32_t>(c.value)) << '"' << c.text << '"';
    EXPECT_EQ(FieldTextToInt(c.text), c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Plain, FieldTextAccepts,
                         testing::Values(Accepted{"0", 0}, Accepted{"1", 1}, Accepted{"1500", 1500},
                                         Accepted{"13034431", 13034431}, Accepted{"-5", -5}, Accepted{"-0", 0},
                                         Accepted{"007", 7}, Accepted{"-007", -7}, Accepted{"2147483647", Int32Max},
                                         Accepted{"-2147483648", Int32Min}, Accepted{"-2147483647", Int32Min + 1},
                                         Accepted{"00000000000000000000042", 42}));

INSTANTIATE_TEST_SUITE_P(Blanks, FieldTextAccepts,
                         testing::Values(Accepted{" 12", 12}, Accepted{"12 ", 12}, Accepted{"  12  ", 12},
                                         Accepted{"\t-3\r\n", -3}, Accepted{"\v\f7", 7}, Accepted{" +9 ", 9}));

INSTANTIATE_TEST_SUITE_P(Plus, FieldTextAccepts,
                         testing::Values(Accepted{"+1", 1}, Accepted{"+0", 0}, Accepted{"+2147483647", Int32Max},
                                         Accepted{"+1,000", 1000}));

INSTANTIATE_TEST_SUITE_P(Grouped, FieldTextAccepts,
                         testing::Values(Accepted{"13,034,431", 13034431}, Accepted{"1,000", 1000},
                                         Accepted{"12,345", 12345}, Accepted{"123,456", 123456},
                                         Accepted{"-2,147,483,648", Int32Min}, Accepted{"2,147,483,647", Int32Max},
                                         Accepted{"0,000", 0}, Accepted{" 1,500 ", 1500}));

INSTANTIATE_TEST_SUITE_P(Saturated, FieldTextAccepts,
                         testing::Values(Accepted{"2147483648", Int32Max}, Accepted{"-2147483649", Int32Min},
                                         Accepted{"99999999999999999999999999", Int32Max},
                                         Accepted{"-99999999999999999999999999", Int32Min},
                                         Accepted{"4294967296", Int32Max}, Accepted{"-4294967296", Int32Min},
                                         Accepted{"+9223372036854775808", Int32Max},
                                         Accepted{"2,147,483,648", Int32Max}, Accepted{"-9,999,999,999", Int32Min}));

class FieldTextRejects : public testing::TestWithParam<std::string_view> {};

TEST_P(FieldTextRejects, ReadsZero)
{
    const std::string_view text = GetParam();
    EXPECT_EQ(ParseFieldInteger(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(FieldTextToInt(text), 0) << '"' << text << '"';
}

INSTANTIATE_TEST_SUITE_P(Empty, FieldTextRejects, testing::Values("", " ", "\t\n", "-", "+", " - ", ","));

INSTANTIATE_TEST_SUITE_P(Signs, FieldTextRejects,
                         testing::Values("--5", "+-5", "-+5", "++5", "- 5", "+ 5", "5-", "5+", "1-2"));

INSTANTIATE_TEST_SUITE_P(Trailing, FieldTextRejects,
                         testing::Values("12abc", "abc12", "12 34", "1.5", "1.", ".5", "1e3", "0x10", "1_000", "1'000",
                                         "12 a", "\xb2"));

INSTANTIATE_TEST_SUITE_P(BadGroups, FieldTextRejects,
                         testing::Values(",000", "1,", "1,00", "1,0000", "1234,567", "1,,000", "1,000,", "1,000,00",
                                         "1, 000", "1 ,000", "12,34,567", "-,100", "1,000.5", "1.000"));

TEST(FieldText, EmbeddedNulIsNotABlank)
{
    using namespace std::string_view_literals;
    EXPECT_EQ(FieldTextToInt("12\0"sv), 0);
    EXPECT_EQ(FieldTextToInt("\0"
                             "12"sv),
              0);
    EXPECT_EQ(FieldTextToInt("1\0"
                             "2"sv),
              0);
}

TEST(FieldText, RoundTripsEveryBoundary)
{
    for (const std::int32_t value : {Int32Min, Int32Min + 1, -1, 0, 1, 83, 13034431, Int32Max - 1, Int32Max})
        EXPECT_EQ(FieldTextToInt(std::to_string(value)), value);
}

}  // namespace
