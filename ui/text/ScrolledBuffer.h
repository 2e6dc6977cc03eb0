#pragma once
// A back buffer as high as the content, shown from a scroll position and scrolled by the window's
// vertical scroll bar: the HTML control's and the option list's. The bar has the range 0 to the
// content height less the client height, so it is gone while the content fits. UI thread.
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/window/CWnd.h"

// Sets the bar's range from the content height and the position held inside it, refreshes the
// window's frame (the bar may come or go) and returns the largest position.
int UpdateVerticalScrollBar(CWnd& window, int contentHeight, int& scrollPos);
// Moves to the position held to 0 .. maxScroll, with the bar and the window repainted at once;
// nothing when that is where it stands.
void ScrollVerticallyTo(CWnd& window, int position, int maxScroll, int& scrollPos);
// The position a WM_VSCROLL asks for: a line is one pixel, a page pageStep pixels, the thumb its
// position; any other code keeps the current one.
int VerticalScrollTarget(UINT code, UINT pos, int scrollPos, int pageStep);
// The client area copied from the buffer from row scrollPos on; what the buffer does not cover
// (all of it without a buffer) shows the background.
void ShowBackBuffer(CDC* dc, const CRect& client, CBitmap& buffer, int scrollPos, COLORREF background);
