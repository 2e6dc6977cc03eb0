#pragma once
// Image lists built from image strips: square images side by side, masked on 0x800080,
// recoloured for the background they are shown on. UI thread.
#include "platform/gui/gdi/CImageList.h"

class CNewImageList : public CImageList {
public:
    // The strip loaded with CNewBitmapX::LoadColorized(id, background, glyph), cut into
    // size x size images (size -1: the strip's height; another size scales the strip).
    BOOL CreateColorized(UINT id, COLORREF background, COLORREF glyph, int size = -1);
    // The strip loaded for the current style (CNewBitmapX::LoadThemed with the automatic glyph
    // colour); 0 for a size of 0.
    BOOL CreateThemed(UINT id, COLORREF background, int size = -1);
    // Width and height of image 0; (0, 0) for an empty list.
    CSize GetImageSize() const;
    // The image on the background colour, stretched into the square (x, y, x + size, y + size).
    void DrawScaled(CDC* dc, int index, COLORREF background, int size, int x, int y);
    // The image count times side by side from (x, y); returns the width drawn.
    int DrawRepeated(CDC* dc, int index, UINT style, int count, int x, int y);

private:
    BOOL Fill(CBitmap& strip, int size);
};
