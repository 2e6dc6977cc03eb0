// The writer's own mode: the content operators it appends for each drawing operation.
#include "document/PdfWriter.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/gui/WinGdi.h"

namespace {

// Each test starts with a new writer on an empty page of 595 x 842 points. The tests give y from
// the top, PDF counts from the bottom, so a y of 20 comes out as 842 - 20 = 822.
class PdfWriterOwnMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        writer.BeginDocument(595, 842);
        // With the library loaded, drawing would go to its functions and the page text compared
        // below would say nothing.
        ASSERT_FALSE(writer.IsLibraryMode());
    }
    // Copies the operators of the current page, then breaks the page so that the next look starts
    // empty. The copy has to come first, since the break puts the text aside.
    std::string Take()
    {
        std::string text = writer.GetPageText().str();
        writer.BreakPage();
        return text;
    }
    PdfWriter writer;
};

TEST_F(PdfWriterOwnMode, ColoursAreHundredthsOfEachByte)
{
    // 0x80 is 128, and 128 / 255 = 0.502 is written as 0.50; the blue byte 1 below gives 0.004 and
    // so 0.00.
    writer.SetFillColor(0x808080);
    EXPECT_EQ(Take(), "0.50 0.50 0.50 rg\r\n");
    writer.SetStrokeColor(RGB(255, 0, 1));
    EXPECT_EQ(Take(), "1.00 0.00 0.00 RG\r\n");
}

TEST_F(PdfWriterOwnMode, ShapesInPdfCoordinates)
{
    writer.DrawLine(1, 10, 20, 30, 900);  // pen style plays no part; y below the page stays 0
    EXPECT_EQ(Take(), "10 822 m\r\n30 0 l\r\nS\r\n");
    // The operator wants the lower left corner and the size: 842 - 70 = 772, width 110 - 10,
    // height 70 - 20.
    writer.DrawRect(10, 20, 110, 70);
    const std::string rect = Take();
    EXPECT_EQ(rect, "10 772 100 50 re\r\nS\r\n");
    writer.DrawRoundedRect(10, 20, 110, 70);
    EXPECT_EQ(Take(), rect);
}

TEST_F(PdfWriterOwnMode, FillRectRestoresTheTextColour)
{
    // The break drops the operator for blue from what Take sees, so the blue at the end can come
    // from FillRect alone.
    writer.SetFillColor(RGB(0, 0, 255));
    writer.BreakPage();
    writer.FillRect(RGB(255, 255, 255), 0, 0, 10, 10);
    EXPECT_EQ(Take(), "1.00 1.00 1.00 rg\r\n0 832 10 10 re\r\nf\r\n0.00 0.00 1.00 rg\r\n");
}

TEST_F(PdfWriterOwnMode, TextIsEscapedAndPlacedByAlignment)
{
    writer.SelectFont(1, 12);
    // Without an alignment flag the text starts at the left edge; brackets and backslash get a
    // backslash, as they have a meaning inside a PDF string.
    writer.DrawText("(x) a\\b", 100, 700, 500, 0, -1);
    EXPECT_EQ(Take(), "BT\r\n/F1 12 Tf\r\n100 700 Td\r\n(\\(x\\) a\\\\b) Tj\r\nET\r\n");

    // Each font measured with its own widths: H a l l o.
    EXPECT_EQ(writer.GetTextWidth("Hallo"), (722 + 556 + 278 + 278 + 611) * 12 / 1000);
    writer.SelectFont(0, 10);
    const int width = writer.GetTextWidth("Hallo");
    // The sum is 2278, times 10 / 1000 gives 22 after the integer division. Right-aligned text
    // then starts at 200 - 22 = 178, centred text at 100 + (100 - 22) / 2 = 139.
    EXPECT_EQ(width, (722 + 556 + 222 + 222 + 556) * 10 / 1000);
    writer.DrawText("Hallo", 100, 700, 200, DT_RIGHT, -1);
    EXPECT_NE(Take().find(FormatString("%d 700 Td", 200 - width).str()), std::string::npos);
    writer.DrawText("Hallo", 100, 700, 200, DT_CENTER, -1);
    EXPECT_NE(Take().find(FormatString("%d 700 Td", 100 + (100 - width) / 2).str()), std::string::npos);
    // 101 - 22 = 79 would lie left of the box, so the start is held at 100.
    writer.DrawText("Hallo", 100, 700, 101, DT_RIGHT, -1);  // never left of the box
    EXPECT_NE(Take().find("100 700 Td"), std::string::npos);
}

TEST_F(PdfWriterOwnMode, ClipTextShortensFromTheEndButKeepsOneCharacter)
{
    // Clipping is off at first: the text is written whole although it is wider than the 20 points
    // from x to the right edge.
    writer.DrawText("Sonnenstudio", 0, 100, 20, 0, -1);
    EXPECT_NE(Take().find("(Sonnenstudio)"), std::string::npos);
    writer.SetClipText(1);
    writer.DrawText("Sonnenstudio", 0, 100, 20, 0, -1);
    EXPECT_NE(Take().find("(Son)"), std::string::npos);
    // A box without width would leave nothing; the first letter stays.
    writer.DrawText("Sonnenstudio", 0, 100, 0, 0, -1);
    EXPECT_NE(Take().find("(S)"), std::string::npos);
}

