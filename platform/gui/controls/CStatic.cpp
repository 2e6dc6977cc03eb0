/*
 * Creates the static control and turns a WM_DRAWITEM reflected from the parent into a DrawItem
 * call.
 */
#include "platform/gui/controls/CStatic.h"

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    // The base class goes first; DrawItem runs only if it left the message unhandled.
    if (CWnd::OnChildNotify(message, wParam, lParam, result)) return TRUE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
