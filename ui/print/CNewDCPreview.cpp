/*
 * Composes one document page in a memory bitmap and, when zoomed, scrolls it vertically. Painting
 * drives the scroll range: DrawItem works out the page's place and, when its size differs from the
 * stored m_pageRect, stores it and has UpdateScrollRange refit the bar. Scroll bar and wheel input
 * goes through ScrollTo, which limits the position against that stored rectangle, so the limits
 * follow the last paint.
 */
#include "ui/print/CNewDCPreview.h"

#include <algorithm>

#include "document/PageDocument.h"
#include "foundation/gui/CBitmapDC.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr int kLineStep = 1;
constexpr int kPageStep = 10;
constexpr int kWheelDivisor = -5;  // a notch of 120 moves 24 pixels up
constexpr double kA4Portrait = 297.0 / 210.0;

} // namespace

BEGIN_MESSAGE_MAP(CNewDCPreview, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CNewDCPreview::CNewDCPreview() : m_background(GetUniColor(0)), m_fitFlags(PAGE_FIT_CENTER | PAGE_FIT_VCENTER) {}

CNewDCPreview::~CNewDCPreview() = default;

CRect CNewDCPreview::PageRectFor(const CRect& client) const
{
    if (!m_zoom) return client;
    double ratio = m_landscape ? 1.0 / kA4Portrait : kA4Portrait;
    if (m_document && !::IsRectEmpty(&m_document->m_pageRect)) {
        const RECT& page = m_document->m_pageRect;
        const double width = page.right - page.left;
        const double height = page.bottom - page.top;
        ratio = m_landscape ? width / height : height / width;
    }
    // For a client area 400 wide at A4 portrait the page is 565 high; scrolled by 100 it runs from
    // -100 to 465. With a client height of 300 the maximum is 265.
    const int top = client.top - m_scrollPos;
    return CRect(client.left, top, client.right, top + static_cast<int>(client.Width() * ratio));
}

int CNewDCPreview::ScrollMaximum() const
{
    CRect client;
    GetClientRect(&client);
    return std::max(0, m_pageRect.Height() - client.Height());
}

void CNewDCPreview::UpdateScrollRange()
{
    const int maximum = ScrollMaximum();
    int minimum = 0;
    int current = 0;
    // Despite its name, current receives the bar's upper limit, not its position.
    GetScrollRange(SB_VERT, &minimum, &current);
    // A window's bar starts with the range 0 .. 0 yet shown for its style, so an unchanged
    // maximum is enough only while the bar's visibility already fits it.
    const bool shown = (GetStyle() & WS_VSCROLL) != 0;
    if (maximum == current && shown == (maximum > 0)) return;
    m_scrollPos = std::clamp(m_scrollPos, 0, maximum);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPos = m_scrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // Showing or hiding the bar changes the client width, so the frame is recalculated first and
    // the page rectangle is then taken from the new client area.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    m_pageRect = PageRectFor(client);
}

void CNewDCPreview::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
    CRect client;
    GetClientRect(&client);
    if (!dc || client.IsRectEmpty()) return;
    CBitmapDC memory(dc, client.Width(), client.Height());
    memory.FillSolidRect(&client, m_background);
    const CRect page = PageRectFor(client);
    // Only the size is compared: scrolling moves the rectangle but leaves the range as it is.
    if (page.Size() != m_pageRect.Size()) {
        m_pageRect = page;
        UpdateScrollRange();
    }
    memory.FillSolidRect(&page, m_background);
    if (m_document) m_document->DrawPage(&memory, m_page, m_fitFlags, page.left, page.top, page.right, page.bottom);
    memory.DrawTo(dc, 0, 0);
}

BOOL CNewDCPreview::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewDCPreview::ScrollTo(int position)
{
    position = std::clamp(position, 0, ScrollMaximum());
    if (position == m_scrollPos) return;
    m_scrollPos = position;
    SetScrollPos(SB_VERT, m_scrollPos, TRUE);
    // Painting happens before the call returns, so the page follows the thumb while it is dragged.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CNewDCPreview::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    switch (code) {
    case SB_LINEUP: ScrollTo(m_scrollPos - kLineStep); break;
    case SB_LINEDOWN: ScrollTo(m_scrollPos + kLineStep); break;
    case SB_PAGEUP: ScrollTo(m_scrollPos - kPageStep); break;
    case SB_PAGEDOWN: ScrollTo(m_scrollPos + kPageStep); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(static_cast<int>(pos)); break;
    default: break;
    }
    CButton::OnVScroll(code, pos, bar);
}

BOOL CNewDCPreview::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!m_zoom || m_landscape) return CButton::OnMouseWheel(flags, delta, point);
    // The integer division drops small movements: a delta of 4 gives 0 and ScrollTo returns
    // without a repaint.
    ScrollTo(m_scrollPos + delta / kWheelDivisor);
    return TRUE;
}
