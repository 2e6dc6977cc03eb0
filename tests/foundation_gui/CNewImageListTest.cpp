// Image lists from strips: recoloured, scaled, masked, and drawn scaled or repeated.
#include <gtest/gtest.h>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewImageList.h"

using namespace bitmaptest;

namespace {

class CNewImageListTest : public ::testing::Test {
protected:
    ScopedBitmapResources resources;
    ScopedLook look{1};
    CNewImageList list;
    CBitmapDC canvas{nullptr, 40, 20};
    // The red fill is found in none of the images, so a red pixel in a check means nothing was
    // drawn there.
    void SetUp() override { canvas.FillSolidRect(0, 0, 40, 20, kRed); }
};

TEST_F(CNewImageListTest, ThemedStripsAreCutIntoSquaresAndDrawnOnTheirBackground)
{
    resources.AddGlyphStrip(20, 3, 8);  // white squares on black
    // Without a size the images are squares of the strip height: 24 x 8 gives three of 8 x 8. The
    // white square covers 2 to 5 in each.
    ASSERT_TRUE(list.CreateThemed(20, kBlack));
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.GetImageSize(), CSize(8, 8));
    // A monochrome glyph on its background colour: the background is part of the image.
    list.Draw(&canvas, 1, CPoint(0, 0), ILD_TRANSPARENT);
    // Even a transparent draw paints the black, because an unscaled themed strip has no mask
    // colour in it.
    EXPECT_EQ(canvas.GetPixel(0, 0), kBlack);
    EXPECT_EQ(canvas.GetPixel(4, 4), kWhite);
    EXPECT_EQ(canvas.GetPixel(8, 0), kRed);
}

TEST_F(CNewImageListTest, AThemedStripOfAnotherSizeIsScaledAndMasked)
{
    resources.AddGlyphStrip(20, 3, 8);
    ASSERT_TRUE(list.CreateThemed(20, kBlack, 4));
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.GetImageSize(), CSize(4, 4));
    list.Draw(&canvas, 2, CPoint(10, 10), ILD_TRANSPARENT);
    EXPECT_EQ(canvas.GetPixel(10, 10), kRed);  // scaling masked the background
    // At size 4 the square covers about 1 to 2, so (12, 12), which is (2, 2) within the image, is
    // still white.
    EXPECT_EQ(canvas.GetPixel(12, 12), kWhite);
}

TEST_F(CNewImageListTest, ThemedFailsForSizeZeroAndForAMissingStrip)
{
    resources.AddGlyphStrip(20, 2, 8);
    // A size of 0 fails although the strip exists, and neither failure leaves images or a size
    // behind.
    EXPECT_FALSE(list.CreateThemed(20, kBlack, 0));
    EXPECT_FALSE(list.CreateThemed(21, kBlack));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.GetImageSize(), CSize(0, 0));
}

TEST_F(CNewImageListTest, ColorizedListsMaskTheirBackgroundColour)
{
    resources.AddGlyphStrip(30, 2, 8);
    ASSERT_TRUE(list.CreateColorized(30, RGB(0, 0, 90), kWhite));
    EXPECT_EQ(list.GetImageCount(), 2);
    list.Draw(&canvas, 0, CPoint(0, 0), ILD_TRANSPARENT);
    // Black was recoloured to the background colour and then masked, so the canvas shows through,
    // unlike in a themed list of the same size.
    EXPECT_EQ(canvas.GetPixel(0, 0), kRed);
    EXPECT_EQ(canvas.GetPixel(4, 4), kWhite);

    // Creating again replaces the earlier list: the count is still 2 and not 4.
    ASSERT_TRUE(list.CreateColorized(30, RGB(0, 0, 90), kWhite, 16));
    EXPECT_EQ(list.GetImageSize(), CSize(16, 16));
    EXPECT_EQ(list.GetImageCount(), 2);
}

TEST_F(CNewImageListTest, DrawScaledComposesOnTheBackgroundAndDrawRepeatedAdvancesByTheWidth)
{
    resources.AddGlyphStrip(30, 1, 4);
    ASSERT_TRUE(list.CreateColorized(30, RGB(0, 0, 90), kWhite));
    // The image grows from 4 to 8 pixels and its masked parts take the black passed in, so the
    // full 8 x 8 area is painted and (8, 8) is the first point beyond it.
    list.DrawScaled(&canvas, 0, kBlack, 8, 0, 0);
    EXPECT_EQ(canvas.GetPixel(0, 0), kBlack);
    EXPECT_EQ(canvas.GetPixel(4, 4), kWhite);
    EXPECT_EQ(canvas.GetPixel(8, 8), kRed);

    // The result is the width covered, 3 x 4 = 12. The images start at 20, 24 and 28, so x + 1 in
    // the loop is offset 2 within each, inside its white square, and 33 lies past the last one.
    EXPECT_EQ(list.DrawRepeated(&canvas, 0, ILD_TRANSPARENT, 3, 20, 10), 12);
    for (int x : {21, 25, 29}) EXPECT_EQ(canvas.GetPixel(x + 1, 12), kWhite) << x;
    EXPECT_EQ(canvas.GetPixel(33, 12), kRed);
}

} // namespace
