#include "core/experience.h"

#include <algorithm>

int LevelForExperience(std::int32_t xp)
{
    // The thresholds strictly increase, so the count of those <= xp is a
    // binary search over entries 1..99.
    const auto first = ExperienceTable.begin() + 1;
    return static_cast<int>(std::upper_bound(first, ExperienceTable.end(), xp) - first);
}
