#pragma once
// The painting of the owner-drawn controls: the whole area composed in a memory bitmap and
// copied to the window in one blit, so nothing flickers.
#include "foundation/gui/CBitmapDC.h"
#include "platform/gui/window/CWnd.h"

// WM_PAINT: the client area composed by paint(CDC&, const CRect& client).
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

// DrawItem of the owner-drawn controls: the item's rectangle composed by
// paint(CDC&, const CRect& area) in a memory bitmap (area at (0, 0)) and copied in one blit.
// paint returns false to leave the item as it is for this time.
template <class Paint>
void DrawItemBuffered(const DRAWITEMSTRUCT& item, Paint paint)
{
    CDC* dc = CDC::FromHandle(item.hDC);
    const CRect target(item.rcItem);
    if (!dc || target.IsRectEmpty()) return;
    CBitmapDC picture(dc, target.Width(), target.Height());
    if (paint(static_cast<CDC&>(picture), CRect(0, 0, target.Width(), target.Height())))
        picture.DrawTo(dc, target.left, target.top);
}
