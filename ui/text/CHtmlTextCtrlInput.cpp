// CHtmlTextCtrl: the paint (opaque through a memory DC, or over what the parent paints), the
// symbol and spin buttons, and the mouse.
#include <algorithm>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinControls.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/MouseHook.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kPictureStrip = 24695;    // "<iview>", "<igear>", "<itablet>"
constexpr unsigned kResourceSpinStrip = 21;
constexpr int kPictureStripSize = 32;
constexpr UINT_PTR kFirstDelayTimer = 97;
constexpr UINT_PTR kRepeatTimer = 96;
constexpr int kAlignCentre = 4;
constexpr int kAlignBottom = 8;

// Where an item of the given height stands in r by the alignment: at the top, centred or at
// the bottom; at the top when r is not higher than the item.
int AlignedTop(const CRect& r, int height, int align)
{
    // An item as high as r or higher stays at the top under every alignment, so its upper part
    // shows and its lower end runs past r. With r 40 high and an item of 32, centred gives r.top +
    // 4 and bottom gives r.top + 8.
    if (r.Height() <= height) return r.top;
    if (align == kAlignCentre) return r.top + (r.Height() - height) / 2;
    if (align == kAlignBottom) return r.bottom - height;
    return r.top;
}

// The spin repeat: the first repeat after the keyboard delay, then at the keyboard rate.
UINT FirstRepeatDelayMs()
{
    // The setting runs from 0 to 3, so the delay is 250 to 1000 ms. The preset 1 stands if the
    // call fails and gives 500 ms.
    int delay = 1;
    ::SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    return static_cast<UINT>(delay * 250 + 250);
}

UINT RepeatIntervalMs()
{
    // The setting runs from 0 (slow) to 31 (fast): 0 gives 400 ms between repeats, 31 gives 400 -
    // 372 = 28 ms. The preset is the fastest rate.
    DWORD speed = 31;
    ::SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    return static_cast<UINT>(400 - 12 * static_cast<int>(speed));
}

} // namespace

BEGIN_MESSAGE_MAP(CHtmlTextCtrl, HookButton)
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CHtmlTextCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect client;
    GetClientRect(&client);
    if (m_background == NO_COLOR) {
        PaintParentBackground(this);
        PaintContent(dc, client, true);
        return;
    }
    // The pictures are coloured against the background, so the list is built again whenever
    // m_background differs from the one it was made for.
    if (!m_pictureList.GetSafeHandle() || m_pictureBackground != m_background) {
        m_pictureList.CreateColorized(kPictureStrip, m_background, ContrastTextColor(m_background), kPictureStripSize);
        m_pictureBackground = m_background;
    }
    // Everything is drawn into memory first and copied in one step, so the filled background never
    // shows without its text.
    CBitmapDC memory(dc, client.Width(), client.Height());
    memory.FillSolidRect(0, 0, client.Width(), client.Height(), m_background);
    PaintContent(&memory, CRect(0, 0, client.Width(), client.Height()), false);
    memory.DrawTo(dc, client.left, client.top);
}

