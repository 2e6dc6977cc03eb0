/*
 * Drives a header control through HDM_ messages, one send to a member, with the columns kept by
 * the window itself. Items are addressed by zero-based index, and their details travel in an
 * HDITEM whose mask says which fields count.
 */
#pragma once
// CHeaderCtrl, shaped as MFC's: the header control's messages (WinControls.h) as member functions.
// A list view's header is its child with id 0 (CListCtrl::GetHeaderCtrl).
#include "platform/gui/window/CWnd.h"

class CHeaderCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_HEADER, nullptr, style, rect, parent, id);
    }

    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // An index at or past the item count appends; the answer is the new item's index, or -1 on
    // failure.
    int InsertItem(int index, HDITEM* item)
    {
        return static_cast<int>(SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index))); }
    // Set item->mask before the call, since it selects the fields to be filled in.
    BOOL GetItem(int index, HDITEM* item) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, HDITEM* item)
    {
        return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // Reads the available rectangle that layout points to and fills in its WINDOWPOS with the
    // place the header should take.
    BOOL Layout(HDLAYOUT* layout) { return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout))); }
    // Reads info->pt in client coordinates and fills in the flags and item.
    int HitTest(LPHDHITTESTINFO info) { return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
};
