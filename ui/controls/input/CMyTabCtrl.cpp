/*
 * Lays out, paints and hit-tests a strip of tabs on an owner-drawn button. Measuring the texts
 * needs a device context, so a size change just marks the layout as pending and the next paint
 * runs it before drawing; until then the mouse finds no tab. The rectangles it stores serve both
 * painting styles and the hit test. Mouse handlers change the selected or hot index, repaint at
 * once and then pass the message to the base class.
 */
#include "ui/controls/input/CMyTabCtrl.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/text/ParseHelpers.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kOutlineEntry = 54, kSeparatorEntry = 55, kInactiveFillEntry = 56, kInactiveTextEntry = 57;
constexpr unsigned kBackgroundEntry = 0, kSelectedTextEntry = 1;
constexpr int kHotBrightening = 40;
constexpr int kBottomTabLift = 8;  // a tab standing on the bottom edge: its text's height plus this

// The tab's colour, as a gradient down to the tile colour when one is set.
void FillTab(CDC& dc, const CRect& area, COLORREF color, COLORREF tile)
{
    // Zero means no tile colour, so black cannot serve as the lower end of a gradient.
    if (tile) FillVerticalGradient(&dc, color, tile, area);
    else dc.FillSolidRect(&area, color);
}

void DrawLine(CDC& dc, COLORREF color, std::initializer_list<CPoint> points)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc.SelectObject(&pen);
    // The first point is read unchecked, so the list must not be empty. LineTo leaves out the end
    // pixel of the last segment.
    const CPoint* p = points.begin();
    dc.MoveTo(*p);
    for (++p; p != points.end(); ++p) dc.LineTo(p->x, p->y);
    dc.SelectObject(old);
}

} // namespace

BEGIN_MESSAGE_MAP(CMyTabCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMyTabCtrl::CMyTabCtrl()
    : m_inactiveFill(GetUniColor(kInactiveFillEntry)),
      m_inactiveText(GetUniColor(kInactiveTextEntry)),
      m_background(GetUniColor(kBackgroundEntry)),
      m_selectedText(GetUniColor(kSelectedTextEntry)),
      m_separatorColor(GetUniColor(kSeparatorEntry)),
      m_outlineColor(GetUniColor(kOutlineEntry)),
      m_hand(LoadHandCursor())
{
}

int CMyTabCtrl::HitTest(int x, int y) const
{
    if (m_layoutPending || m_count == 0) return -1;
    // The layout gives hidden tabs an empty rectangle, which holds no point.
    for (int i = 0; i < m_count; ++i)
        if (m_tabs[i].area.PtInRect(CPoint(x, y))) return i;
    return -1;
}

void CMyTabCtrl::Layout(CDC& dc, CFont& bold, const CRect& client)
{
    // The flag only turns the direction on; clearing it later leaves m_rightToLeft set.
    if (m_layoutFlags & kLayoutRightToLeft) m_rightToLeft = TRUE;
    CString text;
    GetWindowText(text);
    const std::vector<CString> parts = SplitAt(text, "|");
    m_count = std::min<int>(static_cast<int>(parts.size()), kMaxTabs);
    // Colour and visibility stay with the index, not with the text: a changed window text meets
    // the settings made for the tab at that place.
    for (int i = 0; i < m_count; ++i) m_tabs[i].text = parts[static_cast<size_t>(i)];

    const CSize pad = ScaleSizeForDpi(20, 2);
    const int q = ScaleSizeForDpi(9, 0).cx;
    // x is the edge where the next tab begins: its left edge, or its right edge when laying out
    // from the right. Flat tiles start flush with the left side.
    int x = m_rightToLeft ? client.right - pad.cx : client.left + (m_flatStyle ? 0 : pad.cx);
    // Widths are taken in the bold font, so a classic tab keeps its width when it is selected.
    CFont* old = dc.SelectObject(&bold);
    for (int i = 0; i < m_count; ++i) {
        Tab& tab = m_tabs[i];
        const CSize extent = dc.GetTextExtent(tab.text);
        const int width = extent.cx + pad.cx;
        int top = client.top, bottom = std::min<int>(client.bottom, client.top + extent.cy + q);
        if (m_layoutFlags & kLayoutBottom) {
            // In a client area 30 high, a text of 16 gives top 6 and bottom 29; the last row is
            // left to the outline. A flat tile goes down to 30.
            top = client.bottom - extent.cy - kBottomTabLift;
            bottom = client.bottom - (m_flatStyle ? 0 : 1);
        }
        if (!tab.visible) {
            tab.area.SetRectEmpty();
        } else if (m_rightToLeft) {
            tab.area = CRect(x - width, top, x, bottom);
            x -= width;
        } else {
            tab.area = CRect(x, top, x + width, bottom);
            x += width;
        }
    }
    dc.SelectObject(old);
    m_layoutPending = FALSE;
}

void CMyTabCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& area) { Paint(dc, area); });
}

void CMyTabCtrl::Paint(CDC& dc, const CRect& client)
{
    CXFont normal, bold;
    const int size = UnscalePointSize(m_pointSize);
    normal.CreatePointFontForLanguage(size, GetDefaultFontFace(), &dc);
    bold.CreateBoldPointFontForLanguage(size, GetDefaultFontFace(), &dc);
    // Both painters use the areas and the count, so a pending layout has to run first.
    if (m_layoutPending) Layout(dc, bold, client);
    dc.FillSolidRect(&client, m_background);
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    if (m_flatStyle) PaintFlat(dc, normal, client);
    else PaintClassic(dc, normal, bold, client);
    // The painters leave their fonts selected; restoring takes them out of the DC before normal
    // and bold are destroyed.
    dc.RestoreDC(saved);
}

