/*
 * Paints an owner-drawn push button in one of two looks and tracks whether the pointer is over it.
 * DrawItem reads the window text, splits off its prefixes with ParseCaption and hands the result
 * to PaintClassic or PaintTouch, and both get their font from MakeFont. The mouse handlers drive
 * m_hot through SetHot, which asks for a repaint, so the painters just read the flag. Hover
 * depends on holding the mouse capture: OnMouseMove takes and gives it back, and OnCaptureChanged
 * clears the flag when it goes elsewhere.
 */
#include "ui/controls/CNewButtonCtrl2.h"

#include <algorithm>

#include "foundation/gui/BitmapLayout.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/RoundedRect.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/UniTables.h"

namespace {

// Colour entries of the look tables.
constexpr unsigned kColorFill = 20;
constexpr unsigned kColorText = 21;
constexpr unsigned kColorDisabledFrame = 22;
constexpr unsigned kColorDisabledFill = 23;
constexpr unsigned kColorDisabledText = 24;
constexpr unsigned kColorFrame = 25;
constexpr unsigned kColorHighlight = 26;
constexpr unsigned kColorHotText = 27;
// Looked up at paint time, while the other colour entries are copied into members once, in the
// constructor.
constexpr unsigned kColorFocus = 51;
constexpr unsigned kResourceImages = 6;

// The two sizes have different units: CreatePointFont takes tenths of a point, while the height
// formula in MakeFont takes whole points.
constexpr int kBaseSize = 90;  // tenths of a point
constexpr int kBigSize = 10;   // points
constexpr int kImageSize = 16;
constexpr COLORREF kWhite = 0xFFFFFF;

// Halves the sum of each channel and drops the fraction: 255 and 190 give 222.
COLORREF Average(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

// A rounded outline of the rectangle inset by the given pixels, nothing filled.
void RoundOutline(CDC* dc, const CRect& r, int inset, COLORREF color, int corner)
{
    DrawRoundedOutline(dc, CRect(r.left + inset, r.top + inset, r.right - inset, r.bottom - inset), corner, color);
}

} // namespace

BEGIN_MESSAGE_MAP(CNewButtonCtrl2, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewButtonCtrl2::CNewButtonCtrl2()
    : m_frameColor(GetUniColor(kColorFrame)),
      m_fillColor(GetUniColor(kColorFill)),
      m_textColor(GetUniColor(kColorText)),
      m_disabledFrameColor(GetUniColor(kColorDisabledFrame)),
      m_disabledFillColor(GetUniColor(kColorDisabledFill)),
      m_disabledTextColor(GetUniColor(kColorDisabledText)),
      m_highlightColor(GetUniColor(kColorHighlight)),
      m_hotTextColor(GetUniColor(kColorHotText))
{
}

// The order of the three calls fixes the order of the prefixes. "<b><left>OK" comes out bold but
// centred, with "<left>OK" as its text, because "<left>" was tested while "<b>" still stood in
// front of it.
CNewButtonCtrl2::Caption CNewButtonCtrl2::ParseCaption(const CString& windowText)
{
    Caption caption;
    caption.text = windowText;
    caption.left = RemoveLeadingTagNoCase(caption.text, "<left>");
    caption.big = RemoveLeadingTagNoCase(caption.text, "<big>");
    caption.bold = RemoveLeadingTagNoCase(caption.text, "<b>");
    return caption;
}

// Creates the default font first so that GetLogFont fills in the remaining fields, then changes
// just the size and weight. The caller owns the font and must deselect it before it goes out of
// scope.
void CNewButtonCtrl2::MakeFont(CFont& font, const Caption& caption, CDC* dc) const
{
    CFont base;
    base.CreatePointFont(UnscalePointSize(kBaseSize), GetDefaultFontFace(), dc);
    LOGFONT lf{};
    base.GetLogFont(&lf);
    // A negative lfHeight asks for a character height without internal leading. A size of 10
    // points at 96 DPI gives -MulDiv(10, 96, 72) = -13.
    if (caption.big) lf.lfHeight = -MulDiv(UnscalePointSize(kBigSize), dc->GetDeviceCaps(LOGPIXELSY), 72);
    if (caption.bold) lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
}

void CNewButtonCtrl2::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CString text;
    GetWindowText(text);
    const Caption caption = ParseCaption(text);
    if (GetUniOption(UNI_OPTION_STYLE) >= UNI_STYLE_TOUCH) PaintTouch(dc, *item, caption);
    else PaintClassic(dc, *item, caption);
}

void CNewButtonCtrl2::PaintClassic(CDC* dc, const DRAWITEMSTRUCT& item, const Caption& caption)
{
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    // Disabled wins over hot, so a greyed button keeps its disabled text colour even with the
    // pointer over it.
    const COLORREF text = disabled ? m_disabledTextColor : m_hot ? m_hotTextColor : m_textColor;
    const COLORREF frame = disabled ? m_disabledFrameColor : m_frameColor;
    const COLORREF fill = disabled ? m_disabledFillColor : m_fillColor;
    const COLORREF shadow = fill == kWhite ? RGB(190, 190, 190) : AdjustBrightness(fill, -40);
    const COLORREF mid = Average(fill, m_highlightColor);

    CRect r(item.rcItem);
    if (item.itemAction & ODA_FOCUS) {
        RoundOutline(dc, r, 0, GetUniColor(kColorFocus), 5);
        r.DeflateRect(1, 1);
    }
    DrawRoundedRect(dc, r, 5, frame, fill);
    CRect content = r;
    // The pressed look is a shadow line inside the top and left edges, with image and caption
    // moved 2 pixels right and down. It replaces the hot outlines, so a hot button that is held
    // down shows no highlight.
    if (pressed) {
        CPen pen(PS_SOLID, 1, shadow);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(r.right - 2, r.top + 1);
        dc->LineTo(r.left + 1, r.top + 1);
        dc->LineTo(r.left + 1, r.bottom - 1);
        dc->SelectObject(old);
        content.OffsetRect(2, 2);
    } else if (m_hot && !disabled) {
        RoundOutline(dc, r, 1, m_highlightColor, 5);
        RoundOutline(dc, r, 2, mid, 5);
    }

    if (m_imageIndex >= 0) {
        // The strip is loaded when an image is first needed. If loading or creating fails the
        // handle stays null, and the next paint tries again.
        if (!m_imageList.GetSafeHandle()) {
            CNewBitmapX strip;
            // The width of the strip decides the number of images: 96 pixels give 96 / 16 = 6.
            if (strip.LoadBitmap(static_cast<UINT>(GetUniResourceId(kResourceImages)))
                && m_imageList.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, strip.GetSize().cx / kImageSize, 0))
                m_imageList.Add(&strip, BITMAP_MASK_COLOR);
        }
        if (m_imageList.GetSafeHandle()) {
            const int y = content.top + (content.Height() - kImageSize) / 2;
            m_imageList.Draw(dc, m_imageIndex, CPoint(content.left + 3, y), ILD_TRANSPARENT);
        }
        // Makes room for the 3-pixel offset, the 16-pixel image and 1 pixel of gap. This is done
        // even when no image list could be made, so the caption keeps its place.
        content.left += 20;
    }

