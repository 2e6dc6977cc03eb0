/*
 * Paints the button into an off-screen picture and copies it to the screen in one step, with
 * colours chosen by the hover and enabled state. The mouse handlers change m_hot, m_pressed and
 * m_capture and ask for a repaint; holding the capture is what lets the button hear the pointer
 * leave. A press ends by a release or by a lost capture, and both clear the pressed look. A
 * release inside posts the command directly to the parent.
 */
#include "ui/controls/options/CColoredButton.h"

#include <algorithm>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kColorLine = 2;
constexpr unsigned kColorHoverBackground = 51;
constexpr unsigned kColorHoverText = 52;
constexpr int kPointSize = 100;  // tenths of a point
constexpr COLORREF kPressedEdge = RGB(110, 110, 110);

UINT AlignmentOf(DWORD style)
{
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so both are compared, and before
    // BS_RIGHT alone; the other way round a centred caption would come out right-aligned.
    if ((style & BS_CENTER) == BS_CENTER) return DT_CENTER;
    if (style & BS_RIGHT) return DT_RIGHT;
    return DT_LEFT;
}

} // namespace

BEGIN_MESSAGE_MAP(CColoredButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CColoredButton::CColoredButton()
    : m_lineColor(GetUniColor(kColorLine)),
      m_hoverBackground(GetUniColor(kColorHoverBackground)),
      m_hoverTextColor(GetUniColor(kColorHoverText)),
      m_hand(LoadHandCursor())
{
}

CColoredButton::~CColoredButton()
{
    m_image.DeleteObject();
}

void CColoredButton::LoadImage()
{
    // Called at each paint; once a load has succeeded the handle ends the call here, and after a
    // failed one the next paint tries again.
    if (!m_imageBitmapId || m_image.GetSafeHandle()) return;
    if (!m_image.LoadBitmap(m_imageBitmapId)) return;
    // This only shrinks: at the default of 24, a bitmap 48 high is scaled down and one 16 high
    // stays as it is.
    if (m_imageHeight < m_image.GetSize().cy) m_image.Scale(m_background, -1, m_imageHeight);
}

void CColoredButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect client(item->rcItem);
    if (client.IsRectEmpty()) return;
    LoadImage();
    const UINT alignment = AlignmentOf(GetStyle());
    const bool enabled = (item->itemState & ODS_DISABLED) == 0 && IsWindowEnabled();
    COLORREF background = m_hot && enabled ? m_hoverBackground : m_background;
    COLORREF text = m_hot && enabled ? m_hoverTextColor : m_textColor;
    if (!enabled) {
        text = m_disabledTextColor;
        // As 0 means unset, pure black cannot be chosen as the disabled background.
        if (m_disabledBackground) background = m_disabledBackground;
    }
    CString caption;
    GetWindowText(caption);
    // The tag is cut from this local copy, not from the window text, so each paint has to take it
    // out again.
    const bool bold = RemoveTagNoCase(caption, "<b>");
    CXFont font;
    if (bold) font.CreateBoldPointFontForLanguage(kPointSize, GetDefaultFontFace());
    else font.CreatePointFontForLanguage(kPointSize, GetDefaultFontFace());
    // Measured with the font already in the incoming DC, so the margin is the same for a bold and
    // a plain caption.
    const int margin = dc->GetTextExtent("AB").cx;

    const int w = client.Width(), h = client.Height();
    CBitmapDC picture(dc, w, h);
    // The picture has its own origin at 0, 0; the item's position comes in only at the final
    // DrawTo.
    CRect r(0, 0, w, h);
    picture.FillSolidRect(&r, background);
    if (m_topLine) {
        picture.FillSolidRect(0, 0, w, 1, m_lineColor);
        // The lines are taken out of r, so the pressed edge and the caption stay clear of them.
        ++r.top;
    }
    if (m_bottomLine) {
        picture.FillSolidRect(0, h - 1, w, 1, m_lineColor);
        --r.bottom;
    }
    picture.SetTextColor(text);
    picture.SetBkMode(TRANSPARENT);
    CFont* oldFont = picture.SelectObject(&font);
    if (m_pressed) {
        picture.FillSolidRect(r.left, r.top, 1, r.Height(), kPressedEdge);
        picture.FillSolidRect(r.left, r.top, r.Width(), 1, kPressedEdge);
        // Moved only after the edge is drawn, so the image and caption look pushed in while the
        // edge stays put.
        r.OffsetRect(1, 1);
    }
    r.DeflateRect(margin, 0);
    if (m_image.GetSafeHandle()) {
        // With r from 1 to 41 and a 24-pixel image, (41 - 24 - 1) / 2 = 8 puts the top at 9; an
        // area lower than the image starts it at r.top.
        const int top = r.top + std::max(0, (r.bottom - m_imageHeight - r.top) / 2);
        m_image.Draw(&picture, BITMAP_MASK_COLOR, r.left, top);
        // The caption starts 24 + 8 = 32 pixels further right at the default height, which counts
        // the image as square.
        r.left += m_imageHeight + m_imageHeight / 3;
    }
    picture.DrawText(caption, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | alignment);
    // The font is a local object and must leave the DC before it is destroyed.
    picture.SelectObject(oldFont);
    picture.DrawTo(dc, client.left, client.top);
}

