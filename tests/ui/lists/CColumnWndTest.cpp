// The column strip on the off-screen host: its caption markup, the columns moved by the scroll
// offset and their own colours, the rule at the top or the bottom, the hundred columns it keeps,
// and the strip moved under its list. Each picture is compared with one the test composes: the
// caption drawn by hand in the font and at the place the markup asks for.
#include <gtest/gtest.h>

#include "foundation/gui/CXFont.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kId = 1201;
constexpr int kWidth = 200, kHeight = 24;
constexpr COLORREF kBackground = 0xF0E0D0, kText = 0x202020, kLine = 0x808000;

class ColumnStripTest : public uitest::UiTest {
protected:
    ColumnStripTest()
    {
        parent.CreateTop(RECT{30, 40, 430, 340});
        windowFont.CreatePointFontForLanguage(90, GetDefaultFontFace());
    }

    void Make(RECT rect = RECT{10, 10, 10 + kWidth, 10 + kHeight})
    {
        ASSERT_TRUE(uitest::TakeOverOwnerDrawnButton(strip, parent, kId, rect));
        strip.SetFont(&windowFont);
    }
    std::vector<COLORREF> Drawn() { return uitest::DrawnEntry(strip, ODT_BUTTON, 0, ODA_DRAWENTIRE, 0, 0, kWidth, kHeight); }

    // The margin of a caption: the width of "a" in the window's font.
    int Margin()
    {
        CBitmapDC dc(nullptr, 1, 1);
        dc.SelectObject(&windowFont);
        return dc.GetTextExtent("a", 1).cx;
    }
    // The rule, drawn over the columns.
    static void Rule(CDC& dc, int row = 0) { dc.FillSolidRect(0, row, kWidth, 1, kLine); }

    // The strip's colours in the look, before the strip is made.
    struct StripLook {
        StripLook()
        {
            SetUniColor(36, kBackground);
            SetUniColor(37, kLine);
            SetUniColor(38, kText);
        }
    } look;
    guitest::ProbeWnd parent;
    CColumnWnd strip;
    CXFont windowFont;
};

TEST_F(ColumnStripTest, CaptionMarkupPicksSizeWeightAndColour)
{
    struct Case {
        const char* caption;
        const char* shown;
        int size;  // tenths of a point
        bool bold;
        COLORREF color;
        UINT format;
    };
    const Case cases[] = {
        {"Name", "Name", 90, false, kText, DT_LEFT},
        {"<big><h1>Titel", "Titel", 110, false, kText, DT_LEFT},  // the heading wins over big
        {"<b><h1>Wort", "<b>Wort", 110, false, kText, DT_LEFT},   // and over bold, which stays text
        {"<H1>Kopf<h1>", "Kopf", 110, false, kText, DT_LEFT},      // every <h1> goes
        {"<big>Gross", "Gross", 100, false, kText, DT_LEFT},
        {"<BIG><b>Fett", "Fett", 100, true, kText, DT_LEFT},
        {"<b>Fett", "Fett", 90, true, kText, DT_RIGHT},
        {"<red>Rot", "Rot", 90, false, CColumnWnd::kRedText, DT_LEFT},
        {"<b><green>Gr\xFCn", "Gr\xFCn", 90, true, CColumnWnd::kGreenText, DT_CENTER},
        {"Mitte<b>", "Mitte<b>", 90, false, kText, DT_LEFT},  // markers count only at the start
        {"<green><red>Zwei", "<red>Zwei", 90, false, CColumnWnd::kGreenText, DT_LEFT},
    };
    Make();
    const int margin = Margin();
    strip.SetColumnCount(1);
    strip.SetColumnWidth(0, kWidth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        strip.SetColumnText(0, c.caption);
        strip.SetColumnFormat(0, c.format);
        const auto expected = uitest::PaintPicture(kWidth, kHeight, [&](CDC& dc) {
            dc.FillSolidRect(0, 0, kWidth, kHeight, kBackground);
            CXFont font;
            if (c.bold) font.CreateBoldPointFontForLanguage(c.size, GetDefaultFontFace());
            else font.CreatePointFontForLanguage(c.size, GetDefaultFontFace());
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(c.color);
            CRect text(margin, 0, kWidth - margin, kHeight);
            dc.DrawText(CString(c.shown), &text, c.format | DT_SINGLELINE | DT_VCENTER);
            Rule(dc);
        });
        EXPECT_EQ(uitest::FirstDifference(Drawn(), expected, kWidth), "");
    }
}

