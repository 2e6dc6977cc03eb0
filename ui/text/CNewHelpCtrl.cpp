/*
 * Draws help text with simple markup inside an owner-drawn button and turns clicks on its toggle
 * box and links into button presses. DrawItem leads to Paint, which empties the hit rectangles,
 * adds the toggle box and then lets DrawHelpText cut the window text into tokens. HelpTextWriter
 * measures, wraps and draws these tokens and reports a finished link through a callback that
 * stores its rectangle. The mouse handlers do no layout of their own: they search what the last
 * paint stored, so a new text or state reaches them with the next paint.
 */
#include "ui/text/CNewHelpCtrl.h"

#include <memory>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/controls/BufferedPaint.h"
#include "ui/theme/ParentBackground.h"
#include "ui/theme/UniTables.h"

namespace {

// A COLORREF is 0x00BBGGRR, so this is red 205 (0xCD), green 10 (0x0A) and blue 0.
constexpr COLORREF kRedText = 0x000ACD;
constexpr int kSmallPoints = 90;  // tenths of a point
// An index for GetUniOption; the option's value is then used as a font size in tenths of a point.
constexpr unsigned kDefaultFontSizeOption = 2;

struct Token {
    bool tag = false;
    CString text;  // a tag with its brackets
};

// The next word or tag from pos on. A word runs up to a blank or "<" and takes one following
// blank; a tag runs from "<" to ">" without a blank in between, else the "<" starts a word.
Token NextToken(const CString& text, int& pos)
{
    // The caller keeps pos before the end of the text, because text[pos] is read below without a
    // check.
    const int length = text.GetLength();
    Token token;
    int end = pos;
    if (text[pos] == '<') {
        int close = pos + 1;
        while (close < length && text[close] != '>' && text[close] != ' ') ++close;
        if (close < length && text[close] == '>') {
            token.tag = true;
            token.text = text.Mid(pos, close - pos + 1);
            pos = close + 1;
            return token;
        }
        // Starting behind the "<" keeps the loop below from stopping on it at once. Otherwise the
        // token would be empty, pos would not move and the loop in DrawHelpText would never end.
        // "<5 apples" gives the word "<5 ".
        end = pos + 1;  // the "<" belongs to the word
    }
    while (end < length && text[end] != ' ' && text[end] != '<') ++end;
    // The blank is measured and drawn with its word. Of two blanks in a row the second is a word
    // of its own: "a  b" gives "a ", " " and "b".
    if (end < length && text[end] == ' ') ++end;
    token.text = text.Mid(pos, end - pos);
    pos = end;
    return token;
}

bool Is(const CString& tag, const char* name)
{
    return tag.CompareNoCase(name) == 0;
}

// The text state while the markup is drawn: fonts, colours, the line box and the open link.
class HelpTextWriter {
public:
    HelpTextWriter(CDC* dc, const RECT& area, int largeHeight, int smallHeight) : m_dc(dc)
    {
        GetDefaultLogFont(m_font, kSmallPoints);
        m_smallFontHeight = m_font.lfHeight;
        LOGFONT large;
        GetDefaultLogFont(large, GetUniOption(kDefaultFontSizeOption));
        m_largeFontHeight = large.lfHeight;
        // One call yields two distances: the width 14 is the left margin, the height 4 serves as
        // right margin and as the spacing around a rule.
        const CSize margins = ScaleSizeForDpi(14, 4);
        m_left = area.left + margins.cx;
        m_right = area.right - margins.cy;
        m_fourPixels = margins.cy;
        m_largeLine = largeHeight;
        // The two extra pixels match the two by which Word lowers small text in its line box.
        m_smallLine = smallHeight + 2;
        m_lineTop = area.top;
        // The first line box has the large height even though the text starts in the small font.
        m_lineHeight = m_largeLine;
        m_x = m_left;
        SelectFont();
    }
    ~HelpTextWriter()
    {
        // Runs before m_current is destroyed, so the font made here is no longer selected when it
        // is deleted.
        if (m_previousFont) m_dc->SelectObject(m_previousFont);
    }

    int LineBottom() const { return m_lineTop + m_lineHeight; }

    void Word(const CString& word)
    {
        m_afterBreak = false;
        const int width = m_dc->GetTextExtent(word).cx;
        // A word wider than a whole line stays where it is, since a new line would not make it
        // fit. With m_left 14 and m_right 196, a word of 182 pixels or more is not wrapped.
        if (m_x + width > m_right && width < m_right - m_left) NewLine(false);
        m_dc->TextOut(m_x, m_lineTop + (m_big ? 0 : 2), word);
        m_x += width;
    }