// The symbol, the spin buttons and the text block in r. On a transparent background nothing is
// filled, the symbol comes first at x = 1, and the spin buttons always stand on the left.
void CHtmlTextCtrl::PaintContent(CDC* dc, CRect r, bool transparent)
{
    const int saved = dc->SaveDC();
    if (!transparent) dc->FillSolidRect(&r, m_background);
    TEXTMETRIC text{};
    GetFontMetrics(text, m_textSize, CString());
    m_pictureSize = std::max<int>(32, text.tmHeight);
    // The list is built only while it has no handle. OnSize deletes it, so the next paint makes it
    // anew with the current background and size.
    if (m_symbolBitmapId && !m_symbolList.GetSafeHandle())
        m_symbolList.CreateThemed(m_symbolBitmapId, m_background, m_symbolSize);

    // The whole alignment field is compared, because BS_CENTER (0x300) contains the bit of
    // BS_RIGHT (0x200).
    const bool right = (GetStyle() & 0xF00) == BS_RIGHT;
    const bool symbol = m_symbolList.GetSafeHandle() && m_symbolIndex != -1;
    const int symbolAdvance = m_symbolSize + m_symbolSize / 5;
    // Draws at x and moves the left edge of r past the symbol and a gap of a fifth: a size of 32
    // takes 32 + 6 = 38 pixels.
    auto drawSymbol = [&](int x) {
        ::ImageList_Draw(m_symbolList, m_symbolIndex, dc->m_hDC, x, AlignedTop(r, m_symbolSize, m_symbolAlign), ILD_NORMAL);
        r.left += symbolAdvance;
    };
    if (transparent && symbol) drawSymbol(1);

    if (m_spin) {
        const UINT strip = static_cast<UINT>(GetUniResourceId(kResourceSpinStrip));
        if (!m_spinList.GetSafeHandle()) m_spinList.CreateColorized(strip, m_background, m_spinGlyphColor, m_pictureSize);
        if (!m_spinDisabledList.GetSafeHandle()) {
            // The disabled glyph stays near the background: 30 darker on a very light one, 30
            // lighter on any other.
            const COLORREF glyph = AdjustBrightness(m_background, ColorLuminance(m_background) > 220 ? -30 : 30);
            m_spinDisabledList.CreateColorized(strip, m_background, glyph, m_pictureSize);
        }
        // The buttons shrink with a low control but not below 16: with pictures of 32, a height of
        // 20 gives 20 and a height of 10 gives 16.
        const int s = std::min(m_pictureSize, std::max<int>(16, r.Height()));
        m_spinSize = s;
        const bool atRight = right && !transparent;
        const int x = atRight ? r.right - 2 * s - 8 : r.left;
        DrawSpinButtons(dc, m_spinEnabled ? &m_spinList : &m_spinDisabledList, x, AlignedTop(r, m_pictureSize, m_symbolAlign));
        const int taken = 2 * s + text.tmAveCharWidth;
        if (atRight) r.right -= taken;
        else r.left += taken;
    }

    CString windowText;
    GetWindowText(windowText);
    // Runs after the spin buttons have narrowed r, since the fit depends on the box. A new text,
    // box or size also zeroes m_cachedHeight, which forces the measuring below.
    FitOneLine(dc, r, windowText);
    const CString shown = m_fit.shown.IsEmpty() ? windowText : m_fit.shown;
    // Set only now, because the measuring inside FitOneLine clears it. While it is set, Render
    // uses the fitted sizes, so measuring and drawing agree.
    m_fitActive = true;
    if (windowText != m_cachedText || m_cachedHeight == 0) {
        m_cachedHeight = Render(dc, 1, shown, r);
        m_cachedText = windowText;
    }

    if (right || m_hCenter) {
        // The opaque symbol is not drawn yet, so its advance counts as part of the block to be
        // aligned.
        const int width = Render(dc, 2, shown, r) + (!transparent && m_symbolIndex != -1 ? symbolAdvance : 0);
        // Only the left edge moves. With r from 0 to 200, a margin of 4 and a width of 100, right
        // alignment gives 92 and centring gives 50 - 4 = 46.
        if (right) r.left = std::max<int>(r.left, r.right - 2 * m_margin - width);
        else r.left += std::max(0, (r.right - width - r.left) / 2 - m_margin);
    }
    if (!transparent && symbol) drawSymbol(r.left);

    if (m_bottom && r.Height() > m_cachedHeight) r.top = r.bottom - m_cachedHeight - 1;
    else if (m_vCenter && r.Height() > m_cachedHeight) r.top += (r.Height() - m_cachedHeight) / 2;
    // Must be the last layout pass: the measuring passes rebuild the link rectangles too, and the
    // mouse handlers need those of the final position.
    Render(dc, 0, shown, r);
    m_fitActive = false;
    dc->RestoreDC(saved);
}

void CHtmlTextCtrl::DrawSpinButtons(CDC* dc, CNewImageList* list, int x, int y)
{
    // The rectangles are recorded afresh on each call, even without a list to draw, so that index
    // 0 and 1 remain the two buttons.
    m_spinRects.RemoveAll();
    const int s = m_spinSize;
    if (list && list->GetSafeHandle()) {
        if (s == m_pictureSize) {
            ::ImageList_Draw(*list, 0, dc->m_hDC, x, y, ILD_NORMAL);
            ::ImageList_Draw(*list, 1, dc->m_hDC, x + s, y, ILD_NORMAL);
        } else {
            list->DrawScaled(dc, 0, m_background, s, x, y);
            list->DrawScaled(dc, 1, m_background, s, x + s, y);
        }
    }
    m_spinRects.Add(CRect(x, y, x + s, y + s));
    m_spinRects.Add(CRect(x + s, y, x + 2 * s, y + s));
}

BOOL CHtmlTextCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased; DrawItem paints it together with the content, which avoids
    // flicker.
    return TRUE;
}

