#pragma once
// A touch button: a rounded face with a recoloured glyph (a white-on-black bitmap) and an
// optional caption, the window text, below it. With the touch look the glyph and caption take
// the contrast colour of the face and a press darkens or lightens the face at once; without it
// (the faint look) glyph and frame stay close to the face colour and there is no pressed look.
// A click is the button control's own: BN_CLICKED to the parent, in either look; a quick
// second tap is a click too, not a double click.
//
// The owner subclasses a button of its dialog, sets the colours and the look, then calls
// SetImage; the images are recoloured there once, so a colour changed later needs another
// SetImage. UI thread.
#include "foundation/gui/CNewBitmapX.h"
#include "platform/gui/controls/CButton.h"

class CDC;

class MetroImageButton : public CButton {
public:
    MetroImageButton();

    // Loads the normal and the pressed image of the bitmap with CNewBitmapX::LoadColorized;
    // FALSE when one cannot be loaded (the button then draws without an image).
    BOOL SetImage(UINT bitmapId);

    // The face and the glyphs drawn on it, for the current colours and look.
    COLORREF GlyphColor() const;
    COLORREF PressedColor() const;
    COLORREF PressedGlyphColor() const;
    COLORREF FrameColor() const;
    COLORREF CaptionColor() const;

    COLORREF m_outerBackground = 0x3C3C3C;  // around the rounded corners
    COLORREF m_buttonColor = 0x3C3C3C;
    int m_captionSize;  // tenths of a point
    BOOL m_pressed = FALSE;
    BOOL m_touchLook = TRUE;
    CNewBitmapX m_image;
    CNewBitmapX m_pressedImage;
    int m_imageWidth = 0;
    int m_imageHeight = 0;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC* dc, const CRect& client);
    // A face above luminance 230 gets darker shades, any other lighter ones.
    COLORREF Shade(int amount) const;
    void SetPressed(BOOL pressed);
};
