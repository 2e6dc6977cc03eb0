/*
 * Paints one collapsible panel and turns mouse clicks into messages to its parent window. A paint
 * first measures the entries if the re-measure flag is set, and the stored heights then serve both
 * the drawing and the hit test, so a click finds the row that was drawn. A new entry or a new
 * width sets that flag. The click handler changes no state of its own: it sends the slot, and for
 * an entry its index, and leaves opening, closing and commands to the receiver.
 */
#include "ui/controls/groups/GroupPanel.h"

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/controls/RoundedRect.h"
#include "ui/controls/groups/CNewGroupList.h"
#include "ui/controls/groups/GroupColors.h"
#include "ui/controls/groups/GroupPanelHeight.h"
#include "ui/theme/DarkTheme.h"

namespace {

constexpr int kCorner = 5;
constexpr int kTitleIndent = 10;
constexpr int kBullet = 6;  // the square before each entry

} // namespace

BEGIN_MESSAGE_MAP(GroupPanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL GroupPanel::Create(CWnd* list, const RECT& rect, UINT id)
{
    return CWnd::Create(nullptr, m_title, WS_CHILD | WS_VISIBLE, rect, list, id);
}

void GroupPanel::AddEntry(const CString& text, UINT command)
{
    m_entryTexts.Add(text);
    m_entryCommands.Add(command);
    // The new entry has no height yet; until the next measuring EntryAt finds nothing, so old
    // heights are not matched against new entries.
    m_recalc = TRUE;
}

int GroupPanel::EntryAt(CPoint point) const
{
    // The 6 pixels between the header and the first entry belong to no entry either.
    if (m_collapsed || m_recalc || point.y < kEntriesTop) return -1;
    int top = kEntriesTop;
    // The running sum gives the lower edge of each row. With heights 22 and 40 the rows are 30 to
    // 51 and 52 to 91, so y = 52 gives entry 1 and y = 92 gives -1.
    for (size_t i = 0; i < m_entryHeights.size(); ++i) {
        top += m_entryHeights[i];
        if (point.y < top) return static_cast<int>(i);
    }
    return -1;
}

void GroupPanel::OnPaint()
{
    PaintBuffered(*this, [this](CDC& dc, const CRect& client) { Paint(dc, client); });
}

// The header in the group's outline colour with the title and an open or closed mark, the
// entries on the group's fill, each after a small square.
void GroupPanel::Paint(CDC& dc, const CRect& client)
{
    if (m_recalc) MeasureGroupEntries(*this, &dc, client);
    const GroupColors colors = GroupColorsOf(m_group, m_background);
    dc.FillSolidRect(&client, m_background);
    DrawRoundedRect(&dc, client, kCorner, colors.outline, colors.fill);
    const CRect header(client.left, client.top, client.right, client.top + kHeaderHeight);
    DrawRoundedRect(&dc, header, kCorner, colors.outline, colors.outline);

    CXFont font;
    CXFont bold;
    font.CreatePointFontForLanguage(m_fontSize, GetDefaultFontFace(), &dc);
    bold.CreateBoldPointFontForLanguage(m_fontSize, GetDefaultFontFace(), &dc);
    CFont* old = dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ContrastTextColor(colors.outline));
    CRect title = header;
    title.DeflateRect(kTitleIndent, 0);
    dc.DrawText(m_title, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.DrawText(m_collapsed ? "+" : "-", &title, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    dc.SelectObject(&font);
    dc.SetTextColor(ContrastTextColor(colors.fill));
    if (!m_collapsed) {
        int top = client.top + kEntriesTop;
        // The second bound keeps the index inside the heights if the public text array has grown
        // without the flag being set.
        for (int i = 0; i < GetEntryCount() && i < static_cast<int>(m_entryHeights.size()); ++i) {
            const int height = m_entryHeights[static_cast<size_t>(i)];
            CRect text(client.left + kEntryLeft, top, client.right - kEntryRight, top + height);
            CRect measured = text;
            dc.DrawText(m_entryTexts[i], &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            // DT_VCENTER works on single lines only, so a wrapped text is centred by hand: 14
            // pixels of text in a row of 22 start 4 lower.
            text.top += (height - measured.Height()) / 2;
            const int bulletTop = top + (height - kBullet) / 2;
            // The square covers x 23 to 28, one square's width before the text at 35.
            dc.FillSolidRect(client.left + kEntryLeft - 2 * kBullet, bulletTop, kBullet, kBullet, colors.outline);
            dc.DrawText(m_entryTexts[i], &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            top += height;
        }
    }
    // Both fonts end with this function and must not be selected in the DC when they are deleted.
    dc.SelectObject(old);
}

BOOL GroupPanel::OnEraseBkgnd(CDC*)
{
    // Paint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void GroupPanel::OnSize(UINT, int cx, int)
{
    // Wrapping depends on the width alone; opening or closing changes the height and keeps the
    // measured rows.
    if (cx != m_width) m_recalc = TRUE;
    m_width = cx;
}

// A quick second tap is a click of its own.
void GroupPanel::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

void GroupPanel::OnLButtonDown(UINT, CPoint point)
{
    CWnd* list = GetParent();
    if (!list) return;
    if (point.y < kHeaderHeight) {
        list->SendMessage(CNewGroupList::WM_TOGGLE_PANEL, static_cast<WPARAM>(m_slot));
        return;
    }
    if (const int entry = EntryAt(point); entry >= 0)
        list->SendMessage(CNewGroupList::WM_PANEL_ENTRY, static_cast<WPARAM>(m_slot), entry);
}
