#pragma once
// A picture loaded from any file the window system decodes (JPEG, PNG, GIF, BMP, TIFF, ICO, by
// content), turned upright by its EXIF orientation, and drawn fitted, at natural size, stretched
// or with a transparent colour. Drawing follows CImage's rule (transparent colour, else alpha,
// else a plain copy). UI thread.
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CImage.h"

class CNewImage : public CImage {
public:
    // The largest size that fits the rectangle keeping the aspect ratio, centred horizontally on
    // its bottom edge; exactly that area is filled with the fill colour and the picture stretched
    // into it (HALFTONE). Returns the drawn size; (0, 0), drawing nothing, when a side would be
    // 2 px or less.
    CSize DrawFitBottom(CDC* dc, COLORREF fill, const RECT& rect);
    // At natural size with its top-left at the rectangle's, composed in a memory DC that is not
    // filled first (black under transparent pixels); the background plays no part.
    void DrawAt(CDC* dc, COLORREF background, const RECT& rect);
    // On the background colour at natural size, then stretched into the rectangle (HALFTONE).
    void DrawStretched(CDC* dc, COLORREF background, const RECT& rect);
    // Stretched into the rectangle, keyed on the colour (CLR_INVALID, -1: the picture's own
    // transparent colour). The blit's result; 0 for a missing DC.
    BOOL DrawTransparent(CDC* dc, int x, int y, int width, int height, COLORREF transparent);
    // Loads the file (GdipCanvas::LoadImageFile, on the background colour) in place of the
    // current picture; false, keeping the current picture, when it cannot be read or decoded.
    bool LoadPicture(LPCSTR path, COLORREF background);
};
