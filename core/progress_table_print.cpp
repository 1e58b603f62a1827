// Printers for test failures and diagnostics. Kept apart from the builder so
// a program that prints nothing links none of the stream library.
#include "core/progress_table.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, ColumnAlign align)
{
    // Two-way choice: a value other than Center prints as Left.
    return out << (align == ColumnAlign::Center ? "Center" : "Left");
}

std::ostream& operator<<(std::ostream& out, const ProgressColumn& column)
{
    return out << "{\"" << column.header << "\", " << column.align << ", " << column.width << '}';
}

std::ostream& operator<<(std::ostream& out, const RowCells& cells)
{
    out << '{';
    // The separator depends on the index, so an empty row prints {} and cells 5 and 83 print {"5",
    // "83"}.
    for (std::size_t i = 0; i < cells.size(); ++i)
        out << (i > 0 ? ", \"" : "\"") << cells[i] << '"';
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, const ProgressRow& row)
{
    return out << row.cells;
}

std::ostream& operator<<(std::ostream& out, const ProgressRows& rows)
{
    // The count comes first and each row brings its own newline, so an empty list prints just "0
    // rows" and the text has no trailing newline.
    out << rows.size() << " rows";
    for (const ProgressRow& row : rows)
        out << "\n  " << row;
    return out;
}

std::ostream& operator<<(std::ostream& out, const ProgressTable& table)
{
    // Nests the column and row printers above, so a change to their format shows here too.
    out << "label \"" << table.levelLabel << "\", columns {";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        out << (i > 0 ? ", " : "") << table.columns[i];
    return out << "}, " << table.rows;
}