    // False for a tag that is not in the markup.
    template <typename AddLink>
    bool Tag(const CString& tag, COLORREF textColor, COLORREF headingColor, COLORREF linkColor, COLORREF lineColor,
             AddLink addLink)
    {
        // Kept in a local and cleared first, so that only a break directly before this tag counts;
        // a word or another tag in between makes the next break a full one.
        const bool afterBreak = m_afterBreak;
        m_afterBreak = false;
        if (Is(tag, "<b>")) SetWeight(FW_BOLD);
        else if (Is(tag, "</b>")) SetWeight(FW_NORMAL);
        else if (Is(tag, "<u>")) SetUnderline(true);
        else if (Is(tag, "</u>")) SetUnderline(false);
        else if (Is(tag, "<link>")) {
            SetUnderline(true);
            m_dc->SetTextColor(linkColor);
            m_linkOpen = true;
            // The link may wrap before its end tag, so the start point and the bottom of the first
            // line are noted now.
            m_linkStart = POINT{m_x, m_lineTop};
            m_linkFirstBottom = LineBottom();
        } else if (Is(tag, "</link>")) {
            SetUnderline(false);
            m_dc->SetTextColor(textColor);
            // The right and bottom edges come from the line on which the link ends, so for a
            // wrapped link the right edge can lie left of the left edge. HitTestLink uses the two
            // extra values to tell the lines apart. An end tag without an open link adds nothing.
            if (m_linkOpen) addLink(RECT{m_linkStart.x, m_linkStart.y, m_x, LineBottom()}, m_linkFirstBottom, m_lineTop);
            m_linkOpen = false;
        } else if (Is(tag, "<big>")) SetBig(true);
        else if (Is(tag, "</big>")) SetBig(false);
        else if (Is(tag, "<br>")) {
            NewLine(afterBreak);
            m_afterBreak = true;
        } else if (Is(tag, "<line>")) Line(lineColor);
        else if (Is(tag, "<blue>")) m_dc->SetTextColor(headingColor);
        else if (Is(tag, "<red>")) m_dc->SetTextColor(kRedText);
        else if (Is(tag, "</blue>") || Is(tag, "</red>")) m_dc->SetTextColor(textColor);
        else if (Is(tag, "<h1>")) {
            SetBig(true);
            m_dc->SetTextColor(headingColor);
            m_x = m_left;
        } else if (Is(tag, "</h1>")) {
            SetBig(false);
            m_dc->SetTextColor(textColor);
        } else {
            return false;  // drawn as a word
        }
        return true;
    }

private:
    // The next line box starts at this one's bottom; a break right after a break moves half a line.
    void NewLine(bool half)
    {
        // The move uses the height of the line being left, so it must come before the height is
        // set anew. With a height of 15 a half move is 7 pixels.
        m_lineTop += half ? m_lineHeight / 2 : m_lineHeight;
        m_lineHeight = m_big ? m_largeLine : m_smallLine;
        m_x = m_left;
    }
    void Line(COLORREF color)
    {
        // The rule gets a low line box of its own. With a line from 20 to 36 and m_fourPixels 4 it
        // is drawn at 38, and the new box runs from 36 to 40.
        const int y = LineBottom() + m_fourPixels / 2;
        CPen pen(PS_SOLID, 1, color);
        CPen* previous = m_dc->SelectObject(&pen);
        m_dc->MoveTo(m_left - m_fourPixels, y);
        m_dc->LineTo(m_right + m_fourPixels, y);
        m_dc->SelectObject(previous);
        m_lineTop = LineBottom();
        m_lineHeight = m_fourPixels;
        m_x = m_left - m_fourPixels;
    }
    void SetWeight(LONG weight)
    {
        m_font.lfWeight = weight;
        SelectFont();
    }
    void SetUnderline(bool on)
    {
        m_font.lfUnderline = on ? 1 : 0;
        SelectFont();
    }
    void SetBig(bool big)
    {
        m_big = big;
        m_font.lfHeight = big ? m_largeFontHeight : m_smallFontHeight;
        SelectFont();
    }
    void SelectFont()
    {
        auto font = std::make_unique<CXFont>();
        // If the font cannot be made, the one selected before stays in use.
        if (!font->CreateFontIndirectForLanguage(&m_font)) return;
        CFont* previous = m_dc->SelectObject(font.get());
        // Only the first replaced font is kept, as it is the one the device context came with;
        // later ones are the writer's own.
        if (!m_previousFont) m_previousFont = previous;
        m_current = std::move(font);  // the font it replaces is no longer selected
    }

