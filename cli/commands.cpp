/*
 * Turns an argument list into an exit status and the texts for the two output streams, without
 * writing to either stream itself. RunCli answers help and version requests first, then finds the
 * command's row in Commands, sorts its arguments into positionals and options, checks their number
 * and hands them to RunCommand. RunCommand indexes the positionals without checking, so it relies
 * on that count. Mistakes found on the way are returned as values built by Failure, and the first
 * one found ends the run.
 */
#include "cli/commands.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <vector>

#include "catalogue/catalogue.h"
#include "cli/table_formats.h"
#include "combat/combat_ratings.h"
#include "core/experience.h"
#include "core/progress_table.h"
#include "platform/field_text.h"
#include "version.h"

namespace {

// Written by hand beside the Commands table, so a new command or argument has to be added in both.
// The exit statuses named at the end are UsageError and WriteError.
constexpr std::string_view ToolHelp =
    "Usage: zenkel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Skill levels, progress tables and combat ratings from the command line.\n"
    "\n"
    "Commands:\n"
    "  skills                 list the skills, one 'INDEX<TAB>LABEL' per line\n"
    "  level XP               print the level that XP gives\n"
    "  table SKILL XP [--format text|csv|json]\n"
    "                         print the levels ahead and the actions each needs\n"
    "  combat ATTACK STRENGTH DEFENSE HITPOINT RANGER PRAYER MAGIC\n"
    "                         print the three combat ratings\n"
    "  help [COMMAND]         print this help or a command's help\n"
    "\n"
    "Options:\n"
    "  --help                 print help (also after a command)\n"
    "  --version              print the version\n"
    "\n"
    "Numbers are whole numbers with an optional sign; blanks around them and\n"
    "commas between groups of three digits (13,034,431) are accepted, and values\n"
    "beyond the 32-bit range are clamped to it. A negative number is an argument,\n"
    "not an option. Output goes to standard output. A mistake on the command line\n"
    "prints one line to standard error and exits with status 2; output that\n"
    "cannot be written does the same with status 1.\n";

// The three ways to name a skill are the ones FindSkill accepts.
constexpr std::string_view SkillsHelp =
    "Usage: zenkel-cli skills\n"
    "\n"
    "Lists the skills in catalogue order, one per line: the index, a tab and the\n"
    "skill's label. The index, the label or its first word names a skill for\n"
    "'zenkel-cli table'.\n";

constexpr std::string_view LevelHelp =
    "Usage: zenkel-cli level XP\n"
    "\n"
    "Prints the level, 0 to 99, that XP experience points give. Negative XP gives\n"
    "level 0.\n";

// Stops in mid-sentence because HelpText puts the index range here, computed from the catalogue:
// "0 to 10" for its eleven skills.
constexpr std::string_view TableHelpStart =
    "Usage: zenkel-cli table SKILL XP [--format text|csv|json]\n"
    "\n"
    "Prints the progress table of SKILL at XP: the level, and for every level\n"
    "ahead up to 99 its XP threshold and the repetitions of each open action\n"
    "that reach it. SKILL is an index ";
// ...the index range, then:
constexpr std::string_view TableHelpEnd =
    ", a skill's label or its first\n"
    "word, in any case (mining, Combat, 6). See 'zenkel-cli skills'.\n"
    "\n"
    "Formats:\n"
    "  text   the level label, then the table in aligned columns (default)\n"
    "  csv    the header row and the rows, RFC 4180 with CRLF line ends\n"
    "  json   one object on one line: skill, xp, level, label, columns\n"
    "         (header, align, width) and rows (cell texts)\n";

// The order of the arguments matters: the names in Commands and the call in RunCommand follow it
// by position.
constexpr std::string_view CombatHelp =
    "Usage: zenkel-cli combat ATTACK STRENGTH DEFENSE HITPOINT RANGER PRAYER MAGIC\n"
    "\n"
    "Prints the close, ranged and magic combat ratings of the seven levels, one\n"
    "per line, as the rating window shows them. The highest of the three is the\n"
    "combat level.\n";

// A new value needs a row in Commands and a case in RunCommand; without the case the command ends
// in the internal error.
enum class Command { Skills, Level, Table, Combat };

struct CommandInfo {
    std::string_view name;
    Command command;
    // For the table command this is only the first part of the text, so read it through HelpText.
    std::string_view help;
    // Used in messages, by position. Seven slots fit the longest list, that of combat; unused ones
    // stay empty.
    std::array<std::string_view, 7> argumentNames;
    // An exact count, not a minimum: RunCli rejects both fewer and more.
    std::size_t argumentCount;
};

// name, command, help, argument names, argument count
constexpr std::array<CommandInfo, 4> Commands = {{
    {"skills", Command::Skills, SkillsHelp, {}, 0},
    {"level", Command::Level, LevelHelp, {"XP"}, 1},
    {"table", Command::Table, TableHelpStart, {"SKILL", "XP"}, 2},
    {"combat",
     Command::Combat,
     CombatHelp,
     {"ATTACK", "STRENGTH", "DEFENSE", "HITPOINT", "RANGER", "PRAYER", "MAGIC"},
     7},
}};

enum class Format { Text, Csv, Json };

// Matches the exact spelling, case included, and returns null for an unknown name. The pointer
// refers to the constant table, so it stays valid. "help" has no row, and its callers handle it
// themselves.
const CommandInfo* FindCommand(std::string_view name)
{
    for (const CommandInfo& info : Commands) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

// Changes only A to Z, whatever the locale; other bytes pass through as they are.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// Without a space, find gives npos and substr keeps the whole label: "Mining" stays as it is,
// while the long Combat label gives "Combat".
std::string_view FirstWord(std::string_view label)
{
    return label.substr(0, label.find(' '));
}

// Echoed user text stays short and on the error's one line, whatever was
// passed: bytes outside printable ASCII and the quote itself show as \xNN,
// a backslash as \\, so the quoted text reads back unambiguously.
constexpr std::size_t QuotedLength = 40;

// The limit counts input bytes, and an escaped byte takes up to four characters, so the result can
// be longer than 40. For example, it's becomes 'it\x27s'.
std::string Quoted(std::string_view text)
{
    constexpr char hex[] = "0123456789abcdef";
    std::string quoted = "'";
    for (const char c : text.substr(0, QuotedLength)) {
        // Where char is signed, a byte such as 0xE9 would be negative and give a negative index
        // into hex below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            quoted += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F && byte != '\'') {
            quoted += c;
        } else {
            quoted += "\\x";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xF];
        }
    }
    quoted += '\'';
    // The dots go outside the closing quote, so they can't be taken for part of the input.
    if (text.size() > QuotedLength)
        quoted += "...";
    return quoted;
}

