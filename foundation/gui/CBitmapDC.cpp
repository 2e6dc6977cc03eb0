/*
 * Builds a picture in memory and copies it out whole: Create makes the DC and its bitmap, drawing
 * goes to the object itself, and DrawTo or StretchTo blits the result to another DC.
 */
#include "foundation/gui/CBitmapDC.h"

BOOL CBitmapDC::Create(CDC* dc, int width, int height)
{
    if (m_hDC) return FALSE;
    m_bitmap.DeleteObject();
    if (!CreateCompatibleDC(dc)) return FALSE;
    m_savedState = SaveDC();
    if (m_bitmap.CreateCompatibleBitmap(dc, width, height)) SelectObject(&m_bitmap);
    return TRUE;
}

void CBitmapDC::Free()
{
    if (m_hDC) {
        // Restoring the saved state deselects the bitmap, which GDI cannot delete while a DC still
        // holds it.
        if (m_savedState > 0) RestoreDC(m_savedState);
        DeleteDC();
    }
    m_savedState = 0;
    m_bitmap.DeleteObject();
}

void CBitmapDC::DrawTo(CDC* dc, int x, int y)
{
    const CSize size = m_bitmap.GetSize();
    if (!dc || size.cx == 0 || size.cy == 0) return;
    dc->BitBlt(x, y, size.cx, size.cy, this, 0, 0, SRCCOPY);
}

void CBitmapDC::StretchTo(CDC* dc, int left, int top, int right, int bottom)
{
    const CSize size = m_bitmap.GetSize();
    if (!dc || size.cx == 0 || size.cy == 0) return;
    const int mode = dc->SetStretchBltMode(HALFTONE);
    dc->StretchBlt(left, top, right - left, bottom - top, this, 0, 0, size.cx, size.cy, SRCCOPY);
    dc->SetStretchBltMode(mode);
}
