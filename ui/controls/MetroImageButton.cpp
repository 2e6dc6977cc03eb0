/*
 * Paints a rounded touch button with a glyph and caption, deriving its shades from m_buttonColor.
 * SetImage stores a normal and a pressed version of the glyph, and Paint picks one by m_pressed.
 * The button handlers switch that flag through SetPressed before passing the mouse message on, and
 * do so in the touch look alone. Colours and look have to be set before SetImage, since the glyphs
 * are coloured at that point.
 */
#include "ui/controls/MetroImageButton.h"

#include "foundation/gui/BitmapLayout.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/DarkTheme.h"

BEGIN_MESSAGE_MAP(MetroImageButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

constexpr int kLightFace = 230;  // faces above this luminance get darker shades
constexpr int kCornerDiameter = 10;

} // namespace

MetroImageButton::MetroImageButton() : m_captionSize(UnscaleForDpi(100, 90)) {}

COLORREF MetroImageButton::Shade(int amount) const
{
    // The default face 0x3C3C3C is dark, so Shade(30) brightens it by 30; a white face is darkened
    // by 30 instead.
    return AdjustBrightness(m_buttonColor, ColorLuminance(m_buttonColor) > kLightFace ? -amount : amount);
}

COLORREF MetroImageButton::GlyphColor() const
{
    return m_touchLook ? ContrastTextColor(m_buttonColor) : Shade(20);
}

COLORREF MetroImageButton::PressedColor() const
{
    return Shade(30);
}

COLORREF MetroImageButton::PressedGlyphColor() const
{
    return ContrastTextColor(PressedColor());
}

COLORREF MetroImageButton::FrameColor() const
{
    return Shade(m_touchLook ? 60 : 20);
}

COLORREF MetroImageButton::CaptionColor() const
{
    return m_touchLook ? ContrastTextColor(m_buttonColor) : Shade(50);
}

BOOL MetroImageButton::SetImage(UINT bitmapId)
{
    m_image.DeleteObject();
    m_pressedImage.DeleteObject();
    // Both loads run before the results are combined, so a failure of the first does not skip the
    // second. The size is taken from the normal image and used for both.
    const BOOL normal = m_image.LoadColorized(bitmapId, m_buttonColor, GlyphColor());
    const BOOL pressed = m_pressedImage.LoadColorized(bitmapId, PressedColor(), PressedGlyphColor());
    const CSize size = m_image.GetSize();
    m_imageWidth = size.cx;
    m_imageHeight = size.cy;
    return normal && pressed;
}

BOOL MetroImageButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void MetroImageButton::OnPaint()
{
    PaintBuffered(*this, [this](CDC& dc, const CRect& client) { Paint(&dc, client); });
}

void MetroImageButton::Paint(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, m_outerBackground);

    CPen frame(PS_SOLID, 1, FrameColor());
    CBrush face(m_pressed ? PressedColor() : m_buttonColor);
    CPen* oldPen = dc->SelectObject(&frame);
    CBrush* oldBrush = dc->SelectObject(&face);
    dc->RoundRect(client.left, client.top, client.right, client.bottom, kCornerDiameter, kCornerDiameter);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);

    CXFont font;
    font.CreatePointFontForLanguage(m_captionSize, GetDefaultFontFace(), dc);
    CFont* oldFont = dc->SelectObject(&font);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    CRect content = client;
    // Margins follow the caption font: with characters 6 wide and 15 high, 12 pixels go at the
    // left and right and 15 at the top and bottom.
    content.DeflateRect(2 * metrics.tmAveCharWidth, metrics.tmHeight);

    CString caption;
    GetWindowText(caption);
    CRect imageArea = content;
    CRect captionArea = content;
    if (!caption.IsEmpty()) {
        // The caption gets one and a half text lines at the bottom, 15 * 3 / 2 = 22 pixels for a
        // height of 15. Without a caption the image may use the whole content area.
        imageArea.bottom = content.bottom - metrics.tmHeight * 3 / 2;
        captionArea.top = imageArea.bottom;
    }

    CNewBitmapX& image = m_pressed ? m_pressedImage : m_image;
    const CRect fitted = FitSizeInRect(m_imageWidth, m_imageHeight, imageArea);
    if (!fitted.IsRectEmpty()) image.StretchDraw(dc, fitted.left, fitted.top, fitted.right, fitted.bottom);

    if (!caption.IsEmpty()) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(CaptionColor());
        dc->DrawText(caption, &captionArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectObject(oldFont);
}

void MetroImageButton::SetPressed(BOOL pressed)
{
    m_pressed = pressed;
    Invalidate(FALSE);
    // Paints at once instead of waiting for the queue, so a short tap still shows its pressed
    // look.
    UpdateWindow();
}

void MetroImageButton::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_touchLook) SetPressed(TRUE);
    CButton::OnLButtonDown(flags, point);
}

void MetroImageButton::OnLButtonUp(UINT flags, CPoint point)
{
    // The face is restored before the base class reports the click, so it does not look pressed
    // while the parent's handler runs.
    if (m_touchLook) SetPressed(FALSE);
    CButton::OnLButtonUp(flags, point);
}

void MetroImageButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A quick second tap is a press of its own: the owner-drawn button control would report it
    // as BN_DOUBLECLICKED alone, and a customer tapping plus twice would get one step.
    if (m_touchLook) SetPressed(TRUE);
    // Goes straight to the button control and bypasses OnLButtonDown, which is why the pressed
    // look is set here as well.
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}
