// The experience curve and the level an XP amount gives.
#include "core/experience.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A non-negative integer as little-endian base-2^32 limbs: just enough
// arithmetic to compare k^7 with 300^7 * 2^l exactly.
using BigUnsigned = std::vector<std::uint32_t>;

BigUnsigned MultiplySmall(BigUnsigned value, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : value) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        value.push_back(static_cast<std::uint32_t>(carry));
    return value;
}

bool LessOrEqual(const BigUnsigned& a, const BigUnsigned& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    return true;
}

BigUnsigned SeventhPower(std::uint32_t k)
{
    BigUnsigned value{1};
    for (int i = 0; i < 7; ++i)
        value = MultiplySmall(value, k);
    return value;
}

// floor(300 * 2^(l/7)), exactly: the largest k with k^7 <= 300^7 * 2^l. A
// floating-point estimate picks the start; the exact comparison settles it,
// so no rounding of pow() (at l a multiple of 7 or anywhere) can leak in.
std::int64_t FlooredPowerTerm(int l)
{
    BigUnsigned bound{1};
    for (int i = 0; i < 7; ++i)
        bound = MultiplySmall(bound, 300);
    for (int i = 0; i < l; ++i)
        bound = MultiplySmall(bound, 2);

    auto k = static_cast<std::uint32_t>(std::floor(300.0L * std::pow(2.0L, static_cast<long double>(l) / 7.0L)));
    while (!LessOrEqual(SeventhPower(k), bound))
        --k;
    while (LessOrEqual(SeventhPower(k + 1), bound))
        ++k;
    return k;
}

// XP(L) = floor(S(L) / 4), S(L) = sum over l = 1 .. L-1 of floor(l + 300 * 2^(l/7)).
std::vector<std::int64_t> ThresholdsFromRule()
{
    std::vector<std::int64_t> thresholds(MaxLevel + 1, 0);
    std::int64_t sum = 0;
    for (int level = 1; level <= MaxLevel; ++level) {
        thresholds[static_cast<std::size_t>(level)] = sum / 4;
        sum += level + FlooredPowerTerm(level);
    }
    return thresholds;
}

TEST(ExperienceTable, MatchesTheRuleAtEveryLevel)
{
    const std::vector<std::int64_t> expected = ThresholdsFromRule();
    for (int level = 1; level <= MaxLevel; ++level)
        EXPECT_EQ(ExperienceTable[static_cast<std::size_t>(level)], expected[static_cast<std::size_t>(level)])
            << "level " << level;
}

TEST(ExperienceTable, ExactTermsAtMultiplesOfSeven)
{
    // 2^(l/7) is a whole power of two there, so the term is exact.
    for (int l = 7; l < MaxLevel; l += 7)
        EXPECT_EQ(FlooredPowerTerm(l), std::int64_t{300} << (l / 7)) << "l " << l;
}

TEST(ExperienceTable, TellingRows)
{
    struct Row {
        int level;
        std::int32_t xp;
    };
    const Row rows[] = {{1, 0},     {2, 83},      {3, 174},      {10, 1154},     {11, 1358},
                        {12, 1584}, {50, 101333}, {92, 6517253}, {98, 11805606}, {99, 13034431}};
    for (const Row& row : rows)
        EXPECT_EQ(ExperienceTable[static_cast<std::size_t>(row.level)], row.xp) << "level " << row.level;
    EXPECT_EQ(ExperienceTable.size(), 100U);
    EXPECT_EQ(ExperienceTable[0], 0);
}

TEST(ExperienceTable, StrictlyIncreasing)
{
    for (int level = 2; level <= MaxLevel; ++level)
        EXPECT_LT(ExperienceTable[static_cast<std::size_t>(level - 1)],
                  ExperienceTable[static_cast<std::size_t>(level)])
            << "level " << level;
}

TEST(LevelForExperience, Edges)
{
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t xp;
        int level;
    };
    const Case cases[] = {
        {min, 0},      {min + 1, 0},   {-2140000000, 0}, {-1, 0},        {0, 1},        {82, 1},    {83, 2},
        {173, 2},      {174, 3},       {1357, 10},       {1358, 11},     {1500, 11},    {1584, 12}, {6517252, 91},
        {6517253, 92}, {13034430, 98}, {13034431, 99},   {13034432, 99}, {max - 1, 99}, {max, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelForExperience(c.xp), c.level) << "xp " << c.xp;
}

TEST(LevelForExperience, EveryThresholdAndItsNeighbour)
{
    for (int level = 1; level <= MaxLevel; ++level) {
        const std::int32_t threshold = ExperienceTable[static_cast<std::size_t>(level)];
        EXPECT_EQ(LevelForExperience(threshold), level) << "level " << level;
        EXPECT_EQ(LevelForExperience(threshold - 1), level - 1) << "level " << level;
    }
}

}  // namespace
