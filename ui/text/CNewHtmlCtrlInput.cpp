// CNewHtmlCtrl: the back buffer and the paint, the scroll bar and scrolling, the pointer and
// links, the selection, the image strips.
#include <algorithm>
#include <optional>

#include "data/mail/MapiMail.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "platform/ShellOpen.h"
#include "platform/gui/controls/CMenu.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/text/ScrolledBuffer.h"
#include "ui/text/WebLinkAddress.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kMenuCopy = 24640;
constexpr UINT kCommandCopy = 53286;
constexpr unsigned kColorThemedGlyph = 35;
constexpr int kThemedImageSize = 32;
constexpr int kDarkBackground = 140;  // luminance below which the colours are adapted
constexpr COLORREF kWhite = 0xFFFFFF;

// The wheel's travel not yet turned into a scroll step; one for every HTML control.
int g_wheelAccumulator = 0;

} // namespace

BEGIN_MESSAGE_MAP(CNewHtmlCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(kCommandCopy, &CNewHtmlCtrl::OnCopySelection)
END_MESSAGE_MAP()

// ---- back buffer and paint --------------------------------------------------------------------

void CNewHtmlCtrl::AdaptToDarkBackground()
{
    // The three accent colours change only on a background darker than 140; the text colour is
    // left as it is, and headings take it over.
    if (ColorLuminance(m_background) >= kDarkBackground) return;
    m_red = RGB(255, 200, 200);
    m_linkColor = RGB(200, 200, 255);
    m_headingColor = m_textColor;
}

// Shows the laid-out text from the back buffer and lays it out again only when the window text has
// changed or m_layoutValid was cleared. Scrolling alone changes neither, so it only copies another
// part of the same buffer.
void CNewHtmlCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Must come before the layout, because the colours are drawn into the back buffer. The flag is
    // cleared so that the adaptation runs once.
    if (m_darkPending) {
        m_darkPending = FALSE;
        AdaptToDarkBackground();
    }
    CString text;
    GetWindowText(text);
    text.Replace('\n', ' ');
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect client;
    GetClientRect(&client);
    if (text != m_laidOutText || !m_layoutValid) RebuildBackBuffer(dc, text, client);
    m_laidOutText = text;
    ShowBackBuffer(dc, client, m_backBuffer, m_scrollPos, m_background);
}

// Works in two passes, since the bitmap's height has to be known before anything can be drawn:
// RenderText first measures, then draws the same text in the same width into the new bitmap. The
// drawing pass also leaves the link table and word rectangles that the pointer handlers use.
void CNewHtmlCtrl::RebuildBackBuffer(CDC* dc, const CString& text, const RECT& rect)
{
    m_scrollPos = 0;
    const CRect area(rect);
    // The measuring pass draws nothing, so its scratch bitmap need not be as large as the area.
    CBitmapDC scratch(dc, 1, 1);
    const int measured = RenderText(&scratch, text, TRUE, area);
    // Never lower than the client area, so the buffer covers the whole window. In a client 200
    // high, text measuring 120 gives a buffer of 200 and text measuring 350 gives one of 350.
    const int contentHeight = std::min(std::max(measured - area.top, area.Height()), kMaxContentHeight);

    m_backBuffer.DeleteObject();
    CDC target;
    if (area.Width() > 0 && contentHeight > 0 && target.CreateCompatibleDC(dc)
        && m_backBuffer.CreateCompatibleBitmap(dc, area.Width(), contentHeight)) {
        CBitmap* old = target.SelectObject(&m_backBuffer);
        RenderText(&target, text, FALSE, CRect(area.left, area.top, area.right, area.top + contentHeight));
        // A bitmap can be selected into only one device context at a time, so it is released here
        // before the paint shows it.
        target.SelectObject(old);
        m_contentRect = CRect(area.left, area.top, area.right, area.top + contentHeight);
    } else {
        // Content as high as the client leaves nothing to scroll. The layout still counts as valid
        // below, so a failed bitmap is not tried again at every paint.
        m_backBuffer.DeleteObject();
        m_contentRect = CRect(area.left, area.top, area.right, area.top + area.Height());
    }
    m_layoutValid = TRUE;
    // Needs the new m_contentRect and the position already set back to 0.
    UpdateScrollBar();
}

