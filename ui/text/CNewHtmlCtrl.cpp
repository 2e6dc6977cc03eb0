// CNewHtmlCtrl: construction, the tokens and tags, and the layout pass. The back buffer, the
// scrolling and the pointer are in CNewHtmlCtrlInput.cpp.
#include "ui/text/CNewHtmlCtrl.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr unsigned kColorLine = 6;
constexpr unsigned kColorSelectionBackground = 51;
constexpr unsigned kColorSelectionText = 52;

constexpr int kBaseFontSize = 90;      // tenths of a point, when no font was given
constexpr int kHeadingFontSize = 120;  // "<h1>"
constexpr COLORREF kBandColor = RGB(255, 255, 192);
constexpr COLORREF kGreen = RGB(0, 100, 0);
// The colour noted in m_document for plain text, while the screen uses the control's own text
// colour.
constexpr COLORREF kDocumentBlack = 0x000000;

// Layout coordinates stop growing here, so that sums of them and of heights cannot overflow
// whatever a text's numbered tags ask for; the shown content ends far above (kMaxContentHeight).
constexpr int kLayoutLimit = 1 << 28;

// The tag table, by index.
enum Tag : int {
    // The order has to match kTags, because ParseTagToken returns the position in that table as
    // the tag. A new tag needs an entry at the same place in both, before TAG_COUNT.
    TAG_BR, TAG_STRONG, TAG_STRONG_END, TAG_RED, TAG_RED_END, TAG_HR, TAG_YELLOWLINE, TAG_TAB, TAG_IMG, TAG_BMP,
    TAG_H1, TAG_H1_END, TAG_RTAB, TAG_SMALLHR, TAG_NEWLINE, TAG_HBMP, TAG_BUTTON, TAG_BUTTON_END, TAG_B, TAG_B_END,
    TAG_BLUE, TAG_BLUE_END, TAG_GREEN, TAG_GREEN_END, TAG_COUNT
};

constexpr std::string_view kTags[TAG_COUNT] = {
    "<br>",   "<strong>", "</strong>", "<red>",  "</red>", "<hr>",   "<yellowline>", "<tabx>",
    "<imgx>", "<bmpx>",   "<h1>",      "</h1>",  "<rtabx>", "<smallhr>", "<newlinex>", "<hbmp>",
    "<button>", "</button>", "<b>",    "</b>",   "<blue>", "</blue>", "<green>",     "</green>",
};

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // With equal lengths, a matching prefix is the whole string.
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// The number of a numbered tag read as atoi reads it, from the given position of the token
// (0 when there is none), held to the tag-number bound.
int TagNumber(std::string_view token, size_t from)
{
    // substr throws when the start lies past the end, hence the smaller of the two positions. The
    // number is clamped while still 64 bits wide, so that the cast to int cannot cut it. "<tab40>"
    // read from position 4 gives 40.
    const int64_t number = ReadLeadingInteger(token.substr(std::min(from, token.size())));
    return static_cast<int>(std::clamp<int64_t>(number, -CNewHtmlCtrl::kMaxTagNumber, CNewHtmlCtrl::kMaxTagNumber));
}

int ScaledWidth(int width)
{
    return ScaleSizeForDpi(width, 0).cx;
}

int Grown(int value, int by)
{
    // The sum is formed in 64 bits and only then capped, so two large ints cannot overflow on the
    // way.
    return static_cast<int>(std::min<int64_t>(int64_t(value) + by, kLayoutLimit));
}

// A layout coordinate in tenths of a millimetre at d pixels per inch.
int ToDocument(int pixels, int d)
{
    // An inch is 254 tenths of a millimetre: 36 pixels at 72 per inch give 127. The product is
    // taken in 64 bits because a coordinate near kLayoutLimit times 254 does not fit an int. The
    // divisor must not be 0; Run keeps it between 1 and 72.
    return static_cast<int>(int64_t(pixels) * 254 / d);
}

bool IsDigitOrMinus(char c)
{
    return IsDigit(c) || c == '-';
}

