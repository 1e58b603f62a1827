// Printers for test failures and diagnostics. Kept apart from the tables so
// a program that prints nothing links none of the stream library.
#include "catalogue/catalogue.h"

#include <limits>
#include <ostream>

std::ostream& operator<<(std::ostream& out, MultiplierPrecision precision)
{
    return out << (precision == MultiplierPrecision::Single ? "Single" : "Double");
}

std::ostream& operator<<(std::ostream& out, const SkillAction& action)
{
    const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
    out << "{\"" << action.label << "\", level " << action.requiredLevel << ", xp " << action.xpPerAction << ", "
        << action.precision << ", width " << action.width << ", multiplier " << action.multiplier << '}';
    out.precision(precision);
    return out;
}
