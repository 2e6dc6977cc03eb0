// The help panel: line heights of its markup, links hit on every line they cover, what a click
// presses, disabled links, and tags it does not know.
#include <string>

#include "tests/support/CanvasSupport.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/text/CNewHelpCtrl.h"
#include "ui/theme/UniTables.h"

namespace {

using uitest::InkIn;

// Puts a help panel of fixed size into a parent window that counts its clicks. Tests of the layout
// draw into a canvas and read heights or ink from it; tests of the mouse paint the panel on the
// off-screen host first, then click at points turned from client into screen coordinates.
class HelpCtrlTest : public uitest::UiTest {
protected:
    static constexpr int kWidth = 220, kHeight = 200;

    HelpCtrlTest()
    {
        parent.CreateTop(RECT{20, 20, 420, 320});
        // Only listens: returning false leaves the message to its normal handling. The
        // notification code is in the high word of wParam, so other messages from the button are
        // not counted.
        parent.onMessage = [this](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++clicks;
            return false;
        };
        help.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 10 + kWidth, 10 + kHeight}, &parent, 49321);
    }
    // The height the text takes, drawn into a fresh canvas.
    int HeightOf(const char* text)
    {
        // The text has to be set first, since DrawHelpText takes it from the panel. It stays set
        // after the measurement.
        help.SetWindowText(text);
        guitest::Canvas canvas(kWidth, kHeight);
        return help.DrawHelpText(&canvas.dc, 0, 0, kWidth, kHeight);
    }
    // Shows the text and paints the panel, so that its hit rectangles are those on the screen.
    void Show(const char* text)
    {
        help.SetWindowText(text);
        help.Invalidate();
        host.Pump();
    }
    POINT Screen(int x, int y) const
    {
        POINT p{x, y};
        ::ClientToScreen(help.m_hWnd, &p);
        return p;
    }

    guitest::ProbeWnd parent;
    CNewHelpCtrl help;
    int clicks = 0;
};

TEST_F(HelpCtrlTest, ABreakAfterABreakMovesHalfALine)
{
    const int one = HeightOf("Abc");
    // The difference of two heights is the pure line step; whatever the panel adds above and below
    // the text cancels out.
    const int line = HeightOf("Abc<br>def") - one;
    EXPECT_EQ(HeightOf("Abc<BR><br>def") - one, line + line / 2) << "one and a half lines";
    // Each further break adds a half line rounded down, hence 2 * (line / 2) and not simply line.
    // With a line of 15 pixels, two breaks give 15 + 7 = 22 and three give 15 + 7 + 7 = 29.
    EXPECT_EQ(HeightOf("Abc<br><br><br>def") - one, line + 2 * (line / 2)) << "two lines";
    EXPECT_EQ(HeightOf("Abc<br>x<br>def") - one, 2 * line) << "a word between breaks: whole lines";
}

TEST_F(HelpCtrlTest, AWrappedLinkIsHitOnBothOfItsLines)
{
    Show("Hier <link>steht ein Verweis auf zwei Zeilen</link> und mehr.");
    ASSERT_EQ(help.GetHitRects().GetCount(), 2) << "the close box and the link";
    const RECT link = help.GetHitRects().GetAt(1);
    const int lineHeight = HeightOf("Abc<br>def") - HeightOf("Abc");
    // These checks make sure that the sample text wraps as the points below need it. With another
    // font it might not, and the hits would then prove nothing.
    ASSERT_GT(link.right, link.left) << "it ends right of where it began";
    ASSERT_GT(link.bottom - link.top, lineHeight) << "it wraps";
    // Four pixels inside the top and the bottom edge, so each lies within one line and not on its
    // border.
    const int firstLine = link.top + 4, lastLine = link.bottom - 4;
    ASSERT_LT(link.right + 20, kWidth - 20);

    EXPECT_EQ(help.HitTestLink(link.left + 2, firstLine), 1);
    // This point is right of link.right and still belongs to the link. The rectangle's left edge
    // counts for the first line and its right edge for the last, so a plain test against the
    // rectangle would be wrong here.
    EXPECT_EQ(help.HitTestLink(kWidth - 20, firstLine), 1) << "the end of its first line";
    EXPECT_EQ(help.HitTestLink(16, lastLine), 1) << "the start of its last line";
    EXPECT_EQ(help.HitTestLink(link.right - 2, lastLine), 1);
    EXPECT_EQ(help.HitTestLink(link.left - 10, firstLine), -1) << "the word before it";
    EXPECT_EQ(help.HitTestLink(link.right + 10, lastLine), -1) << "the words after it";
}

