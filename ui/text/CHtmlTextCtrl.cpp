// CHtmlTextCtrl: construction, the tokenizer, the layout pass and the link geometry. The paint
// and the mouse are in CHtmlTextCtrlInput.cpp.
#include "ui/text/CHtmlTextCtrl.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "ui/text/HtmlTextFonts.h"
#include "ui/text/HtmlTextTags.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/GdipCanvas.h"
#include "ui/theme/UniTables.h"

namespace {

// Option and colour entries of the look tables read by the control.
constexpr unsigned kOptionTextSize = 2;
constexpr unsigned kColorBlue = 67;
constexpr unsigned kColorDisabledBlue = 77;
constexpr unsigned kColorRed = 74;
constexpr unsigned kColorLink = 44;
constexpr unsigned kColorLine = 58;
constexpr unsigned kColorGrayLine = 6;
constexpr unsigned kColorSpinGlyph = 76;

constexpr int kBaseFontSize = 90;  // tenths of a point, when no font was set
constexpr COLORREF kSquareFrame = 0xA0A0A0;

// Cuts the next token off rest. Every token is a piece of rest's text: a word with the blank
// that ended it, a tag with its brackets, or what a tag that is none leaves as a word.
bool CutToken(std::string_view& rest, std::string_view& token, int& tag)
{
    tag = HTAG_WORD;
    token = {};
    if (rest.empty()) return false;
    // A blank or an opening bracket ends a token. "Hi <b>x" comes out as "Hi ", "<b>" and "x".
    // Each successful call takes at least one character off rest, so a loop over the tokens ends.
    const size_t stop = rest.find_first_of("< ");
    if (stop == std::string_view::npos) {
        token = rest;
        rest = {};
        return true;
    }
    if (rest[stop] == ' ') {
        token = rest.substr(0, stop + 1);
        rest.remove_prefix(stop + 1);
        return true;
    }
    // Text directly before a bracket goes out first, so the next call finds the bracket at the
    // front of rest.
    if (stop > 0) {
        token = rest.substr(0, stop);
        rest.remove_prefix(stop);
        return true;
    }
    const size_t end = rest.find_first_of("> ", 1);
    if (end == std::string_view::npos) {
        token = rest;
        rest = {};
    } else if (rest[end] == '>') {
        const std::string_view withBracket = rest.substr(0, end + 1);
        rest.remove_prefix(end + 1);
        tag = FindHtmlTextTag(withBracket);
        // An unknown tag becomes a word without its closing bracket: "<foo>" is shown as "<foo".
        token = tag == HTAG_WORD ? withBracket.substr(0, end) : withBracket;
    } else {
        // A blank before any closing bracket means this is no tag. "<5 mm" yields the word "<5",
        // and here the blank is dropped instead of staying with the word.
        token = rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
    return true;
}

// Tests at most six characters from each opening bracket, without cutting tokens. SetUp needs the
// answer before the layout starts, since it affects the colour of blue text in a disabled control.
bool ContainsLinkTag(std::string_view text)
{
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
        if (FindHtmlTextTag(text.substr(at, 6)) == HTAG_LINK) return true;
    return false;
}

COLORREF SquareFill(int tag)
{
    // The values are in COLORREF order, blue-green-red: 0xFFCCAA is blue FF, green CC, red AA, a
    // light blue.
    switch (tag) {
    case HTAG_SQUARE_BLUE: return 0xFFCCAA;
    case HTAG_SQUARE_GREEN: return 0xCCFFC2;
    case HTAG_SQUARE_YELLOW: return 0xAAF5F5;
    case HTAG_SQUARE_RED: return 0xC8C8FF;
    default: return 0xFFFFFF;
    }
}

} // namespace

// One layout pass of Render: the state that lives only while a text is laid out. The line
// rectangle's left edge is the pen position x.
class HtmlTextLayout {
public:
    HtmlTextLayout(CHtmlTextCtrl& ctrl, CDC* dc, int mode, RECT area);
    int Run(std::string_view text);

private:
    void SetUp(std::string_view text);
    void Token(std::string_view token, int tag);
    void Word(std::string_view word);
    void Square(int tag);
    void Picture(int index);
    void Wrap();
    void Break(int height, bool countWidth);
    void Rule(bool gray);
    void OpenLink();
    void CloseLink();
    void UseFont(const LOGFONT& font);
    void UseSizedFont(const LOGFONT& sized);
    void RestyleFont();
    LOGFONT PointFont(int pointSize) const;
    CRect WordBox() const;
    int TextWidth() const { return m_area.right - m_area.left; }

