/*
 * Turns a field's text into an int32 in three steps: trim the blanks and take off one sign, check
 * the shape of what is left, then add up the digits. The shape check comes first, so the adding
 * loop can skip commas and take every other character for a digit.
 */
#include "platform/field_text.h"

#include <algorithm>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Plain digits, or groups of three after a first group of one to three.
bool IsDigitText(std::string_view digits)
{
    if (digits.empty() || !IsDigit(digits.front()))
        return false;
    if (digits.find(',') == std::string_view::npos)
        return std::all_of(digits.begin(), digits.end(), IsDigit);
    std::size_t group = 0;
    bool first = true;
    for (char c : digits) {
        if (c == ',') {
            // Here a comma closes a group: "13,034" passes, while ",123" and "1234,567" fail.
            if (first ? (group == 0 || group > 3) : group != 3)
                return false;
            first = false;
            group = 0;
        } else if (IsDigit(c)) {
            ++group;
        } else {
            return false;
        }
    }
    // No comma closes the last group, so it is checked here: "12,34" ends with a group of two and
    // fails.
    return group == 3;
}

}  // namespace

std::optional<std::int32_t> ParseFieldInteger(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDigitText(text))
        return std::nullopt;

    // Accumulate the magnitude, stopping once it is past any int32 bound.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c == ',')
            continue;
        magnitude = magnitude * 10 + (c - '0');
        // Clamping at each step keeps the magnitude at 2147483648 or less, so the next
        // multiplication by ten fits in 64 bits however long the text is.
        if (magnitude > limit)
            magnitude = limit;
    }
    // The clamped magnitude 2147483648 is an int32 only with a minus sign; without one it becomes
    // 2147483647.
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(magnitude >= limit ? limit - 1 : magnitude);
}
