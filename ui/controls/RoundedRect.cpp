/*
 * Both public functions share one helper, which swaps a pen and a brush into the DC, draws and
 * puts the old ones back; with a null fill it selects the stock null brush, so the interior stays
 * unpainted.
 */
#include "ui/controls/RoundedRect.h"

#include "platform/gui/gdi/CDC.h"

namespace {

void Draw(CDC* dc, const RECT& r, int corner, COLORREF outline, CBrush* fill)
{
    CPen pen(PS_SOLID, 1, outline);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = fill ? dc->SelectObject(fill) : dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(r.left, r.top, r.right, r.bottom, corner, corner);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

} // namespace

void DrawRoundedRect(CDC* dc, const RECT& rect, int corner, COLORREF outline, COLORREF fill)
{
    CBrush brush(fill);
    Draw(dc, rect, corner, outline, &brush);
}

void DrawRoundedOutline(CDC* dc, const RECT& rect, int corner, COLORREF outline)
{
    Draw(dc, rect, corner, outline, nullptr);
}
