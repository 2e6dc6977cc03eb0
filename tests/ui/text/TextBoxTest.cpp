// Text boxes: the box tags at the caption's start, in their order and out of it, wrapping, the
// indent, the unfilled box, and the text box control's rounded fill and frames.
#include <memory>
#include <string>

#include "foundation/gui/CXFont.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/CanvasSupport.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/text/CNewTextCtrl.h"
#include "ui/text/DrawTextBox.h"
#include "ui/theme/ParentBackground.h"

namespace {

using uitest::InkIn;

// Draws captions on a fresh canvas for each call and judges them by their pixels. Where tags stand
// for a font and an alignment, the tagged caption must give the same rows as a plain one drawn
// with that font and flag. Elsewhere Ink reduces the picture to the bounds of what differs from
// the ground, and the tests compare edges and heights. The last test goes through a control in a
// window, which has to be invalidated and pumped before its pixels count.
constexpr int kWidth = 200, kHeight = 40;
constexpr COLORREF kGround = 0xC0FFFF;

class TextBoxTest : public uitest::UiTest {
protected:
    static std::unique_ptr<guitest::Canvas> Box(const char* text, UINT flags = DT_VCENTER, const LOGFONT* font = nullptr,
                                                int indent = 0, COLORREF ground = kGround, BOOL box = FALSE)
    {
        auto canvas = std::make_unique<guitest::Canvas>(kWidth, kHeight);
        DrawTextBox(&canvas->dc, text, ground, 0x141414, flags, font, box, indent, RECT{0, 0, kWidth, kHeight});
        return canvas;
    }
    static LOGFONT Font(bool big, bool bold)
    {
        LOGFONT font;
        // The size is in tenths of a point, so 100 is 10 points and 90 the default 9.
        GetDefaultLogFont(font, big ? 100 : 90);
        if (bold) font.lfWeight = FW_BOLD;
        return font;
    }
    static RECT Ink(const guitest::Canvas& canvas, COLORREF ground = kGround)
    {
        // The ground must be the colour the box was filled with, otherwise the fill itself counts
        // as ink.
        return InkIn(canvas.dc, RECT{0, 0, kWidth, kHeight}, ground).bounds;
    }
};

TEST_F(TextBoxTest, BoxTagsCountOnlyAtTheStartAndInTheirOrder)
{
    const LOGFONT bigBold = Font(true, true);
    EXPECT_EQ(Box("<big><b><c>Mitte")->Rows(), Box("Mitte", DT_CENTER, &bigBold)->Rows()) << "bold, 10 points, centred";
    EXPECT_EQ(Box("<BIG><B><C>Mitte")->Rows(), Box("Mitte", DT_CENTER, &bigBold)->Rows()) << "ignoring case";

    const LOGFONT bold = Font(false, true);
    EXPECT_EQ(Box("<b><big>Text")->Rows(), Box("<big>Text", DT_VCENTER, &bold)->Rows()) << "bold, and \"<big>\" is shown";

    const RECT right = Ink(*Box("<r>Rechts"));
    EXPECT_GE(right.right, kWidth - 3);
    const RECT indented = Ink(*Box("Links", DT_VCENTER, nullptr, 12));
    const RECT plain = Ink(*Box("Links"));
    // Both captions are the same, so the distance between their left edges is the indent alone.
    EXPECT_EQ(indented.left, plain.left + 12);
    EXPECT_EQ(Ink(*Box("<c>Mitte", DT_VCENTER, nullptr, 12)).left, Ink(*Box("<c>Mitte")).left) << "no indent when centred";
}

TEST_F(TextBoxTest, ALineFeedOrALongCaptionWraps)
{
    const RECT oneLine = Ink(*Box("Kurz und gut"));
    const RECT fed = Ink(*Box("Kurz\nund gut"));
    // One and a half line heights separate two lines from one that is merely taller through its
    // letters: with 12 pixels of ink on one line, more than 18 are needed.
    EXPECT_GT(fed.bottom - fed.top, 3 * (oneLine.bottom - oneLine.top) / 2) << "fits on one line, yet two lines";
    const RECT wrapped = Ink(*Box("Ein Text, der viel zu lang ist, um in dieser Box auf eine Zeile zu passen"));
    EXPECT_GT(wrapped.bottom - wrapped.top, 3 * (oneLine.bottom - oneLine.top) / 2);
    EXPECT_LE(wrapped.right, kWidth);
}

TEST_F(TextBoxTest, TheBoxRoundsOnlyTheTopCornersAndNoColourFillsNothing)
{
    // An empty caption, so that no letter can touch the corners. The canvas starts white, and a
    // corner that is still white was left out of the fill.
    const auto box = Box("", DT_VCENTER, nullptr, 0, kGround, TRUE);
    EXPECT_EQ(box->dc.GetPixel(0, 0), guitest::kWhite) << "rounded";
    EXPECT_EQ(box->dc.GetPixel(kWidth - 1, 0), guitest::kWhite);
    EXPECT_EQ(box->dc.GetPixel(0, kHeight - 1), kGround) << "square";
    EXPECT_EQ(box->dc.GetPixel(kWidth - 1, kHeight - 1), kGround);
    EXPECT_EQ(Box("")->dc.GetPixel(0, 0), kGround);

    const auto open = Box("Ohne Grund", DT_VCENTER, nullptr, 0, NO_COLOR);
    EXPECT_EQ(open->dc.GetPixel(0, 0), guitest::kWhite);
    // With no ground the text must still be drawn; a few stray pixels would not be enough.
    EXPECT_GT(InkIn(open->dc, RECT{0, 0, kWidth, kHeight}, guitest::kWhite).count, 20);
}

TEST_F(TextBoxTest, TheControlsFrameIsRoundAtWidthOneAndSquareAbove)
{
    guitest::ProbeWnd parent;
    parent.CreateTop(RECT{0, 0, 300, 200});
    for (int width : {1, 2}) {
        CNewTextCtrl control;
        control.Create("<b>Wert", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 110, 40}, &parent, 1000 + width);
        control.m_box = TRUE;
        control.m_frameColor = 0x0000C0;
        control.m_frameWidth = width;
        // The box and frame members are set after the window was created, so a repaint has to be
        // requested.
        control.Invalidate();
        host.Pump();
        const auto pixel = [&](int x, int y) { return platform::gui::WindowPixel(control.m_hWnd, x, y); };
        EXPECT_EQ(pixel(0, 15), 0x0000C0u) << width;
        EXPECT_EQ(pixel(50, 29), 0x0000C0u) << width;
        // The control is 100 x 30, so its last pixel is (99, 29).
        for (POINT corner : {POINT{0, 0}, POINT{99, 29}}) {
            if (width == 1) EXPECT_NE(pixel(corner.x, corner.y), 0x0000C0u) << "a rounded frame";
            else EXPECT_EQ(pixel(corner.x, corner.y), 0x0000C0u) << "a plain rectangle";
        }
        // At width 2 the frame takes rows 28 and 29, which makes 27 the first row inside it.
        EXPECT_EQ(pixel(50, 27), 0xC0FFFFu) << "the fill inside the frame";
        EXPECT_EQ(control.m_textColor, 0x141414u) << "dark text on the light default";
    }
}

} // namespace
