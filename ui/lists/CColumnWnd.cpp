/*
 * Stores what an owner and a list write about the columns and paints it as a row of captions with
 * a rule. The setters do not repaint, so a caller changes all it needs and then invalidates the
 * strip. A paint makes its fonts anew, walks the columns from left to right, skips those scrolled
 * out of sight and reads the markup of the others. Colours set for one column are reset before the
 * next, and the rule comes last.
 */
#include "ui/lists/CColumnWnd.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kColorBackground = 36;
constexpr unsigned kColorLine = 37;
constexpr unsigned kColorText = 38;

// The five fonts of one paint.
struct StripFonts {
    CXFont normal, big, heading, boldNormal, boldBig;

    StripFonts(const CColumnWnd& strip, CDC& dc)
    {
        const CString& face = GetDefaultFontFace();
        normal.CreatePointFontForLanguage(strip.m_normalSize, face, &dc);
        big.CreatePointFontForLanguage(strip.m_bigSize, face, &dc);
        heading.CreatePointFontForLanguage(strip.m_headingSize, face, &dc);
        MakeBold(normal, boldNormal);
        MakeBold(big, boldBig);
    }

    // Copies a font at bold weight. If the source could not be made, the bold font stays without a
    // handle, and Paint then draws with the font selected at that moment.
    static void MakeBold(CXFont& from, CXFont& bold)
    {
        LOGFONT lf{};
        if (!from.GetSafeHandle() || !from.GetLogFont(&lf)) return;
        lf.lfWeight = FW_BOLD;
        bold.CreateFontIndirectForLanguage(&lf);
    }
};

// A caption read by the strip's markup.
struct StripCaption {
    CString text;
    CXFont* font = nullptr;
    COLORREF color = CLR_INVALID;  // CLR_INVALID: the column's colour
};

// The order of the tests decides, since a leading tag is seen only once those before it are
// removed. Big followed by bold gives the bold big font; bold followed by big gives the bold
// normal font and leaves the big tag in the text. A heading tag overrides both, and a bold tag
// beside it stays as text.
StripCaption ReadCaption(CString text, StripFonts& fonts)
{
    StripCaption caption;
    const bool big = RemoveLeadingTagNoCase(text, "<big>");
    if (RemoveTagNoCase(text, "<h1>")) caption.font = &fonts.heading;
    else if (RemoveLeadingTagNoCase(text, "<b>")) caption.font = big ? &fonts.boldBig : &fonts.boldNormal;
    else caption.font = big ? &fonts.big : &fonts.normal;
    if (RemoveLeadingTagNoCase(text, "<red>")) caption.color = CColumnWnd::kRedText;
    // Red followed by green ends up green with both tags removed; green followed by red also ends
    // up green, but the red tag stays in the text.
    if (RemoveLeadingTagNoCase(text, "<green>")) caption.color = CColumnWnd::kGreenText;
    caption.text = std::move(text);
    return caption;
}

bool InColumns(int index) { return index >= 0 && index < CColumnWnd::kMaxColumns; }

} // namespace

