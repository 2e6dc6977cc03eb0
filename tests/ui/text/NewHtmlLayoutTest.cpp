// The HTML control's layout pass on a memory DC: line heights, wrapping and indents, links and
// their limits, button regions, and the words the page document receives.
#include <string>
#include <vector>

#include "tests/ui/text/NewHtmlSupport.h"

namespace {

using uitest::NewHtmlMetrics;

// As large as the memory DC. The layout keeps 3 pixels free on the left and right and 2 at the
// top, hence 397 from 400.
constexpr RECT kArea{0, 0, 400, 300};
constexpr int kLeft = 3, kTop = 2, kRight = 397;  // the area inside the margins

// Lays text out on a memory DC without a window; results are read from the control's public
// members.
class NewHtmlLayoutTest : public uitest::UiTest {
protected:
    // Returns the lower end of the text with the top margin included: one line of height d gives 2
    // + d.
    int Render(const char* text, RECT area = kArea) { return ctrl.RenderText(&dc, text, TRUE, area); }
    std::vector<std::string> DocumentTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& item : ctrl.m_document.Items()) texts.push_back(item->text.str());
        return texts;
    }

    CBitmapDC dc{nullptr, 400, 300};
    // Needs dc, so it has to be declared after it.
    NewHtmlMetrics metrics{dc};
    CNewHtmlCtrl ctrl;
};

TEST_F(NewHtmlLayoutTest, LinesAreTheDefaultHeightAndABoldLineKeepsItsHeightForOneBreak)
{
    const int d = metrics.defaultHeight;
    EXPECT_EQ(Render("Hallo"), kTop + d);
    EXPECT_EQ(ctrl.m_scrollStep, d) << "one step per default line";

    // "<br><br>" after a bold line: the bold line's height, then the default height.
    const int boldLine = std::max(d, metrics.boldLine);
    // The first break ends the bold line at that line's height, the second adds an empty default
    // line, and "x" adds the last.
    EXPECT_EQ(Render("<b>Fett</b><br><br>x"), kTop + boldLine + d + d);
    ASSERT_EQ(ctrl.m_wordRects.GetCount(), 2);
    EXPECT_EQ(ctrl.m_wordRects.GetAt(1).top, kTop + boldLine + d);

    // <newline8> moves down by exactly 8 and <smallhr> by 5, whatever the line height: with d = 16
    // the text ends at 2 + 8 + 5 + 16 = 31.
    EXPECT_EQ(Render("a<newline8>b<smallhr>c"), kTop + 8 + 5 + d);
    EXPECT_EQ(Render("a<hr>b"), kTop + d + d + d) << "a new line, then the rule's line";
}

TEST_F(NewHtmlLayoutTest, WordsWrapAtTheRightEdgeToTheIndentAndAWideFirstWordIsNotWrapped)
{
    const int eins = metrics.Extent("Eins ").cx;
    // Behind the indent of 40 there is room for one and a half times "Eins ", plus the right
    // margin of 3, so "Zwei" cannot follow on the same line.
    const RECT narrow{0, 0, kLeft + 40 + eins + eins / 2 + 3, 300};
    Render("<tab40>Eins Zwei", narrow);
    ASSERT_EQ(ctrl.m_wordRects.GetCount(), 2);
    EXPECT_EQ(ctrl.m_wordRects.GetAt(0).left, kLeft + 40);
    EXPECT_EQ(ctrl.m_wordRects.GetAt(1).left, kLeft + 40) << "the wrapped line starts at the indent";
    EXPECT_EQ(ctrl.m_wordRects.GetAt(1).top, kTop + metrics.defaultHeight);

    const std::string wide(120, 'W');
    // The leading break puts the word on the second line. Its top then shows whether it was
    // wrapped once more, which would leave an empty line.
    Render(("<br>" + wide).c_str(), RECT{0, 0, 100, 300});
    ASSERT_EQ(ctrl.m_wordRects.GetCount(), 1);
    EXPECT_EQ(ctrl.m_wordRects.GetAt(0).left, kLeft) << "not moved to a line of its own";
    EXPECT_EQ(ctrl.m_wordRects.GetAt(0).top, kTop + metrics.defaultHeight);
    EXPECT_GT(ctrl.m_wordRects.GetAt(0).right, 100);

    // The tab counts from the left margin, so "12,50 " with its blank ends at 3 + 200 = 203, and
    // "EUR" runs on from there to the right.
    Render("Summe<rtab200>12,50 EUR");
    ASSERT_EQ(ctrl.m_wordRects.GetCount(), 3);
    EXPECT_EQ(ctrl.m_wordRects.GetAt(1).right, kLeft + 200) << "right-aligned at the tab";
    EXPECT_EQ(ctrl.m_wordRects.GetAt(2).left, kLeft + 200) << "only the next word";
}

