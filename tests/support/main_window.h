// The facts about the main window that the in-process harnesses of the Qt
// build (the offscreen tests and the X server run) read, one helper each.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

class CWnd;
struct ProgressTable;

namespace gui {

// What a list view holds: its columns and every row's cells.
struct Grid {
    struct Column {
        std::string heading;
        int format;
        int width;
        bool operator==(const Column&) const = default;
    };
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
    bool operator==(const Grid&) const = default;
};
Grid ReadGrid(HWND list);
Grid ReadGrid(const CWnd& window, int listId);
// The grid the main window shows for `table`.
Grid GridOf(const ProgressTable& table);
// The number of columns and rows the view on screen has taken in.
struct ShownSize {
    int columns = 0;
    int rows = 0;
    bool operator==(const ShownSize&) const = default;
};
ShownSize ShownSizeOf(HWND list);

// The text of control `id` of `dialog`, as the window layer reads it (for
// the skill list: the selected skill's label).
std::string ControlText(HWND dialog, int id);

// Failure messages of QCOMPARE: what differs, not the bytes.
char* toString(const Grid& grid);
std::string Describe(const Grid& grid);

}  // namespace gui
