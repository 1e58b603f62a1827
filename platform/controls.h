// The control classes: thin wrappers over a control's handle.
#pragma once

#include <string_view>

#include "platform/window.h"

class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const;
    HWND m_hList = nullptr;  // the list view the header belongs to
};

// CWnd::GetDlgItem makes this type for an unbound control that the backend reports as a list view,
// so its result can be cast down to it.
class CListCtrl : public CWnd {
public:
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    BOOL SetBkColor(COLORREF color);
    BOOL SetTextBkColor(COLORREF color);
    BOOL SetTextColor(COLORREF color);
    CHeaderCtrl* GetHeaderCtrl();

    BOOL DeleteAllItems();
    BOOL DeleteColumn(int column);
    int InsertColumn(int column, std::string_view heading, int format, int width);
    int InsertItem(int item, std::string_view text);
    BOOL SetItemText(int item, int subItem, std::string_view text);

private:
    // Held by value, so the header object lives exactly as long as its list object.
    CHeaderCtrl m_header;
};

class CComboBox : public CWnd {
public:
    int AddString(std::string_view text);
    int SetCurSel(int index);
    int GetCurSel() const;
};

// These three add nothing to CWnd; they give GetDlgItem a distinct type to create for each control
// class.
class CEdit : public CWnd {};
class CButton : public CWnd {};
class CStatic : public CWnd {};
