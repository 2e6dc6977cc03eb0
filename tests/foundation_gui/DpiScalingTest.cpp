// Sizes at the screen's DPI: unscaled font sizes, scaled pixel sizes and dialog units.
#include <gtest/gtest.h>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"

using namespace bitmaptest;

namespace {

// One row holds a DPI and the results both functions must give there, so their different limits
// can be compared side by side.
struct DpiCase {
    int dpi;
    int unscaled;  // UnscaleForDpi(15, 8)
    CSize scaled;  // ScaleSizeForDpi(100, 20)
};

// Unscaling divides by DPI / 96 up to 1.5: 15 / 1.25 = 12 at 120 DPI, and 10 from 144 on, where an
// unlimited factor would give 7.5 at 192. Scaling leaves 120 DPI at factor 1, gives 1.5 at 144 and
// stops at 2, so 288 DPI equals 192.
TEST(DpiScalingTest, FactorsAreClampedToTheirRanges)
{
    for (const DpiCase& c : {DpiCase{72, 15, {100, 20}}, DpiCase{96, 15, {100, 20}}, DpiCase{120, 12, {100, 20}},
                             DpiCase{144, 10, {150, 30}}, DpiCase{192, 10, {200, 40}}, DpiCase{288, 10, {200, 40}}}) {
        ScopedScreenDpi dpi(c.dpi);
        EXPECT_EQ(UnscaleForDpi(15, 8), c.unscaled) << c.dpi;
        EXPECT_EQ(ScaleSizeForDpi(100, 20), c.scaled) << c.dpi;
    }
}

TEST(DpiScalingTest, UnscalingKeepsTheMinimumAndPointSizesStayAsTheyAre)
{
    ScopedScreenDpi dpi(144);
    // 100 / 1.5 is about 67, below the minimum of 90, so the minimum is returned.
    EXPECT_EQ(UnscaleForDpi(100, 90), 90);
    EXPECT_EQ(UnscaleForDpi(0, 8), 8);
    EXPECT_EQ(UnscalePointSize(120), 120);
}

TEST(DpiScalingTest, FactorsAreMeasuredOnceUntilForgotten)
{
    ScopedScreenDpi dpi(144);
    EXPECT_EQ(UnscaleForDpi(15, 8), 10);
    // Changing the DPI alone leaves the remembered factor of 1.5 in use. Code that changes the DPI
    // must also call ForgetScreenMeasurements before the new value counts.
    platform::gui::SetScreenDpi(96);
    EXPECT_EQ(UnscaleForDpi(15, 8), 10);
    ForgetScreenMeasurements();
    EXPECT_EQ(UnscaleForDpi(15, 8), 15);
}

TEST(DialogUnitsTest, AboveNinetySixDpiTheUnitsFollowTheDpi)
{
    ScopedScreenDpi dpi(144);
    EXPECT_EQ(GetDialogBaseUnits(), CSize(9, 22));
    // Horizontal dialog units are quarters of the base width, so 100 x 9 / 4 = 225; vertical ones
    // are eighths of the base height.
    RECT rect{0, 0, 100, 50};
    MapDialogUnitsToPixels(rect);
    EXPECT_EQ(CRect(rect), CRect(0, 0, 225, 138));  // 50 x 22 / 8 = 137.5, rounded
}

TEST(DialogUnitsTest, AtNinetySixDpiTheUnitsAreTheDefaultFaceMeasured)
{
    ScopedScreenDpi dpi(96);
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, 90, CString());
    const CSize units = GetDialogBaseUnits();
    EXPECT_EQ(units, CSize(metrics.tmAveCharWidth, metrics.tmHeight));
    // A 9-point face at 96 DPI: about 12 pixels of character height in a cell a little higher.
    EXPECT_GE(units.cy, 12);
    EXPECT_LE(units.cy, 18);
    EXPECT_GE(units.cx, 4);
    EXPECT_LE(units.cx, 9);
    // Left 4 is one base width and 40 is ten; top 8 is one base height and 16 is two. The
    // divisions leave no remainder, so rounding plays no part.
    RECT rect{4, 8, 40, 16};
    MapDialogUnitsToPixels(rect);
    EXPECT_EQ(CRect(rect), CRect(units.cx, units.cy, 10 * units.cx, 2 * units.cy));
}

TEST(DialogUnitsTest, ADpiBelowNinetySixCountsAsNinetySix)
{
    ScopedScreenDpi dpi(72);
    const CSize units = GetDialogBaseUnits();
    EXPECT_GE(units.cx, 1);
    EXPECT_GE(units.cy, 1);
    // 4 by 8 dialog units are one base unit, so the mapping must return the base size itself,
    // whatever the face measures.
    RECT rect{0, 0, 4, 8};
    MapDialogUnitsToPixels(rect);
    EXPECT_EQ(CRect(rect), CRect(0, 0, units.cx, units.cy));
}

} // namespace
