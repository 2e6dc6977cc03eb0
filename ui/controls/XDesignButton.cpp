/*
 * Paints a flat rounded push button and tracks the pointer for it. DrawItem fills a buffered area
 * with the background and hands it to DrawFace, which derives the text, fill and outline colours
 * from style, hot and item state. OnMouseMove changes m_hot and repaints at once, so the next
 * DrawItem sees the new state.
 */
#include "ui/controls/XDesignButton.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/controls/RoundedRect.h"

namespace {

constexpr COLORREF kStyleColors[XDesignButton::kStyleCount] = {
    RGB(0, 128, 255), RGB(108, 118, 125), RGB(40, 167, 69), RGB(220, 53, 69), RGB(240, 150, 70),
    RGB(23, 162, 184), RGB(255, 255, 255), RGB(52, 58, 64), RGB(255, 255, 255),
};
constexpr int kWhiteStyle = 6;
constexpr COLORREF kWhite = 0xFFFFFF;

} // namespace

BEGIN_MESSAGE_MAP(XDesignButton, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

COLORREF XDesignButton::StyleColor(int styleIndex)
{
    // Index -1 gives the colour of style 0, index 12 that of style 8.
    return kStyleColors[std::clamp(styleIndex, 0, kStyleCount - 1)];
}

XDesignButton::XDesignButton() : m_pointSize(UnscalePointSize(90)) {}

void XDesignButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this, item](CDC& dc, const CRect& area) {
        dc.FillSolidRect(&area, m_background);
        DrawFace(&dc, item->itemState, m_hot, area);
    });
}

void XDesignButton::DrawFace(CDC* dc, UINT itemState, BOOL hot, const RECT& rect)
{
    // Held to the range here as well, because the comparisons with kWhiteStyle below need the
    // effective index and not the raw member.
    const int style = std::clamp(m_styleIndex, 0, kStyleCount - 1);
    COLORREF c = StyleColor(style);
    if (hot) c = style == kWhiteStyle ? RGB(108, 118, 125) : AdjustBrightness(c, -30);
    const bool outlined = m_outlineMode == 1 && !hot;
    // A white face needs dark text. The test is on c after the hot change, so the hot white style,
    // now grey, gets white text.
    COLORREF text = outlined ? c : c == kWhite ? RGB(40, 40, 40) : kWhite;
    CRect r(rect);
    if (itemState & ODS_DISABLED) {
        text = RGB(192, 192, 192);
        c = kWhite;
    }
    // Moves the rectangle that both the face and the caption use, so a pressed button shifts as a
    // whole.
    if (itemState & ODS_SELECTED) r.OffsetRect(1, 1);
    const COLORREF fill = outlined ? m_background : c;
    const COLORREF outline = outlined ? c : style == kWhiteStyle ? AdjustBrightness(m_background, -60) : m_background;

    DrawRoundedRect(dc, r, 4, outline, fill);

    CXFont font;
    font.CreatePointFontForLanguage(m_pointSize, GetDefaultFontFace(), dc);
    CFont* oldFont = dc->SelectObject(&font);
    CString caption;
    GetWindowText(caption);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    dc->DrawText(caption, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    dc->SelectObject(oldFont);
}

BOOL XDesignButton::OnEraseBkgnd(CDC*)
{
    // Claims the erase as done: DrawItem fills the background itself, and a separate erase would
    // flicker.
    return TRUE;
}

void XDesignButton::OnMouseMove(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const BOOL hot = client.PtInRect(point) && IsWindowEnabled();
    if (hot != m_hot) {
        m_hot = hot;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    HookButton::OnMouseMove(flags, point);
}

void XDesignButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressX = point.x;
    m_pressY = point.y;
    HookButton::OnLButtonDown(flags, point);
}

void XDesignButton::PostNcDestroy()
{
    if (m_selfDelete) delete this;
}
