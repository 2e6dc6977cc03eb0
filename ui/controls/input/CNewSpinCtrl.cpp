/*
 * Draws two image halves side by side and turns a press on one of them into a command for the
 * parent, repeated by a timer while the button stays down. Painting must come first: it makes the
 * image lists and records in m_halves the rectangles that the mouse handlers test, so until then
 * no half can be hit. Press is the one place that posts the command, reached from the button-down
 * handler and from the timer. m_held, m_captured and m_repeatPhase carry the state from message to
 * message, and losing the capture to another window resets all three.
 */
#include "ui/controls/input/CNewSpinCtrl.h"

#include <algorithm>

#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/SpinRepeat.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kBackgroundEntry = 4, kGlyphEntry = 76;

} // namespace

BEGIN_MESSAGE_MAP(CNewSpinCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CNewSpinCtrl::CNewSpinCtrl()
    : m_background(GetUniColor(kBackgroundEntry)),
      m_glyphColor(GetUniColor(kGlyphEntry)),
      m_hand(LoadHandCursor()),
      m_arrow(::LoadCursor(nullptr, IDC_ARROW))
{
}

void CNewSpinCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& client) { Paint(dc, client); });
}

void CNewSpinCtrl::Paint(CDC& dc, const CRect& client)
{
    // The lists are made once and kept, so a colour changed after that reaches the background fill
    // but not the images.
    if (!m_images.GetSafeHandle()) {
        m_images.CreateColorized(kSpinStrip, m_background, m_glyphColor, kImageSize);
        const int grey = ColorLuminance(m_glyphColor);
        m_disabledImages.CreateColorized(kSpinStrip, m_background, RGB(grey, grey, grey), kImageSize);
    }
    constexpr int kPairWidth = 2 * kImageSize;
    const int w = client.Width(), h = client.Height();
    // Without a matching flag the pair stays at 0, 0. In a client 100 wide, right alignment gives
    // x = 36 and centring 18; in one 50 wide, right alignment would give -14 and max brings it
    // back to 0, so the left half stays in view.
    int x = 0, y = 0;
    if (m_alignment & kAlignRight) x = std::max(0, w - kPairWidth);
    else if (m_alignment & kAlignCentre) x = std::max(0, (w - kPairWidth) / 2);
    if (m_alignment & kAlignBottom) y = std::max(0, h - kImageSize);
    else if (m_alignment & kAlignCentre) y = std::max(0, (h - kImageSize) / 2);
    dc.FillSolidRect(&client, m_background);
    DrawButtons(&dc, IsWindowEnabled() ? &m_images : &m_disabledImages, x, y);
}

void CNewSpinCtrl::DrawButtons(CDC* dc, CNewImageList* list, int x, int y)
{
    // Emptied first, since each call adds two rectangles. They are added even when there is no
    // list to draw from, so the control still answers to presses.
    m_halves.RemoveAll();
    if (dc && list && list->GetSafeHandle()) {
        list->Draw(dc, 0, CPoint(x, y), ILD_NORMAL);
        list->Draw(dc, 1, CPoint(x + kImageSize, y), ILD_NORMAL);
    }
    m_halves.Add(CRect(x, y, x + kImageSize, y + kImageSize));
    m_halves.Add(CRect(x + kImageSize, y, x + 2 * kImageSize, y + kImageSize));
}

void CNewSpinCtrl::Press(int x, int y)
{
    // Set before the post, because the command itself does not say which half was pressed.
    m_current = m_halves.HitTest(x, y);
    ::SetCursor(m_current >= 0 ? m_hand : m_arrow);
    if (m_current < 0) return;
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0), 0);
}

BOOL CNewSpinCtrl::OnEraseBkgnd(CDC*)
{
    // Paint fills the whole client area, so erasing it first would only flicker.
    return TRUE;
}

void CNewSpinCtrl::OnMouseMove(UINT, CPoint point)
{
    // While the button is held, moves change neither the current half nor the capture; Press alone
    // sets the half then.
    if (!m_held) {
        m_current = m_halves.HitTest(point.x, point.y);
        if (m_current >= 0 && !m_captured) {
            SetCapture();
            m_captured = TRUE;
        } else if (m_current < 0 && m_captured) {
            m_captured = FALSE;
            ::ReleaseCapture();
        }
        ::SetCursor(m_current >= 0 ? m_hand : m_arrow);
    }
    Default();
}

void CNewSpinCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_held = TRUE;
    CRect client;
    GetClientRect(&client);
    // With the capture held, a press can also come from outside the client area; it starts no
    // repeat.
    if (!client.PtInRect(point)) {
        Default();
        return;
    }
    Press(point.x, point.y);
    SetCapture();
    m_captured = TRUE;
    if (m_repeatTimer) KillTimer(m_repeatTimer);
    m_repeatTimer = SetTimer(kSpinDelayTimer, SpinFirstRepeatDelayMs());
    m_repeatPhase = 1;
}

// A quick second press comes as a double click; it is a press like the first.
void CNewSpinCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

void CNewSpinCtrl::OnTimer(UINT_PTR)
{
    // A timer message already queued when the timer was killed still arrives, and phase 0 drops
    // it.
    if (m_repeatPhase == 0) return;
    const CPoint cursor = SpinRepeatTick(*this, m_repeatTimer, m_repeatPhase);
    // The position is tested afresh at each tick, so a pointer that slid from the left half to the
    // right repeats the right one, and off both halves nothing is posted.
    Press(cursor.x, cursor.y);
}

void CNewSpinCtrl::StopRepeat()
{
    if (m_repeatTimer) KillTimer(m_repeatTimer);
    m_repeatTimer = 0;
    m_repeatPhase = 0;
}

void CNewSpinCtrl::OnLButtonUp(UINT, CPoint point)
{
    m_held = FALSE;
    if (!m_captured) {
        Default();
        return;
    }
    StopRepeat();
    CRect client;
    GetClientRect(&client);
    // Inside the client area the capture stays, as the pointer is still hovering; outside it is
    // given up at once.
    if (!client.PtInRect(point)) {
        m_captured = FALSE;
        ::ReleaseCapture();
    }
    ::SetCursor(m_hand);
}

// Another window took the mouse (a menu or a box the command opened): the release will not come
// here, so the repeat ends now.
void CNewSpinCtrl::OnCaptureChanged(CWnd* wnd)
{
    // A change that names this window, as when a press takes the capture that hovering already
    // holds, must not end the press.
    if (wnd != this) {
        m_captured = FALSE;
        m_held = FALSE;
        StopRepeat();
    }
    Default();
}

void CNewSpinCtrl::OnDestroy()
{
    m_images.DeleteImageList();
    m_disabledImages.DeleteImageList();
    CButton::OnDestroy();
}

void CNewSpinCtrl::PostNcDestroy()
{
    // Set this flag only on an object made with new; nothing may use the object after this line.
    if (m_selfDelete) delete this;
}