BEGIN_MESSAGE_MAP(CColumnWnd, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CColumnWnd::CColumnWnd()
    : m_background(GetUniColor(kColorBackground)),
      m_textColor(GetUniColor(kColorText)),
      m_lineColor(GetUniColor(kColorLine))
{
    // Gives the arrays defined values. They are read only for columns with m_ownColors set, so a
    // later change of m_textColor or m_background still reaches the other columns.
    m_columnTextColors.fill(m_textColor);
    m_columnBackgrounds.fill(m_background);
}

BOOL CColumnWnd::AlignToList(CWnd* list)
{
    if (!m_hWnd || !list || !list->m_hWnd) return FALSE;
    CWnd* parent = GetParent();
    CRect listRect, own;
    list->GetWindowRect(&listRect);
    GetWindowRect(&own);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates. The strip's own rectangle supplies only a height and needs no conversion.
    if (parent) parent->ScreenToClient(&listRect);
    SetWindowPos(nullptr, listRect.left, listRect.bottom, listRect.Width(), own.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

CString CColumnWnd::GetColumnText(int index) const
{
    return InColumns(index) ? m_captions[static_cast<size_t>(index)] : CString();
}

void CColumnWnd::SetColumnCount(int count)
{
    m_columnCount = std::clamp(count, 0, kMaxColumns);
    // Happens even when the count stays the same, so captions have to be set after the count.
    // Widths, formats and colours are kept.
    for (int i = 0; i < m_columnCount; ++i) m_captions[static_cast<size_t>(i)].Empty();
}

void CColumnWnd::SetColumnWidth(int index, int width)
{
    if (InColumns(index)) m_widths[static_cast<size_t>(index)] = width;
}

void CColumnWnd::SetColumnFormat(int index, UINT format)
{
    if (InColumns(index)) m_formats[static_cast<size_t>(index)] = format;
}

void CColumnWnd::SetColumnText(int index, const CString& caption)
{
    if (InColumns(index)) m_captions[static_cast<size_t>(index)] = caption;
}

void CColumnWnd::SetColumnColors(int index, COLORREF text, COLORREF background)
{
    if (!InColumns(index)) return;
    const auto i = static_cast<size_t>(index);
    m_ownColors[i] = TRUE;
    m_columnTextColors[i] = text;
    m_columnBackgrounds[i] = background;
}

void CColumnWnd::DrawItem(LPDRAWITEMSTRUCT item)
{
    DrawItemBuffered(item, [this](CDC& dc, const CRect& client) { Paint(dc, client); });
}

void CColumnWnd::Paint(CDC& dc, const CRect& client)
{
    // The picture starts with the window's font, as the item's DC does.
    if (CFont* font = GetFont()) dc.SelectObject(font);
    dc.FillSolidRect(&client, m_background);
    StripFonts fonts(*this, dc);
    const int count = std::clamp(m_columnCount, 0, kMaxColumns);
    if (count > 0) {
        // Measured with the window's font before a caption font is selected, so the columns share
        // one margin whatever their markup.
        const int margin = dc.GetTextExtent("a", 1).cx;
        // The matching RestoreDC also takes the caption fonts out of the DC before they are
        // destroyed with StripFonts.
        const int saved = dc.SaveDC();
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColor);
        int x = client.left;
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            // x runs on without the scroll offset, which is taken off each rectangle separately.
            // From a left edge of 0, widths of 50 and 30 give 0 to 50 and 51 to 81; an offset of
            // 20 turns these into -20 to 30 and 31 to 61.
            CRect column(x, client.top, x + m_widths[i], client.bottom);
            x = column.right + 1;
            column.OffsetRect(-m_scrollOffset, 0);
            if (column.right <= client.left || column.left >= client.right) continue;
            if (m_ownColors[i]) {
                dc.FillSolidRect(&column, m_columnBackgrounds[i]);
                dc.SetBkMode(OPAQUE);
                dc.SetTextColor(m_columnTextColors[i]);
                dc.SetBkColor(m_columnBackgrounds[i]);
            }
            const StripCaption caption = ReadCaption(m_captions[i], fonts);
            // Set after the column's own colours, so a colour tag wins over them.
            if (caption.color != CLR_INVALID) dc.SetTextColor(caption.color);
            if (!caption.text.IsEmpty()) {
                if (caption.font->GetSafeHandle()) dc.SelectObject(caption.font);  // RestoreDC puts the first back
                CRect text(column.left + margin, column.top, column.right - margin, column.bottom);
                dc.DrawText(caption.text, &text, m_formats[i] | DT_SINGLELINE | DT_VCENTER);
            }
            dc.SetBkMode(TRANSPARENT);
            dc.SetBkColor(m_background);
            dc.SetTextColor(m_textColor);
        }
        dc.RestoreDC(saved);
    }
    // Drawn after the columns so that their fills do not cover it. The lower position is bottom -
    // 1, because the bottom edge itself lies outside the rectangle.
    CPen rule(PS_SOLID, 1, m_lineColor);
    CPen* previous = dc.SelectObject(&rule);
    const int y = m_ruleAtBottom ? client.bottom - 1 : client.top;
    dc.MoveTo(client.left, y);
    dc.LineTo(client.right + 1, y);
    dc.SelectObject(previous);
}

BOOL CColumnWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CColumnWnd::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}
