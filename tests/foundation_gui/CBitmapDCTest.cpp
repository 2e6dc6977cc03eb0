// The memory DC that owns its bitmap.
#include <gtest/gtest.h>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/gui/CBitmapDC.h"

using namespace bitmaptest;

namespace {

TEST(CBitmapDCTest, CreateOnceThenFreeAndCreateAgain)
{
    CBitmapDC dc(nullptr, 3, 2);
    ASSERT_NE(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetBitmap().GetSize(), CSize(3, 2));
    // Create refuses while a bitmap is held and leaves the old one in place. Free has to come
    // first; it gives up both the DC and the bitmap, after which another size can be created.
    EXPECT_FALSE(dc.Create(nullptr, 5, 5));
    EXPECT_EQ(dc.GetBitmap().GetSize(), CSize(3, 2));
    dc.Free();
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetBitmap().GetSafeHandle(), nullptr);
    ASSERT_TRUE(dc.Create(nullptr, 5, 4));
    EXPECT_EQ(dc.GetBitmap().GetSize(), CSize(5, 4));
}

TEST(CBitmapDCTest, DrawToCopiesAtNaturalSizeAndStretchToFillsTheRectangle)
{
    CBitmapDC picture(nullptr, 2, 1);
    picture.SetPixelV(0, 0, kRed);
    picture.SetPixelV(1, 0, kWhite);
    CBitmapDC target(nullptr, 6, 3);
    target.FillSolidRect(0, 0, 6, 3, kBlack);
    picture.DrawTo(&target, 1, 0);
    // Indexes 1 to 3 are columns of the first row: the two picture pixels land at x 1 and 2, and x
    // 3 keeps the black fill.
    EXPECT_EQ(PixelsOf(target.GetBitmap())[1], kRed);
    EXPECT_EQ(PixelsOf(target.GetBitmap())[2], kWhite);
    EXPECT_EQ(PixelsOf(target.GetBitmap())[3], kBlack);
    picture.StretchTo(&target, 0, 1, 6, 3);
    // Two pixels stretched over six columns cover three each, so the left edge is red and the
    // right edge white.
    EXPECT_EQ(target.GetPixel(0, 2), kRed);
    EXPECT_EQ(target.GetPixel(5, 1), kWhite);
    EXPECT_EQ(target.GetStretchBltMode(), BLACKONWHITE);  // restored
}

TEST(CBitmapDCTest, AnEmptyBitmapDrawsNothing)
{
    // With a width of 0 there is nothing to copy, and both draws must leave the red target as it
    // was.
    CBitmapDC empty(nullptr, 0, 4);
    CBitmapDC target(nullptr, 2, 2);
    target.FillSolidRect(0, 0, 2, 2, kRed);
    empty.DrawTo(&target, 0, 0);
    empty.StretchTo(&target, 0, 0, 2, 2);
    EXPECT_EQ(PixelsOf(target.GetBitmap()), std::vector<COLORREF>(4, kRed));
}

} // namespace
