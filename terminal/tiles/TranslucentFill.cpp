/*
 * Blends one colour over a rectangle from a cached strip of that colour, which is made again when
 * a wider rectangle comes.
 */
#include "terminal/tiles/TranslucentFill.h"

#include <algorithm>

void TranslucentFill::Fill(CDC& dc, COLORREF color, BYTE alpha, const RECT& rect)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    // A ninth colour empties the whole map first, so it never holds more than eight bands.
    if (m_sources.size() >= kMostColors && !m_sources.count(color)) m_sources.clear();
    Source& source = m_sources[color];
    if (!source.dc.GetSafeHdc() || source.width < width) {
        source.width = std::max<LONG>(width, source.width);
        source.dc.Free();
        source.dc.Create(&dc, source.width, kBandRows);
        source.dc.FillSolidRect(0, 0, source.width, kBandRows, color);
    }
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = alpha;
    for (int top = rect.top; top < rect.bottom; top += kBandRows) {
        // A height of 70 gives bands of 32, 32 and 6 rows.
        const int rows = std::min<int>(kBandRows, rect.bottom - top);
        dc.AlphaBlend(rect.left, top, width, rows, &source.dc, 0, 0, width, rows, blend);
    }
}
