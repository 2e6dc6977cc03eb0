// CComboBox and CListBox: creation, texts, and the owner-draw messages reflected to the object.
#include "platform/gui/controls/CComboBox.h"
#include "platform/gui/controls/CListBox.h"
#include "platform/gui/controls/ControlInternals.h"

namespace {

// The owner-draw messages of a list or combo box, offered to its virtuals after its map.
template <class Control>
BOOL OwnerDrawNotify(Control& control, UINT message, LPARAM lParam, LRESULT* result)
{
    // For these messages lParam points to the structure matching the message, so each cast is
    // valid only under its own case.
    switch (message) {
    case WM_DRAWITEM: control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    case WM_COMPAREITEM: {
        const int order = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        // The order travels back as the message's result: -1 puts the first item before the
        // second. A caller that passes no result pointer loses the order, but the message still
        // counts as handled.
        if (result) *result = order;
        break;
    }
    case WM_DELETEITEM: control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break;
    // FALSE tells the caller that nobody took the message, so its normal handling can go on.
    default: return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    // Two messages are handed over, one for the length and one for the text, because CB_GETLBTEXT
    // itself takes no buffer size.
    text = CString(platform::gui::ItemTextOf(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index));
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A TRUE from the base ends the matter; going on would run the virtual as well and draw or
    // compare twice.
    if (CWnd::OnChildNotify(message, wParam, lParam, result)) return TRUE;
    return OwnerDrawNotify(*this, message, lParam, result);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const
{
    text = CString(platform::gui::ItemTextOf(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index));
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    const auto packed = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKEPOINTLPARAM(point.x, point.y)));
    // The high word is the outside flag and the low word the index: 0x00010004 gives outside =
    // TRUE and item 4, the nearest one.
    outside = HIWORD(packed) != 0;
    // Only 16 bits carry the index, so items past 65535 cannot be told apart here.
    return LOWORD(packed);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnChildNotify(message, wParam, lParam, result)) return TRUE;
    return OwnerDrawNotify(*this, message, lParam, result);
}
