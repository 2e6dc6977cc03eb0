#pragma once
// What was drawn over a plain ground in part of a DC: how many pixels differ from the ground,
// where, and the darkest of them (the ink's own colour where a stroke covers a pixel fully).
#include <algorithm>
#include <cstdlib>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"

namespace uitest {

struct Ink {
    int count = 0;
    RECT bounds{};  // empty without ink
    COLORREF darkest = 0xFFFFFFFF;
};

inline Ink InkIn(const CDC& dc, const RECT& area, COLORREF ground)
{
    Ink ink;
    int darkest = 256;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            if (c == ground) continue;
            if (ink.count++ == 0) ink.bounds = RECT{x, y, x + 1, y + 1};
            ink.bounds.left = std::min<LONG>(ink.bounds.left, x);
            ink.bounds.top = std::min<LONG>(ink.bounds.top, y);
            ink.bounds.right = std::max<LONG>(ink.bounds.right, x + 1);
            ink.bounds.bottom = std::max<LONG>(ink.bounds.bottom, y + 1);
            if (ColorLuminance(c) < darkest) {
                darkest = ColorLuminance(c);
                ink.darkest = c;
            }
        }
    return ink;
}

// Within a few steps in each channel: the darkest pixel of anti-aliased text that no stroke
// covers fully.
inline bool Near(COLORREF a, COLORREF b, int steps = 8)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > steps) return false;
    return true;
}

} // namespace uitest