// "0 to N": the indexes 'zenkel-cli skills' lists.
std::string SkillIndexRange()
{
    return "0 to " + std::to_string(SkillCatalogue.size() - 1);
}

CliResult Success(std::string out)
{
    return {0, std::move(out), {}};
}

// Adds the program name and the line end, so a reason is passed without either. Standard output
// stays empty.
CliResult Failure(std::string_view reason)
{
    return {UsageError, {}, "zenkel-cli: " + std::string(reason) + "\n"};
}

CliResult UnknownSkill(std::string_view name)
{
    std::string reason = "unknown skill " + Quoted(name) + "; valid skills are";
    // Lists first words rather than full labels, each of which FindSkill accepts as typed.
    for (std::size_t i = 0; i < SkillCatalogue.size(); ++i) {
        reason += i == 0 ? " " : ", ";
        reason += FirstWord(SkillCatalogue[i].listLabel);
    }
    reason += " or an index " + SkillIndexRange();
    return Failure(reason);
}

std::string DecimalLine(long long value)
{
    // The longest value has 19 digits and a sign, so the conversion can't run out of room.
    // to_chars writes no terminator, hence the length taken from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string line(buffer, result.ptr);
    line += '\n';
    return line;
}

std::optional<Format> ParseFormat(std::string_view name)
{
    if (name == "text")
        return Format::Text;
    if (name == "csv")
        return Format::Csv;
    if (name == "json")
        return Format::Json;
    return std::nullopt;
}

// The command's own arguments after its name: positionals and, for the
// table, --format.
struct ParsedArguments {
    // Views into the caller's arguments, which must outlive this struct.
    std::vector<std::string_view> positional;
    Format format = Format::Text;
};