void CNewHtmlCtrl::UpdateScrollBar()
{
    m_maxScroll = UpdateVerticalScrollBar(*this, m_contentRect.Height(), m_scrollPos);
}

int CNewHtmlCtrl::MeasureText(const CString& text, const RECT& rect)
{
    CRect area(rect);
    // Measures as if the scroll bar were showing, so the result also holds once the bar takes its
    // width.
    area.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    // Declared before the scratch context so that it is destroyed after it. Without a window there
    // is no context to pass, and measuring still works.
    std::optional<CClientDC> window;
    if (m_hWnd) window.emplace(this);
    CBitmapDC scratch(window ? &*window : nullptr, 1, 1);
    const int bottom = RenderText(&scratch, text, TRUE, area);
    // The pass replaced the link table and the page document of the shown layout.
    m_layoutValid = FALSE;
    if (m_hWnd) Invalidate(FALSE);
    return bottom;
}

int CNewHtmlCtrl::GetContentHeight()
{
    CString text;
    GetWindowText(text);
    // The same replacement as in DrawItem, so that the measured text is the one that gets drawn.
    text.Replace('\n', ' ');
    CRect client;
    GetClientRect(&client);
    return MeasureText(text, client);
}

BOOL CNewHtmlCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, which avoids flicker: the paint covers the client area
    // itself.
    return TRUE;
}

void CNewHtmlCtrl::OnSize(UINT type, int cx, int cy)
{
    // Line breaks depend on the width, so the next paint has to lay the text out again.
    m_layoutValid = FALSE;
    CButton::OnSize(type, cx, cy);
}

void CNewHtmlCtrl::OnDestroy()
{
    m_imageList.DeleteImageList();
    m_backBuffer.DeleteObject();
    CButton::OnDestroy();
}

void CNewHtmlCtrl::PostNcDestroy()
{
    // Only for objects created with new. Nothing may touch a member after this line.
    if (m_selfDelete) delete this;
}

// ---- scrolling ---------------------------------------------------------------------------------

void CNewHtmlCtrl::ScrollTo(int position)
{
    ScrollVerticallyTo(*this, position, m_maxScroll, m_scrollPos);
}

void CNewHtmlCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    ScrollTo(VerticalScrollTarget(code, pos, m_scrollPos, m_scrollStep));
    CButton::OnVScroll(code, pos, bar);
}

BOOL CNewHtmlCtrl::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // Fine wheels send parts of a notch: three messages of 40 add up to 120, which is WHEEL_DELTA,
    // and scroll one step up on the third.
    g_wheelAccumulator += delta;
    if (g_wheelAccumulator >= WHEEL_DELTA) {
        g_wheelAccumulator = 0;
        ScrollTo(m_scrollPos - m_scrollStep);
    } else if (g_wheelAccumulator <= -WHEEL_DELTA) {
        g_wheelAccumulator = 0;
        ScrollTo(m_scrollPos + m_scrollStep);
    }
    return CButton::OnMouseWheel(flags, delta, point);
}

// ---- pointer, links and selection --------------------------------------------------------------

int CNewHtmlCtrl::LinkAt(CPoint client) const
{
    // The link areas are in content coordinates. With the view scrolled by 100, a click at y = 30
    // is looked up at y = 130.
    const CPoint content(client.x, client.y + m_scrollPos);
    for (int i = 0; i < kActiveLinks; ++i) {
        // The table is filled from the front, so the first empty area ends the search.
        if (m_links[i].area.IsRectEmpty()) break;
        if (m_links[i].area.PtInRect(content)) return i;
    }
    return -1;
}

void CNewHtmlCtrl::SelectWordsTo(CPoint content)
{
    CRect span(m_anchor, content);
    // Dragging up or left of the anchor gives a reversed rectangle, which would intersect nothing.
    span.NormalizeRect();
    m_selectedWords.RemoveAll();
    for (int i = 0; i < m_wordRects.GetCount(); ++i) {
        CRect overlap;
        if (overlap.IntersectRect(&m_wordRects.GetAt(i), &span)) m_selectedWords.Add(static_cast<DWORD>(i));
    }
    // DrawItem only copies the buffer while the layout is valid, so a changed selection shows only
    // after a new layout.
    m_layoutValid = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CNewHtmlCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // An anchor of (0, 0) means that no drag has started, so moving with the button held selects
    // nothing.
    if (m_selectionMode && (flags & MK_LBUTTON) && (m_anchor.x != 0 || m_anchor.y != 0)) {
        SelectWordsTo(CPoint(point.x, point.y + m_scrollPos));
        return;
    }
    if (LinkAt(point) >= 0) ::SetCursor(m_hand);
}

void CNewHtmlCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // Cleared first, so that the parent reads -1 when the click hits no button region.
    m_pressedRegion = -1;
    const int hit = LinkAt(point);
    if (hit >= 0) {
        ::SetCursor(m_hand);
        const LinkEntry& link = m_links[hit];
        if (link.kind == LINK_WEB) {
            CString address;
            // Targets that WebLinkAddress does not accept are dropped silently. The return skips
            // the base class, so following a link sends the parent no BN_CLICKED.
            if (WebLinkAddress(link.target, address)) platform::OpenWithShell(address);
            return;
        }
        if (link.kind == LINK_MAIL) {
            CString address = link.target;
            address.TrimRight(' ');
            MapiMailTo(address);
            return;
        }
        // Set before the base class starts the press, so it is in place when the parent gets
        // BN_CLICKED on release.
        m_pressedRegion = hit;
        CButton::OnLButtonDown(flags, point);
        return;
    }
    if (!m_selectionMode) {
        CButton::OnLButtonDown(flags, point);
        return;
    }
    m_anchor = CPoint(point.x, point.y + m_scrollPos);
    // A new press drops the old selection; without one the costly layout is spared.
    if (m_selectedWords.GetSize() > 0) {
        m_selectedWords.RemoveAll();
        m_layoutValid = FALSE;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // Keyboard messages go to the focused window, so Ctrl+C reaches PreTranslateMessage only with
    // the focus here.
    SetFocus();
}

void CNewHtmlCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    if (!m_selectionMode) {
        CButton::OnRButtonDown(flags, point);
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(kMenuCopy)) return;
    CMenu* popup = menu.GetSubMenu(0);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The control owns the popup, so the chosen command comes back to its own message map and
    // OnCopySelection.
    if (popup) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CNewHtmlCtrl::OnCopySelection()
{
    CopyTextToClipboard(m_selectedText);
}

BOOL CNewHtmlCtrl::PreTranslateMessage(MSG* msg)
{
    // The high bit of GetKeyState means that Ctrl is down. 'C' is a virtual key code here, so it
    // matches with or without Shift.
    if (m_selectionMode && msg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000)
        && (msg->wParam == 'C' || msg->wParam == VK_INSERT)) {
        OnCopySelection();
        return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
}

// ---- image strips ------------------------------------------------------------------------------

void CNewHtmlCtrl::LoadImageStrip(UINT bitmapId)
{
    // Emptied before loading, so after a failure the list holds no images of the previous strip.
    m_imageList.DeleteImageList();
    CNewBitmapX bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) return;
    if (GetUniOption(UNI_OPTION_STYLE) > UNI_STYLE_CLASSIC && m_background != kWhite)
        bitmap.ColorizeOnColor(m_background);
    const CSize natural = bitmap.GetSize();
    const CSize scaled = ScaleSizeForDpi(natural.cx, natural.cy);
    if (scaled.cx > natural.cx) bitmap.ScaleOnWhite(scaled.cx, scaled.cy);
    // The images are square, so the strip's height is their side: a strip scaled to 96 x 24 holds
    // four images of 24 pixels.
    m_imageSize = scaled.cy;
    if (m_imageSize <= 0) return;
    // Every bitmap of the window system has 32 bits per pixel, so the list is a 24-bit one.
    if (!m_imageList.Create(m_imageSize, m_imageSize, ILC_COLOR24 | ILC_MASK, 4, 4)) return;
    m_imageList.Add(&bitmap, BITMAP_MASK_COLOR);
}

void CNewHtmlCtrl::LoadThemedImageStrip(UINT bitmapId)
{
    // White glyphs on a coloured background, the theme's glyph colour on a white one.
    const COLORREF glyph = m_background == kWhite ? GetUniColor(kColorThemedGlyph) : kWhite;
    m_imageList.CreateColorized(bitmapId, m_background, glyph, ScaleSizeForDpi(kThemedImageSize, 0).cx);
    // Read back from the list, so that the layout uses the size it really has.
    m_imageSize = m_imageList.GetImageSize().cy;
}
