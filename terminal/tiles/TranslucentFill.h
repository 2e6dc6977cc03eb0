#pragma once
// A colour blended over a rectangle at a constant opacity, as FillRectAlpha does, with the
// source bitmap of each colour kept: the tiles blend the same few colours over the same
// rectangles every second, and making and filling a tile-sized bitmap for each of them each
// time cost more than the blend. UI thread.
#include <map>

#include "foundation/gui/CBitmapDC.h"

class TranslucentFill {
public:
    void Fill(CDC& dc, COLORREF color, BYTE alpha, const RECT& rect);

private:
    struct Source {
        CBitmapDC dc;
        SIZE size{0, 0};
    };
    // A handful of colours: the tile colours and their shades for the progress bar's track.
    static constexpr size_t kMostColors = 8;
    std::map<COLORREF, Source> m_sources;
};
