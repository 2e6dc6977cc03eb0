#pragma once
// A picture frame on an owner-drawn button: a picture file shown shrunk to fit (never enlarged
// beyond m_maxZoom percent) and placed by the alignment flags, optionally with a white photo
// border and a coloured square in its bottom-left corner. After each paint m_drawn holds the
// rectangle the picture occupies (empty without one).
//
// The owner subclasses a BS_OWNERDRAW button of its dialog, sets the fields and loads the
// picture. UI thread.
#include "platform/gui/controls/CButton.h"
#include "ui/theme/CNewImage.h"

class CDC;

// m_align flags; without a flag of an axis the picture keeps to the left or top.
inline constexpr UINT IMAGE_ALIGN_HCENTER = 1;
inline constexpr UINT IMAGE_ALIGN_RIGHT = 2;  // 3 px from the right edge
inline constexpr UINT IMAGE_ALIGN_VCENTER = 4;
inline constexpr UINT IMAGE_ALIGN_BOTTOM = 8;  // 3 px from the bottom edge

// m_transparent: the picture's own drawing rule; the picture's own transparent colour.
inline constexpr COLORREF IMAGE_DRAW_OWN_RULE = 1;
inline constexpr COLORREF IMAGE_OWN_TRANSPARENT = CLR_INVALID;

class CImageControl : public CButton {
public:
    CImageControl();

    // The picture of the file in place of the current one (loaded on the background colour);
    // 1 on success, else 0 and the control shows only its background.
    BOOL LoadImage(LPCSTR path);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CRect m_drawn;
    CNewImage m_image;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_frameColor;
    COLORREF m_markerColor = 0xFFFFFF;  // white: no marker
    BOOL m_framed = FALSE;
    UINT m_align = IMAGE_ALIGN_HCENTER | IMAGE_ALIGN_VCENTER;
    int m_stretchMode = HALFTONE;
    BOOL m_naturalSize = FALSE;  // drawn unscaled at the place of the fitted picture
    COLORREF m_transparent = IMAGE_DRAW_OWN_RULE;  // another colour: drawn keyed on it
    int m_maxZoom = 100;  // percent

private:
    void Paint(CDC& dc, const CRect& client);
    void DrawPicture(CDC& dc, const CRect& at);
    void DrawMarker(CDC& dc, const CRect& picture, int width, int height);
};
