// The rating formula, its single-precision roundings and the
// "%6.2f" texts with their fixed rounding of halves.
#include "combat/combat_ratings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Checks combat ratings from the seven levels to the finished text. Named levels pass through
// Compute into the calculation, and its three doubles are either compared directly or handed to
// FormatCombatRatings and compared as texts. A second set of tables feeds single values straight
// to FormatFixed2, so a failure can be placed either in the arithmetic or in the rounding of the
// text. The tests share no mutable state. The parameterized ones take their names from their data,
// so a new row needs a name that is unique within its instantiation.
struct Levels {
    // The cases fill this by position, so the order of the members matters: in {1, 1, 1, 10, 1, 1,
    // 1} the 10 is the Hitpoint level. Members left out stay zero.
    int attack = 0, strength = 0, defense = 0, hitpoint = 0, ranger = 0, prayer = 0, magic = 0;
};

// Unpacks the struct into seven arguments of the same type, where the compiler would not notice
// two of them swapped.
CombatRatings Compute(const Levels& l)
{
    return ComputeCombatRatings(l.attack, l.strength, l.defense, l.hitpoint, l.ranger, l.prayer, l.magic);
}

Levels All(int value)
{
    return {value, value, value, value, value, value, value};
}

struct RatingCase {
    // Becomes the test's name, so it may hold only letters and digits and must differ from the
    // other rows.
    const char* name;
    Levels levels;
    CombatRatingTexts texts;
};

// Lets a failing case be reported by its name instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const RatingCase& c)
{
    return out << c.name;
}

class Ratings : public testing::TestWithParam<RatingCase> {};

// Runs calculation and formatting together, so an expected text depends on the coefficients, on
// the precision of each sum and on the rounding to two decimals.
TEST_P(Ratings, ShowTheExpectedTexts)
{
    const RatingCase& c = GetParam();
    EXPECT_EQ(FormatCombatRatings(Compute(c.levels)), c.texts);
}

// A row can be checked by hand. With all levels at 1, close is 0.32707 + 0.324 + 0.249 + 0.25 +
// 0.124 = 1.27407, shown as 1.27. Attack -5 alone gives -1.63535, shown as -1.64. The later rows
// are picked so that the sum falls on or right beside a half of the last shown digit, where the
// precision of the sum decides the text.
INSTANTIATE_TEST_SUITE_P(
    KnownCases, Ratings,
    testing::Values(
        RatingCase{"AllOne", All(1), {"Close Combat:   1.27", "Ranger Combat:   1.11", "Magic Combat:   1.11"}},
        RatingCase{"HitpointTen",
                   {1, 1, 1, 10, 1, 1, 1},
                   {"Close Combat:   3.52", "Ranger Combat:   3.36", "Magic Combat:   3.36"}},
        RatingCase{"All99", All(99), {"Close Combat: 126.13", "Ranger Combat: 109.84", "Magic Combat: 109.53"}},
        RatingCase{"AllZero", All(0), {"Close Combat:   0.00", "Ranger Combat:   0.00", "Magic Combat:   0.00"}},
        RatingCase{"AttackMinus5",
                   {-5, 0, 0, 0, 0, 0, 0},
                   {"Close Combat:  -1.64", "Ranger Combat:   0.00", "Magic Combat:   0.00"}},
        RatingCase{"MagicNarrowedUp",
                   {0, 0, 1, 28, 0, 45, 40},
                   {"Close Combat:  12.83", "Ranger Combat:  12.83", "Magic Combat:  32.17"}},
        RatingCase{"All1000", All(1000), {"Close Combat: 1274.07", "Ranger Combat: 1109.50", "Magic Combat: 1106.40"}},
        RatingCase{"NearHalfStaysDouble",
                   {0, 0, 29, 0, 0, 96, 0},
                   {"Close Combat:  19.12", "Ranger Combat:  19.12", "Magic Combat:  19.13"}},
        RatingCase{"ExactHalfAwayFromZero",
                   {0, 0, 2, 11, 0, 40, 5},
                   {"Close Combat:   8.21", "Ranger Combat:   8.21", "Magic Combat:  10.63"}},
        RatingCase{"RangerNotNarrowed",
                   {0, 0, 1, 10, 4, 25, 0},
                   {"Close Combat:   5.85", "Ranger Combat:   7.79", "Magic Combat:   5.85"}}),
    [](const testing::TestParamInfo<RatingCase>& p) { return std::string(p.param.name); });