// Returns a failure, or nullopt once `parsed` is filled. It doesn't check how many positionals
// there are; RunCli does that afterwards. When --format is repeated, the last one wins.
std::optional<CliResult> ParseArguments(const CommandInfo& info, std::span<const std::string_view> args,
                                        ParsedArguments& parsed)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // "-5" is a number, not an option: only "--" starts an option.
        if (optionsEnded || !arg.starts_with("--")) {
            parsed.positional.push_back(arg);
            continue;
        }
        // The first "--" is dropped and makes everything after it positional, even a second "--".
        if (arg == "--") {
            optionsEnded = true;
        } else if (info.command == Command::Table && (arg == "--format" || arg.starts_with("--format="))) {
            std::string_view value;
            if (arg == "--format") {
                if (i + 1 == args.size())
                    return Failure("--format needs a value: text, csv or json");
                // Moves past the value as well, so the loop doesn't take it for a positional.
                value = args[++i];
            } else {
                // In "--format=csv" the sign is at index 8, so the value starts at 9. An empty
                // value reaches ParseFormat and is refused there.
                value = arg.substr(arg.find('=') + 1);
            }
            const std::optional<Format> format = ParseFormat(value);
            if (!format)
                return Failure("unknown format " + Quoted(value) + "; use text, csv or json");
            parsed.format = *format;
        } else {
            return Failure("unknown option " + Quoted(arg) + " for " + std::string(info.name) +
                           "; see 'zenkel-cli help " + std::string(info.name) + "'");
        }
    }
    return std::nullopt;
}

std::string SkillsText()
{
    std::string out;
    for (std::size_t i = 0; i < SkillCatalogue.size(); ++i) {
        char buffer[24];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, i).ptr);
        out += '\t';
        out += SkillCatalogue[i].listLabel;
        out += '\n';
    }
    return out;
}

// Needs exactly info.argumentCount positionals. The skill is looked up before the numbers are
// read, so a line with both wrong reports the skill.
CliResult RunCommand(const CommandInfo& info, const ParsedArguments& parsed)
{
    std::optional<std::size_t> skillIndex;
    if (info.command == Command::Table) {
        skillIndex = FindSkill(parsed.positional[0]);
        if (!skillIndex)
            return UnknownSkill(parsed.positional[0]);
    }

    // Strict here: a field would read "12a" as 0, a script should hear about it.
    std::array<std::int32_t, 7> numbers{};
    // Numbers keep the position of their argument. For the table, slot 0 belongs to the skill and
    // stays 0, and the XP is in slot 1.
    const std::size_t firstNumber = info.command == Command::Table ? 1 : 0;
    for (std::size_t i = firstNumber; i < parsed.positional.size(); ++i) {
        const std::optional<std::int32_t> value = ParseFieldInteger(parsed.positional[i]);
        if (!value)
            return Failure(std::string(info.argumentNames[i]) + " is not a number: " + Quoted(parsed.positional[i]));
        numbers[i] = *value;
    }

    switch (info.command) {
        case Command::Skills:
            return Success(SkillsText());
        case Command::Level:
            return Success(DecimalLine(LevelForExperience(numbers[0])));
        case Command::Table: {
            const SkillDef& skill = SkillCatalogue[*skillIndex];
            const std::int32_t xp = numbers[1];
            const ProgressTable table = BuildProgressTable(skill, xp);
            switch (parsed.format) {
                case Format::Text:
                    return Success(TableAsText(table));
                case Format::Csv:
                    return Success(TableAsCsv(table));
                case Format::Json:
                    return Success(TableAsJson(skill.listLabel, xp, LevelForExperience(xp), table));
            }
            // Reached only by a Format without a case above, and leads to the internal error
            // below.
            break;
        }
        case Command::Combat: {
            const CombatRatingTexts texts = FormatCombatRatings(ComputeCombatRatings(
                numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6]));
            return Success(texts.close + '\n' + texts.ranger + '\n' + texts.magic + '\n');
        }
    }
    return Failure("internal error: unhandled command");
}