// SplitToken on a view: the token cut off the front of rest.
std::string_view CutToken(std::string_view& rest)
{
    // For text that is not empty the token has at least one character, and this is what makes the
    // loop in Run end.
    if (rest.empty()) return {};
    size_t end;
    if (rest.front() == '<') {
        // A blank ends the tag as well but stays in the rest: "<foo bar>" is cut into "<foo", " "
        // and "bar>".
        end = rest.find_first_of("> ");
        if (end == std::string_view::npos) end = rest.size();
        else if (rest[end] == '>') ++end;
    } else {
        // A word takes the whole run of blanks behind it: "a   b" gives "a   " and "b". If the
        // blanks reach the end of the text, the search for the next character finds nothing and
        // the minimum falls back to the size.
        end = rest.find_first_of(" <");
        if (end == std::string_view::npos) end = rest.size();
        else if (rest[end] == ' ') end = std::min(rest.find_first_not_of(' ', end), rest.size());
    }
    const std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end);
    return token;
}

int ParseTagToken(std::string_view t, int& value)
{
    value = 0;
    // Full names come first, numbered forms after them by prefix; -1 tells the caller to lay the
    // token out as a word. A table name matched as it stands, such as "<tabx>", carries the value
    // 0.
    for (int i = 0; i < TAG_COUNT; ++i)
        if (EqualsNoCase(t, kTags[i])) return i;
    if (StartsWithNoCase(t, "<tab")) {
        const int number = TagNumber(t, 4);
        // A missing number reads as 0, so "<tab>" or "<table>" falls through and ends up as a
        // word.
        if (number >= 1) {
            value = ScaledWidth(number);
            return TAG_TAB;
        }
    }
    // The length test guards t[4]. A digit or minus must follow, so "<image>" stays a word while
    // "<img0>" names the first image. Negative numbers are accepted here and ignored later by
    // Image and Bitmap.
    if (t.size() > 4 && IsDigitOrMinus(t[4])) {
        if (StartsWithNoCase(t, "<img")) {
            value = TagNumber(t, 4);
            return TAG_IMG;
        }
        if (StartsWithNoCase(t, "<bmp")) {
            value = TagNumber(t, 4);
            return TAG_BMP;
        }
    }
    if (StartsWithNoCase(t, "<rtab")) {
        const int number = TagNumber(t, 5);
        if (number >= 1) {
            value = ScaledWidth(number);
            return TAG_RTAB;
        }
    }
    if (StartsWithNoCase(t, "<newline")) {
        const int number = TagNumber(t, 8);
        if (number >= 1) {
            // Taken in pixels as written, unlike the tab widths, which are scaled for the DPI.
            value = number;
            return TAG_NEWLINE;
        }
    }
    return -1;
}

} // namespace

BOOL SubclassWithVScroll(CWnd& control, UINT id, CWnd* parent)
{
    // The style can be changed only once the control is attached to its window; if that fails,
    // nothing is changed.
    if (!control.SubclassDlgItem(id, parent)) return FALSE;
    control.ModifyStyle(0, WS_VSCROLL);
    return TRUE;
}

CNewHtmlCtrl::CNewHtmlCtrl()
    : m_lineColor(GetUniColor(kColorLine)),
      m_hand(LoadHandCursor()),
      m_selectionBackground(GetUniColor(kColorSelectionBackground)),
      m_selectionText(GetUniColor(kColorSelectionText)),
      m_darkPending(GetUniOption(UNI_OPTION_STYLE) > UNI_STYLE_CLASSIC)
{
}

CNewHtmlCtrl::~CNewHtmlCtrl() = default;

CString CNewHtmlCtrl::SplitToken(CString& text)
{
    std::string_view rest = text.str();
    const std::string_view token = CutToken(rest);
    // The views point into the buffer of text, so the token is copied before text is given its new
    // value.
    CString result(token.data(), static_cast<int>(token.size()));
    text = CString(rest.data(), static_cast<int>(rest.size()));
    return result;
}

int CNewHtmlCtrl::ParseTag(const CString& token, int& value)
{
    return ParseTagToken(token.str(), value);
}

// One layout pass of RenderText: the state that lives only while a text is laid out.
class HtmlCtrlLayout {
public:
    HtmlCtrlLayout(CNewHtmlCtrl& ctrl, CDC* dc, BOOL measureOnly, const RECT& rect);
    ~HtmlCtrlLayout();
    int Run(std::string_view text);

private:
    void MakeFonts();
    int AbqHeight(CFont& font);
    void Apply(int tag, int value);
    void Word(std::string_view token);
    void NewLine(int advance, bool keepRightTab);
    void Line(int fromX, int y);
    void Image(int index);
    void Bitmap(int id);
    void HeaderBitmap();
    void SetColor(COLORREF text, COLORREF document);
    void SelectFont(CFont* font);
    int AddLink(int kind, const CRect& area, const CString& target);

