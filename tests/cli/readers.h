// Strict readers for the tool's CSV and JSON output, written independently of
// the writers so a test can read back what the tool printed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's value, or a number as written
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;  // in document order

    const JsonValue* Member(std::string_view key) const;
};

// RFC 8259, rejecting duplicate keys and anything after the value but blanks.
// On failure `error` says where and why.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

// RFC 4180: records end in CRLF (the last one too), quoted fields may hold
// commas, doubled quotes, CR and LF.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text, std::string& error);
