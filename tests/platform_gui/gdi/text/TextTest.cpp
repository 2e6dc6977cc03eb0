// Fonts, metrics and text output, checked against measured metrics, not Windows' pixels.
#include "tests/support/CanvasSupport.h"
#include "platform/CodePage.h"
#include "platform/gui/gdi/text/FontMapping.h"

#include <cstring>

using namespace guitest;

namespace {

// Measures with whatever font is selected into the DC at that moment, so callers select first. The
// height it returns is the font's cell height, the same for every text.
CSize Extent(CDC& dc, const char* text)
{
    return dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
}

TEST(FontMapping, WindowsFacesMapToTheFontsInstalledHere)
{
    using platform::gui::MapFontFace;
    EXPECT_EQ(MapFontFace("Arial"), "Liberation Sans");
    // Asked in lower case to check that the lookup does not depend on how the name is capitalised.
    EXPECT_EQ(MapFontFace("segoe ui"), "DejaVu Sans");
    EXPECT_EQ(MapFontFace("Tahoma"), "DejaVu Sans");
    EXPECT_EQ(MapFontFace("MS Shell Dlg"), "DejaVu Sans");
    EXPECT_EQ(MapFontFace(""), "DejaVu Sans");
    EXPECT_EQ(MapFontFace("DejaVu Serif"), "DejaVu Serif") << "other faces pass as they are";
    // The character set of a font decides how the bytes of its text are read. The test with 0xA5
    // below draws with these same two sets and expects different letters.
    EXPECT_EQ(platform::gui::CodePageOfCharset(EASTEUROPE_CHARSET), 1250);
    EXPECT_EQ(platform::gui::CodePageOfCharset(ANSI_CHARSET), 1252);
}

TEST(FontMetrics, TheCellHoldsTheCharacterHeightAndFollowsTheRequestedSize)
{
    Canvas c(10, 10);
    CFont arial;
    arial.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    c.dc.SelectObject(&arial);
    TEXTMETRIC tm;
    ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A negative height asks for the character height without internal leading. With -16 and an
    // 18-pixel cell the leading must be 18 - 16 = 2.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
    // Liberation Sans has Arial's metrics: a 16-pixel Arial has an 18-pixel cell.
    EXPECT_NEAR(tm.tmHeight, 18, 1);
    // Together with the next check this admits average widths from 5 to 9 pixels.
    EXPECT_GT(tm.tmAveCharWidth, 4);
    EXPECT_LT(tm.tmAveCharWidth, 10);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);

    CFont cell;
    cell.CreateFont(30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    c.dc.SelectObject(&cell);
    c.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 30, 1) << "a positive height is the cell height";
    EXPECT_EQ(tm.tmWeight, FW_BOLD);

