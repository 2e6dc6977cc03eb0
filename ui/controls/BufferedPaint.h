#pragma once
// The painting of the owner-drawn controls: the whole area composed in a memory bitmap and
// copied to the window in one blit, so nothing flickers.
#include <type_traits>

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
// A paint that returns false leaves the item as it is for this time.
template <class Paint>
void DrawItemBuffered(const DRAWITEMSTRUCT* item, Paint paint)
{
    CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
    const CRect target = item ? CRect(item->rcItem) : CRect();
    if (!dc || target.IsRectEmpty()) return;
    CBitmapDC picture(dc, target.Width(), target.Height());
    const CRect area(0, 0, target.Width(), target.Height());
    if constexpr (std::is_void_v<std::invoke_result_t<Paint, CDC&, const CRect&>>) {
        paint(static_cast<CDC&>(picture), area);
    } else if (!paint(static_cast<CDC&>(picture), area)) {
        return;
    }
    picture.DrawTo(dc, target.left, target.top);
}