std::string HelpText(const CommandInfo& info)
{
    if (info.command == Command::Table)
        return std::string(TableHelpStart) + SkillIndexRange() + std::string(TableHelpEnd);
    return std::string(info.help);
}

// `help` and `--help` take the same topics; a "--help" among them asks for
// the help already being given, so it is passed over.
CliResult RunHelp(std::span<const std::string_view> args)
{
    // "help table --help" leaves one topic and prints the table's help; "help --help" leaves none
    // and prints the general help.
    std::vector<std::string_view> topics;
    for (const std::string_view arg : args) {
        if (arg != "--help")
            topics.push_back(arg);
    }
    if (topics.empty())
        return Success(std::string(ToolHelp));
    if (topics.size() > 1)
        return Failure("help takes at most one command, got " + Quoted(topics[1]) + " too");
    if (const CommandInfo* info = FindCommand(topics[0]))
        return Success(HelpText(*info));
    // "help" isn't in Commands, so its own topic is answered here.
    if (topics[0] == "help")
        return Success(std::string(ToolHelp));
    return Failure("unknown command " + Quoted(topics[0]) + "; see 'zenkel-cli --help'");
}

}  // namespace

// Tries an index first, then the labels. Digits outside the catalogue, such as "11", give nullopt
// at once.
std::optional<std::size_t> FindSkill(std::string_view name)
{
    // The index: plain digits only, so "+6" or " 6" are not skills.
    std::size_t index = 0;
    // Stops at the first non-digit, so "12a" ends early and goes on to the labels, as does a
    // number too large for size_t.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (!name.empty() && error == std::errc() && end == name.data() + name.size())
        return index < SkillCatalogue.size() ? std::optional(index) : std::nullopt;

    for (std::size_t i = 0; i < SkillCatalogue.size(); ++i) {
        const std::string_view label = SkillCatalogue[i].listLabel;
        if (EqualIgnoringCase(name, label) || EqualIgnoringCase(name, FirstWord(label)))
            return i;
    }
    return std::nullopt;
}

// The order of the checks decides which mistake is reported when a line has several.
CliResult RunCli(std::span<const std::string_view> args)
{
    if (args.empty())
        return Failure("missing command; see 'zenkel-cli --help'");

    const std::string_view first = args[0];
    if (first == "--help" || first == "help")
        return RunHelp(args.subspan(1));
    if (first == "--version") {
        if (args.size() > 1)
            return Failure("--version takes no arguments, got " + Quoted(args[1]));
        return Success("zenkel-cli " ZENKEL_VERSION_TEXT "\n");
    }

    const CommandInfo* info = FindCommand(first);
    if (!info) {
        // In the command's place a single dash counts as an option too, so "-5" is an unknown
        // option here, though it is a number after a command.
        if (first.starts_with("-"))
            return Failure("unknown option " + Quoted(first) + "; see 'zenkel-cli --help'");
        return Failure("unknown command " + Quoted(first) + "; see 'zenkel-cli --help'");
    }

    ParsedArguments parsed;
    const std::span<const std::string_view> rest = args.subspan(1);
    // --help wins over any other mistake on the line, so it is looked for first.
    for (const std::string_view arg : rest) {
        // After "--" a "--help" is an ordinary argument, as in ParseArguments.
        if (arg == "--")
            break;
        if (arg == "--help")
            return Success(HelpText(*info));
    }
    if (std::optional<CliResult> failure = ParseArguments(*info, rest, parsed))
        return *failure;

    // The number given is also the index of the first missing name: "table mining" has one, so the
    // message names XP.
    if (parsed.positional.size() < info->argumentCount)
        return Failure("missing argument " + std::string(info->argumentNames[parsed.positional.size()]) +
                       "; see 'zenkel-cli help " + std::string(info->name) + "'");
    if (parsed.positional.size() > info->argumentCount)
        return Failure("unexpected argument " + Quoted(parsed.positional[info->argumentCount]) + " for " +
                       std::string(info->name));
    return RunCommand(*info, parsed);
}

// The texts are printed unescaped, so their line ends break the output.
std::ostream& operator<<(std::ostream& out, const CliResult& result)
{
    return out << "{status " << result.status << ", out \"" << result.out << "\", err \"" << result.err << "\"}";
}
