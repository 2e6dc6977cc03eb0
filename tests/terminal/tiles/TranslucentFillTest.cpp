#include <gtest/gtest.h>

#include "foundation/gui/CBitmapDC.h"
#include "terminal/tiles/TranslucentFill.h"
#include "tests/ui/UiTestSupport.h"

namespace {

COLORREF Pattern(int x, int y) { return RGB((x * 7 + y) & 0xFF, (y * 5 + x * 3) & 0xFF, (x * y + 11) & 0xFF); }

class TranslucentFillTest : public uitest::UiTest {};

// Blended band by band, a rectangle of any height around the band's rows gets the pixels of one
// blend from a source of its own size, and nothing outside it changes; a wider rectangle after a
// narrower one of the same colour, and other colours, are blended alike.
TEST_F(TranslucentFillTest, BandsGiveThePixelsOfOneBlend)
{
    constexpr int kWidth = 96, kHeight = 2 * TranslucentFill::kBandRows + 12;
    struct Case {
        RECT rect;
        COLORREF color;
        BYTE alpha;
    } cases[] = {
        {{3, 4, 40, 5}, RGB(200, 30, 90), 128},                                     // one row
        {{3, 4, 40, 4 + TranslucentFill::kBandRows - 1}, RGB(200, 30, 90), 128},    // a band but one
        {{3, 4, 40, 4 + TranslucentFill::kBandRows}, RGB(200, 30, 90), 77},         // a band
        {{0, 1, 60, 2 + TranslucentFill::kBandRows}, RGB(200, 30, 90), 200},        // a band and one, wider
        {{5, 0, kWidth, kHeight}, RGB(10, 240, 60), 255},                           // several bands, to the edges
        {{-6, -3, 20, 50}, RGB(0, 0, 0), 1},                                        // starting outside the target
    };
    TranslucentFill fill;
    for (const Case& c : cases) {
        CBitmapDC banded(nullptr, kWidth, kHeight), whole(nullptr, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                banded.SetPixel(x, y, Pattern(x, y));
                whole.SetPixel(x, y, Pattern(x, y));
            }
        fill.Fill(banded, c.color, c.alpha, c.rect);

        const int width = c.rect.right - c.rect.left, height = c.rect.bottom - c.rect.top;
        CBitmapDC source(&whole, width, height);
        source.FillSolidRect(0, 0, width, height, c.color);
        BLENDFUNCTION blend{};
        blend.BlendOp = AC_SRC_OVER;
        blend.SourceConstantAlpha = c.alpha;
        whole.AlphaBlend(c.rect.left, c.rect.top, width, height, &source, 0, 0, width, height, blend);

        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(banded.GetPixel(x, y), whole.GetPixel(x, y))
                    << "rect " << c.rect.left << "," << c.rect.top << "-" << c.rect.right << "," << c.rect.bottom << " at " << x
                    << "," << y;
    }
}

} // namespace
