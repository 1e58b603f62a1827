// The program's list views are owner-data list views (LVS_OWNERDATA): the
// system draws their header and keeps the item count, selection and focus,
// and asks the dialog for a cell's text when it paints the cell or another
// program reads it (LVM_GETITEMTEXT, as screen readers do). Columns and
// cells live once, in the shared cell store; the list operations of
// backend.h are written here.
#pragma once

#include "platform/wintypes.h"

namespace win32 {

// The style a list view of a template is created with.
constexpr DWORD ListViewStyle(DWORD templateStyle)
{
    return templateStyle | LVS_OWNERDATA;
}

// Answers a list view's request for its cells, sent to its dialog as
// WM_NOTIFY. True when `request` was one; its result is then in `result`.
bool AnswerListRequest(const NMHDR& request, LRESULT& result);

// Shows the columns of the list views of a dialog whose font changed with
// its DPI at their widths in the new font.
void RescaleLists(HWND dialog);

// Lets go of the cells of the list views of a dialog being destroyed.
void ForgetLists(HWND dialog);

}  // namespace win32