// The prefix "mailto:" is dropped from the word shown, from the recorded target and from the
// document, while the blank behind the address stays in all three.
TEST_F(NewHtmlLayoutTest, AMailLinkShowsAndRecordsTheAddressAlone)
{
    Render("Fragen? mailto:info@example.org www.example.org");
    const CNewHtmlCtrl::LinkEntry& mail = ctrl.m_links[0];
    EXPECT_EQ(mail.kind, CNewHtmlCtrl::LINK_MAIL);
    EXPECT_EQ(mail.target, "info@example.org ");
    const CSize address = metrics.Extent("info@example.org ", FW_NORMAL, 1);
    EXPECT_EQ(mail.area.Width(), address.cx) << "the address's width in the link font, its blank included";
    EXPECT_EQ(mail.area.left, kLeft + metrics.Extent("Fragen? ").cx);
    EXPECT_EQ(ctrl.m_links[1].kind, CNewHtmlCtrl::LINK_WEB);
    EXPECT_EQ(ctrl.m_links[1].target, "www.example.org");
    EXPECT_EQ(DocumentTexts(), (std::vector<std::string>{"Fragen? ", "info@example.org ", "www.example.org"}));
}

// Links are recorded only in entries 0 to 9, button regions up to entry 19. Here ten of eleven web
// links take the first half and ten of twelve buttons the second.
TEST_F(NewHtmlLayoutTest, TenLinksAreFoundAndTwentyEntriesFilled)
{
    std::string text;
    for (int i = 0; i < 11; ++i) text += "http://a.example/" + std::to_string(i) + " ";
    text += "mailto:x@example.org ";
    for (int i = 0; i < 12; ++i) text += "<button>Knopf" + std::to_string(i) + "</button>";
    Render(text.c_str());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ctrl.m_links[i].kind, CNewHtmlCtrl::LINK_WEB) << i;
        EXPECT_EQ(ctrl.m_links[i].target, ("http://a.example/" + std::to_string(i) + " ").c_str());
    }
    // The eleventh link and the mail address are plain words; ten of the twelve regions fit.
    for (int i = 10; i < 20; ++i) EXPECT_EQ(ctrl.m_links[i].kind, CNewHtmlCtrl::LINK_BUTTON) << i;
    // Reaching a limit loses the link, not the text: all 24 words are still laid out.
    EXPECT_EQ(ctrl.m_wordRects.GetCount(), 11 + 1 + 12);

    Render("</button>Text <button>Ja</button>");
    EXPECT_EQ(ctrl.m_links[0].kind, CNewHtmlCtrl::LINK_BUTTON) << "a region never opened is none";
    // The region spans its word horizontally and the full line vertically. "Text " is word 0, so
    // "Ja" is word 1.
    EXPECT_EQ(ctrl.m_links[0].area, CRect(ctrl.m_wordRects.GetAt(1).left, kTop, ctrl.m_wordRects.GetAt(1).right,
                                          kTop + metrics.defaultHeight));
    // The pass before had filled this entry, so this also shows that old links are cleared.
    EXPECT_EQ(ctrl.m_links[1].kind, CNewHtmlCtrl::LINK_NONE);
}

// Positions are multiplied first and then divided as integers: 3 becomes 762 / 72 = 10, 2 becomes
// 7 and 397 becomes 1400. Dividing first would give 3 * 3 = 9.
TEST_F(NewHtmlLayoutTest, ThePageDocumentGetsEachWordAt254Over72TenthsOfAMillimetrePerPixel)
{
    ctrl.m_imageSize = 16;
    Render("Guten <red>Tag</red><rtab300>rechts<br><img0><hr><yellowline><b>Ende");
    const auto& items = ctrl.m_document.Items();
    // An ASSERT, since the lines below index the items.
    ASSERT_EQ(items.size(), 3u) << "no right-tab word, image, rule or band";
    EXPECT_EQ(items[0]->text, "Guten ");
    EXPECT_EQ(items[0]->rect.left, kLeft * 254 / 72);
    EXPECT_EQ(items[0]->rect.top, kTop * 254 / 72);
    EXPECT_EQ(items[0]->rect.right, kRight * 254 / 72) << "a word's box runs to the right edge";
    EXPECT_EQ(items[0]->rect.bottom, (kTop + metrics.defaultHeight) * 254 / 72);
    EXPECT_EQ(items[0]->color, 0u);
    EXPECT_EQ(items[1]->text, "Tag");
    EXPECT_EQ(items[1]->color, RGB(200, 10, 0));
    EXPECT_EQ(items[2]->text, "Ende");
    EXPECT_EQ(items[2]->color, 0u) << "</red> returns the document to black";
    EXPECT_EQ(items[2]->bold, 1);

    Render("noch einmal");
    EXPECT_EQ(ctrl.m_document.Items().size(), 2u) << "each pass starts a new document";
}

} // namespace