void CHtmlTextCtrl::OnMouseMove(UINT flags, CPoint point)
{
    const bool onSpin = m_spin && m_spinEnabled && m_spinRects.HitTest(point.x, point.y) != -1;
    if (onSpin || TouchedLink(point) != -1) ::SetCursor(m_hand);
    HookButton::OnMouseMove(flags, point);
}

// Every left press ends here, a quick second one (a double click) too: the standard button
// handling would notify the parent a second time (BN_CLICKED or BN_DOUBLECLICKED) besides the
// control's own notification, and a tap on a spin button that follows a tap would be lost.
void CHtmlTextCtrl::PressAt(CPoint point)
{
    m_pressedSpin = m_spin && m_spinEnabled ? m_spinRects.HitTest(point.x, point.y) : -1;
    m_clickedLink = TouchedLink(point);
    if (m_pressedSpin == -1) return;
    m_spinHeld = TRUE;
    SpinClick(point.x, point.y);
    // With the capture, the release arrives even when the pointer has left the control, and
    // OnTimer can tell that the hold is still ours.
    if (!m_captured) {
        SetCapture();
        m_captured = TRUE;
    }
    m_repeatTimer = SetTimer(kFirstDelayTimer, FirstRepeatDelayMs());
    m_repeatPhase = 1;
}

void CHtmlTextCtrl::OnLButtonDown(UINT, CPoint point)
{
    PressAt(point);
}

void CHtmlTextCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    PressAt(point);
}

void CHtmlTextCtrl::OnTimer(UINT_PTR)
{
    // Another window taking the capture ends the repeat, since the release may then never arrive
    // here.
    if (!m_spinHeld || ::GetCapture() != m_hWnd) {
        StopRepeat();
        return;
    }
    // The first tick swaps the delay timer for the faster one. The phase decides this, not the
    // timer id.
    if (m_repeatPhase == 1) {
        KillTimer(m_repeatTimer);
        m_repeatTimer = SetTimer(kRepeatTimer, RepeatIntervalMs());
        m_repeatPhase = 2;
    }
    // The pointer is read at each tick: sliding onto the other button repeats that one, and off
    // both nothing is sent while the timer runs on.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    SpinClick(cursor.x, cursor.y);
}

void CHtmlTextCtrl::SpinClick(int x, int y)
{
    m_pressedSpin = m_spinRects.HitTest(x, y);
    if (m_pressedSpin == -1) return;
    ::SetCursor(m_hand);
    Notify();
}

// Leaves m_pressedSpin as it is, because the parent may not have handled the posted notification
// yet.
void CHtmlTextCtrl::StopRepeat()
{
    m_spinHeld = FALSE;
    if (m_repeatTimer) KillTimer(m_repeatTimer);
    m_repeatTimer = 0;
    m_repeatPhase = 0;
    if (m_captured) {
        m_captured = FALSE;
        // Released only when this window still holds it, so that another window's capture is not
        // taken away.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
}

void CHtmlTextCtrl::OnLButtonUp(UINT, CPoint point)
{
    // The press and the timer have already notified for a spin button, so its release sends
    // nothing.
    if (m_spinHeld) {
        StopRepeat();
        return;
    }
    const int link = TouchedLink(point);
    const bool sameLink = link != -1 && link == m_clickedLink;
    m_clickedLink = link;
    CRect client;
    GetClientRect(&client);
    if (sameLink || (!TextHasLink() && client.PtInRect(point))) Notify();
}

int CHtmlTextCtrl::TouchedLink(CPoint point) const
{
    const int link = LinkHitTest(point.x, point.y);
    // The wider target applies only with exactly one link; with several, a point beside them would
    // be ambiguous.
    if (link != -1 || !m_wholeControlLink || m_linkRects.GetCount() != 1) return link;
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) ? 0 : -1;
}

void CHtmlTextCtrl::Notify()
{
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0), 0);
}

void CHtmlTextCtrl::OnSize(UINT type, int cx, int cy)
{
    // The text may wrap differently at the new width, so the next paint measures its height again.
    m_cachedHeight = 0;
    m_symbolList.DeleteImageList();
    HookButton::OnSize(type, cx, cy);
}

void CHtmlTextCtrl::OnDestroy()
{
    // Done while the window still exists, as killing the timer and comparing the capture need its
    // handle.
    if (m_spinHeld) StopRepeat();
    HookButton::OnDestroy();
    m_symbolList.DeleteImageList();
}

void CHtmlTextCtrl::PostNcDestroy()
{
    // With m_selfDelete the object must come from new, and nothing may touch a member after this
    // line.
    if (m_selfDelete) delete this;
}
