#pragma once
// The WM_PAINT of the owner-drawn controls: the whole client area composed in a memory bitmap
// by paint(CDC&, const CRect& client) and copied to the window in one blit, so nothing flickers.
#include "foundation/gui/CBitmapDC.h"
#include "platform/gui/window/CWnd.h"

template <class Paint>
void PaintBuffered(CWnd& window, Paint paint)
{
    CPaintDC dc(&window);
    CRect client;
    window.GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CBitmapDC picture(&dc, client.Width(), client.Height());
    paint(picture, client);
    picture.DrawTo(&dc, 0, 0);
}
