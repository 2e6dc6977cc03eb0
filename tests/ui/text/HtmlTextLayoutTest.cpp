// The markup's tokenizer and the layout pass of CHtmlTextCtrl::Render on a memory DC: heights
// and widths by mode as formulas of the measured line and heading heights, wrapping, links and
// colours.
#include <string>
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "tests/ui/text/HtmlTextSupport.h"
#include "ui/text/HtmlTextTags.h"

namespace {

using uitest::MarkupMetrics;

// One cut piece of markup with its tag index, 0 for a plain word. The defaulted comparison looks
// at both members, so two token lists are equal only if texts, indexes, order and length all
// agree.
struct Token {
    std::string text;
    int tag;
    bool operator==(const Token&) const = default;
};

// Calls NextToken until it returns false. The call takes the cut piece off the front of rest, so
// the same three variables have to be passed again each time.
std::vector<Token> Tokens(const char* text)
{
    std::vector<Token> tokens;
    CString rest(text), token;
    // Starts at a value that is no index, so the check for 0 after the loop proves a write by
    // NextToken even for the empty text, where the loop body never runs.
    int tag = -1;
    while (CHtmlTextCtrl::NextToken(token, rest, tag)) tokens.push_back(Token{token.str(), tag});
    EXPECT_EQ(tag, 0) << "the last call clears the index";
    EXPECT_TRUE(token.IsEmpty());
    return tokens;
}

TEST(HtmlTextTokenizer, CutsWordsAndTagsByTheMarkupsRules)
{
    struct Case {
        const char* text;
        std::vector<Token> tokens;
    };
    // A word keeps the one blank that ends it, and a further blank is a word of its own: "a  b"
    // gives "a ", " " and "b". A "<" ends the word before it. An unknown tag becomes a word
    // without its ">" or blank, so "<foo>bar" gives "<foo" and "bar". The byte \xE4 is negative
    // where char is signed and must still count as a letter of its word.
    const Case cases[] = {
        {"<b>fett</b>", {{"<b>", HTAG_BOLD}, {"fett", 0}, {"</b>", HTAG_BOLD_END}}},
        {"<B>x", {{"<B>", HTAG_BOLD}, {"x", 0}}},
        {"Preis: <br.5><BIG>", {{"Preis: ", 0}, {"<br.5>", HTAG_HALF_BREAK}, {"<BIG>", HTAG_BIG}}},
        {"a  b", {{"a ", 0}, {" ", 0}, {"b", 0}}},
        {" x", {{" ", 0}, {"x", 0}}},
        {"<foo>bar", {{"<foo", 0}, {"bar", 0}}},
        {"<a b>", {{"<a", 0}, {"b>", 0}}},
        {"x<", {{"x", 0}, {"<", 0}}},
        {"<link", {{"<link", 0}}},
        {"<<b>", {{"<<b", 0}}},
        {"\xE4rger<br>", {{"\xE4rger", 0}, {"<br>", HTAG_BREAK}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// Looks up each table name as written and in capitals. Getting the same index back also proves
// that no name stands in the table twice.
TEST(HtmlTextTokenizer, EveryTagOfTheTableIsFoundInAnyCase)
{
    // Starts at 1 because index 0 is what the tokenizer reports for plain words.
    for (int i = 1; i < HTAG_COUNT; ++i) {
        std::string name(HtmlTextTagName(i));
        EXPECT_EQ(FindHtmlTextTag(name), i) << name;
        // toupper is undefined for negative values other than EOF, hence the step through unsigned
        // char; "<", ">" and digits pass unchanged.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(FindHtmlTextTag(name), i) << name;
    }
    // "<bb>" begins like "<b>", so this fails if the lookup accepts a partial match.
    EXPECT_EQ(FindHtmlTextTag("<bb>"), HTAG_WORD);
}

// Each test gets a fresh control and a memory DC larger than the default area. Expected values are
// formulas of metrics taken on that same DC, so they hold for whatever font the machine supplies.
class HtmlTextLayoutTest : public uitest::UiTest {
protected:
    static constexpr int kWidth = 300;

    // Mode 1 returns the height, mode 2 the width of the widest line, and mode 0 draws and returns
    // the height again.
    int Render(int mode, const char* text, int width = kWidth)
    {
        return ctrl.Render(&dc, mode, text, RECT{0, 0, width, 200});
    }
    // True when a pixel of exactly this colour lies in the columns [left, right).
    bool Inked(COLORREF color, int left, int right)
    {
        // Only the top 60 rows are searched, and a blended edge pixel does not match. The text
        // under test needs strokes thick enough to hold a pixel of the full colour.
        for (int x = left; x < right; ++x)
            for (int y = 0; y < 60; ++y)
                if (dc.GetPixel(x, y) == color) return true;
        return false;
    }

    // Members are initialised in the order of declaration, and m reads both dc and
    // ctrl.m_textSize, so it has to stay last.
    CBitmapDC dc{nullptr, 400, 300};
    CHtmlTextCtrl ctrl;
    // Taken once from the control's initial text size; a test that changes m_textSize afterwards
    // would need new metrics.
    MarkupMetrics m{dc, ctrl.m_textSize};
};

TEST_F(HtmlTextLayoutTest, HeightsFollowTheLineAndHeadingHeights)
{
    const int lh = m.lineHeight, hh = m.headingHeight;
    struct Case {
        const char* text;
        int height;
    };
    // The empty text still counts one line, and <line> adds 4 to the line it stands on. A
    // heading's height carries over one break: with <br><br> the heading's line and the empty one
    // count hh each, and only "Preis" is back at lh. <big> leaves the line height alone.
    const Case cases[] = {
        {"Sonnenbank", lh},
        {"", lh},
        {"eins<br>zwei", 2 * lh},
        {"eins<br.5>zwei", lh + lh / 2},
        {"eins<line><br>zwei", lh + 4 + lh},
        {"<h1>Kabine 3</h1>", hh},
        {"<h1>Kabine 3</h1><br>Preis", 2 * hh},
        {"<h1>Kabine 3</h1><br><br>Preis", 2 * hh + lh},
        {"vorher <h1>Kabine 3</h1>", hh},
        {"<big>gro\xDF</big><br><b>fett</b> <u>unter</u> <strike>weg</strike>", 2 * lh},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Render(1, c.text), c.height) << c.text;
        EXPECT_EQ(ctrl.m_measuredHeight, c.height) << c.text;
        // Stays the height of a text line even where the text held a heading.
        EXPECT_EQ(ctrl.m_lineHeight, lh);
    }
}

// Widths follow the base font of 9 points, while the heights above come from the text size.
// Expected values add up single words, because the layout measures word by word.
TEST_F(HtmlTextLayoutTest, WidthsAreThoseOfTheWordsInTheirFonts)
{
    EXPECT_EQ(Render(2, "Preis"), m.Width("Preis"));
    EXPECT_EQ(Render(2, "Preis "), m.Width("Preis ")) << "a trailing blank counts";
    EXPECT_EQ(Render(2, "Pre<b>is</b>"), m.Width("Pre") + m.Width("is", FW_BOLD));
    EXPECT_EQ(Render(2, "kurz<br>etwas l\xE4nger"), m.Width("etwas ") + m.Width("l\xE4nger")) << "the widest line";
    EXPECT_EQ(Render(2, "kurz <right>rechts"), 0) << "a flush-right word and its line do not count";
    EXPECT_EQ(Render(2, "lang genug<br>kurz <right>rechts"), m.Width("lang ") + m.Width("genug"));
    // <tab> sets the position instead of adding to it, so the width of "a" is missing from the sum
    // below.
    ctrl.m_tabPosition = 100;
    EXPECT_EQ(Render(2, "a<tab>b"), 100 + m.Width("b"));
    EXPECT_EQ(ctrl.m_measuredWidth, 100 + m.Width("b"));
    // The gap after a picture is a quarter of the font height but at least 2: a height of 16
    // advances by 20, a height of 7 by 9.
    EXPECT_EQ(Render(2, "<iview>"), m.base.tmHeight + std::max<int>(2, m.base.tmHeight / 4)) << "a picture's advance";
}

TEST_F(HtmlTextLayoutTest, WordsWrapAtTheAreaAndAWordWiderThanItStaysOnItsLine)
{
    const int lh = m.lineHeight;
    // Both words are measured with their blanks, since the blank counts when the layout decides
    // whether a word still fits.
    const int inner = m.Width("Solarium ") + m.Width("Kabine ");
    const int area = inner + 2 * ctrl.m_margin;
    EXPECT_EQ(Render(1, "Solarium Kabine", area), lh);
    EXPECT_EQ(Render(1, "Solarium Kabine 3", area), 2 * lh) << "\"Kabine \" fills the line exactly";
    EXPECT_EQ(Render(2, "Solarium Kabine 3", area), inner) << "the line before the wrap";
    // The second blank is the word that wraps, and "3" follows it on the second line, so the count
    // stays at two.
    EXPECT_EQ(Render(1, "Solarium Kabine  3", area), 2 * lh) << "a second blank is a word of its own";

    const int narrow = m.Width("Hochdruckbesonnung") / 2;
    // Wrapping the first word of a line would gain no room and would only leave an empty line
    // above it.
    EXPECT_EQ(Render(1, "Hochdruckbesonnung", narrow), lh) << "too wide for any line: stays";
    EXPECT_EQ(Render(1, "Hochdruckbesonnung ab", narrow), 2 * lh) << "and the next word starts a new line";
    EXPECT_EQ(Render(1, "<iblue><igreen><ired>", 20 + 20 + 2 * ctrl.m_margin), 2 * lh) << "squares wrap as words";
}

// Runs each text through measuring and drawing at three widths, so that the line breaks fall
// differently. A control sized by mode 1 would cut off its text if mode 0 broke lines in other
// places.
TEST_F(HtmlTextLayoutTest, DrawingFillsExactlyTheHeightThatMeasuringGives)
{
    const char* corpus[] = {
        "Bitte w\xE4hlen Sie ein Ger\xE4t und halten Sie Ihre Karte an den Leser.",
        "<h1>Sonnenbank 2</h1><br><big><gray>Preis: 1,50 EUR</gray></big><br>Dauer 12 Minuten",
        "<b>Guthaben</b> <right>12,00<br><line><br><link>Tarif \xE4ndern</link> oder <link>abbrechen</link>",
        "<mark>neu</mark> <sign>frei</sign> <iview> <igear> <itablet> <iwhite><iyellow> <tab>ende<br.5>x",
        "<ltgray>a</ltgray><orange>b</orange><green>c</green><red>d</red><blue>e</blue><grayline>",
    };
    for (const char* text : corpus)
        for (int width : {80, 160, 300}) {
            const int measured = Render(1, text, width);
            // Copied before the drawing pass, because the result of both passes is read from the
            // same member.
            const int measuredWidth = ctrl.m_measuredWidth;
            EXPECT_EQ(Render(0, text, width), measured) << text << " in " << width;
            EXPECT_EQ(ctrl.m_measuredWidth, measuredWidth);
        }
}

// Draws three runs of equal width, "MMM" each, and looks for colours run by run. The third stands
// after </red> but still inside <blue>, and it must show the text colour: open colours are not
// stacked.
TEST_F(HtmlTextLayoutTest, AClosingColourTagReturnsToTheTextColourNotToTheColourBefore)
{
    ctrl.m_textColor = RGB(0, 0, 200);
    ctrl.m_red = RGB(200, 0, 0);
    // Deliberately a green, so that it cannot be mistaken for the blue text colour.
    ctrl.m_blue = RGB(0, 150, 0);
    ctrl.m_bigSize = 240;
    Render(0, "<big><b><blue>MMM<red>MMM</red>MMM</blue></b></big>");
    // Rebuilds the font that <big><b> selects, 24 points bold, to learn the width of one run.
    CXFont big;
    big.CreateBoldPointFontForLanguage(240, GetDefaultFontFace(), &dc);
    CFont* old = dc.SelectObject(&big);
    const int run = dc.GetTextExtent("MMM", 3).cx;
    // Takes big out of the DC before its destructor runs; a font must not be deleted while it is
    // selected.
    dc.SelectObject(old);
    // Leaves out 3 columns at either end, where glyphs of neighbouring runs may touch. With a run
    // of 60, run 1 is searched from margin + 63 up to margin + 117.
    auto inRun = [&](COLORREF color, int i) { return Inked(color, ctrl.m_margin + i * run + 3, ctrl.m_margin + (i + 1) * run - 3); };
    EXPECT_TRUE(inRun(ctrl.m_blue, 0));
    EXPECT_TRUE(inRun(ctrl.m_red, 1));
    EXPECT_FALSE(inRun(ctrl.m_blue, 1));
    EXPECT_TRUE(inRun(ctrl.m_textColor, 2)) << "after </red>";
    EXPECT_FALSE(inRun(ctrl.m_blue, 2));
}

// Measuring alone fills m_linkRects, so mode 1 is enough here. The first part checks links on one
// line, the second a link that wraps, the last the rebuilding and unpaired tags.
TEST_F(HtmlTextLayoutTest, ALinkHasOneRectangleFromItsStartAndAWrappedLinkIsHitOnEachLine)
{
    const int lh = m.lineHeight;
    const int margin = ctrl.m_margin;
    Render(1, "Tarife <link>ansehen</link> und <link>buchen</link>");
    ASSERT_EQ(ctrl.m_linkRects.GetCount(), 2);
    const int start = margin + m.Width("Tarife ");
    // Links are measured underlined, as a font of their own.
    const int end = start + m.Width("ansehen", FW_NORMAL, 1);
    EXPECT_EQ(CRect(ctrl.m_linkRects.GetAt(0)), CRect(start, 0, end, lh));
    EXPECT_EQ(ctrl.LinkHitTest(start, lh / 2), 0);
    EXPECT_EQ(ctrl.LinkHitTest(start - 1, lh / 2), -1);
    EXPECT_EQ(ctrl.LinkHitTest(end, lh / 2), -1) << "the right edge is outside";
    // The blank after </link> is a separate word, so it is added apart from "und "; 2 more pixels
    // land inside the second link.
    EXPECT_EQ(ctrl.LinkHitTest(end + m.Width(" ") + m.Width("und ") + 2, lh / 2), 1);
    // Filled with other numbers so that the zeros below show GetLinkRect clearing the rectangle
    // when the index is out of range.
    RECT none{1, 2, 3, 4};
    EXPECT_FALSE(ctrl.GetLinkRect(2, &none));
    EXPECT_EQ(CRect(none), CRect(0, 0, 0, 0));

    // "Sonnenbank <link>Tarif ansehen</link>" in an area that holds "Sonnenbank Tarif " only.
    const int area = m.Width("Sonnenbank ") + m.Width("Tarif ", FW_NORMAL, 1) + 2;
    Render(1, "Sonnenbank <link>Tarif ansehen</link> jetzt", area + 2 * margin);
    ASSERT_EQ(ctrl.m_linkRects.GetCount(), 1);
    const int linkStart = margin + m.Width("Sonnenbank ");
    const int linkEnd = margin + m.Width("ansehen", FW_NORMAL, 1);
    RECT wrapped;
    ASSERT_TRUE(ctrl.GetLinkRect(0, &wrapped));
    EXPECT_EQ(CRect(wrapped), CRect(linkStart, 0, margin + area, 2 * lh)) << "to the right edge, down to the last line";
    EXPECT_EQ(ctrl.LinkHitTest(linkStart + 2, lh / 2), 0) << "first line";
    EXPECT_EQ(ctrl.LinkHitTest(margin + 2, lh / 2), -1) << "first line, before the link";
    // This point lies left of the stored rectangle and still hits, so the hit test must know the
    // lines of a wrapped link and not just its rectangle.
    EXPECT_EQ(ctrl.LinkHitTest(margin + 2, lh + lh / 2), 0) << "second line, left of where the link began";
    EXPECT_EQ(ctrl.LinkHitTest(linkEnd + 2, lh + lh / 2), -1) << "second line, after the link ended";

    ctrl.m_margin = 0;
    Render(1, "<link>ganz</link>");
    EXPECT_EQ(CRect(ctrl.m_linkRects.GetAt(0)), CRect(0, 0, m.Width("ganz", FW_NORMAL, 1), lh)) << "rebuilt by each pass";
    // A closing tag without a start and a start without an end both leave no link behind.
    Render(1, "</link>ohne Anfang<link>ohne Ende");
    EXPECT_EQ(ctrl.m_linkRects.GetCount(), 0);
}

// Only bounds are checked: each text must come through both passes and measure at least one line
// high.
TEST_F(HtmlTextLayoutTest, AnyTextLaysOutWithoutFailing)
{
    std::string tags, word(20000, 'W'), high;
    // Every third round, beginning with the first, adds a break and opens a link that is never
    // closed: 1334 of the 4000.
    for (int i = 0; i < 4000; ++i) tags += i % 3 ? "<b>x</b>" : "<br><link>";
    // Counts in int, since a signed char could never reach 256 and the loop would not end.
    for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
    const std::string texts[] = {"<", "<<<<", "< < <", "<link>" + word, tags, high, std::string(5000, ' '),
                                 "<h1><h1><big><big></h1></big><br.5><br.5>"};
    for (const std::string& text : texts) {
        // Width 0 leaves no room at all, so each word is too wide for its line.
        for (int width : {0, 30, 300}) {
            EXPECT_GE(Render(1, text.c_str(), width), m.lineHeight);
            Render(0, text.c_str(), width);
        }
    }
}

} // namespace
