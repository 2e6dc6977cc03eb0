/*
 * Drives a combo box window through CB_ messages: the inline members pack their arguments into
 * WPARAM and LPARAM, send, and cast the answer back. The class adds no fields, so items, selection
 * and texts live in the control and calls need a created window. In the other direction, messages
 * reflected by the parent enter through OnChildNotify, which tries the message map and then the
 * owner-draw virtuals. Failures come back as the control's own codes, such as CB_ERR (-1).
 */
#pragma once
// CComboBox, shaped as MFC's: the combo box's messages as member functions, and the owner-draw
// virtuals (DrawItem, MeasureItem, CompareItem, DeleteItem) that the parent's messages reach.
#include "platform/CString.h"
#include "platform/gui/window/CWnd.h"

class CComboBox : public CWnd {
public:
    using CWnd::Create;
    // Would hide the base class's Create but for the using declaration.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The answer is the new item's index; in a CBS_SORT box that is its sorted place, not
    // necessarily the end.
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // Puts the text at index without sorting, even in a CBS_SORT box; index -1 appends.
    int InsertString(int index, LPCSTR text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Index -1 clears the selection, and the control answers CB_ERR for that too, so -1 is no sign
    // of failure there.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // The message carries no buffer size: text must have room for GetLBTextLen(index) + 1
    // characters.
    int GetLBText(int index, LPSTR text) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
    // The search begins after start and wraps round to the top, so -1 covers the list from its
    // first item. It matches prefixes.
    int FindString(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCSTR text)
    {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // A failure gives CB_ERR widened to all one bits, which looks the same as a stored value of
    // -1.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    // Index -1 addresses the selection field instead of a list item.
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    void GetDroppedControlRect(LPRECT rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    int SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }
    int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
    BOOL LimitText(int chars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(chars))); }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    BOOL SetEditSel(int start, int end)
    {
        // Start goes in the low word and end in the high word. SetEditSel(0, -1) sends 0xFFFF0000,
        // which selects the whole text.
        return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end))));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index))); }

    virtual void DrawItem(LPDRAWITEMSTRUCT item) { (void)item; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item) { (void)item; }
    // The sign of the answer orders two items in a sorted owner-drawn box; the default 0 calls
    // them equal.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT item) { (void)item; return 0; }
    virtual void DeleteItem(LPDELETEITEMSTRUCT item) { (void)item; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
