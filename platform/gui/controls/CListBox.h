/*
 * Drives a list box window through LB_ messages, the window being the sole holder of items,
 * selection and scroll position. Commands go out through inline members that cast the control's
 * answer back, with LB_ERR (-1) for failure. Owner-draw requests come in from the parent through
 * OnChildNotify, which lets the message map answer before the virtuals do. Single-selection and
 * multiple-selection boxes use different members: SetCurSel for the former, SetSel and GetSelItems
 * for the latter.
 */
#pragma once
// CListBox, shaped as MFC's: the list box's messages as member functions, and the owner-draw
// virtuals (DrawItem, MeasureItem, CompareItem, DeleteItem) that the parent's messages reach.
#include "platform/CString.h"
#include "platform/gui/window/CWnd.h"

class CListBox : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Answers the index given to the item, which an LBS_SORT box chooses by order.
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // Skips sorting, so mixing it with AddString can leave an LBS_SORT box out of order. Index -1
    // appends.
    int InsertString(int index, LPCSTR text)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Answers how many items remain. Later items move down by one, so delete several from the
    // highest index to the lowest.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // In a multiple-selection box this is the item with the focus, whether selected or not.
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
    // Here the flag travels in WPARAM and the index in LPARAM. Index -1 applies the flag to all
    // the items.
    int SetSel(int index, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, index)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // Writes at most maxItems indexes and answers how many were written; a single-selection box
    // answers LB_ERR. GetSelCount gives the size to allocate.
    int GetSelItems(int maxItems, int* items) const
    {
        return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
    }
    // The control cannot check the room in text, which must hold GetTextLen(index) + 1 characters.
    // The CString overload takes care of the length.
    int GetText(int index, LPSTR text) const
    {
        return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    int FindString(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Selects the first item after start that begins with text, wrapping round at the end; with no
    // match the selection stays as it was.
    int SelectString(int start, LPCSTR text)
    {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    // Stores the pointer value only; whoever set it still has to release the object.
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // For a box with LBS_OWNERDRAWVARIABLE the height is for one item; otherwise it applies to
    // all, with index 0.
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
    int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
    int SetCaretIndex(int index, BOOL scroll = TRUE)
    {
        return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), !scroll));
    }
    // The item at a client point; outside is TRUE when the point lies outside the items.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT item) { (void)item; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item) { (void)item; }
    virtual int CompareItem(LPCOMPAREITEMSTRUCT item) { (void)item; return 0; }
    // Called as owner-drawn items go away, which makes it the place to release what their item
    // data points to.
    virtual void DeleteItem(LPDELETEITEMSTRUCT item) { (void)item; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
