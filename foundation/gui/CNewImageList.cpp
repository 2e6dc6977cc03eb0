/*
 * Builds image lists from bitmap strips and draws their images scaled or repeated. Both creators
 * drop the old list, load a strip through CNewBitmapX, bring it to the wanted height and pass it
 * to Fill, which cuts it into square images with 0x800080 as the mask.
 */
#include "foundation/gui/CNewImageList.h"

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewBitmapX.h"

BOOL CNewImageList::Fill(CBitmap& strip, int size)
{
    BITMAP info;
    strip.GetBitmap(&info);
    // Only whole squares count: a strip 128 px wide at size 32 gives 4 images.
    if (!Create(size, size, ILC_COLOR24 | ILC_MASK, info.bmWidth / size, 1)) return FALSE;
    Add(&strip, BITMAP_MASK_COLOR);
    return TRUE;
}

BOOL CNewImageList::CreateColorized(UINT id, COLORREF background, COLORREF glyph, int size)
{
    DeleteImageList();
    CNewBitmapX strip;
    if (!strip.LoadColorized(id, background, glyph)) return FALSE;
    const int height = strip.GetSize().cy;
    if (size < 0 || size == height) {
        // At natural size the background has to be turned into mask here; Scale does so by itself.
        strip.MakeTransparent(background);
        size = height;
    } else if (!strip.Scale(background, -1, size)) {
        return FALSE;
    }
    return size > 0 && Fill(strip, size);
}

BOOL CNewImageList::CreateThemed(UINT id, COLORREF background, int size)
{
    DeleteImageList();
    if (size == 0) return FALSE;
    CNewBitmapX strip;
    if (!strip.LoadThemed(id, background, GLYPH_COLOR_AUTO)) return FALSE;
    const int height = strip.GetSize().cy;
    if (size < 0) size = height;
    if (size <= 0) return FALSE;
    // Width -1 follows the height, so the images stay square.
    if (height != size && !strip.Scale(background, -1, size)) return FALSE;
    return Fill(strip, size);
}

CSize CNewImageList::GetImageSize() const
{
    IMAGEINFO info;
    if (!GetImageInfo(0, &info)) return CSize(0, 0);
    return CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
}

void CNewImageList::DrawScaled(CDC* dc, int index, COLORREF background, int size, int x, int y)
{
    const CSize image = GetImageSize();
    if (!dc || image.cx == 0) return;
    CBitmapDC picture(dc, image.cx, image.cy);
    // The stretch copies opaquely, so masked pixels need the background beneath them.
    picture.FillSolidRect(0, 0, image.cx, image.cy, background);
    Draw(&picture, index, CPoint(0, 0), ILD_NORMAL);
    picture.StretchTo(dc, x, y, x + size, y + size);
}

int CNewImageList::DrawRepeated(CDC* dc, int index, UINT style, int count, int x, int y)
{
    const int width = GetImageSize().cx;
    for (int i = 0; i < count; ++i) Draw(dc, index, CPoint(x + i * width, y), style);
    // The width covered: 5 images of 16 px give 80.
    return count * width;
}