TEST(ComputeCombatRatings, MagicRoundsToSinglePrecisionCloseAndRangerStayDouble)
{
    // Defense 1, Hitpoint 28, Prayer 45, Magic 40: the double magic sum lies
    // below 32.165, its single-precision rounding above.
    const CombatRatings a = Compute({0, 0, 1, 28, 0, 45, 40});
    // In decimals the sum is 0.249 + 7 + 5.58 + 19.336 = 32.165, exactly between two shown texts.
    // Landing above it is what makes the text 32.17 and not 32.16.
    EXPECT_GT(a.magic, 32.165);
    EXPECT_LT(a.magic, 32.1650010);
    // A trip through float changes nothing, which proves that the value had already been rounded
    // to single precision.
    EXPECT_EQ(a.magic, static_cast<double>(static_cast<float>(a.magic)));

    // Defense 29, Prayer 96: close and ranger just under 19.125, magic exactly 19.125.
    const CombatRatings b = Compute({0, 0, 29, 0, 0, 96, 0});
    // The same levels give 7.221 + 11.904 = 19.125 on paper. The doubles stay a little below and
    // show 19.12, while magic is rounded onto the half and shows 19.13.
    EXPECT_LT(b.close, 19.125);
    EXPECT_GT(b.close, 19.124998);
    EXPECT_EQ(b.close, b.ranger);
    EXPECT_EQ(b.magic, 19.125);

    // Magic 5, Defense 2, Hitpoint 11, Prayer 40: exactly 10.625.
    EXPECT_EQ(Compute({0, 0, 2, 11, 0, 40, 5}).magic, 10.625);

    // Ranger 4, Defense 1, Hitpoint 10, Prayer 25: 7.7949998... kept in double.
    const CombatRatings c = Compute({0, 0, 1, 10, 4, 25, 0});
    EXPECT_LT(c.ranger, 7.795);
    EXPECT_GT(c.ranger, 7.7949990);
    // Narrowing to float lifts the value over the half, so a ranger sum kept in single precision
    // would change the shown text from 7.79 to 7.80.
    EXPECT_EQ(FormatFixed2(static_cast<float>(c.ranger)), "  7.80");  // what narrowing would show
}

// With one level at 1 and the rest at 0, the rating is the coefficient itself. The exact
// comparison with a widened float literal fails if a coefficient is written as a double, since
// 0.324f and 0.324 are different values.
TEST(ComputeCombatRatings, LevelsWeighInWithSinglePrecisionCoefficients)
{
    EXPECT_EQ(Compute({1, 0, 0, 0, 0, 0, 0}).close, static_cast<double>(0.32707f));
    EXPECT_EQ(Compute({0, 1, 0, 0, 0, 0, 0}).close, static_cast<double>(0.324f));
    EXPECT_EQ(Compute({0, 0, 0, 0, 1, 0, 0}).ranger, static_cast<double>(0.4865f));
    EXPECT_EQ(Compute({0, 0, 0, 0, 0, 0, 1}).magic, static_cast<double>(0.4834f));
    EXPECT_EQ(Compute({0, 0, 1, 0, 0, 0, 0}).ranger, static_cast<double>(0.249f));
    EXPECT_EQ(Compute({0, 0, 0, 0, 0, 1, 0}).ranger, static_cast<double>(0.124f));
    // A quarter is exact in binary, so this coefficient needs no float literal to match.
    EXPECT_EQ(Compute({0, 0, 0, 1, 0, 0, 0}).ranger, 0.25);
}