    CFont font;
    MakeFont(font, caption, dc);
    CFont* oldFont = dc->SelectObject(&font);
    content.DeflateRect(4, 0);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    dc->DrawText(caption.text, &content, DT_SINGLELINE | DT_VCENTER | (caption.left ? DT_LEFT : DT_CENTER));
    // The font must leave the DC before its destructor runs, since GDI does not delete an object
    // that is still selected.
    dc->SelectObject(oldFont);
}

// Builds the face in an off-screen bitmap first filled with the mask colour. What lies outside the
// rounded shape keeps that colour, and the final TransparentBlt skips it, leaving the parent's
// pixels at the corners.
void CNewButtonCtrl2::PaintTouch(CDC* dc, const DRAWITEMSTRUCT& item, const Caption& caption)
{
    const CRect client(item.rcItem);
    if (client.IsRectEmpty()) return;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF t = m_hot ? m_highlightColor : m_fillColor;
    // The second gradient colour is the face moved by 50, upwards for luminance up to 160 and
    // downwards above. max and min compare the COLORREF values as plain numbers, so the larger
    // goes on top whichever way the shift went. A disabled button gets equal colours and hence a
    // flat face.
    const COLORREF u = AdjustBrightness(t, ColorLuminance(t) <= 160 ? 50 : -50);
    const COLORREF top = disabled ? t : std::max(t, u);
    const COLORREF bottom = disabled ? t : std::min(t, u);
    const int topLuminance = ColorLuminance(top);
    const COLORREF text = disabled ? AdjustBrightness(top, topLuminance < 128 ? 30 : -30)
                                   : topLuminance < 151 ? kWhite : RGB(20, 20, 20);

    const int w = client.Width(), h = client.Height();
    CBitmapDC picture(dc, w, h);
    picture.FillSolidRect(0, 0, w, h, BITMAP_MASK_COLOR);
    // Region rectangles leave out their right and bottom edges, hence the extra pixel in both
    // directions.
    CRgn face;
    face.CreateRoundRectRgn(0, 0, w + 1, h + 1, 4, 4);
    picture.SelectClipRgn(&face);
    if (GetUniOption(UNI_OPTION_STYLE) == UNI_STYLE_TOUCH_FLAT || top == bottom)
        picture.FillSolidRect(0, 0, w, h, top);
    else
        GradientFillRect(&picture, top, bottom, 0, 0, w, h);
    CRect content(0, 0, w, h);
    if (pressed) {
        // The outline is shifted by one pixel, so its right and bottom sides fall outside the
        // bitmap and just the top and left sides show. It has to be drawn while the clip region is
        // still set, which keeps it inside the rounded face.
        RoundOutline(&picture, CRect(1, 1, w + 1, h + 1), 0, AdjustBrightness(m_frameColor, -10), 4);
        content.OffsetRect(1, 1);
    }
    picture.SelectClipRgn(nullptr);
    RoundOutline(&picture, CRect(0, 0, w, h), 0, m_frameColor, 4);

    CFont font;
    MakeFont(font, caption, &picture);
    CFont* oldFont = picture.SelectObject(&font);
    content.DeflateRect(4, 0);
    picture.SetBkMode(TRANSPARENT);
    picture.SetTextColor(text);
    picture.DrawText(caption.text, &content,
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (caption.left ? DT_LEFT : DT_CENTER));
    picture.SelectObject(oldFont);
    dc->TransparentBlt(client.left, client.top, w, h, &picture, 0, 0, w, h, BITMAP_MASK_COLOR);
}