    CHtmlTextCtrl& m_ctrl;
    CDC* m_dc;
    const int m_mode;
    const bool m_drawing;
    CRect m_area;
    bool m_enabled = true;
    bool m_hasLink = false;
    int m_saved = 0;

    HtmlTextFonts& m_fonts;
    LOGFONT m_logFont{};             // the current font's
    LOGFONT m_textSizeFont{};        // the font of the text size ("<h1>")
    TEXTMETRIC m_tmText{};           // metrics A: the text size
    TEXTMETRIC m_tmBase{};           // metrics B: the base font
    int m_headingHeight = 0;
    // How far text in the base font moves down within a line that is as high as the text size;
    // WordBox applies it.
    int m_baselineOffset = 2;
    int m_bigSize = 0;
    int m_textSize = 0;
    std::unique_ptr<CPen> m_linePen, m_grayPen;
    std::unique_ptr<GdipCanvas> m_canvas;

    CRect m_line;           // the line rectangle L; its left edge is x
    int m_nextTop = 0;
    int m_lineHeight = 0;   // of the current line
    int m_widest = 0;       // w
    bool m_link = false, m_big = false, m_mark = false, m_sign = false, m_right = false;
    // Where the open link begins. Wrap moves it when the link has no content yet, and CloseLink
    // turns it into the rectangle.
    CPoint m_linkStart;
    int m_linkFirstBottom = 0;
};

// Mode 0 draws; the other modes run the same layout without output, so measured and painted
// positions agree. The area is a copy that SetUp narrows by the margins.
HtmlTextLayout::HtmlTextLayout(CHtmlTextCtrl& ctrl, CDC* dc, int mode, RECT area)
    : m_ctrl(ctrl), m_dc(dc), m_mode(mode), m_drawing(mode == 0), m_area(area), m_fonts(*ctrl.m_fonts)
{
}

int HtmlTextLayout::Run(std::string_view text)
{
    SetUp(text);
    int tag = HTAG_WORD;
    std::string_view token;
    while (CutToken(text, token, tag)) Token(token, tag);

    m_dc->RestoreDC(m_saved);
    // The last line has not passed through Wrap or Break, so its width is taken in here. The width
    // leaves out the margins. The height includes the current line, so an empty text still
    // measures one line.
    const int width = std::max(m_widest, m_line.left - m_area.left);
    const int height = m_nextTop - m_area.top;
    m_ctrl.m_measuredWidth = width;
    m_ctrl.m_measuredHeight = height;
    return m_mode == 2 ? width : height;
}

void HtmlTextLayout::SetUp(std::string_view text)
{
    m_enabled = !m_ctrl.m_hWnd || m_ctrl.IsWindowEnabled();
    // The font member is filled by the first layout when no font was set, and later passes reuse
    // it.
    if (m_ctrl.m_font.lfFaceName[0] == '\0') {
        CXFont font;
        if (font.CreatePointFontForLanguage(kBaseFontSize, GetDefaultFontFace())) font.GetLogFont(&m_ctrl.m_font);
    }
    const bool fitted = m_ctrl.m_fitActive && m_ctrl.m_fit.textSize != 0;
    m_bigSize = UnscalePointSize(fitted ? m_ctrl.m_fit.bigSize : m_ctrl.m_bigSize);
    m_textSize = UnscalePointSize(fitted ? m_ctrl.m_fit.textSize : m_ctrl.m_textSize);
    m_hasLink = ContainsLinkTag(text);
    // Every pass, measuring ones included, rebuilds the link geometry, so hit tests answer for the
    // area laid out last.
    m_ctrl.m_linkRects.RemoveAll();
    m_ctrl.m_linkLines.clear();
    m_fonts.Trim();
    m_saved = m_dc->SaveDC();

    // The text size font is measured first and the base font is selected last, so the text starts
    // in the base font.
    m_textSizeFont = PointFont(m_textSize);
    if (CFont* textSize = m_fonts.Get(m_textSizeFont)) {
        m_dc->SelectObject(textSize);
        m_dc->GetTextMetrics(&m_tmText);
        m_headingHeight = m_dc->GetTextExtent("Abq", 3).cy;
    }
    if (CFont* base = m_fonts.Get(m_ctrl.m_font)) {
        base->GetLogFont(&m_logFont);
        m_dc->SelectObject(base);
    }
    m_dc->GetTextMetrics(&m_tmBase);
    // Puts small text on the baseline of the large font: with ascents of 20 and 15 and no external
    // leading the offset is 5. It is at least 2.
    m_baselineOffset = std::max<int>(2, m_tmText.tmAscent + m_tmText.tmExternalLeading - m_tmBase.tmAscent -
                                            m_tmBase.tmExternalLeading);
    // Lines are as high as the text size needs even when they hold only base text.
    m_ctrl.m_lineHeight = m_tmText.tmHeight + m_tmText.tmExternalLeading;
    m_lineHeight = m_ctrl.m_lineHeight;

    m_dc->SetTextColor(m_ctrl.m_textColor);
    m_dc->SetBkMode(TRANSPARENT);

    m_area.left += m_ctrl.m_margin;
    m_area.right -= m_ctrl.m_margin;
    m_line = CRect(m_area.left, m_area.top, m_area.right, m_area.top + m_lineHeight);
    m_nextTop = m_line.bottom;
}

void HtmlTextLayout::Token(std::string_view token, int tag)
{
    CHtmlTextCtrl& c = m_ctrl;
    switch (tag) {
    case HTAG_WORD: Word(token); break;
    case HTAG_BOLD:
    case HTAG_BOLD_END:
        // The style tags change one field of the current font's description and select the result,
        // so bold, underline and strike-out can overlap.
        m_logFont.lfWeight = tag == HTAG_BOLD ? FW_BOLD : FW_NORMAL;
        RestyleFont();
        break;
    case HTAG_UNDERLINE:
    case HTAG_UNDERLINE_END:
        m_logFont.lfUnderline = tag == HTAG_UNDERLINE;
        RestyleFont();
        break;
    case HTAG_STRIKE:
    case HTAG_STRIKE_END:
        m_logFont.lfStrikeOut = tag == HTAG_STRIKE;
        RestyleFont();
        break;
    case HTAG_LINK: OpenLink(); break;
    case HTAG_LINK_END: CloseLink(); break;
    case HTAG_BIG:
        UseSizedFont(PointFont(m_bigSize));
        m_big = true;
        break;
    case HTAG_BIG_END:
    case HTAG_HEADING_END: {
        // Goes back to the base face and size but keeps weight and underline, so a bold span
        // opened inside the big text carries on after it.
        LOGFONT base = c.m_font;
        base.lfWeight = m_logFont.lfWeight;
        base.lfUnderline = m_logFont.lfUnderline;
        UseFont(base);
        m_big = false;
        break;
    }
    case HTAG_HEADING:
        UseSizedFont(m_textSizeFont);
        m_big = true;
        m_lineHeight = m_headingHeight;
        // Moves the pen back to the top left of the area and gives the first line the heading's
        // height, so this tag belongs at the start of the text.
        m_line = CRect(m_area.left, m_area.top, m_area.right, m_area.top + m_headingHeight);
        m_nextTop = m_line.bottom;
        break;
    case HTAG_BREAK: Break(m_lineHeight, true); break;
    case HTAG_HALF_BREAK: Break(m_lineHeight / 2, false); break;
    case HTAG_LINE:
    case HTAG_GRAY_LINE: Rule(tag == HTAG_GRAY_LINE); break;
    // A disabled control shows the disabled blue only when its text has no link.
    case HTAG_BLUE: m_dc->SetTextColor(m_enabled || m_hasLink ? c.m_blue : c.m_disabledBlue); break;
    case HTAG_RED: m_dc->SetTextColor(c.m_red); break;
    case HTAG_GREEN: m_dc->SetTextColor(c.m_green); break;
    case HTAG_GRAY: m_dc->SetTextColor(c.m_gray); break;
    case HTAG_ORANGE: m_dc->SetTextColor(c.m_orange); break;
    case HTAG_LIGHT_GRAY: m_dc->SetTextColor(c.m_ltGray); break;
    case HTAG_BLUE_END:
    case HTAG_RED_END:
    case HTAG_GREEN_END:
    case HTAG_GRAY_END:
    case HTAG_ORANGE_END:
    case HTAG_LIGHT_GRAY_END: m_dc->SetTextColor(c.m_textColor); break;
    case HTAG_SQUARE_BLUE:
    case HTAG_SQUARE_GREEN:
    case HTAG_SQUARE_YELLOW:
    case HTAG_SQUARE_RED:
    case HTAG_SQUARE_WHITE: Square(tag); break;
    case HTAG_VIEW:
    case HTAG_GEAR:
    // The subtraction gives the picture's index, so the three picture tags must stay consecutive
    // and in the order of the picture list.
    case HTAG_TABLET: Picture(tag - HTAG_VIEW); break;
    case HTAG_RIGHT: m_right = true; break;
    case HTAG_MARK:
    case HTAG_MARK_END: m_mark = tag == HTAG_MARK; break;
    case HTAG_SIGN:
    case HTAG_SIGN_END: m_sign = tag == HTAG_SIGN; break;
    // Sets an absolute position, measured from the left text edge and not from the pen.
    case HTAG_TAB: m_line.left = m_area.left + c.m_tabPosition; break;
    default: break;
    }
}

CRect HtmlTextLayout::WordBox() const
{
    CRect box = m_line;
    if (!m_big) box.top += m_baselineOffset;
    return box;
}

void HtmlTextLayout::Word(std::string_view word)
{
    SIZE size{};
    ::GetTextExtentPoint32(m_dc->m_hDC, word.data(), static_cast<int>(word.size()), &size);
    const int width = size.cx;
    // A word too wide for the rest of the line wraps only if a full line could hold it. With 40
    // pixels left of 200, a word of 60 moves down, while one of 250 stays, as a new line would not
    // help. The width includes the word's trailing blank.
    if (width > m_line.right - m_line.left && width < TextWidth()) Wrap();
    CRect box = WordBox();
    if (m_drawing) {
        const int inkRight = std::min<int>(box.left + width, m_area.right);
        if (m_mark) m_dc->FillSolidRect(CRect(box.left, box.top, inkRight, box.bottom), m_ctrl.m_markColor);
        if (m_sign) {
            // The frame is two average characters wider than the word, which is centred in it; the
            // outline takes the current text colour.
            CRect sign(box.left, box.top, inkRight + 2 * m_tmBase.tmAveCharWidth, box.top + m_lineHeight);
            if (!m_canvas) m_canvas = std::make_unique<GdipCanvas>(m_dc);
            m_canvas->m_lineColor = m_dc->GetTextColor();
            m_canvas->m_fillColor = 0;
            m_canvas->RoundRect(sign.left, sign.top, sign.right, sign.bottom);
            m_dc->DrawText(word.data(), static_cast<int>(word.size()), &sign,
                           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        } else {
            m_dc->DrawText(word.data(), static_cast<int>(word.size()), &box,
                           (m_right ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    if (m_right) {
        // The flush-right word ends its line, which does not count toward the width.
        m_line = CRect(m_area.left, m_nextTop, m_area.right, m_nextTop + m_ctrl.m_lineHeight);
        m_nextTop = m_line.bottom;
        m_right = false;
    } else {
        m_line.left += width;
    }
}

void HtmlTextLayout::Square(int tag)
{
    constexpr int kAdvance = 20;
    // A square is 12 by 13 pixels inside an advance of 20. The second test keeps a very narrow
    // area from wrapping for nothing.
    if (m_line.right - m_line.left < kAdvance && TextWidth() > kAdvance) Wrap();
    const CRect box = WordBox();
    if (m_drawing) {
        CPen frame(PS_SOLID, 1, kSquareFrame);
        CBrush fill(SquareFill(tag));
        CPen* oldPen = m_dc->SelectObject(&frame);
        CBrush* oldBrush = m_dc->SelectObject(&fill);
        m_dc->Rectangle(box.left + 4, box.top + 1, box.left + 16, box.top + 14);
        // The old objects go back into the DC before the local pen and brush are destroyed, since
        // GDI does not delete a selected object.
        m_dc->SelectObject(oldBrush);
        m_dc->SelectObject(oldPen);
    }
    m_line.left += kAdvance;
}

void HtmlTextLayout::Picture(int index)
{
    // The picture follows the height of the font in use, within 8 to 32 pixels. The gap after it
    // is a quarter of the size but at least 2: size 16 advances 20, size 8 advances 10.
    const int size = std::clamp<int>(m_big ? m_tmText.tmHeight : m_tmBase.tmHeight, 8, 32);
    const int advance = size + std::max(2, size / 4);
    if (advance > m_line.right - m_line.left && TextWidth() > advance) Wrap();
    const CRect box = WordBox();
    const int y = box.top + std::max(0, (box.Height() - size) / 2);
    if (m_drawing && m_ctrl.m_pictureList.GetSafeHandle())
        m_ctrl.m_pictureList.DrawScaled(m_dc, index, m_ctrl.m_background, size, box.left, y);
    m_line.left += advance;
}

void HtmlTextLayout::Wrap()
{
    m_widest = std::max<int>(m_widest, m_line.left - m_area.left);
    // The pen still at the link's start means nothing of the link is placed yet. Its start then
    // moves to the new line, so no empty strip at the end of the old line becomes clickable.
    if (m_link && m_linkStart.x == m_line.left) {
        m_linkStart = CPoint(m_area.left, m_nextTop);
        m_linkFirstBottom = m_nextTop + m_ctrl.m_lineHeight;
    }
    m_line = CRect(m_area.left, m_nextTop, m_area.right, m_nextTop + m_ctrl.m_lineHeight);
    m_nextTop = m_line.bottom;
}

void HtmlTextLayout::Break(int height, bool countWidth)
{
    if (countWidth) m_widest = std::max<int>(m_widest, m_line.left - m_area.left);
    // The new line gets the height passed in, and only then does the line height return to normal.
    // The first full break after a heading therefore still opens a line of heading height.
    m_line = CRect(m_area.left, m_nextTop, m_area.right, m_nextTop + height);
    m_lineHeight = m_ctrl.m_lineHeight;
    m_nextTop = m_line.bottom;
}

void HtmlTextLayout::Rule(bool gray)
{
    // A rule takes a strip of 4 pixels, with the line in its middle, and reaches 4 pixels past the
    // text on both sides.
    m_line = CRect(m_area.left - 4, m_nextTop, m_area.right + 4, m_nextTop + 4);
    if (m_drawing) {
        std::unique_ptr<CPen>& pen = gray ? m_grayPen : m_linePen;
        if (!pen) pen = std::make_unique<CPen>(PS_SOLID, 1, gray ? GetUniColor(kColorGrayLine) : m_ctrl.m_lineColor);
        CPen* old = m_dc->SelectObject(pen.get());
        m_dc->MoveTo(m_area.left - 4, m_nextTop + 2);
        m_dc->LineTo(m_area.right + 4, m_nextTop + 2);
        m_dc->SelectObject(old);
    }
    m_nextTop = m_line.bottom;
}

void HtmlTextLayout::OpenLink()
{
    m_logFont.lfUnderline = m_ctrl.m_linkUnderline;
    RestyleFont();
    m_linkStart = CPoint(m_line.left, m_line.top);
    m_linkFirstBottom = m_line.bottom;
    m_link = true;
    m_dc->SetTextColor(m_enabled ? m_ctrl.m_linkColor : m_ctrl.m_gray);
}

void HtmlTextLayout::CloseLink()
{
    m_logFont.lfUnderline = 0;
    RestyleFont();
    // A closing tag without an open link has no start point and gives no rectangle.
    if (m_link) {
        const bool oneLine = m_linkStart.y == m_line.top;
        m_ctrl.m_linkRects.Add(CRect(m_linkStart.x, m_linkStart.y, oneLine ? m_line.left : m_area.right, m_nextTop));
        // Both lists grow together, because LinkHitTest reads them with the same index.
        m_ctrl.m_linkLines.push_back(CHtmlTextCtrl::LinkLines{m_area.left, oneLine ? m_nextTop : m_linkFirstBottom,
                                                              oneLine ? m_linkStart.y : m_line.top, m_line.left});
    }
    m_link = false;
    m_dc->SetTextColor(m_ctrl.m_textColor);
}

void HtmlTextLayout::UseFont(const LOGFONT& font)
{
    // When no font can be had, the previous one stays selected and m_logFont keeps describing it.
    if (CFont* made = m_fonts.Get(font)) {
        m_logFont = font;
        m_dc->SelectObject(made);
    }
}

// A font of the size in the font member's face, for the DC.
LOGFONT HtmlTextLayout::PointFont(int pointSize) const
{
    // Stays all zero when the font cannot be created.
    LOGFONT font{};
    CXFont sized;
    if (sized.CreatePointFontForLanguage(pointSize, m_ctrl.m_font.lfFaceName, m_dc)) sized.GetLogFont(&font);
    return font;
}

void HtmlTextLayout::UseSizedFont(const LOGFONT& sized)
{
    LOGFONT font = sized;
    // Bold and underline carry over into the new size; strike-out does not.
    font.lfWeight = m_logFont.lfWeight;
    font.lfUnderline = m_logFont.lfUnderline;
    font.lfStrikeOut = 0;
    UseFont(font);
}

void HtmlTextLayout::RestyleFont()
{
    // Passes a copy, because UseFont assigns to m_logFont while it still holds a reference to its
    // argument.
    UseFont(LOGFONT(m_logFont));
}

// ---- the control ------------------------------------------------------------------------------

CHtmlTextCtrl::CHtmlTextCtrl()
    : m_blue(GetUniColor(kColorBlue)),
      m_disabledBlue(GetUniColor(kColorDisabledBlue)),
      m_red(GetUniColor(kColorRed)),
      m_linkColor(GetUniColor(kColorLink)),
      m_lineColor(GetUniColor(kColorLine)),
      m_hand(LoadHandCursor()),
      m_textSize(GetUniOption(kOptionTextSize)),
      m_spinGlyphColor(GetUniColor(kColorSpinGlyph)),
      m_fonts(std::make_unique<HtmlTextFonts>())
{
}

CHtmlTextCtrl::~CHtmlTextCtrl() = default;

BOOL CHtmlTextCtrl::NextToken(CString& token, CString& text, int& tagIndex)
{
    std::string_view rest(text.str());
    std::string_view piece;
    if (!CutToken(rest, piece, tagIndex)) {
        token.Empty();
        return FALSE;
    }
    // The pieces are views into text, so the token is copied out before text is replaced by the
    // remainder.
    token = CString(piece);
    text = CString(rest);
    return TRUE;
}

int CHtmlTextCtrl::Render(CDC* dc, int mode, const char* text, RECT area)
{
    if (!dc || !dc->m_hDC) return 0;
    // Declared outside the condition because laidOut may point into it until Run has finished. A
    // null or empty text means the window's own.
    CString windowText;
    std::string_view laidOut = text ? std::string_view(text) : std::string_view();
    if (laidOut.empty() && m_hWnd) {
        GetWindowText(windowText);
        laidOut = windowText.str();
    }
    HtmlTextLayout layout(*this, dc, mode, area);
    return layout.Run(laidOut);
}

// Reads the window's current text, so it needs no earlier layout; without a window the answer is
// false.
bool CHtmlTextCtrl::TextHasLink() const
{
    CString text;
    if (m_hWnd) GetWindowText(text);
    return ContainsLinkTag(text.str());
}

int CHtmlTextCtrl::LinkHitTest(int x, int y) const
{
    for (int i = 0; i < m_linkRects.GetCount(); ++i) {
        const RECT& r = m_linkRects.GetAt(i);
        const LinkLines& lines = m_linkLines[static_cast<size_t>(i)];
        if (y < r.top || y >= r.bottom) continue;
        if (y < lines.firstLineBottom) {
            if (x >= r.left && x < r.right) return i;
        } else if (y < lines.lastLineTop) {
            if (x >= lines.textLeft && x < r.right) return i;
        } else if (x >= lines.textLeft && x < lines.endX) {
            return i;
        }
    }
    return -1;
}

BOOL CHtmlTextCtrl::GetLinkRect(int index, RECT* rect) const
{
    if (!rect) return FALSE;
    // The output is cleared on a bad index, so a caller never reads an old rectangle.
    if (index < 0 || index >= m_linkRects.GetCount()) {
        *rect = RECT{};
        return FALSE;
    }
    *rect = m_linkRects.GetAt(index);
    return TRUE;
}

POINT& CHtmlTextCtrl::GetMenuPoint(POINT& point) const
{
    // The point lies 4 pixels below the first link, at its left edge, or at the client origin when
    // the last layout found no link. It is in screen coordinates once the window exists.
    point = POINT{0, 0};
    if (m_linkRects.GetCount() > 0) {
        const RECT& first = m_linkRects.GetAt(0);
        point = POINT{first.left, first.bottom + 4};
    }
    if (m_hWnd) ClientToScreen(&point);
    return point;
}