    CFont points;
    // The size is given in tenths of a point and the DC supplies the resolution: 90 * 96 / 720 =
    // 12. That is a character height, so the check below takes the internal leading off the cell.
    points.CreatePointFont(90, "Segoe UI", &c.dc);  // 9 points at 96 DPI: 12 pixels
    c.dc.SelectObject(&points);
    c.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    // The fonts are destroyed before the canvas, which was declared first. A font must not be
    // deleted while a DC still has it selected, so the stock font takes its place.
    c.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(TextExtent, WidthsAddUpAndFollowWeightAndContent)
{
    Canvas c(10, 10);
    CFont normal, bold;
    normal.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    bold.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    c.dc.SelectObject(&normal);
    const CSize word = Extent(c.dc, "Solarium");
    // One pixel of slack, because only the whole word has the letters at the cut side by side.
    EXPECT_NEAR(word.cx, Extent(c.dc, "Sola").cx + Extent(c.dc, "rium").cx, 1);
    EXPECT_GT(Extent(c.dc, "WWW").cx, Extent(c.dc, "iii").cx);
    TEXTMETRIC tm;
    c.dc.GetTextMetrics(&tm);
    EXPECT_EQ(word.cy, tm.tmHeight);
    EXPECT_EQ(Extent(c.dc, "").cx, 0);
    c.dc.SelectObject(&bold);
    EXPECT_GT(Extent(c.dc, "Solarium").cx, word.cx);

    INT fit = 0;
    // One entry for each of the eight letters: the distance from the start of the text to the end
    // of that letter. The limit passed below is exactly the width of "Sola", so a letter that ends
    // right on the limit still fits and the count is 4. The entries past the fitting letters are
    // filled too, which is why the last one can be compared with the whole width.
    INT ends[8];
    SIZE all;
    ::GetTextExtentExPoint(c.dc, "Solarium", 8, Extent(c.dc, "Sola").cx, &fit, ends, &all);
    EXPECT_EQ(fit, 4);
    EXPECT_EQ(ends[7], all.cx);
    c.dc.SelectStockObject(SYSTEM_FONT);
}

// Word-by-word layouts (the markup control's) rely on GDI's rule that a trailing blank counts.
TEST(TextExtent, ATrailingBlankCountsAndEachFontMeasuresWithItsOwnShapes)
{
    Canvas c(10, 10);
    CFont font;
    font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    c.dc.SelectObject(&font);
    EXPECT_GT(Extent(c.dc, " ").cx, 0);
    // Exact, with no slack: a layout that puts the next word after "Sola " adds these widths up,
    // and an error would grow with each word.
    EXPECT_EQ(Extent(c.dc, "Sola ").cx, Extent(c.dc, "Sola").cx + Extent(c.dc, " ").cx);
    EXPECT_NEAR(Extent(c.dc, "Sola ").cx + Extent(c.dc, "rium").cx, Extent(c.dc, "Sola rium").cx, 1);
    // Blanks at the end are neither dropped nor merged into one.
    EXPECT_EQ(Extent(c.dc, "a  ").cx, Extent(c.dc, "a").cx + 2 * Extent(c.dc, " ").cx);

    // Measured words are kept per font: a font made after another was deleted never gets its widths.
    int last = 0;
    // Each turn destroys its font before the next is made, so a new font may get the handle of a
    // deleted one. The heights grow by 2, so the width must grow each time; a width kept from the
    // font before would be equal and fail the check.
    for (int height = 10; height <= 40; height += 2) {
        CFont sized;
        sized.CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        c.dc.SelectObject(&sized);
        const int width = Extent(c.dc, "Wort").cx;
        EXPECT_GT(width, last) << height;
        last = width;
        c.dc.SelectStockObject(SYSTEM_FONT);
    }
}

// Gives each test a fresh white canvas with a 14-pixel Arial selected. The metrics in tm belong to
// that font, so a test that selects another one must not use them for it.
class DrawTextTest : public ::testing::Test {
protected:
    Canvas c{200, 100};
    CFont font;
    TEXTMETRIC tm{};
    void SetUp() override
    {
        font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        c.dc.SelectObject(&font);
        c.dc.GetTextMetrics(&tm);
    }
    // Members are destroyed in reverse order, the font before the canvas, so the font has to leave
    // the DC here.
    void TearDown() override { c.dc.SelectStockObject(SYSTEM_FONT); }
    // Returns the rectangle as DT_CALCRECT adjusts it. It starts at (10, 5), so a measured width
    // is right - 10 and a text without height leaves bottom at 5.
    RECT Calc(const char* text, UINT format, int width = 200)
    {
        RECT r{10, 5, 10 + width, 95};
        c.dc.DrawText(text, -1, &r, format | DT_CALCRECT);
        return r;
    }
};

TEST_F(DrawTextTest, CalcRectMeasuresOneLineLikeTheExtentAndDrawsNothing)
{
    const RECT r = Calc("Kabine 3", DT_SINGLELINE);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, Extent(c.dc, "Kabine 3").cx);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
    const RECT ink = InkBounds(c.dc, 200, 100);
    EXPECT_TRUE(::IsRectEmpty(&ink));
}

