/*
 * Computes three ratings as weighted sums of levels and turns them into display texts. Defense,
 * hitpoint and prayer form a share common to all three; each rating adds its own attack terms to
 * it. Where a value is narrowed to float and where it stays double is part of the result, as is
 * the order of the additions. FormatFixed2 then rounds on decimal digits instead of the binary
 * value.
 */
#include "combat/combat_ratings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace {

// The coefficients are single-precision constants, widened exactly.
constexpr float AttackWeight = 0.32707f;
constexpr float StrengthWeight = 0.324f;
constexpr float DefenseWeight = 0.249f;
constexpr float HitpointWeight = 0.25f;
constexpr float PrayerWeight = 0.124f;
constexpr float RangerWeight = 0.4865f;
constexpr float MagicWeight = 0.4834f;

// A double product narrowed to single precision.
double SingleProduct(std::int32_t level, float weight)
{
    // A level of up to 99 needs 7 bits and a weight 24, so their product is exact in a double but
    // may be rounded here to the 24 bits of a float. Product skips that rounding, so the two are
    // not interchangeable.
    return static_cast<float>(static_cast<double>(level) * static_cast<double>(weight));
}

double Product(std::int32_t level, float weight)
{
    return static_cast<double>(level) * static_cast<double>(weight);
}

}  // namespace

CombatRatings ComputeCombatRatings(std::int32_t attack, std::int32_t strength, std::int32_t defense,
                                   std::int32_t hitpoint, std::int32_t ranger, std::int32_t prayer, std::int32_t magic)
{
    const double d = SingleProduct(defense, DefenseWeight);
    const double h = SingleProduct(hitpoint, HitpointWeight);
    const double p = SingleProduct(prayer, PrayerWeight);

    // Left to right, one double rounding per operation.
    CombatRatings ratings{};
    ratings.close = (((Product(attack, AttackWeight) + Product(strength, StrengthWeight)) + d) + h) + p;
    ratings.ranger = ((Product(ranger, RangerWeight) + d) + h) + p;
    // Only this sum is narrowed to float as a whole; close and ranger keep their double result.
    ratings.magic = static_cast<float>(((Product(magic, MagicWeight) + d) + h) + p);
    return ratings;
}

std::string FormatFixed2(double value, int width)
{
    std::string text;
    if (!std::isfinite(value)) {
        text = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    } else {
        // d.dddddddddddddddde[+-]xx: 17 significant digits.
        char buffer[40];
#if __cpp_lib_to_chars >= 201611L
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16).ptr;
#else
        // A library without floating-point to_chars (emscripten's): printf's
        // %.16e is exactly rounded too and gives the same text.
        const char* end = buffer + std::snprintf(buffer, sizeof buffer, "%.16e", value);
#endif
        const bool negative = buffer[0] == '-';
        const char* mantissa = buffer + (negative ? 1 : 0);
        char digits[17];
        digits[0] = mantissa[0];
        for (int i = 1; i < 17; ++i)
            digits[i] = mantissa[i + 1];
        const char* exponentText = mantissa + 19;  // past "d." + 16 digits + 'e'
        int exponent = 0;
        // from_chars accepts a minus sign but not a plus, so a '+' has to be stepped over.
        std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), end, exponent);

        // Digits 0..kept-1 reach down to the hundredths place; the digit after
        // them alone decides the rounding. `scaled` is the value times 100.
        const int kept = exponent + 3;
        std::string scaled;
        for (int i = 0; i < kept; ++i)
            scaled.push_back(i < 17 ? digits[i] : '0');
        // For 10.625 the exponent is 1 and kept is 4: "1062" is kept, the next digit 5 rounds it
        // up to "1063", and the text is "10.63". With a negative kept the value is below 0.001 and
        // nothing is rounded up.
        if (kept >= 0 && kept < 17 && digits[kept] >= '5') {
            auto it = scaled.rbegin();
            for (; it != scaled.rend() && *it == '9'; ++it)
                *it = '0';
            // All digits were 9, or none were kept. 9.999 goes from "999" to "000" and then
            // "1000", giving "10.00"; 0.005 goes from "" to "1", giving "0.01".
            if (it == scaled.rend())
                scaled.insert(scaled.begin(), '1');
            else
                ++*it;
        }
        // At least three digits are needed so that one stands before the point: "5" becomes "005"
        // and then "0.05".
        if (scaled.size() < 3)
            scaled.insert(0, 3 - scaled.size(), '0');
        scaled.insert(scaled.size() - 2, 1, '.');
        text = (negative ? "-" : "") + scaled;
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

CombatRatingTexts InitialCombatRatingTexts()
{
    return {"Close Combat:    0.0", "Ranger Combat:    0.0", "Magic Combat:    0.0"};
}

CombatRatingTexts FormatCombatRatings(const CombatRatings& ratings)
{
    return {"Close Combat: " + FormatFixed2(ratings.close), "Ranger Combat: " + FormatFixed2(ratings.ranger),
            "Magic Combat: " + FormatFixed2(ratings.magic)};
}
