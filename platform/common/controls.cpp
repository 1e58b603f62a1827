/*
 * Forwards list, header and combo box calls to the backend with the window handle each object
 * holds. Members that change a list first pass that handle to common::HoldRedraw, so the hold is
 * requested before the backend touches the list. Success flags are turned into BOOL, while counts
 * and indexes pass through as they are.
 */
#include "platform/controls.h"

#include "platform/backend.h"
#include "platform/common/handler_scope.h"

int CHeaderCtrl::GetItemCount() const
{
    return backend::ListGetHeaderItemCount(m_hList);
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return backend::ListGetExtendedStyle(m_hWnd);
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    // Read before the change, so the caller gets the style that was replaced.
    const DWORD previous = GetExtendedStyle();
    common::HoldRedraw(m_hWnd);
    backend::ListSetExtendedStyle(m_hWnd, style);
    return previous;
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    common::HoldRedraw(m_hWnd);
    backend::ListSetBkColor(m_hWnd, color);
    // The backend call reports nothing, so the result is TRUE even for an unknown handle.
    return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF color)
{
    common::HoldRedraw(m_hWnd);
    backend::ListSetTextBkColor(m_hWnd, color);
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    common::HoldRedraw(m_hWnd);
    backend::ListSetTextColor(m_hWnd, color);
    return TRUE;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    // The header works through its list's handle, copied anew on each call. The returned pointer
    // is to a member and lasts only as long as this list object.
    m_header.m_hList = m_hWnd;
    return &m_header;
}

BOOL CListCtrl::DeleteAllItems()
{
    common::HoldRedraw(m_hWnd);
    return backend::ListDeleteAllItems(m_hWnd) ? TRUE : FALSE;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    common::HoldRedraw(m_hWnd);
    return backend::ListDeleteColumn(m_hWnd, column) ? TRUE : FALSE;
}

int CListCtrl::InsertColumn(int column, std::string_view heading, int format, int width)
{
    common::HoldRedraw(m_hWnd);
    return backend::ListInsertColumn(m_hWnd, column, heading, format, width);
}

int CListCtrl::InsertItem(int item, std::string_view text)
{
    common::HoldRedraw(m_hWnd);
    return backend::ListInsertItem(m_hWnd, item, text);
}

BOOL CListCtrl::SetItemText(int item, int subItem, std::string_view text)
{
    common::HoldRedraw(m_hWnd);
    return backend::ListSetItemText(m_hWnd, item, subItem, text) ? TRUE : FALSE;
}

int CComboBox::AddString(std::string_view text)
{
    return backend::ComboAddString(m_hWnd, text);
}

int CComboBox::SetCurSel(int index)
{
    // An index out of range clears the selection and returns CB_ERR.
    return backend::ComboSetCurSel(m_hWnd, index);
}

int CComboBox::GetCurSel() const
{
    return backend::ComboGetCurSel(m_hWnd);
}
