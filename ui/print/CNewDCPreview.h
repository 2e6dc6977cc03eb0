#pragma once
// CNewDCPreview: the print page's preview, an owner-drawn button that draws one page of a page
// document into its window. Unzoomed the page is fitted into the window; zoomed it takes the
// window's width at the page's proportions and scrolls vertically with the window's scroll bar
// (a line is 1 pixel, a page 10) and, while the preview is not in landscape, with the wheel (a
// notch of 120 moves 24 pixels). Each paint composes the whole window in a memory bitmap and
// copies it in one blit; the background is never erased.
//
// The owner sets the document, page, zoom, landscape flag and background and repaints; the
// preview keeps no document of its own. UI thread only.
#include "platform/WinGeometry.h"
#include "platform/gui/controls/CButton.h"

class PageDocument;

class CNewDCPreview : public CButton {
public:
    CNewDCPreview();
    ~CNewDCPreview() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The page's place in a client area of that size: the whole area, or zoomed the area's width
    // at the page's proportions, moved up by the scroll position.
    CRect PageRectFor(const CRect& client) const;
    // How far the page can scroll: what of the stored page rectangle the client area cannot show.
    int ScrollMaximum() const;
    // Sets the scroll bar for the stored page rectangle (shown only while there is something to
    // scroll) and limits the position to it.
    void UpdateScrollRange();

    PageDocument* m_document = nullptr;
    COLORREF m_background;
    int m_page = 0;  // 0-based
    int m_zoom = 0;
    int m_landscape = 0;
    int m_scrollPos = 0;  // pixels
    CRect m_pageRect;     // the page's area when its size last changed; its height sets the scroll range
    int m_fitFlags;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Moves to the position, limited to 0 .. ScrollMaximum, and repaints at once when it changed.
    void ScrollTo(int position);
};