TEST(CombatRatings, PrintEveryDigitSoNearValuesDiffer)
{
    std::ostringstream out;
    // The neighbour of 19.125 towards zero would also print as 19.125 with the stream's default
    // six digits, and a failed comparison would then show two equal numbers.
    out << CombatRatings{19.125, std::nextafter(19.125, 0.0), 0.1} << ' '
        << CombatRatingTexts{"Close Combat:   1.27", "", "x"};
    EXPECT_EQ(out.str(),
              "{close 19.125, ranger 19.124999999999996, magic 0.10000000000000001} "
              "{\"Close Combat:   1.27\", \"\", \"x\"}");
}

// Covers both ends of the int range and a mix of signs, where the terms pull against each other.
TEST(ComputeCombatRatings, ExtremeLevels)
{
    constexpr int min = std::numeric_limits<int>::min();
    constexpr int max = std::numeric_limits<int>::max();
    for (const Levels& levels : {All(min), All(max), Levels{max, min, max, min, max, min, max}}) {
        const CombatRatings r = Compute(levels);
        EXPECT_TRUE(std::isfinite(r.close) && std::isfinite(r.ranger) && std::isfinite(r.magic));
        const CombatRatingTexts texts = FormatCombatRatings(r);
        // A search that may match only at position 0 is a test for the prefix. The digits are left
        // open here because the three inputs give different numbers.
        EXPECT_EQ(texts.close.rfind("Close Combat: ", 0), 0U);
    }
    // About 2147483647 * 1.27407. The number is far wider than six characters and must be printed
    // whole, with both decimals.
    EXPECT_EQ(FormatCombatRatings(Compute(All(max))).close, "Close Combat: 2736044479.35");
}

// The starting texts have one decimal but the same total length as a computed zero, "Close Combat:
// 0.00", so they are not what formatting three zeros would give.
TEST(CombatRatingTexts, BeforeTheFirstCalculation)
{
    EXPECT_EQ(InitialCombatRatingTexts(),
              (CombatRatingTexts{"Close Combat:    0.0", "Ranger Combat:    0.0", "Magic Combat:    0.0"}));
}

struct FormatCase {
    double value;
    const char* text;
};

// The shortest decimal text that reads back as `value`.
std::string Shortest(double value)
{
    char buffer[32];
    // Tries one digit more each time until the text reads back as the same double: 0.125 passes
    // through 0.1 and 0.12 before it stops. Seventeen digits identify any finite double, so the
    // loop ends there without another comparison.
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (digits == 17 || std::strtod(buffer, nullptr) == value)
            return buffer;
    }
}

// Seventeen digits keep neighbours such as 0.12499999999999999 and 0.125 apart in a failure
// report.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", c.value);
    *out << value << " as \"" << c.text << '"';
}

// "-0.125" names its case "Minus0_125", "1e-300" "1eMinus300".
std::string FormatCaseName(const testing::TestParamInfo<FormatCase>& info)
{
    // Test names may not contain a sign or a point, so these are spelled out. Building on the
    // shortest text keeps names readable and still distinct for distinct values.
    std::string name;
    for (const char c : Shortest(info.param.value)) {
        if (c == '-')
            name += "Minus";
        else if (c == '+')
            name += "Plus";
        else if (c == '.')
            name += '_';
        else
            name += c;
    }
    return name;
}

class Fixed2 : public testing::TestWithParam<FormatCase> {};

TEST_P(Fixed2, Formats)
{
    EXPECT_EQ(FormatFixed2(GetParam().value), GetParam().text) << GetParam().value;
}