    CDC* m_dc;
    LOGFONT m_font{};
    LONG m_smallFontHeight = 0;
    LONG m_largeFontHeight = 0;
    std::unique_ptr<CXFont> m_current;
    CFont* m_previousFont = nullptr;
    bool m_big = false;
    int m_left = 0, m_right = 0, m_fourPixels = 4;
    int m_largeLine = 0, m_smallLine = 0;
    int m_lineTop = 0, m_lineHeight = 0;
    int m_x = 0;
    bool m_afterBreak = false;
    bool m_linkOpen = false;
    POINT m_linkStart{};
    int m_linkFirstBottom = 0;
};

// The height of "Abq" in the default face at a size in tenths of a point.
int LineHeightOf(CDC* dc, int points)
{
    LOGFONT font;
    GetDefaultLogFont(font, points);
    CXFont made;
    // A height of 0 stands for a font that could not be made.
    if (!made.CreateFontIndirectForLanguage(&font)) return 0;
    CFont* previous = dc->SelectObject(&made);
    const int height = dc->GetTextExtent("Abq").cy;
    dc->SelectObject(previous);
    return height;
}

} // namespace

BEGIN_MESSAGE_MAP(CNewHelpCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewHelpCtrl::CNewHelpCtrl()
    : m_textColor(GetUniColor(79)), m_headingColor(GetUniColor(78)), m_linkColor(GetUniColor(44)),
      m_separatorColor(GetUniColor(6))
{
    m_handCursor = LoadCursor(nullptr, IDC_HAND);
    // If both cursors fail to load, the handle stays null and OnMouseMove leaves the cursor alone.
    if (!m_handCursor) m_handCursor = LoadCursor(nullptr, MAKEINTRESOURCE(GetUniResourceId(0)));
}

CNewHelpCtrl::~CNewHelpCtrl()
{
    m_images.DeleteImageList();
    m_hitRects.RemoveAll();
}

void CNewHelpCtrl::AddHitRect(const RECT& rect, int firstBottom, int lastTop)
{
    // A span is stored only for a rectangle that was really added, because HitTestLink reads both
    // lists with the same index.
    if (m_hitRects.Add(rect) >= 0) m_lineSpans.push_back(LineSpan{firstBottom, lastTop});
}

int CNewHelpCtrl::DrawHelpText(CDC* dc, int left, int top, int right, int bottom)
{
    (void)bottom;  // the text is drawn in full; the caller's clipping cuts it
    m_hitLeft = left;
    m_hitRight = right;
    const int largeLine = LineHeightOf(dc, GetUniOption(kDefaultFontSizeOption));
    const int smallLine = LineHeightOf(dc, kSmallPoints);
    // Without a window the text stays empty and the links count as enabled.
    const bool enabled = !m_hWnd || IsWindowEnabled();
    CString text;
    if (m_hWnd) GetWindowText(text);

    const int saved = dc->SaveDC();
    dc->SetTextColor(m_textColor);
    dc->SetBkMode(TRANSPARENT);
    int height = 0;
    {
        // The writer lives in an inner block so that it puts the old font back before RestoreDC
        // runs; the height has to be read before the block ends.
        HelpTextWriter writer(dc, RECT{left, top, right, bottom}, largeLine, smallLine);
        const COLORREF link = enabled ? m_linkColor : m_disabledLinkColor;
        auto addLink = [this](const RECT& rect, int firstBottom, int lastTop) { AddHitRect(rect, firstBottom, lastTop); };
        for (int pos = 0; pos < text.GetLength();) {
            const Token token = NextToken(text, pos);
            if (token.tag && writer.Tag(token.text, m_textColor, m_headingColor, link, m_separatorColor, addLink)) continue;
            // An unknown tag is drawn without its closing bracket: "<foo>" appears as "<foo".
            writer.Word(token.tag ? token.text.Left(token.text.GetLength() - 1) : token.text);
        }
        height = writer.LineBottom() - top;
    }
    dc->RestoreDC(saved);
    return height;
}

int CNewHelpCtrl::HitTestLink(int x, int y) const
{
    for (int i = 0; i < m_hitRects.GetCount(); ++i) {
        const RECT& r = m_hitRects.GetAt(i);
        const LineSpan& span = m_lineSpans[static_cast<size_t>(i)];
        if (span.lastTop == r.top) {
            if (PtInRect(r, x, y)) return i;
            continue;
        }
        // Take a link that starts at (100, 20) and ends at (60, 68), with first bottom 36, last
        // top 52 and text edges 0 and 200. It is hit at x 100 to 200 on the first line, 0 to 200
        // between and 0 to 60 on the last. For a link on two lines the middle rectangle is empty
        // and never hit.
        if (PtInRect(RECT{r.left, r.top, m_hitRight, span.firstBottom}, x, y)) return i;
        if (PtInRect(RECT{m_hitLeft, span.firstBottom, m_hitRight, span.lastTop}, x, y)) return i;
        if (PtInRect(RECT{m_hitLeft, span.lastTop, r.right, r.bottom}, x, y)) return i;
    }
    return -1;
}

bool CNewHelpCtrl::EnsureImages(int size)
{
    // The images are made once and kept until the window goes, so size and background are those of
    // the first successful call.
    if (m_images.GetSafeHandle()) return true;
    CNewBitmapX bitmap;
    if (!bitmap.LoadBitmap(kToggleBitmap)) return false;
    bitmap.Scale(m_background, -1, size);
    if (!m_images.Create(size, size, ILC_COLOR24 | ILC_MASK, 2, 1)) return false;
    m_images.Add(&bitmap, BITMAP_MASK_COLOR);
    m_images.SetBkColor(m_background);
    return true;
}

void CNewHelpCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->hDC) return;
    if (m_background == NO_COLOR) {
        PaintParentBackground(this);
        Paint(CDC::FromHandle(item->hDC), item->rcItem);
        return;
    }
    DrawItemBuffered(item, [this](CDC& dc, const CRect& area) {
        dc.FillSolidRect(&area, m_background);
        Paint(&dc, area);
    });
}

