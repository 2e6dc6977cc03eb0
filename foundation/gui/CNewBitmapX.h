#pragma once
// A bitmap that remembers the resource id it was loaded from, with the blits, recolouring and
// scaling of the owner-drawn controls. 0x800080 marks transparent pixels in every framework
// bitmap and image strip. Every operation returns 1 on success and 0, changing nothing, when
// the bitmap has no handle. Temporary DCs are compatible with the screen or the DC given.
// Recolour once when a control builds its images, not per paint. UI thread.
#include <vector>

#include "platform/WinGeometry.h"
#include "platform/gui/gdi/CGdiObject.h"

class CDC;

inline constexpr COLORREF BITMAP_MASK_COLOR = 0x800080;

// Pseudo ids of the joined command-image strips (square 32-px images side by side).
inline constexpr UINT ID_COMMAND_IMAGES_COLOR = 0xFFF0;
inline constexpr UINT ID_COMMAND_IMAGES_MONO = 0xFFF1;
// The monochrome strips on a background of luminance up to 128, else the coloured ones.
inline constexpr UINT ID_COMMAND_IMAGES_AUTO = 0xFFF2;
// LoadThemed's glyph colour that means: white up to background luminance 230, else the
// look's glyph colour for light backgrounds.
inline constexpr COLORREF GLYPH_COLOR_AUTO = 1;

class CNewBitmapX : public CBitmap {
public:
    UINT GetResourceId() const { return m_resourceId; }
    // (0, 0) without a handle.
    CSize GetSize() const;

    // The whole bitmap at (x, y): keyed on the transparent colour when it is not 0, else opaque.
    BOOL Draw(CDC* dc, COLORREF transparent, int x, int y);
    // Stretched into the rectangle: HALFTONE, COLORONCOLOR, or keyed on 0x800080.
    BOOL StretchDraw(CDC* dc, int left, int top, int right, int bottom);
    BOOL StretchDrawFast(CDC* dc, int left, int top, int right, int bottom);
    BOOL StretchDrawTransparent(CDC* dc, int left, int top, int right, int bottom);
    // Part of this bitmap into target at (targetX, targetY); width and height count only when
    // both are non-zero and fit this bitmap, else the whole bitmap is copied.
    BOOL CopyTo(CBitmap& target, COLORREF transparent, int sourceX, int sourceY, int width, int height, int targetX,
                int targetY);
    // The rectangle into target; a target without a handle first gets a bitmap of the
    // rectangle's size and the copy goes to (0, 0).
    BOOL CopyRectTo(CBitmap& target, int left, int top, int right, int bottom, int targetX, int targetY);
    // Stretched so that the edges blend against the background, not the mask colour; in the DC
    // the background areas carry 0x800080 again.
    BOOL StretchDrawMasked(CDC* dc, COLORREF background, const RECT& rect);

    // Every pixel by its grey level: black becomes dark, white light, greys in between.
    BOOL Colorize(COLORREF dark, COLORREF light);
    // Mask pixels become white, then black becomes white and white the colour.
    BOOL ColorizeOnColor(COLORREF color);
    // Greyed and lightened by 75; mask pixels stay.
    BOOL MakeDisabled();
    BOOL ReplaceColor(COLORREF from, COLORREF to);
    // ReplaceColor(color, 0x800080).
    BOOL MakeTransparent(COLORREF color);
    // New size keeping the mask (background areas 0x800080). A negative side follows the other
    // one by the aspect ratio.
    BOOL Scale(COLORREF background, int width, int height);
    // New size on a white ground; when pixel (0, 0) was the mask colour every white pixel of
    // the result becomes mask.
    BOOL ScaleOnWhite(int width, int height);

    // Joins the bitmap resources left to right (as high as the first); with colours,
    // Colorize(dark, light) follows. An empty list throws CInvalidArgException; 0 when a
    // resource cannot be loaded.
    BOOL LoadStrip(const std::vector<UINT>& ids);
    BOOL LoadStrip(const std::vector<UINT>& ids, COLORREF dark, COLORREF light);
    // A bitmap resource recoloured with Colorize(dark, light); the command-image ids load
    // their strips for the current style.
    BOOL LoadColorized(UINT id, COLORREF dark, COLORREF light);
    // Loads for the current style: command-image strips, pair bitmaps (classic left half,
    // touch glyph right half), and white-on-black glyphs recoloured (background, glyph).
    BOOL LoadThemed(UINT id, COLORREF background, COLORREF glyph);

private:
    BOOL LoadStripColorized(const std::vector<UINT>& ids, const COLORREF* dark, const COLORREF* light);
    // Replaces the bitmap by a copy of the given part of it.
    BOOL Crop(int left, int width);

    UINT m_resourceId = 0;
};
