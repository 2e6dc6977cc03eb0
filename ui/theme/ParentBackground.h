#pragma once
// The framework's "no colour" and the message through which a control without a background of
// its own asks its parent to paint under it.
//
// NO_COLOR (0x010101) is never painted: a control whose background is NO_COLOR sends
// WM_PARENT_BACKGROUND to its parent and then draws its content over what the parent painted,
// without filling; picture loading takes it as "do not fill"; page-document lines and outlines
// of that colour are neither printed nor exported (the same value, PAGE_NO_COLOR).
//
// WM_PARENT_BACKGROUND, sent to the parent: wParam 0, lParam a RECT* holding the control's
// client rectangle in the parent's client coordinates. The parent paints its own background
// into its window DC clipped to that rectangle and returns 0.
//
// WM_LIST_REFIT, posted by an owner-drawn list to itself after its window rectangle changed:
// wParam the new client width, lParam the new client height; the list fits its column widths to
// them. It has a number of its own, so that a WM_PARENT_BACKGROUND reaching a list (from a
// transparent control over it) is never taken for a refit.
#include "document/PageItem.h"
#include "platform/gui/WinUser.h"

class CWnd;

inline constexpr COLORREF NO_COLOR = PAGE_NO_COLOR;
inline constexpr UINT WM_PARENT_BACKGROUND = WM_USER + 104;
static_assert(WM_PARENT_BACKGROUND == 0x468);
inline constexpr UINT WM_LIST_REFIT = WM_USER + 107;

// Sends WM_PARENT_BACKGROUND for the control's whole client area; false without a parent.
bool PaintParentBackground(CWnd* control);
