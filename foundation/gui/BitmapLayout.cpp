/*
 * Computes where a picture goes in a rectangle and paints the two-colour gradient. FitSizeInRect
 * scales the picture by its tighter axis and leaves the placing to AlignSizeInRect, which never
 * changes the size it is given.
 */
#include "foundation/gui/BitmapLayout.h"

#include <algorithm>

#include "platform/gui/gdi/CDC.h"

CRect FitSizeInRect(int width, int height, const RECT& rect)
{
    if (width == 0 || height == 0) return CRect(0, 0, 0, 0);
    // The casts avoid integer division. A 200 x 100 picture in a 100 x 100 rectangle gets min(0.5,
    // 1) = 0.5, so it becomes 100 x 50 and starts 25 px down.
    const double scale = std::min(static_cast<double>(rect.right - rect.left) / width,
                                  static_cast<double>(rect.bottom - rect.top) / height);
    const int scaledWidth = static_cast<int>(width * scale);
    const int scaledHeight = static_cast<int>(height * scale);
    if (scaledWidth <= 2 || scaledHeight <= 2) return CRect(0, 0, 0, 0);
    return AlignSizeInRect(DT_CENTER | DT_VCENTER, scaledWidth, scaledHeight, rect);
}

CRect AlignSizeInRect(UINT flags, int width, int height, const RECT& rect)
{
    int left = rect.left;
    int top = rect.top;
    const int spaceX = rect.right - rect.left;
    const int spaceY = rect.bottom - rect.top;
    if (width <= spaceX) {
        // DT_RIGHT wins when both flags are set; with neither, the picture stays at the left.
        if (flags & DT_RIGHT) left = rect.right - width;
        else if (flags & DT_CENTER) left = rect.left + (spaceX - width) / 2;
    }
    if (height <= spaceY) {
        if (flags & DT_BOTTOM) top = rect.bottom - height;
        else if (flags & DT_VCENTER) top = rect.top + (spaceY - height) / 2;
    }
    return CRect(left, top, left + width, top + height);
}

void GradientFillRect(CDC* dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom)
{
    if (!dc) return;
    if (bottomColor == 1) {
        // The bottom must take the given top colour before that is lightened. A channel of 250
        // would reach 275 and stops at 255.
        bottomColor = topColor;
        auto lighter = [](BYTE channel) { return static_cast<BYTE>(std::min(255, static_cast<int>(channel * 1.1))); };
        topColor = RGB(lighter(GetRValue(topColor)), lighter(GetGValue(topColor)), lighter(GetBValue(topColor)));
    }
    TRIVERTEX vertices[2];
    auto setVertex = [](TRIVERTEX& v, int x, int y, COLORREF c) {
        v.x = x;
        v.y = y;
        // TRIVERTEX channels have 16 bits, so 0xFF becomes 0xFF00.
        v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
        v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
        v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
        v.Alpha = 0;
    };
    setVertex(vertices[0], left, top, topColor);
    setVertex(vertices[1], right, bottom, bottomColor);
    GRADIENT_RECT mesh{0, 1};
    dc->GradientFill(vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}