    CNewHtmlCtrl& m_ctrl;
    CDC* m_dc;
    // False for a pass that only measures. Such a pass still fills the links, the word rectangles,
    // the selected text and the document, and moves the position in the same way.
    const bool m_drawing;
    CRect m_area;  // the layout edges, inside the margins
    int m_saved;
    CPen m_linePen;

    CXFont m_normalFont, m_boldFont, m_linkFont, m_headingFont;
    CFont* m_font = nullptr;  // the font in force (a link's font is taken for its word only)
    COLORREF m_color;         // the text colour in force

    int m_x = 0;
    int m_y = 0;
    int m_lineHeight = 0;
    int m_defaultHeight = 0;
    int m_bold = 0;
    // Set by a tab and applied again when a word wraps, which makes a hanging indent; a new line
    // clears it.
    int m_indent = 0;
    // Counts for one word, which then sets it back to 0.
    int m_rightTab = 0;
    int m_unitDivisor = 72;
    // Counts the words laid out. It equals the word's place in m_wordRects and is the number
    // looked up in m_selectedWords.
    int m_wordIndex = 0;
    int m_linksUsed = 0;
    bool m_regionOpen = false;
    CRect m_region;
};

// SaveDC runs before a font, pen or colour of this pass is selected, so the saved state is the
// caller's.
HtmlCtrlLayout::HtmlCtrlLayout(CNewHtmlCtrl& ctrl, CDC* dc, BOOL measureOnly, const RECT& rect)
    : m_ctrl(ctrl), m_dc(dc), m_drawing(!measureOnly), m_area(rect), m_saved(dc->SaveDC()),
      m_linePen(PS_SOLID, 1, ctrl.m_lineColor), m_color(ctrl.m_textColor)
{
}

HtmlCtrlLayout::~HtmlCtrlLayout()
{
    // The members are destroyed after this body, so the fonts and the pen are already out of the
    // device context when they are deleted.
    m_dc->RestoreDC(m_saved);
}

void HtmlCtrlLayout::MakeFonts()
{
    LOGFONT& font = m_ctrl.m_font;
    // Writes the default into the control's own font, so later passes find a face name and keep
    // it.
    if (font.lfFaceName[0] == '\0') GetDefaultLogFont(font, kBaseFontSize);
    m_normalFont.CreateFontIndirectForLanguage(&font);
    LOGFONT variant = font;
    variant.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirectForLanguage(&variant);
    // The variant still carries the bold weight, which is taken back here: links are underlined
    // but not bold, even within bold text.
    variant.lfWeight = FW_NORMAL;
    variant.lfUnderline = 1;
    m_linkFont.CreateFontIndirectForLanguage(&variant);
    m_headingFont.CreatePointFontForLanguage(kHeadingFontSize, font.lfFaceName, m_dc);
}

int HtmlCtrlLayout::AbqHeight(CFont& font)
{
    CFont* old = m_dc->SelectObject(&font);
    const int height = m_dc->GetTextExtent("Abq", 3).cy;
    m_dc->SelectObject(old);
    return height;
}

