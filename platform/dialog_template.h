// Dialog templates as data: the window and each control, laid out in dialog
// units. A backend creates a dialog from one of these.
#pragma once

#include <span>
#include <string_view>

#include "platform/wintypes.h"

enum class ControlClass { Button, Edit, Static, ComboBox, ListView };

struct DialogItem {
    int id;  // -1 for statics that are never addressed
    ControlClass controlClass;
    std::string_view text;
    short x, y, cx, cy;  // dialog units
    DWORD style;         // WS_CHILD and WS_VISIBLE are implied
    DWORD exStyle;
    int imageId;  // icon or bitmap resource of an SS_ICON / SS_BITMAP static, else 0
    // What a screen reader calls a control that no static text before it
    // names, or that shows a value or a picture; empty for the others.
    std::string_view accessibleName;
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    short x, y, cx, cy;  // dialog units
    DWORD style;
    DWORD exStyle;
    std::string_view fontName;
    int pointSize;
    std::span<const DialogItem> items;  // in tab order
};
