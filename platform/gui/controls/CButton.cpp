/*
 * Creates the button window, exchanges bitmaps and icons with it by message, and turns the
 * parent's reflected WM_DRAWITEM into a DrawItem call.
 */
#include "platform/gui/controls/CButton.h"

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    // The button answers with the bitmap it held before, null if there was none, so the caller can
    // still release that one.
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

HICON CButton::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

HICON CButton::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON));
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    // A map entry of a derived class (ON_WM_DRAWITEM_REFLECT) comes first.
    if (CWnd::OnChildNotify(message, wParam, lParam, result)) return TRUE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // Reported as handled even when DrawItem is the default, which draws nothing.
    return TRUE;
}