int HtmlCtrlLayout::Run(std::string_view text)
{
    // The results of the previous pass are dropped first, in a measuring pass too, because the
    // words and tags below add to them.
    m_ctrl.m_document.Reset();
    for (CNewHtmlCtrl::LinkEntry& entry : m_ctrl.m_links) entry = CNewHtmlCtrl::LinkEntry{};
    m_ctrl.m_wordRects.RemoveAll();
    // Filled before the margins are taken off, so that the margin strips get the background as
    // well.
    if (m_drawing) m_dc->FillSolidRect(&m_area, m_ctrl.m_background);
    const CRect& margins = m_ctrl.m_margins;
    m_area.left += margins.left;
    m_area.top += margins.top;
    m_area.right -= margins.right;
    m_area.bottom -= margins.bottom;
    MakeFonts();
    SelectFont(&m_normalFont);
    m_dc->SetTextColor(m_color);
    m_dc->SelectObject(&m_linePen);
    m_dc->SetBkMode(TRANSPARENT);

    m_x = m_area.left;
    m_y = m_area.top;
    m_defaultHeight = AbqHeight(m_normalFont);
    // A quarter of the text height is added as line spacing: 16 pixels become 20.
    m_defaultHeight += m_defaultHeight / 4;
    m_ctrl.m_scrollStep = m_defaultHeight;
    m_lineHeight = m_defaultHeight;
    m_ctrl.m_selectedText.Empty();
    const int dpi = m_dc->GetDeviceCaps(LOGPIXELSX);
    // A resolution of 1 to 72 is used as it is and anything else counts as 72, so a screen at 96
    // DPI is converted with 72.
    m_unitDivisor = dpi >= 1 && dpi <= 72 ? dpi : 72;

    while (!text.empty()) {
        const std::string_view token = CutToken(text);
        if (token.empty()) continue;
        int value = 0;
        const int tag = token.front() == '<' ? ParseTagToken(token, value) : -1;
        if (tag >= 0) Apply(tag, value);
        else Word(token);
    }
    // The bottom edge of the last line as a coordinate, not a height: it includes the top of the
    // rectangle and its top margin.
    return Grown(m_y, m_lineHeight);
}

void HtmlCtrlLayout::SelectFont(CFont* font)
{
    // Remembered so that Word can go back to it after a link, whose font is selected without
    // passing through here.
    m_font = font;
    m_dc->SelectObject(font);
}

void HtmlCtrlLayout::SetColor(COLORREF text, COLORREF document)
{
    m_color = text;
    m_dc->SetTextColor(text);
    m_ctrl.m_document.m_currentColor = document;
}

// The caller chooses the distance: "<br>" passes the line height, "<newline30>" exactly 30 pixels,
// however tall the line is. Only "<hr>" keeps a pending right tab.
void HtmlCtrlLayout::NewLine(int advance, bool keepRightTab)
{
    m_x = m_area.left;
    m_y = Grown(m_y, advance);
    m_lineHeight = m_defaultHeight;
    m_indent = 0;
    if (!keepRightTab) m_rightTab = 0;
}

void HtmlCtrlLayout::Line(int fromX, int y)
{
    if (!m_drawing) return;
    m_dc->MoveTo(fromX, y);
    m_dc->LineTo(m_area.right, y);
}

void HtmlCtrlLayout::Apply(int tag, int value)
{
    CNewHtmlCtrl& c = m_ctrl;
    switch (tag) {
    case TAG_BR: NewLine(m_lineHeight, false); break;
    case TAG_STRONG:
    case TAG_B:
        SelectFont(&m_boldFont);
        m_bold = 1;
        // The same added quarter as in the default height. The maximum keeps a line from shrinking
        // when something taller is already on it.
        m_lineHeight = std::max(m_lineHeight, AbqHeight(m_boldFont) * 5 / 4);
        break;
    case TAG_STRONG_END:
    case TAG_B_END:
        SelectFont(&m_normalFont);
        m_bold = 0;
        break;
    case TAG_RED: SetColor(c.m_red, c.m_red); break;
    case TAG_RED_END:
    case TAG_BLUE_END:
    // Colours do not nest: an end tag goes back to the plain text colour, whatever was in force
    // before.
    case TAG_GREEN_END: SetColor(c.m_textColor, kDocumentBlack); break;
    case TAG_HR:
        // In the middle of a line the rule first ends that line, so it does not run through the
        // text.
        if (m_x > m_area.left) NewLine(m_lineHeight, true);
        Line(m_x, m_y + m_defaultHeight / 2);
        m_y = Grown(m_y, m_defaultHeight);
        break;
    case TAG_YELLOWLINE:
        // The band has to come before the words of its line, as it paints over what is already
        // there. It uses the line height known at this point.
        if (m_drawing) m_dc->FillSolidRect(m_area.left - 1, m_y - 1, m_area.Width() + 2, m_lineHeight + 2, kBandColor);
        break;
    case TAG_TAB:
        m_indent = value;
        // A tab never moves back. With the left edge at 10 and a value of 40, the position 20
        // becomes 50 while 80 stays 80.
        m_x = std::max(m_x, m_area.left + m_indent);
        break;
    case TAG_IMG: Image(value); break;
    case TAG_BMP: Bitmap(value); break;
    case TAG_H1:
        SelectFont(&m_headingFont);
        SetColor(c.m_headingColor, c.m_headingColor);
        m_lineHeight = std::max(m_lineHeight, AbqHeight(m_headingFont));
        break;
    case TAG_H1_END:
        SetColor(c.m_textColor, kDocumentBlack);
        m_bold = 0;
        SelectFont(&m_normalFont);
        break;
    case TAG_RTAB: m_rightTab = value; break;
    case TAG_SMALLHR:
        Line(m_x, m_y + 2);
        m_y = Grown(m_y, 5);
        break;
    case TAG_NEWLINE: NewLine(value, false); break;
    case TAG_HBMP: HeaderBitmap(); break;
    case TAG_BUTTON:
        m_regionOpen = true;
        // Only the top left corner is known yet. Word pushes the right edge out to the furthest
        // word, and the end tag sets the bottom.
        m_region = CRect(m_x, m_y, 0, 0);
        break;
    case TAG_BUTTON_END:
        // Only a region that was opened: one never opened would be an entry without a place,
        // and an empty entry ends the search for links under the pointer.
        if (!m_regionOpen) break;
        m_regionOpen = false;
        m_region.bottom = m_y + m_lineHeight;
        AddLink(CNewHtmlCtrl::LINK_BUTTON, m_region, CString());
        break;
    case TAG_BLUE: SetColor(c.m_linkColor, c.m_linkColor); break;
    case TAG_GREEN: SetColor(kGreen, kGreen); break;
    default: break;
    }
}

