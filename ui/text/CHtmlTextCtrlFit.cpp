// CHtmlTextCtrl: a one-line text kept whole in its box. A text without line breaks in a box
// lower than two of its lines cannot wrap: where it is wider than the box, its heading and big
// sizes come down in steps of a point, to the size of the control's base font (the dialog's),
// and where even that is too wide, its end gives way to "...".
#include <algorithm>
#include <string_view>

#include "platform/gui/WinGdi.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/text/HtmlTextTags.h"

namespace {

constexpr int kSizeStep = 10;        // tenths of a point
constexpr int kUnboundedWidth = 1 << 20;
constexpr const char* kEllipsis = "...";

// One past the ">" of the table's tag that starts at `at`; npos where text starts there.
size_t TagEnd(const CString& text, int at)
{
    if (text[at] != '<') return std::string_view::npos;
    const int close = text.Find('>', at);
    if (close < 0) return std::string_view::npos;
    const std::string_view tag(text.GetString() + at, static_cast<size_t>(close - at + 1));
    return FindHtmlTextTag(tag) == HTAG_WORD ? std::string_view::npos : static_cast<size_t>(close + 1);
}

bool BreaksLines(const CString& text)
{
    for (int at = text.Find('<'); at >= 0; at = text.Find('<', at + 1)) {
        const size_t end = TagEnd(text, at);
        if (end == std::string_view::npos) continue;
        const int tag = FindHtmlTextTag(std::string_view(text.GetString() + at, end - static_cast<size_t>(at)));
        if (tag == HTAG_BREAK || tag == HTAG_HALF_BREAK || tag == HTAG_LINE || tag == HTAG_GRAY_LINE || tag == HTAG_RIGHT)
            return true;
    }
    return false;
}

// The text with its first `visible` characters outside tags, "..." after them, and every tag.
CString Elided(const CString& text, int visible)
{
    CString shown;
    bool cut = false;
    for (int at = 0; at < text.GetLength();) {
        const size_t end = TagEnd(text, at);
        if (end != std::string_view::npos) {
            if (!cut && visible == 0) {
                shown.TrimRight(' ');
                shown += kEllipsis;
                cut = true;
            }
            shown += text.Mid(at, static_cast<int>(end) - at);
            at = static_cast<int>(end);
            continue;
        }
        if (visible > 0) {
            shown += text[at];
            --visible;
        } else if (!cut) {
            shown.TrimRight(' ');
            shown += kEllipsis;
            cut = true;
        }
        ++at;
    }
    if (!cut) shown += kEllipsis;
    return shown;
}

int VisibleLength(const CString& text)
{
    int count = 0;
    for (int at = 0; at < text.GetLength();) {
        const size_t end = TagEnd(text, at);
        if (end != std::string_view::npos) {
            at = static_cast<int>(end);
        } else {
            ++count;
            ++at;
        }
    }
    return count;
}

} // namespace

int CHtmlTextCtrl::LineWidth(CDC* dc, const CString& text, const RECT& area)
{
    m_fitActive = true;
    const int width = Render(dc, 2, text, RECT{area.left, area.top, area.left + kUnboundedWidth, area.bottom});
    m_fitActive = false;
    return width;
}

void CHtmlTextCtrl::FitOneLine(CDC* dc, const CRect& area, const CString& text)
{
    const Fit wanted{text, area.Size(), m_textSize, m_bigSize, m_font.lfHeight};
    if (m_fit.Matches(wanted)) return;
    m_fit = wanted;
    m_cachedHeight = 0;
    if (text.IsEmpty() || BreaksLines(text)) return;

    const int room = area.Width() - 2 * m_margin;
    if (LineWidth(dc, text, area) <= room) return;
    if (area.Height() >= 2 * m_measuredHeight) return;  // a box for more lines: the text wraps

    // The base font's size in tenths of a point: how small the larger sizes may come down.
    const int dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    const int baseSize = MulDiv(std::abs(m_font.lfHeight), 720, dpi);
    for (int size = m_textSize - kSizeStep; size >= baseSize; size -= kSizeStep) {
        m_fit.textSize = size;
        m_fit.bigSize = std::min(m_bigSize, size);
        if (LineWidth(dc, text, area) <= room) return;
    }
    if (m_textSize > baseSize) {
        m_fit.textSize = baseSize;
        m_fit.bigSize = std::min(m_bigSize, baseSize);
    }
    int fits = 0, wider = VisibleLength(text);
    while (wider - fits > 1) {
        const int middle = (fits + wider) / 2;
        if (LineWidth(dc, Elided(text, middle), area) <= room)
            fits = middle;
        else
            wider = middle;
    }
    m_fit.shown = Elided(text, fits);
}

CString CHtmlTextCtrl::GetShownText() const
{
    return m_fit.shown.IsEmpty() ? m_fit.text : m_fit.shown;
}

int CHtmlTextCtrl::GetShownTextSize() const
{
    return m_fit.textSize ? m_fit.textSize : m_textSize;
}