void CMyTabCtrl::PaintClassic(CDC& dc, CFont& normal, CFont& bold, const CRect& client)
{
    if (m_count == 0) return;
    const CSize pad = ScaleSizeForDpi(20, 2);
    const int row = client.bottom - 1;
    // m_selected may lie past the end after the texts became fewer, or name a hidden tab; the
    // bottom line then runs straight through.
    const bool selectedShown = m_selected >= 0 && m_selected < m_count && m_tabs[m_selected].visible;
    if (selectedShown) {
        const CRect& s = m_tabs[m_selected].area;
        // One path runs along the bottom, up and over the selected tab and on to the right edge,
        // leaving the line open beneath that tab.
        DrawLine(dc, m_outlineColor,
                 {CPoint(client.left, row), CPoint(s.left, row), CPoint(s.left, s.top - pad.cy),
                  CPoint(s.right - 1, s.top - pad.cy), CPoint(s.right - 1, row), CPoint(client.right - 1, row)});
    } else {
        DrawLine(dc, m_outlineColor, {CPoint(client.left, row), CPoint(client.right - 1, row)});
    }

    for (int i = 0; i < m_count; ++i) {
        const Tab& tab = m_tabs[i];
        if (!tab.visible) continue;
        COLORREF textColor = m_inactiveText;
        CFont* font = &normal;
        if (i != m_selected) {
            if (tab.color) FillTab(dc, tab.area, tab.color, m_tileColor);
            else dc.FillSolidRect(&tab.area, m_inactiveFill);
            // The first tab has no neighbour before it, and the one after the selected tab already
            // adjoins its outline. With four tabs and tab 1 selected, only tab 3 gets a separator.
            if (i != 0 && i != m_selected + 1)
                DrawLine(dc, m_separatorColor, {CPoint(tab.area.left, client.bottom - 3), CPoint(tab.area.left, tab.area.top + 1)});
        } else {
            textColor = m_selectedText;
            font = &bold;
            // One pixel narrower on both sides, so the fill does not cover the outline drawn
            // before it, and one row taller above and below.
            const CRect raised(tab.area.left + 1, tab.area.top - 1, tab.area.right - 1, tab.area.bottom + 1);
            if (tab.color) {
                FillTab(dc, raised, tab.color, m_tileColor);
            } else if (m_tileColor) {
                dc.FillSolidRect(&raised, m_tileColor);
                if (m_selectedTextOverride) textColor = m_selectedTextOverride;
            }
        }
        CRect text = tab.area;
        text.bottom -= pad.cy;
        // The layout added pad.cx to the text's width; half of it goes before the text.
        text.left += pad.cx / 2;
        dc.SelectObject(font);
        dc.SetTextColor(textColor);
        dc.DrawText(tab.text, &text, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    }
}

void CMyTabCtrl::PaintFlat(CDC& dc, CFont& normal, const CRect&)
{
    dc.SelectObject(&normal);
    for (int i = 0; i < m_count; ++i) {
        const Tab& tab = m_tabs[i];
        const bool selected = i == m_selected;
        const bool hot = i == m_hot && !selected;
        // Without a colour of its own or a tile colour a tile stands on the inactive fill.
        COLORREF fill = tab.color ? tab.color : m_tileColor ? m_tileColor : m_inactiveFill;
        // Brightening comes after the choice of fill, so it works on whichever colour was picked.
        if (hot) fill = AdjustBrightness(fill, kHotBrightening);
        COLORREF text = tab.color ? ContrastTextColor(tab.color) : m_selectedTextOverride ? m_selectedTextOverride : m_selectedText;
        // Tiles neither selected nor hot blend into the strip; their own colour shows only in
        // those two states.
        if (!selected && !hot) {
            fill = m_background;
            text = m_selectedText;
        }
        dc.FillSolidRect(&tab.area, fill);
        if (!tab.visible) continue;
        CRect area = tab.area;
        dc.SetTextColor(text);
        dc.DrawText(tab.text, &area, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void CMyTabCtrl::Repaint()
{
    // RDW_UPDATENOW paints before the call returns, which also runs a pending layout.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CMyTabCtrl::OnEraseBkgnd(CDC*)
{
    // Paint fills the whole area itself; a separate erase would flicker.
    return TRUE;
}

void CMyTabCtrl::OnSize(UINT type, int cx, int cy)
{
    HookButton::OnSize(type, cx, cy);
    m_layoutPending = TRUE;
}

void CMyTabCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    const int tab = HitTest(point.x, point.y);
    if (tab >= 0 && tab != m_selected) {
        // The index is stored before the base class gets the press, so whoever handles the
        // resulting click reads the new selection.
        m_selected = tab;
        Repaint();
    }
    HookButton::OnLButtonDown(flags, point);
}

void CMyTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    const int tab = HitTest(point.x, point.y);
    // Windows sets the cursor anew as the mouse moves, so the hand is set at each move and not
    // just on entering a tab.
    if (tab >= 0 && tab != m_selected) ::SetCursor(m_hand);
    // Comparing first avoids a repaint for every move within one tab. Beside the tabs the result
    // is -1, which clears the highlight.
    if (m_hotTracking && tab != m_hot) {
        m_hot = tab;
        Repaint();
    }
    HookButton::OnMouseMove(flags, point);
}

void CMyTabCtrl::PostNcDestroy()
{
    // The object may be gone after this, so nothing may follow it; m_selfDelete is for objects
    // made with new.
    if (m_selfDelete) delete this;
}