TEST_F(HelpCtrlTest, OnlyTheCloseBoxALinkOrTheFoldedImagePressTheButton)
{
    Show("Text vor dem <link>Verweis</link>");
    const RECT box = help.GetHitRects().GetAt(0);
    const RECT link = help.GetHitRects().GetAt(1);

    host.Click(Screen(40, link.top + 4));
    EXPECT_EQ(clicks, 0) << "plain text";
    EXPECT_EQ(help.GetPressedIndex(), -1);
    // Sets the clicks a second apart, so that two of them are not taken for a double click.
    clock.Advance(1000);
    host.Click(Screen(link.left + 4, link.top + 4));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(help.GetPressedIndex(), 1);
    clock.Advance(1000);
    host.Click(Screen((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(help.GetPressedIndex(), 0);
    EXPECT_EQ(box.right, kWidth - 1) << "against the right edge";

    help.SetCollapsed(true);
    Show("Text vor dem <link>Verweis</link>");
    // Folded, the panel has a single hit rectangle, and the image takes over index 0, which
    // belongs to the close box while the panel is open.
    ASSERT_EQ(help.GetHitRects().GetCount(), 1) << "folded: only the question mark";
    EXPECT_EQ(help.GetHitRects().GetAt(0).left, 1);
    clock.Advance(1000);
    host.Click(Screen(6, 6));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(help.GetPressedIndex(), 0);
}

TEST_F(HelpCtrlTest, LinksOfADisabledPanelAreGrey)
{
    for (bool enabled : {true, false}) {
        help.EnableWindow(enabled);
        help.SetWindowText("<link>Verweis</link>");
        guitest::Canvas canvas(kWidth, kHeight);
        help.DrawHelpText(&canvas.dc, 0, 0, kWidth, kHeight);
        // The last rectangle is the link, whatever stands in front of it.
        const RECT link = help.GetHitRects().GetAt(help.GetHitRects().GetCount() - 1);
        // The darkest pixel is the one nearest to the full text colour, as smoothed edges are
        // lighter. Near allows for a small difference.
        EXPECT_TRUE(uitest::Near(InkIn(canvas.dc, link, 0xFFFFFF).darkest, enabled ? GetUniColor(44) : 0xC0C0C0u)) << enabled;
    }
}

TEST_F(HelpCtrlTest, UnknownTagsAndOpenBracketsAreDrawnAsWords)
{
    const auto drawn = [this](const char* text) {
        help.SetWindowText(text);
        auto canvas = std::make_unique<guitest::Canvas>(kWidth, 60);
        help.DrawHelpText(&canvas->dc, 0, 0, kWidth, 60);
        return canvas;
    };
    const auto unknown = drawn("Ein <neu> Wort");
    // The same words without the closing bracket, so no tag can be read here. If both pictures are
    // equal, the unknown tag was treated as plain text.
    const auto written = drawn("Ein <neu Wort");
    EXPECT_EQ(unknown->Rows(), written->Rows()) << "an unknown tag is drawn without its closing bracket";
    const auto open = drawn("offen <b und <");
    EXPECT_GT(InkIn(open->dc, RECT{0, 0, kWidth, 60}, 0xFFFFFF).count, 50);
    // An empty text must leave the canvas just like one that was never drawn on.
    EXPECT_EQ(drawn("")->Rows(), guitest::Canvas(kWidth, 60).Rows());
}

} // namespace
