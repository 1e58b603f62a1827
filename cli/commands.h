// The zenkel-cli commands, run on an argument list with the output captured,
// so the tool's behaviour can be checked without starting a process.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CliResult {
    int status = 0;   // 0 on success, UsageError otherwise
    std::string out;  // what goes to standard output
    std::string err;  // at most one line, for standard error

    bool operator==(const CliResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CliResult& result);

// Exit statuses: a mistake on the command line, and output that could not
// be written.
inline constexpr int UsageError = 2;
inline constexpr int WriteError = 1;

// `args` excludes the program name.
CliResult RunCli(std::span<const std::string_view> args);

// A catalogue index as 'zenkel-cli skills' lists them, a whole list label or
// its first word, ignoring case.
std::optional<std::size_t> FindSkill(std::string_view name);