TEST_F(PdfWriterOwnMode, SingleLineInRect)
{
    // The baseline is one font size below the top: 842 - 100 - 10 = 732.
    RECT box {100, 100, 400, 110};  // exactly one font size high: stays at the top
    EXPECT_EQ(writer.DrawTextInRect("A", box, DT_SINGLELINE | DT_VCENTER, -1), 10);
    EXPECT_NE(Take().find("100 732 Td"), std::string::npos);

    RECT tall {100, 100, 400, 140};  // free height 30: lowered by 15
    writer.DrawTextInRect("A", tall, DT_SINGLELINE | DT_VCENTER, -1);
    EXPECT_NE(Take().find("100 717 Td"), std::string::npos);

    // The box starts with no width; measuring moves its right edge to the end of the text and
    // draws nothing.
    RECT calc {100, 100, 100, 110};
    writer.DrawTextInRect("Hallo", calc, DT_SINGLELINE | DT_CALCRECT, -1);
    EXPECT_EQ(calc.right, 100 + writer.GetTextWidth("Hallo"));
    EXPECT_EQ(Take(), "");
}

TEST_F(PdfWriterOwnMode, MultiLineInRect)
{
    // The first baseline is again at 732, the next ones 12 lower each, so the line step is larger
    // than the font size of 10. The result is the height used, 36.
    RECT box {0, 100, 1000, 200};
    EXPECT_EQ(writer.DrawTextInRect("eins\nzwei\ndrei", box, 0, -1), 3 * 12);
    const std::string text = Take();
    for (const char* at : {"0 732 Td\r\n(eins)", "0 720 Td\r\n(zwei)", "0 708 Td\r\n(drei)"})
        EXPECT_NE(text.find(at), std::string::npos) << at;

    writer.SetClipText(1);
    RECT low {0, 100, 1000, 105};  // lower than one line: one line all the same
    EXPECT_EQ(writer.DrawTextInRect("eins\nzwei", low, 0, -1), 12);
    const std::string clipped = Take();
    EXPECT_NE(clipped.find("(eins)"), std::string::npos);
    EXPECT_EQ(clipped.find("(zwei)"), std::string::npos);

    // The right edge moves in from 1000 to the width of the longest line.
    RECT calc {0, 100, 1000, 200};
    writer.DrawTextInRect("ab\nabcd", calc, DT_CALCRECT, -1);
    EXPECT_EQ(calc.right, writer.GetTextWidth("abcd"));
    EXPECT_EQ(Take(), "");
}

TEST_F(PdfWriterOwnMode, WrapText)
{
    // Two words with a blank take 11 + 2 + 11 = 24, which fits into 30 but not into 23; a third
    // word would need 37.
    writer.SelectFont(0, 10);  // "aa" is 11 wide, a blank 2
    struct Case {
        const char* text;
        int width;
        int wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aa aa aa", 30, 1, {"aa aa", "aa"}},
        {"aa aa aa", 30, 0, {"aa aa aa"}},
        {"aaaaaaaa aa", 30, 1, {"aaaaaaaa", "aa"}},  // a long first word starts the first line
        {"aa\naaaaaaaa\naa", 30, 1, {"aa", "aaaaaaaa", "aa"}},
        {"aa aaaaaaaa", 30, 1, {"aa", "aaaaaaaa"}},
        {"aa\r\naa", 30, 1, {"aa", "aa"}},
        {"aa aa\naa", 23, 1, {"aa", "aa", "aa"}},  // overflow at a line feed: line and word
        {"", 30, 1, {}},
    };
    for (const Case& c : cases) {
        // A new array for each case; the returned count has to agree with what was put into it.
        CStringArray lines;
        EXPECT_EQ(writer.WrapText(c.text, c.width, lines, c.wrap), int(c.lines.size())) << c.text;
        std::vector<std::string> got;
        for (const CString& line : lines)
            got.push_back(line.str());
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST_F(PdfWriterOwnMode, CentralEuropeanTextUsesTheWinAnsiLetters)
{
    // The text is converted under the Central European code page, the expected string under the
    // Western one, hence the switch back before the comparison. Ł and ź have no place in WinAnsi
    // and become L and z, while ó and ß stay.
    platform::SetAnsiCodePage(platform::kCodePageCentralEurope);
    writer.DrawText(platform::Utf8ToAnsi("Łódź Straße"), 0, 100, 500, 0, -1);
    platform::SetAnsiCodePage(platform::kCodePageWestern);
    EXPECT_NE(Take().find(platform::Utf8ToAnsi("(Lódz Straße)")), std::string::npos);
}

TEST_F(PdfWriterOwnMode, PageBreaksKeepOnlyPagesWithContent)
{
    // A break on an empty page adds nothing: of the three breaks here only the one after the first
    // rectangle counts, and FinishPage adds the second page.
    writer.BreakPage();
    writer.DrawRect(0, 0, 1, 1);
    writer.BreakPage();
    writer.BreakPage();
    writer.DrawRect(0, 0, 1, 1);
    writer.FinishPage();
    EXPECT_EQ(writer.GetPageTextCount(), 2);
    EXPECT_EQ(writer.DrawQrCode(50, "x", 0, 0), 0);  // left out without the library
}

} // namespace