TEST_F(ColumnStripTest, TheScrollOffsetMovesTheColumnsAndHidesThoseLeftOfTheStrip)
{
    constexpr COLORREF kFirst = 0x0000FF, kSecond = 0x00C000, kOwnText = 0xFFFFFF;
    Make();
    const int margin = Margin();
    strip.SetColumnCount(2);
    strip.SetColumnWidth(0, 50);
    strip.SetColumnWidth(1, 60);
    strip.SetColumnText(0, "Eins");
    strip.SetColumnText(1, "Zwei");
    strip.SetColumnColors(0, kOwnText, kFirst);
    strip.SetColumnColors(1, kOwnText, kSecond);
    strip.m_scrollOffset = 70;
    const auto expected = uitest::PaintPicture(kWidth, kHeight, [&](CDC& dc) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, kBackground);
        dc.FillSolidRect(0, 0, 41, kHeight, kSecond);  // column 1: from 50 + 1 - 70 = -19 to 41
        CXFont font;
        font.CreatePointFontForLanguage(90, GetDefaultFontFace());
        dc.SelectObject(&font);
        dc.SetTextColor(kOwnText);
        dc.SetBkColor(kSecond);
        CRect text(-19 + margin, 0, 41 - margin, kHeight);
        dc.DrawText(CString("Zwei"), &text, DT_SINGLELINE | DT_VCENTER);
        Rule(dc);
    });
    EXPECT_EQ(uitest::FirstDifference(Drawn(), expected, kWidth), "") << "the first column is not drawn";
}

TEST_F(ColumnStripTest, TheRuleRunsAlongTheTopRowOrWithTheFlagTheBottomRow)
{
    Make();
    for (BOOL atBottom : {FALSE, TRUE}) {
        SCOPED_TRACE(atBottom);
        strip.m_ruleAtBottom = atBottom;
        const auto expected = uitest::PaintPicture(kWidth, kHeight, [&](CDC& dc) {
            dc.FillSolidRect(0, 0, kWidth, kHeight, kBackground);
            Rule(dc, atBottom ? kHeight - 1 : 0);
        });
        EXPECT_EQ(uitest::FirstDifference(Drawn(), expected, kWidth), "");
    }
}

TEST_F(ColumnStripTest, AListWithMoreThanAHundredColumnsFillsTheFirstHundred)
{
    Make(RECT{10, 10, 10 + 320, 10 + kHeight});
    strip.SetColumnText(0, "Alt");
    strip.SetColumnText(110, "Nie");
    strip.SetColumnCount(120);
    EXPECT_EQ(strip.m_columnCount, CColumnWnd::kMaxColumns);
    EXPECT_EQ(strip.GetColumnText(0), "") << "the count empties the captions";
    EXPECT_EQ(strip.GetColumnText(110), "") << "beyond the strip's columns";
    EXPECT_EQ(strip.GetColumnText(-1), "");
    for (int i = 0; i < 120; ++i) {
        strip.SetColumnWidth(i, 2);  // three pixels a column, with the gap
        strip.SetColumnColors(i, 0, 0x0000FF);
    }
    strip.m_columnCount = 120;  // written past the setter: still a hundred drawn
    strip.Invalidate();
    host.Pump();
    const auto pixel = [&](int x) { return platform::gui::WindowPixel(strip.m_hWnd, x, kHeight / 2); };
    EXPECT_EQ(pixel(0), 0x0000FFu);
    EXPECT_EQ(pixel(2), kBackground) << "the pixel between two columns";
    EXPECT_EQ(pixel(3 * 99 + 1), 0x0000FFu) << "the hundredth column";
    EXPECT_EQ(pixel(3 * 100), kBackground) << "no hundred-and-first";
    EXPECT_EQ(pixel(3 * 105), kBackground);
}

TEST_F(ColumnStripTest, AlignedToAListTheStripLiesUnderItAtItsWidthKeepingItsHeight)
{
    Make(RECT{200, 250, 260, 266});
    guitest::ProbeWnd list;
    list.CreateChild(&parent, RECT{15, 20, 315, 180}, 1202);
    EXPECT_TRUE(strip.AlignToList(&list));
    CRect placed;
    strip.GetWindowRect(&placed);
    parent.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(15, 180, 315, 196));
    EXPECT_FALSE(strip.AlignToList(nullptr));
}

} // namespace