int HtmlCtrlLayout::AddLink(int kind, const CRect& area, const CString& target)
{
    // With the table full the link is dropped, though its text is still laid out.
    if (m_linksUsed >= CNewHtmlCtrl::kLinkTableSize) return -1;
    CNewHtmlCtrl::LinkEntry& entry = m_ctrl.m_links[m_linksUsed];
    entry.area = area;
    entry.target = target;
    entry.kind = kind;
    return m_linksUsed++;
}

void HtmlCtrlLayout::Image(int index)
{
    if (index < 0) return;
    const int size = m_ctrl.m_imageSize;
    // An image that would cross the right edge moves to the start of the next line.
    if (m_x + size > m_area.right) {
        m_y = Grown(m_y, m_lineHeight);
        m_x = m_area.left;
    }
    if (m_drawing && m_ctrl.m_imageList.GetSafeHandle())
        m_ctrl.m_imageList.Draw(m_dc, index, CPoint(m_x, m_y), ILD_TRANSPARENT);
    // The position moves on even when nothing was drawn, so that measuring and drawing break lines
    // at the same places.
    m_x = Grown(m_x, size + 4);
}

void HtmlCtrlLayout::Bitmap(int id)
{
    // The bitmap takes no room in the layout, so leaving early while measuring does not change the
    // result.
    if (id < 0 || !m_drawing) return;
    CNewBitmapX bitmap;
    if (!bitmap.LoadBitmap(static_cast<UINT>(id))) return;
    const CSize natural = bitmap.GetSize();
    const CSize size = ScaleSizeForDpi(natural.cx, natural.cy);
    bitmap.StretchDrawFast(m_dc, m_x, m_y, m_x + size.cx, m_y + size.cy);
}

