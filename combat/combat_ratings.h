// The three combat ratings computed from seven levels, and their texts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct CombatRatings {
    double close;
    double ranger;
    double magic;

    bool operator==(const CombatRatings&) const = default;
};

CombatRatings ComputeCombatRatings(std::int32_t attack, std::int32_t strength, std::int32_t defense,
                                   std::int32_t hitpoint, std::int32_t ranger, std::int32_t prayer, std::int32_t magic);

struct CombatRatingTexts {
    std::string close;
    std::string ranger;
    std::string magic;

    bool operator==(const CombatRatingTexts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CombatRatings& ratings);  // every digit of each value
std::ostream& operator<<(std::ostream& out, const CombatRatingTexts& texts);

// What the result fields show before the first calculation.
CombatRatingTexts InitialCombatRatingTexts();

// "Close Combat: %6.2f" and so on, rounded as FormatFixed2 does.
CombatRatingTexts FormatCombatRatings(const CombatRatings& ratings);

// `value` with two decimals, right-aligned in at least `width` characters.
// The value is first written to 17 significant digits and that digit string
// is rounded half away from zero, so 10.625 gives "10.63" (the C library
// would round the binary value and give 10.62).
std::string FormatFixed2(double value, int width = 6);
