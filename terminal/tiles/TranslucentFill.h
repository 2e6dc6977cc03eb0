#pragma once
// A colour blended over a rectangle at a constant opacity, as FillRectAlpha does, with a source
// band of each colour kept: the tiles blend the same few colours over the same rectangles every
// second, and making and filling a tile-sized bitmap for each of them each time cost more than
// the blend. Every row of the source is the same colour, so a band of a few rows, blended down
// the rectangle one band at a time, gives the same pixels as a source of the rectangle's size
// and keeps a small part of its memory. UI thread.
#include <map>

#include "foundation/gui/CBitmapDC.h"

class TranslucentFill {
public:
    void Fill(CDC& dc, COLORREF color, BYTE alpha, const RECT& rect);

    // Rows of a colour's source band.
    static constexpr int kBandRows = 32;

private:
    struct Source {
        CBitmapDC dc;
        LONG width = 0;
    };
    // A handful of colours: the tile colours and their shades for the progress bar's track.
    static constexpr size_t kMostColors = 8;
    std::map<COLORREF, Source> m_sources;
};