void HtmlCtrlLayout::HeaderBitmap()
{
    BITMAP info{};
    // GetObject returns 0 for a handle that is not a valid bitmap, and then nothing is drawn.
    if (!m_drawing || !m_ctrl.m_headerBitmap || !::GetObject(m_ctrl.m_headerBitmap, sizeof info, &info)) return;
    const CSize size = ScaleSizeForDpi(info.bmWidth, info.bmHeight);
    CDC source;
    if (!source.CreateCompatibleDC(m_dc)) return;
    const HGDIOBJ old = source.SelectObject(m_ctrl.m_headerBitmap);
    m_dc->SetStretchBltMode(HALFTONE);
    m_dc->StretchBlt(m_x, m_y, size.cx, size.cy, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The header bitmap is selected out again before source is destroyed; the control keeps the
    // handle.
    source.SelectObject(old);
}

void HtmlCtrlLayout::Word(std::string_view w)
{
    CNewHtmlCtrl& c = m_ctrl;
    int linkKind = CNewHtmlCtrl::LINK_NONE;
    // Once kActiveLinks entries are in use, further addresses are laid out as plain words.
    if (m_linksUsed < CNewHtmlCtrl::kActiveLinks) {
        if ((w.size() >= 7 && StartsWithNoCase(w, "http://")) || (w.size() >= 5 && StartsWithNoCase(w, "www."))
            || (w.size() >= 8 && StartsWithNoCase(w, "https://"))) {
            linkKind = CNewHtmlCtrl::LINK_WEB;
        } else if (w.size() >= 8 && StartsWithNoCase(w, "mailto:")) {
            linkKind = CNewHtmlCtrl::LINK_MAIL;
            // The length test leaves at least one character after the prefix. Both the shown word
            // and the link target go without "mailto:".
            w.remove_prefix(7);
        }
    }
    const CString word(w.data(), static_cast<int>(w.size()));
    CFont* const font = m_font;
    const COLORREF color = m_color;
    if (linkKind != CNewHtmlCtrl::LINK_NONE) {
        m_dc->SelectObject(&m_linkFont);
        m_dc->SetTextColor(c.m_linkColor);
    }

    // Measured after the link font is selected, since that font decides the width.
    const CSize extent = m_dc->GetTextExtent(word);
    // A word at the left edge is not wrapped, because the next line would offer no more room. One
    // that wraps starts at the indent of the last tab.
    if (m_x > m_area.left && m_x + extent.cx > m_area.right) {
        m_y = Grown(m_y, m_lineHeight);
        m_lineHeight = m_defaultHeight;
        m_x = m_indent > 0 ? m_area.left + m_indent : m_area.left;
    }
    m_lineHeight = std::max(m_lineHeight, static_cast<int>(extent.cy));
    CRect box(m_x, m_y, m_area.right, m_y + m_lineHeight);

    if (m_rightTab) {
        box.right = m_area.left + m_rightTab;
        if (m_drawing) m_dc->DrawText(word, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
        m_rightTab = 0;
        // The position is set to the word's left edge, so that its rectangle lies where it was
        // drawn. With the left edge at 10, a right tab of 100 and a width of 30, the word covers
        // 80 to 110 and the next one starts at 110. Such a word counts in the word index but
        // enters neither the selected text nor the document.
        m_x = box.right - extent.cx;
    } else {
        const bool selected = c.m_selectionMode && c.m_selectedWords.Find(static_cast<DWORD>(m_wordIndex)) >= 0;
        if (selected) {
            if (m_drawing) {
                // The highlight stops at the right layout edge even if the word is wider.
                m_dc->FillSolidRect(box.left, box.top, std::min(m_x + extent.cx, m_area.right) - box.left, box.Height(),
                                    c.m_selectionBackground);
            }
            m_dc->SetTextColor(c.m_selectionText);
            if (!c.m_selectedText.IsEmpty()) c.m_selectedText += ' ';
            // Collected while measuring as well, so the selected text does not depend on drawing.
            c.m_selectedText += word;
        }
        if (m_drawing) m_dc->DrawText(word, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        if (selected) m_dc->SetTextColor(linkKind != CNewHtmlCtrl::LINK_NONE ? c.m_linkColor : color);
        const int d = m_unitDivisor;
        c.m_document.AddText(word, CRect(ToDocument(box.left, d), ToDocument(box.top, d), ToDocument(box.right, d),
                                         ToDocument(box.bottom, d)),
                             m_bold);
    }

    const CRect wordRect(m_x, m_y, m_x + extent.cx, m_y + extent.cy);
    if (linkKind != CNewHtmlCtrl::LINK_NONE) {
        AddLink(linkKind, wordRect, word);
        SelectFont(font);
        m_dc->SetTextColor(color);
    }
    // Added for each word, links and right-tabbed ones included, to keep the list in step with
    // m_wordIndex.
    c.m_wordRects.Add(wordRect);
    ++m_wordIndex;
    if (m_regionOpen) m_region.right = std::max<int>(m_region.right, wordRect.right);
    // The width includes the blanks behind the word, so the next one follows without extra
    // spacing.
    m_x = Grown(m_x, extent.cx);
}

int CNewHtmlCtrl::RenderText(CDC* dc, const CString& text, BOOL measureOnly, const RECT& rect)
{
    // Without a device context the top edge is returned, as if the text took no room; links and
    // word rectangles keep their old contents.
    if (!dc || !dc->GetSafeHdc()) return rect.top;
    HtmlCtrlLayout layout(*this, dc, measureOnly, rect);
    return layout.Run(text.str());
}
