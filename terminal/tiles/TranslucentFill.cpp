#include "terminal/tiles/TranslucentFill.h"

#include <algorithm>

void TranslucentFill::Fill(CDC& dc, COLORREF color, BYTE alpha, const RECT& rect)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    if (m_sources.size() >= kMostColors && !m_sources.count(color)) m_sources.clear();
    Source& source = m_sources[color];
    if (!source.dc.GetSafeHdc() || source.size.cx < width || source.size.cy < height) {
        source.size = SIZE{std::max<LONG>(width, source.size.cx), std::max<LONG>(height, source.size.cy)};
        source.dc.Free();
        source.dc.Create(&dc, source.size.cx, source.size.cy);
        source.dc.FillSolidRect(0, 0, source.size.cx, source.size.cy, color);
    }
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = alpha;
    dc.AlphaBlend(rect.left, rect.top, width, height, &source.dc, 0, 0, width, height, blend);
}