// Reports the background as erased, so that no separate fill flickers before DrawItem paints.
BOOL CNewButtonCtrl2::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewButtonCtrl2::SetHot(BOOL hot)
{
    // Mouse moves arrive in a stream; without this test they could repaint the button again and
    // again.
    if (m_hot == hot) return;
    m_hot = hot;
    Invalidate(FALSE);
}

// Entering takes the capture (only when no other window holds it) to hear the pointer leave;
// taking a capture another window holds would end its open menus and drags.
void CNewButtonCtrl2::OnMouseMove(UINT flags, CPoint point)
{
    // While the capture is held, moves outside the button arrive here too, with points beyond the
    // client rectangle.
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        ::SetCursor(LoadHandCursor());
        const HWND holder = ::GetCapture();
        if (!m_hot && (!holder || holder == m_hWnd)) {
            if (!holder) SetCapture();
            SetHot(TRUE);
        }
    } else if (m_hot) {
        // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once; the
        // SetHot call there then finds nothing to change.
        SetHot(FALSE);
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
    CButton::OnMouseMove(flags, point);
}

void CNewButtonCtrl2::OnLButtonUp(UINT flags, CPoint point)
{
    // Runs before the base class, which reports the click, so the hot look is already off when the
    // parent's handler runs. A later move over the button can set it again.
    SetHot(FALSE);
    CButton::OnLButtonUp(flags, point);
}

void CNewButtonCtrl2::OnCaptureChanged(CWnd* wnd)
{
    // A press makes the button control take the capture again for the same window, and the message
    // then names this window. The hot look must survive that case.
    if (!wnd || wnd->m_hWnd != m_hWnd) SetHot(FALSE);
    CButton::OnCaptureChanged(wnd);
}

void CNewButtonCtrl2::OnDestroy()
{
    m_imageList.DeleteImageList();
    CButton::OnDestroy();
}

void CNewButtonCtrl2::PostNcDestroy()
{
    // The object is gone after this line, so nothing may follow it. With m_selfDelete set it must
    // have been created with new.
    if (m_selfDelete) delete this;
}
