#include "ui/theme/CNewImage.h"

#include <algorithm>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/ScreenDC.h"
#include "ui/theme/GdipCanvas.h"

CSize CNewImage::DrawFitBottom(CDC* dc, COLORREF fill, const RECT& rect)
{
    if (!dc) return CSize(0, 0);
    const int rectWidth = rect.right - rect.left, rectHeight = rect.bottom - rect.top;
    const int width = std::max(1, GetWidth()), height = std::max(1, GetHeight());
    // The side that limits the scale fills the rectangle exactly; in floating point its product
    // may come out a hair short and lose a pixel line.
    const bool byWidth = static_cast<long long>(rectWidth) * height <= static_cast<long long>(rectHeight) * width;
    const double scale = byWidth ? static_cast<double>(rectWidth) / width : static_cast<double>(rectHeight) / height;
    const int drawnWidth = byWidth ? rectWidth : static_cast<int>(width * scale);
    const int drawnHeight = byWidth ? static_cast<int>(height * scale) : rectHeight;
    if (drawnWidth <= 2 || drawnHeight <= 2) return CSize(0, 0);
    const int left = rect.left + (rectWidth - drawnWidth) / 2;
    const RECT box{left, rect.bottom - drawnHeight, left + drawnWidth, rect.bottom};
    const int saved = dc->SaveDC();
    dc->SetStretchBltMode(HALFTONE);
    // A plain copy covers every pixel of the box the fill would: the fill shows only under a
    // picture with transparency, or where there is none.
    if (IsNull() || HasAlphaChannel() || GetTransparentColorValue() != CLR_INVALID)
        dc->FillSolidRect(&box, fill);
    Draw(dc->m_hDC, box);
    dc->RestoreDC(saved);
    return CSize(drawnWidth, drawnHeight);
}

void CNewImage::DrawAt(CDC* dc, COLORREF, const RECT& rect)
{
    if (!dc || IsNull() || GetWidth() < 1 || GetHeight() < 1) return;
    CBitmapDC memory(dc, GetWidth(), GetHeight());
    Draw(memory.m_hDC, 0, 0);
    memory.GetBitmap().Draw(dc, 0, rect.left, rect.top);
}

void CNewImage::DrawStretched(CDC* dc, COLORREF background, const RECT& rect)
{
    if (!dc) return;
    CBitmapDC memory(dc, GetWidth(), GetHeight());
    memory.FillSolidRect(0, 0, GetWidth(), GetHeight(), background);
    Draw(memory.m_hDC, 0, 0);
    memory.StretchTo(dc, rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CNewImage::DrawTransparent(CDC* dc, int x, int y, int width, int height, COLORREF transparent)
{
    if (!dc) return FALSE;
    return TransparentBlt(dc->m_hDC, x, y, width, height, transparent);
}

bool CNewImage::LoadPicture(LPCSTR path, COLORREF background)
{
    ScreenDC screen;
    GdipCanvas canvas(&screen);
    HBITMAP bitmap = canvas.LoadImageFile(path, background);
    if (!bitmap) return false;
    Attach(bitmap);
    return true;
}