TEST_F(DrawTextTest, WordBreakWrapsAtTheWidthInWholeLinesAndLineBreaksCount)
{
    // Room for the longest word and 4 pixels more, too little for two words, so three words give
    // three lines.
    const int width = Extent(c.dc, "Solarium").cx + 4;
    const RECT wrapped = Calc("Solarium Kabine Eins", DT_WORDBREAK, width);
    EXPECT_EQ(wrapped.bottom - wrapped.top, 3 * tm.tmHeight);
    EXPECT_LE(wrapped.right - wrapped.left, width);
    // A carriage return with its line feed is one break and a lone line feed is another: two
    // breaks, three lines. Counted apart, the two characters would give four.
    const RECT broken = Calc("eins\r\nzwei\ndrei", 0);
    EXPECT_EQ(broken.bottom - broken.top, 3 * tm.tmHeight);
    const RECT single = Calc("eins\r\nzwei", DT_SINGLELINE);
    EXPECT_EQ(single.bottom - single.top, tm.tmHeight) << "a single line ignores line breaks";
    EXPECT_EQ(Calc("", 0).bottom, 5);
}

TEST_F(DrawTextTest, PrefixesAreRemovedUnlessTurnedOffAndUnderlineTheirLetter)
{
    EXPECT_EQ(Calc("&Start", DT_SINGLELINE).right - 10, Extent(c.dc, "Start").cx);
    // A doubled ampersand stands for one that is shown, so the text measures like "A&B".
    EXPECT_EQ(Calc("A&&B", DT_SINGLELINE).right - 10, Extent(c.dc, "A&B").cx);
    EXPECT_EQ(Calc("&Start", DT_SINGLELINE | DT_NOPREFIX).right - 10, Extent(c.dc, "&Start").cx);

    RECT r{0, 0, 200, 40};
    c.dc.DrawText("&S", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    const RECT withLine = InkBounds(c.dc, 200, 100);
    // Wiped first, or the ink of the first drawing would still count in the second bounds.
    c.dc.FillSolidRect(0, 0, 200, 100, kWhite);
    // DT_HIDEPREFIX takes the ampersand out as well but draws no underline, so the line is what
    // tells the two drawings apart.
    c.dc.DrawText("&S", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    const RECT without = InkBounds(c.dc, 200, 100);
    EXPECT_GT(withLine.bottom, without.bottom) << "the underline lies below the letter";
}

TEST_F(DrawTextTest, AlignmentPlacesTheLineAndTheResultTellsWhereItEnds)
{
    RECT box{0, 0, 200, 60};
    c.dc.SetTextColor(kBlack);
    c.dc.SetBkMode(TRANSPARENT);
    const int result = c.dc.DrawText("Ja", -1, &box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    const RECT ink = InkBounds(c.dc, 200, 100);
    EXPECT_EQ(result, 60) << "offset from the top to the text's bottom";
    EXPECT_LE(ink.right, 200);
    EXPECT_GT(ink.left, 200 - Extent(c.dc, "Ja").cx - 2);
    // The cell ends at 60. If it is 16 pixels high it begins at 44, and no ink may lie above that
    // row.
    EXPECT_GT(ink.top, 60 - tm.tmHeight - 1);

    c.dc.FillSolidRect(0, 0, 200, 100, kWhite);
    c.dc.DrawText("Ja", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const RECT centred = InkBounds(c.dc, 200, 100);
    EXPECT_NEAR((centred.left + centred.right) / 2, 100, 2);
    // The cell is centred, not the ink, and "Ja" does not fill its cell evenly; hence the wider
    // slack.
    EXPECT_NEAR((centred.top + centred.bottom) / 2, 30, 3);
}

TEST_F(DrawTextTest, EndEllipsisKeepsTheTextInsideItsRectangle)
{
    RECT box{0, 0, 60, 20};
    c.dc.SetBkMode(TRANSPARENT);
    // With DT_NOCLIP nothing is cut off at the edge, so ink that ends by 60 shows that the text
    // itself was shortened. The lower bound of 40 makes sure it was not shortened far more than
    // needed.
    c.dc.DrawText("Bräunungsstudio Sonnenschein", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    const RECT ink = InkBounds(c.dc, 200, 100);
    EXPECT_LE(ink.right, 60);
    EXPECT_GT(ink.right, 40);
}

TEST_F(DrawTextTest, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    RECT box{0, 0, 200, 50};
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(kBlue);
    c.dc.SetTextColor(kWhite);
    c.dc.DrawText("I", -1, &box, 0);
    EXPECT_EQ(c.dc.GetPixel(0, 0), kBlue);
    // The last row of the cell is still filled and the row below it is not: for a 16-pixel cell,
    // rows 0 to 15.
    EXPECT_EQ(c.dc.GetPixel(0, tm.tmHeight - 1), kBlue);
    EXPECT_EQ(c.dc.GetPixel(0, tm.tmHeight), kWhite);
}

TEST_F(DrawTextTest, TextIsReadInTheCodePageOfTheFontsCharacterSet)
{
    // 0xA5 is the yen sign in Windows-1252 and A with ogonek in Windows-1250.
    CFont central;
    central.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    // Draws the same byte on a canvas of its own and returns the pixels as text. Both fonts have
    // the same face and size, so a difference comes from the character set.
    auto draw = [&](CFont& f) {
        Canvas canvas(40, 30);
        canvas.dc.SelectObject(&f);
        canvas.dc.TextOut(2, 2, "\xA5", 1);
        std::vector<std::string> rows = canvas.Rows();
        canvas.dc.SelectStockObject(SYSTEM_FONT);
        return rows;
    };
    EXPECT_NE(draw(font), draw(central));
    TEXTMETRIC centralMetrics;
    c.dc.SelectObject(&central);
    c.dc.GetTextMetrics(&centralMetrics);
    EXPECT_EQ(centralMetrics.tmCharSet, EASTEUROPE_CHARSET);
}

TEST_F(DrawTextTest, UnderlineAndStrikeOutAddTheirLines)
{
    // The letter n has no descender, so the plain ink ends at the baseline. An underline moves
    // that lower edge down, while a stroke through the letters must leave it alone.
    auto ink = [&](BYTE underline, BYTE strikeOut) {
        CFont f;
        f.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, underline, strikeOut, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        Canvas canvas(60, 40);
        canvas.dc.SelectObject(&f);
        canvas.dc.TextOut(2, 2, "nnn", 3);
        canvas.dc.SelectStockObject(SYSTEM_FONT);
        return InkBounds(canvas.dc, 60, 40);
    };
    const RECT plain = ink(0, 0);
    EXPECT_GT(ink(1, 0).bottom, plain.bottom) << "the underline lies below the baseline";
    const RECT struck = ink(0, 1);
    EXPECT_EQ(struck.bottom, plain.bottom);
    EXPECT_LE(struck.left, plain.left) << "the stroke runs the whole width";
}

TEST_F(DrawTextTest, EscapementTurnsTheTextCounterClockwise)
{
    CFont upwards;
    // Angles are in tenths of a degree, so 900 is a quarter turn. The origin near the lower edge
    // leaves the text room to run up.
    upwards.CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    c.dc.SelectObject(&upwards);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(20, 90, "Kabine", 6);
    const RECT ink = InkBounds(c.dc, 200, 100);
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    EXPECT_LE(ink.bottom, 91) << "it runs upwards from its origin";
}

TEST_F(DrawTextTest, TextAlignmentPutsTheReferencePointOnTheBaselineOrRight)
{
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
    c.dc.TextOut(150, 50, "x", 1);
    const RECT ink = InkBounds(c.dc, 200, 100);
    EXPECT_LE(ink.right, 150);
    EXPECT_EQ(ink.bottom, 50) << "an x sits on the baseline";
    // With TA_UPDATECP the coordinates given to TextOut are ignored: the text starts at the
    // current position, here (10, 10), and moves it on by its own width.
    c.dc.SetTextAlign(TA_LEFT | TA_TOP | TA_UPDATECP);
    c.dc.MoveTo(10, 10);
    c.dc.TextOut(0, 0, "ab", 2);
    EXPECT_EQ(c.dc.GetCurrentPosition().x, 10 + Extent(c.dc, "ab").cx);
}

} // namespace
