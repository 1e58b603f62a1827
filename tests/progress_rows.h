// Progress rows made of literal texts, for tests that need rows the builder
// did not compute. They are written through ProgressRows::AppendRows, as the
// builder writes its own.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/progress_table.h"

// Appends one row of the given texts.
inline void AppendRow(ProgressRows& rows, std::initializer_list<std::string_view> row)
{
    std::size_t chars = 0;
    for (const std::string_view text : row)
        chars += text.size();
    rows.AppendRows(1, row.size(), chars, [&](ProgressRows::RowWriter& out) {
        for (const std::string_view text : row)
            out.Text(text);
    });
}

// Rows of the given texts, in order.
inline ProgressRows RowsOf(std::initializer_list<std::initializer_list<std::string_view>> texts)
{
    ProgressRows rows;
    for (const std::initializer_list<std::string_view>& row : texts)
        AppendRow(rows, row);
    return rows;
}