// Each value here is exact in binary, so these are true halves. They go away from zero on both
// sides: 0.125 to 0.13 and -0.125 to -0.13, where rounding to even would give 0.12.
INSTANTIATE_TEST_SUITE_P(Halves, Fixed2,
                         testing::Values(FormatCase{0.125, "  0.13"}, FormatCase{0.375, "  0.38"},
                                         FormatCase{1.125, "  1.13"}, FormatCase{10.625, " 10.63"},
                                         FormatCase{19.125, " 19.13"}, FormatCase{2.5, "  2.50"},
                                         FormatCase{-0.125, " -0.13"}, FormatCase{-10.625, "-10.63"}),
                         FormatCaseName);

INSTANTIATE_TEST_SUITE_P(NearHalves, Fixed2,
                         testing::Values(
                             // The binary value decides only through its 17-digit text.
                             FormatCase{1.005, "  1.00"}, FormatCase{1.015, "  1.01"}, FormatCase{2.675, "  2.67"},
                             FormatCase{1.255, "  1.25"}, FormatCase{0.045, "  0.04"}, FormatCase{9.995, "  9.99"},
                             FormatCase{0.12499999999999999, "  0.12"}, FormatCase{0.12500000000000003, "  0.13"},
                             // 0.995 is 0.99499999999999999556 in binary, 9.9500000000000000e-01 in 17 digits.
                             FormatCase{0.995, "  1.00"}, FormatCase{-0.995, " -1.00"}, FormatCase{99.995, "100.00"},
                             FormatCase{999.995, "1000.00"}, FormatCase{19.124999046325684, " 19.12"}),
                         FormatCaseName);

// Six characters is the least width, filled with spaces on the left. Longer numbers are not cut,
// and a carry may add a digit, as when 999999.999 becomes 1000000.00.
INSTANTIATE_TEST_SUITE_P(Widths, Fixed2,
                         testing::Values(FormatCase{0.0, "  0.00"}, FormatCase{1.27, "  1.27"},
                                         FormatCase{126.13, "126.13"}, FormatCase{-1.64, " -1.64"},
                                         FormatCase{-12.5, "-12.50"}, FormatCase{-126.13, "-126.13"},
                                         FormatCase{1274.07, "1274.07"}, FormatCase{-1274.07, "-1274.07"},
                                         FormatCase{12345.678, "12345.68"}, FormatCase{999999.999, "1000000.00"}),
                         FormatCaseName);

INSTANTIATE_TEST_SUITE_P(Large, Fixed2,
                         testing::Values(FormatCase{1e20, "100000000000000000000.00"},
                                         // 2^60 = 1152921504606846976: beyond 17 digits come zeros.
                                         FormatCase{1152921504606846976.0, "1152921504606847000.00"},
                                         FormatCase{-1152921504606846976.0, "-1152921504606847000.00"},
                                         FormatCase{4294967295.125, "4294967295.13"},
                                         FormatCase{123456789012.345, "123456789012.35"}),
                         FormatCaseName);

// A negative value that rounds to nothing keeps its sign, so -0.004 and -0.0 both show -0.00.
INSTANTIATE_TEST_SUITE_P(Small, Fixed2,
                         testing::Values(FormatCase{0.005, "  0.01"},  // 5.0000000000000001e-03
                                         FormatCase{0.0049999, "  0.00"}, FormatCase{0.004, "  0.00"},
                                         FormatCase{0.0005, "  0.00"}, FormatCase{1e-300, "  0.00"},
                                         FormatCase{std::numeric_limits<double>::denorm_min(), "  0.00"},
                                         FormatCase{-0.004, " -0.00"}, FormatCase{-0.005, " -0.01"},
                                         FormatCase{-0.0, " -0.00"}),
                         FormatCaseName);

TEST(FormatFixed2, OtherWidths)
{
    EXPECT_EQ(FormatFixed2(1.5, 0), "1.50");
    EXPECT_EQ(FormatFixed2(1.5, 8), "    1.50");
    EXPECT_EQ(FormatFixed2(-1.5, 4), "-1.50");
}

}  // namespace
