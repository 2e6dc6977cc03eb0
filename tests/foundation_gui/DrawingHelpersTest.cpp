// Colour arithmetic, the gradient and the translucent fill.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/DrawingHelpers.h"

using namespace bitmaptest;

namespace {

// Shared by the brightness and the contrast tests; in the brightness test delta may be negative to
// darken.
struct ColorCase {
    COLORREF color;
    int delta;
    COLORREF expected;
};

// The weights are 0.2126 for red, 0.7152 for green and 0.0722 for blue. Green gives 0.7152 x 255 =
// 182.4, so 182. The three single results add up to 254, yet white must still reach the full 255.
TEST(ColorHelpersTest, LuminanceUsesTheBt709Weights)
{
    EXPECT_EQ(ColorLuminance(RGB(0, 255, 0)), 182);
    EXPECT_EQ(ColorLuminance(RGB(255, 0, 0)), 54);
    EXPECT_EQ(ColorLuminance(RGB(0, 0, 255)), 18);
    EXPECT_EQ(ColorLuminance(kWhite), 255);
    EXPECT_EQ(ColorLuminance(kBlack), 0);
}

TEST(ColorHelpersTest, AdjustBrightnessClampsEachChannel)
{
    // 250 + 10 stops at 255 and 10 - 20 stops at 0, so no channel wraps round or carries into its
    // neighbour. In the third row 0x3C is 60, and 60 + 100 = 160 is 0xA0.
    for (const ColorCase& c : {ColorCase{RGB(250, 10, 128), 10, RGB(255, 20, 138)},
                               ColorCase{RGB(250, 10, 128), -20, RGB(230, 0, 108)},
                               ColorCase{0x3C3C3C, 100, 0xA0A0A0},
                               // Bits 24-31 of the input do not reach the result.
                               ColorCase{0xFF000000 | RGB(1, 2, 3), 0, RGB(1, 2, 3)}}) {
        EXPECT_EQ(AdjustBrightness(c.color, c.delta), c.expected) << std::hex << c.color << " by " << std::dec << c.delta;
    }
}

TEST(ColorHelpersTest, ContrastShiftLightensUpToLuminance160AndDarkensAbove)
{
    // The two middle rows sit on either side of the limit. For RGB(155, 161, 165) the weighted sum
    // is 33.0 + 115.1 + 11.9 = 160, still lightened by 10; grey 161 is already darkened by 10.
    for (const ColorCase& c : {ColorCase{kWhite, 40, RGB(215, 215, 215)},
                               ColorCase{kBlack, 40, RGB(40, 40, 40)},
                               ColorCase{RGB(155, 161, 165), 10, RGB(165, 171, 175)},  // luminance 160
                               ColorCase{RGB(161, 161, 161), 10, RGB(151, 151, 151)}}) {  // luminance 161
        EXPECT_EQ(ContrastShift(c.color, c.delta), c.expected) << std::hex << c.color;
    }
}

TEST(DrawingHelpersTest, DefaultFaceIsSegoeUi)
{
    EXPECT_EQ(GetDefaultFontFace(), CString("Segoe UI"));
}

// A canvas of 6 x 6 grey pixels to paint on.
class CanvasTest : public ::testing::Test {
protected:
    // A grey that none of the tests paints with, so a pixel that was left alone can be told from a
    // painted one.
    static constexpr COLORREF kGround = RGB(90, 90, 90);
    CBitmapDC canvas{nullptr, 6, 6};
    void SetUp() override { canvas.FillSolidRect(0, 0, 6, 6, kGround); }
    COLORREF At(int x, int y) { return canvas.GetPixel(x, y); }
};

TEST_F(CanvasTest, GradientRunsLineByLineAndEndsInTheBottomColour)
{
    FillVerticalGradient(&canvas, kBlack, RGB(200, 100, 0), RECT{1, 1, 5, 5});
    // top + y * (bottom - top) / 4, truncated; the last line is the bottom colour itself.
    const COLORREF lines[4] = {RGB(0, 0, 0), RGB(50, 25, 0), RGB(100, 50, 0), RGB(200, 100, 0)};
    for (int y = 0; y < 4; ++y) {
        for (int x = 1; x < 5; ++x) EXPECT_EQ(At(x, y + 1), lines[y]) << x << "," << y + 1;
    }
    // Walks the one-pixel frame round the rectangle on all four sides to catch painting beyond its
    // edges.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(i, 0), kGround);
        EXPECT_EQ(At(0, i), kGround);
        EXPECT_EQ(At(i, 5), kGround);
        EXPECT_EQ(At(5, i), kGround);
    }
}

// With two lines the first is the top colour and the last the bottom one. A single line is both
// first and last, and the bottom colour wins.
TEST_F(CanvasTest, GradientOfTwoLinesAndOfOneLine)
{
    FillVerticalGradient(&canvas, kRed, kWhite, RECT{0, 0, 3, 2});
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(2, 1), kWhite);
    FillVerticalGradient(&canvas, kRed, kBlack, RECT{4, 4, 6, 5});
    EXPECT_EQ(At(4, 4), kBlack);
    EXPECT_EQ(At(4, 5), kGround);
    FillVerticalGradient(&canvas, kRed, kBlack, RECT{4, 4, 4, 6});  // empty: nothing
    EXPECT_EQ(At(4, 5), kGround);
}

TEST_F(CanvasTest, AlphaFillBlendsAtTheConstantOpacityInsideTheRectangleOnly)
{
    canvas.FillSolidRect(0, 0, 6, 6, kWhite);
    // Black at 128 over white leaves 255 x (255 - 128) / 255 = 127 in each channel. Opacity 255
    // replaces the ground and 0 leaves it unchanged.
    FillRectAlpha(&canvas, kBlack, 128, RECT{0, 0, 2, 6});
    FillRectAlpha(&canvas, kRed, 255, RECT{2, 0, 4, 6});
    FillRectAlpha(&canvas, kBlack, 0, RECT{4, 0, 6, 3});
    // One step of tolerance, since blending may round either way; the next check still demands
    // that red and blue agree, so grey stays grey.
    EXPECT_NEAR(GetRValue(At(1, 3)), 127, 1);
    EXPECT_EQ(GetRValue(At(1, 3)), GetBValue(At(1, 3)));
    EXPECT_EQ(At(3, 3), kRed);
    EXPECT_EQ(At(5, 1), kWhite);
    EXPECT_EQ(At(5, 4), kWhite);
}

TEST_F(CanvasTest, AlphaFillLeavesTheDcAsItWas)
{
    // Both values differ from a DC's defaults, black text and OPAQUE, so a fill that reset them
    // instead of restoring them would be noticed.
    canvas.SetTextColor(kRed);
    canvas.SetBkMode(TRANSPARENT);
    FillRectAlpha(&canvas, kBlack, 100, RECT{0, 0, 3, 3});
    EXPECT_EQ(canvas.GetTextColor(), kRed);
    EXPECT_EQ(canvas.GetBkMode(), TRANSPARENT);
}

} // namespace
