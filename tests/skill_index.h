// Where a skill sits in the catalogue, found by its list label, so the tests
// name skills and not positions.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

inline std::size_t SkillIndex(std::string_view listLabel)
{
    for (std::size_t i = 0; i < SkillCatalogue.size(); ++i) {
        if (SkillCatalogue[i].listLabel == listLabel)
            return i;
    }
    throw std::invalid_argument("no skill labelled " + std::string(listLabel));
}
