/*
 * Scrolls a window over a bitmap that may be taller than its client area. The caller keeps the
 * position: UpdateVerticalScrollBar fits it to a new content height and returns the limit,
 * VerticalScrollTarget turns a scroll code into a wanted position that may be out of range, and
 * ScrollVerticallyTo clamps that and repaints. ShowBackBuffer copies the rows visible at that
 * position.
 */
#include "ui/text/ScrolledBuffer.h"

#include <algorithm>

int UpdateVerticalScrollBar(CWnd& window, int contentHeight, int& scrollPos)
{
    CRect client;
    window.GetClientRect(&client);
    const int maxScroll = std::max(0, contentHeight - client.Height());
    // Content of 500 in a client of 200 gives a limit of 300, so a position of 350 left from
    // taller content becomes 300; content of 150 gives 0.
    scrollPos = std::clamp(scrollPos, 0, maxScroll);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = maxScroll;
    info.nPos = scrollPos;
    window.SetScrollInfo(SB_VERT, &info, TRUE);
    window.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return maxScroll;
}

void ScrollVerticallyTo(CWnd& window, int position, int maxScroll, int& scrollPos)
{
    position = std::clamp(position, 0, maxScroll);
    if (position == scrollPos) return;
    scrollPos = position;
    window.SetScrollPos(SB_VERT, scrollPos, TRUE);
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

int VerticalScrollTarget(UINT code, UINT pos, int scrollPos, int pageStep)
{
    switch (code) {
    case SB_LINEUP: return scrollPos - 1;
    case SB_LINEDOWN: return scrollPos + 1;
    case SB_PAGEUP: return scrollPos - pageStep;
    case SB_PAGEDOWN: return scrollPos + pageStep;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return static_cast<int>(pos);
    default: return scrollPos;
    }
}

void ShowBackBuffer(CDC* dc, const CRect& client, CBitmap& buffer, int scrollPos, COLORREF background)
{
    BITMAP bits{};
    if (!buffer.GetSafeHandle() || !buffer.GetBitmap(&bits)) bits = BITMAP{};
    const int shownWidth = std::min<int>(client.Width(), bits.bmWidth);
    // A buffer of 500 rows at position 400 in a client 200 high shows 100 rows, and the fill below
    // covers the rest.
    const int shownHeight = std::clamp<int>(bits.bmHeight - scrollPos, 0, client.Height());
    if (shownWidth < client.Width() || shownHeight < client.Height()) dc->FillSolidRect(&client, background);
    if (shownWidth <= 0 || shownHeight <= 0) return;
    CDC source;
    if (!source.CreateCompatibleDC(dc)) return;
    CBitmap* old = source.SelectObject(&buffer);
    dc->BitBlt(client.left, client.top, shownWidth, shownHeight, &source, 0, scrollPos, SRCCOPY);
    // The buffer must leave the temporary DC before that DC goes, so the caller can select or
    // delete it again.
    source.SelectObject(old);
}
