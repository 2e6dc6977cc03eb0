#pragma once
// Anti-aliased drawing laid over a DC: lines from a current point, rounded rectangles with
// 8-pixel corners, picture files turned upright by their EXIF orientation, and filled circles.
// Callers set the colour, point and width fields directly before drawing. A drawing call that
// fails leaves its status in m_lastStatus and the drawing goes on. Use on the DC's thread while
// the DC exists.
#include <memory>

#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/DecodedImage.h"
#include "platform/gui/gdi/Graphics.h"

class GdipCanvas {
public:
    explicit GdipCanvas(CDC* dc);
    ~GdipCanvas();
    GdipCanvas(const GdipCanvas&) = delete;
    GdipCanvas& operator=(const GdipCanvas&) = delete;

    // A line from the current point with the line colour and pen width; (x, y) becomes the
    // current point.
    void LineTo(int x, int y);
    // The rectangle with quarter-circle corners of 8 px diameter: filled with the fill colour
    // unless it is 0 (black cannot be a fill), then outlined with the line colour.
    void RoundRect(int left, int top, int right, int bottom);

    // A new bitmap (the caller's) with the picture of the file, turned upright by its EXIF
    // orientation, on the background colour (NO_COLOR: not filled, so pixels the picture leaves
    // transparent stay black). Null for a file that cannot be read or decoded.
    HBITMAP LoadImageFile(LPCSTR path, COLORREF background);

    std::unique_ptr<platform::gui::Graphics> m_graphics;  // on the DC, anti-aliased
    platform::gui::GraphicsStatus m_lastStatus = platform::gui::GraphicsStatus::Ok;  // the last one not Ok
    CDC* m_pDC;
    int m_x = 0;
    int m_y = 0;
    COLORREF m_lineColor = 0;
    COLORREF m_fillColor = 0;  // 0: no fill
    int m_penWidth = 1;

private:
    void Record(platform::gui::GraphicsStatus status);
    // The decoded picture as a new bitmap on the background; the picture is used up.
    HBITMAP OnBackground(platform::gui::DecodedImage& picture, COLORREF background);
};

// An anti-aliased filled circle of diameter min(width, height), centred horizontally and
// touching the rectangle's top; nothing for colour 0. The DC's state is kept.
void FillCircle(CDC* dc, COLORREF color, int left, int top, int right, int bottom);
