// The progress table as plain text, CSV or JSON for the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ProgressTable;

// The level label, then the header and the rows in aligned columns.
std::string TableAsText(const ProgressTable& table);

// The header row and the rows, RFC 4180 with CRLF line ends.
std::string TableAsCsv(const ProgressTable& table);

// One object on one line, ending in a newline.
std::string TableAsJson(std::string_view skillLabel, std::int32_t xp, int level, const ProgressTable& table);

// One CSV field, quoted only when it holds a comma, a quote, CR or LF.
std::string CsvField(std::string_view text);

// A JSON string literal, quotes included.
std::string JsonString(std::string_view text);
