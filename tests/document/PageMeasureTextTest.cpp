// Caption sizes measured on the screen when there is one, from the PDF font metrics otherwise;
// the row height of owner-drawn list views from the list font.
#include <gtest/gtest.h>

#include "document/OwnerDrawItemHeight.h"
#include "document/PageMeasureText.h"
#include "document/StandardFontMetrics.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "platform/gui/host/OffscreenHost.h"
#include "platform/gui/WindowSystem.h"

namespace {

TEST(PageMeasureText, WithoutAScreenTheHelveticaMetricsCount)
{
    const SIZE size = PageMeasureText("Arial", 10, "Anlage");
    EXPECT_EQ(size.cx, LONG(HelveticaBoldTextWidth("Anlage", 6) * 10 * 35.4 / 10000));
    EXPECT_EQ(size.cy, 42);  // (10 + 2) x 3.54
}

TEST(PageMeasureText, OnAScreenTheTextIsMeasuredInItsFace)
{
    platform::gui::ResetThreadForTests();
    platform::gui::OffscreenHost host;
    const SIZE once = PageMeasureText("Arial", 10, "Anlage");
    const SIZE twice = PageMeasureText("Arial", 10, "AnlageAnlage");
    const SIZE larger = PageMeasureText("Arial", 20, "Anlage");
    TEXTMETRIC metrics;
    GetFontMetrics(metrics, 100, "Arial");
    EXPECT_EQ(once.cy, LONG((metrics.tmHeight + metrics.tmExternalLeading) * 254.0 / 96));
    EXPECT_NEAR(twice.cx, 2 * once.cx, 2);
    EXPECT_NEAR(larger.cx, 2 * once.cx, 0.1 * once.cx);
    // The same order of size as the PDF font: a 10-point word of six letters is 8 to 14 mm.
    EXPECT_GT(once.cx, 80);
    EXPECT_LT(once.cx, 140);
}

struct RowCase {
    int size;
    int spacing;
    int minimum;  // of the font size's class
};

TEST(OwnerDrawItemHeight, TheRowFitsTheListFontPlusItsSpacing)
{
    for (const RowCase& c : {RowCase{100, 9, 20}, RowCase{90, 0, 16}, RowCase{140, 0, 24}}) {
        ItemListFont() = ListFontSetting{c.size, c.spacing};
        TEXTMETRIC metrics;
        GetFontMetrics(metrics, c.size, GetDefaultFontFace());
        const int h = metrics.tmHeight;
        const int expected = std::max(c.spacing + h + h / 4 + int(metrics.tmExternalLeading), std::max(h, c.minimum) + h / 4);
        EXPECT_EQ(CalcOwnerDrawItemHeight(), expected) << c.size;
        EXPECT_GE(CalcOwnerDrawItemHeight(), h + c.spacing);
    }
}

TEST(OwnerDrawItemHeight, AnUnsetFontSizeBecomesNinetyTenths)
{
    ItemListFont() = ListFontSetting{-1, 0};
    const int unset = CalcOwnerDrawItemHeight();
    EXPECT_EQ(ItemListFont().pointSize, 90);
    EXPECT_EQ(CalcOwnerDrawItemHeight(), unset);
}

} // namespace
