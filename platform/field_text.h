// Reading a numeric field's text as a signed 32-bit integer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Accepts, after trimming surrounding blanks: an optional sign ('-' or '+')
// followed by either plain decimal digits or digits grouped in threes with
// commas ("13,034,431"). A value outside int32 saturates to the nearer bound.
// Anything else is not a number.
std::optional<std::int32_t> ParseFieldInteger(std::string_view text);
