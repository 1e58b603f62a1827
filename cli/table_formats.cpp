/*
 * Renders a ProgressTable as aligned text, CSV or JSON, each built up in one string and returned
 * whole. The text form makes two passes, first measuring the columns and then padding each cell to
 * that measure. CSV and JSON make one pass and leave quoting and escaping to CsvField and
 * JsonString. The table is only read, and no state is kept between calls.
 */
#include "cli/table_formats.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

#include "core/progress_table.h"

namespace {

void AppendDecimal(std::string& out, long long value)
{
    // The longest 64-bit value, "-9223372036854775808", takes 20 characters, so the conversion
    // always fits. to_chars writes no terminator, hence the append up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Needs width >= text.size(), because the unsigned subtraction would otherwise wrap to a huge
// padding; TableAsText ensures it by measuring the same cells first. Odd padding of a centred cell
// puts the extra blank on the right: "99" in width 5 gets 1 blank before and 2 after.
void AppendPadded(std::string& line, std::string_view text, std::size_t width, ColumnAlign align)
{
    const std::size_t padding = width - text.size();
    const std::size_t before = align == ColumnAlign::Center ? padding / 2 : 0;
    line.append(before, ' ');
    line.append(text);
    line.append(padding - before, ' ');
}

// Lines of a left-aligned last column would otherwise end in blanks.
void EndLine(std::string& out, std::string& line)
{
    // In a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
    line.clear();
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += CsvField(fields[i]);
    }
    out += "\r\n";
}

}  // namespace

std::string TableAsText(const ProgressTable& table)
{
    constexpr std::string_view gap = "  ";
    std::vector<std::size_t> widths;
    widths.reserve(table.columns.size());
    for (const ProgressColumn& column : table.columns)
        widths.push_back(column.header.size());
    for (const ProgressRow& row : table.rows) {
        // Cells past the last column have no width or alignment and are left out, here and in the
        // printing loop; a shorter row just ends early.
        for (std::size_t i = 0; i < row.cells.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row.cells[i].size());
    }

    std::string out = table.levelLabel + '\n';
    std::string line;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0)
            line += gap;
        AppendPadded(line, table.columns[i].header, widths[i], table.columns[i].align);
    }
    EndLine(out, line);
    for (const ProgressRow& row : table.rows) {
        for (std::size_t i = 0; i < row.cells.size() && i < widths.size(); ++i) {
            if (i > 0)
                line += gap;
            AppendPadded(line, row.cells[i], widths[i], table.columns[i].align);
        }
        EndLine(out, line);
    }
    return out;
}

std::string TableAsCsv(const ProgressTable& table)
{
    std::string out;
    std::vector<std::string_view> fields;
    fields.reserve(table.columns.size());
    for (const ProgressColumn& column : table.columns)
        fields.push_back(column.header);
    AppendCsvRecord(out, fields);
    for (const ProgressRow& row : table.rows) {
        // The views point into the text the table owns, not into the temporary row, so no cell
        // text is copied here.
        fields.assign(row.cells.begin(), row.cells.end());
        AppendCsvRecord(out, fields);
    }
    return out;
}

// The xp, level and width values go out as bare numbers, but every cell is a JSON string, since a
// cell may hold "-" instead of a count.
std::string TableAsJson(std::string_view skillLabel, std::int32_t xp, int level, const ProgressTable& table)
{
    std::string out = "{\"skill\": " + JsonString(skillLabel) + ", \"xp\": ";
    AppendDecimal(out, xp);
    out += ", \"level\": ";
    AppendDecimal(out, level);
    out += ", \"label\": " + JsonString(table.levelLabel) + ", \"columns\": [";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ProgressColumn& column = table.columns[i];
        if (i > 0)
            out += ", ";
        out += "{\"header\": " + JsonString(column.header) + ", \"align\": ";
        out += column.align == ColumnAlign::Center ? "\"center\"" : "\"left\"";
        out += ", \"width\": ";
        AppendDecimal(out, column.width);
        out += '}';
    }
    out += "], \"rows\": [";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (r > 0)
            out += ", ";
        out += '[';
        const RowCells& cells = table.rows[r].cells;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += JsonString(cells[i]);
        }
        out += ']';
    }
    out += "]}\n";
    return out;
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        // A quote inside the field is doubled: a"b becomes "a""b".
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string JsonString(std::string_view text)
{
    constexpr char hex[] = "0123456789abcdef";
    std::string literal = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                literal += "\\\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            case '\b':
                literal += "\\b";
                break;
            case '\f':
                literal += "\\f";
                break;
            case '\n':
                literal += "\\n";
                break;
            case '\r':
                literal += "\\r";
                break;
            case '\t':
                literal += "\\t";
                break;
            default: {
                // Plain char may be signed. Without the cast a UTF-8 byte such as 0xC3 would be
                // negative, pass the < 0x20 test and be escaped; with it, such bytes are copied
                // unchanged.
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20) {
                    literal += "\\u00";
                    literal += hex[byte >> 4];
                    literal += hex[byte & 0xF];
                } else {
                    literal += c;
                }
            }
        }
    }
    literal += '"';
    return literal;
}