BOOL CColoredButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CColoredButton::SetHot(BOOL hot)
{
    // OnMouseMove calls this on every move inside, so only a real change repaints.
    if (m_hot == hot) return;
    m_hot = hot;
    Invalidate(FALSE);
}

void CColoredButton::ReleaseOwnCapture()
{
    m_capture = FALSE;
    // ReleaseCapture would also end a capture held by another window of this thread, hence the
    // test.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Entering takes the capture, but only when no other window holds it: taking it from another
// window would end its open menu or drag.
void CColoredButton::OnMouseMove(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        const HWND holder = ::GetCapture();
        if (!m_capture && !holder) {
            SetCapture();
            m_capture = TRUE;
        }
        // Under another window's capture the button stays cold, since it would not hear the
        // pointer leave.
        if (m_capture || holder == m_hWnd) SetHot(TRUE);
        ::SetCursor(m_hand);
    } else {
        // During a press the look and the capture are kept outside too, so that the release still
        // arrives here.
        if (m_hot && !m_pressed) SetHot(FALSE);
        if (m_capture && !m_pressed) ReleaseOwnCapture();
    }
    CButton::OnMouseMove(flags, point);
}

void CColoredButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressed = TRUE;
    SetCapture();
    m_capture = TRUE;
    m_hot = TRUE;
    Invalidate(FALSE);
    CButton::OnLButtonDown(flags, point);
}

void CColoredButton::OnLButtonUp(UINT flags, CPoint point)
{
    // Both flags are cleared before the capture goes, so the OnCaptureChanged call that this sets
    // off finds nothing left to change.
    m_pressed = FALSE;
    m_hot = FALSE;
    Invalidate(FALSE);
    ReleaseOwnCapture();
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        CButton::OnLButtonUp(flags, point);
        return;
    }
    // Posted, not sent, so the command's handler runs after this one has returned and may destroy
    // the button.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

void CColoredButton::OnCaptureChanged(CWnd* wnd)
{
    // A null window means that the capture was simply released; a change naming this window, as
    // when a press follows hovering, leaves the state alone.
    if (!wnd || wnd->m_hWnd != m_hWnd) {
        m_capture = FALSE;
        if (m_pressed) {
            m_pressed = FALSE;
            Invalidate(FALSE);
        }
        SetHot(FALSE);
    }
    CButton::OnCaptureChanged(wnd);
}

void CColoredButton::OnDestroy()
{
    m_image.DeleteObject();
    CButton::OnDestroy();
}

void CColoredButton::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
