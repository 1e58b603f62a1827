// Printers for test failures and diagnostics. Kept apart from the formula so
// a program that prints nothing links none of the stream library.
#include "combat/combat_ratings.h"

#include <limits>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const CombatRatings& ratings)
{
    const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
    out << "{close " << ratings.close << ", ranger " << ratings.ranger << ", magic " << ratings.magic << '}';
    out.precision(precision);
    return out;
}

std::ostream& operator<<(std::ostream& out, const CombatRatingTexts& texts)
{
    return out << "{\"" << texts.close << "\", \"" << texts.ranger << "\", \"" << texts.magic << "\"}";
}
