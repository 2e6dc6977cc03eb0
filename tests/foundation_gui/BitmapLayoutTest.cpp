// Placing sizes in rectangles and the two-colour gradient.
#include <gtest/gtest.h>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/gui/BitmapLayout.h"
#include "foundation/gui/CBitmapDC.h"

using namespace bitmaptest;

namespace {

struct FitCase {
    int width, height;
    CRect rect;
    CRect expected;
};

// The smaller of the two side ratios sets the scale. For 100 x 50 in 200 x 200 these are 2 and 4,
// so the result is 200 x 100 with 50 left above and below. In the second case the width 12.5 is
// cut to 12 and the left edge is 10 + (100 - 12) / 2 = 54. A 1 x 1 size gives the empty rectangle,
// as a zero width does.
TEST(BitmapLayoutTest, FitSizeInRectScalesWithoutLimitAndCentres)
{
    for (const FitCase& c : {FitCase{100, 50, {0, 0, 200, 200}, {0, 50, 200, 150}},
                             FitCase{10, 40, {10, 10, 110, 60}, {54, 10, 66, 60}},  // 12.5 x 50, truncated
                             FitCase{1, 1, {0, 0, 2, 2}, {0, 0, 0, 0}},
                             FitCase{0, 10, {0, 0, 50, 50}, {0, 0, 0, 0}},
                             FitCase{400, 300, {0, 0, 40, 30}, {0, 0, 40, 30}}}) {
        EXPECT_EQ(FitSizeInRect(c.width, c.height, c.rect), c.expected) << c.width << "x" << c.height;
    }
}

struct AlignCase {
    UINT flags;
    int width, height;
    CRect expected;
};

// A side longer than the rectangle stays at the left or top edge and runs over: 300 wide starts at
// 0, while its height of 20 is still centred at (100 - 20) / 2 = 40. Odd remainders round down, so
// 31 starts at 34.
TEST(BitmapLayoutTest, AlignSizeInRectPlacesOnlyOnAxesWhereItFits)
{
    const CRect rect(0, 0, 100, 100);
    for (const AlignCase& c : {AlignCase{DT_CENTER | DT_VCENTER, 300, 20, {0, 40, 300, 60}},
                               AlignCase{DT_RIGHT | DT_BOTTOM, 30, 20, {70, 80, 100, 100}},
                               AlignCase{DT_RIGHT | DT_CENTER, 30, 20, {70, 0, 100, 20}},  // right wins
                               AlignCase{DT_CENTER, 31, 20, {34, 0, 65, 20}},
                               AlignCase{0, 30, 200, {0, 0, 30, 200}}}) {
        EXPECT_EQ(AlignSizeInRect(c.flags, c.width, c.height, rect), c.expected) << c.flags;
    }
}

TEST(BitmapLayoutTest, GradientWithBottomColourOneRunsFromTheLightenedColour)
{
    CBitmapDC dc(nullptr, 2, 10);
    // A second colour of 1 is a marker, not a colour: the top is the given colour lightened by 20
    // per channel, C8 to DC, and the bottom is the given colour itself.
    GradientFillRect(&dc, 0xC8C8C8, 1, 0, 0, 2, 10);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xDCDCDC);
    EXPECT_EQ(dc.GetPixel(1, 9), 0xC8C8C8);
    const int middle = GetRValue(dc.GetPixel(0, 5));
    EXPECT_LT(middle, 0xDC);
    EXPECT_GT(middle, 0xC8);

    GradientFillRect(&dc, kRed, kBlack, 0, 0, 2, 10);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(0, 9), kBlack);
}

} // namespace
