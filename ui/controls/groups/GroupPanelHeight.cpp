/*
 * Wraps a panel's entry texts on a device context to find the row heights, and derives the height
 * of the whole panel from their sum. Results are kept in the panel and reused until its re-measure
 * flag is set again, whether a paint or a height query did the measuring.
 */
#include "ui/controls/groups/GroupPanelHeight.h"

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/groups/GroupPanel.h"

namespace {

constexpr int kShortEntry = 17;       // a text lower than this takes a row of kShortRow
constexpr int kShortRow = 22;
constexpr int kEntryPadding = 6;
constexpr int kPanelFrame = 36;       // header, top and bottom margins of an open panel

} // namespace

void MeasureGroupEntries(GroupPanel& panel, CDC* dc, const RECT& client)
{
    if (!dc) return;
    CXFont font;
    // If the font cannot be made, old stays null: the texts are measured in the font already
    // selected, and nothing is put back at the end.
    CFont* old = font.CreatePointFontForLanguage(panel.m_fontSize, GetDefaultFontFace(), dc) ? dc->SelectObject(&font)
                                                                                           : nullptr;
    panel.m_measureSize = dc->GetTextExtent("X");
    const int count = panel.GetEntryCount();
    panel.m_entryHeights.assign(static_cast<size_t>(count), 0);
    panel.m_totalHeight = 0;
    for (int i = 0; i < count; ++i) {
        CRect text(client.left + GroupPanel::kEntryLeft, client.top, client.right - GroupPanel::kEntryRight, client.bottom);
        dc->DrawText(panel.m_entryTexts[i], &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // A text 16 pixels high takes a row of 22, one of 17 a row of 23.
        const int height = text.Height() < kShortEntry ? kShortRow : text.Height() + kEntryPadding;
        panel.m_entryHeights[static_cast<size_t>(i)] = height;
        panel.m_totalHeight += height;
    }
    if (old) dc->SelectObject(old);
    panel.m_recalc = FALSE;
}

int GetGroupPanelHeight(GroupPanel& panel)
{
    if (!panel.m_hWnd) return 0;
    if (panel.m_collapsed) return GroupPanel::kHeaderHeight;
    if (panel.m_recalc) {
        CClientDC dc(&panel);
        CRect client;
        panel.GetClientRect(&client);
        // The texts wrap to the width the window has now, so a resize must come before the height
        // is asked for.
        MeasureGroupEntries(panel, &dc, client);
    }
    // Rows of 22 and 40 give 98; an open panel without entries is 36 high.
    return panel.m_totalHeight + kPanelFrame;
}
