// The skills the calculator charts and their training actions, as constant data.
#pragma once

#include <array>
#include <iosfwd>
#include <span>
#include <string_view>

enum class MultiplierPrecision { Single, Double };

struct SkillAction {
    std::string_view label;
    int requiredLevel;  // 0 means the column is always shown
    double xpPerAction;
    MultiplierPrecision precision;
    int width;  // column width in pixels
    // 1 / xpPerAction rounded to `precision`, widened back to double. Counts
    // are computed with this value, so its rounding decides exact halves.
    double multiplier;

    bool operator==(const SkillAction&) const = default;
};

constexpr double StoredMultiplier(double xpPerAction, MultiplierPrecision precision)
{
    const double reciprocal = 1.0 / xpPerAction;
    return precision == MultiplierPrecision::Single ? static_cast<double>(static_cast<float>(reciprocal)) : reciprocal;
}

constexpr SkillAction MakeAction(std::string_view label, int requiredLevel, double xpPerAction,
                                 MultiplierPrecision precision, int width)
{
    return {label, requiredLevel, xpPerAction, precision, width, StoredMultiplier(xpPerAction, precision)};
}

std::ostream& operator<<(std::ostream& out, MultiplierPrecision precision);
std::ostream& operator<<(std::ostream& out, const SkillAction& action);  // every digit of the numbers

struct SkillDef {
    std::string_view listLabel;
    std::span<const SkillAction> actions;
};

inline constexpr std::size_t SkillCount = 11;
extern const std::array<SkillDef, SkillCount> SkillCatalogue;