void CNewHelpCtrl::Paint(CDC* dc, const RECT& client)
{
    const int size = ScaleSizeForDpi(16, 16).cx;
    const bool images = EnsureImages(size);
    m_hitRects.RemoveAll();
    m_lineSpans.clear();

    if (m_collapsed) {
        const RECT toggle{client.left + 1, client.top + 1, client.left + 1 + size, client.top + 1 + size};
        // Added whether or not the images loaded, so the box can be clicked even when nothing is
        // drawn in it.
        AddHitRect(toggle, toggle.bottom, toggle.top);
        if (images) m_images.Draw(dc, 0, POINT{toggle.left, toggle.top}, ILD_TRANSPARENT);
        return;
    }
    const RECT toggle{client.right - 1 - size, client.top + 1, client.right - 1, client.top + 1 + size};
    // Must come before DrawHelpText: it gives the box index 0 and the links 1 and up, and lets the
    // box win where text lies beneath it.
    AddHitRect(toggle, toggle.bottom, toggle.top);
    DrawHelpText(dc, client.left, client.top, client.right, client.bottom);
    CPen pen(PS_SOLID, 1, m_separatorColor);
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(client.left, client.top);
    dc->LineTo(client.left, client.bottom);
    dc->SelectObject(previous);
    if (images) m_images.Draw(dc, 1, POINT{client.right - size - 2, client.top + 1}, ILD_TRANSPARENT);
}

BOOL CNewHelpCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, since DrawItem fills it itself; erasing here as well would
    // flicker.
    return TRUE;
}

void CNewHelpCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_handCursor && HitTestLink(point.x, point.y) >= 0) ::SetCursor(m_handCursor);
    CButton::OnMouseMove(flags, point);
}

void CNewHelpCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // Set before the base class is called, so that the index is in place when the click is
    // reported.
    m_pressed = HitTestLink(point.x, point.y);
    // Plain text is no button: only a hit, or a panel without any rectangle, presses it.
    if (m_pressed >= 0 || m_hitRects.GetCount() == 0) CButton::OnLButtonDown(flags, point);
}

void CNewHelpCtrl::OnDestroy()
{
    CButton::OnDestroy();
    // Empties the list so that EnsureImages builds it again if the object gets another window.
    m_images.DeleteImageList();
}

void CNewHelpCtrl::PostNcDestroy()
{
    // The object must come from new when the flag is set, and nothing may touch a member after
    // this line.
    if (m_autoDelete) delete this;
}
