#include <gtest/gtest.h>

#include "foundation/gui/CBitmapDC.h"
#include "terminal/tiles/PackedPixels.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// A different colour in every pixel, each channel running through its whole range.
COLORREF Pattern(int x, int y) { return RGB((x * 7 + y) & 0xFF, (y * 5 + x * 3) & 0xFF, (x * y + 11) & 0xFF); }

class PackedPixelsTest : public uitest::UiTest {};

// A piece taken from one place and put back in parts, to other places and cut at its edges,
// gives the same pixels a blit would.
TEST_F(PackedPixelsTest, PartsPutBackAreThePixelsTaken)
{
    constexpr int kSide = 64;
    CBitmapDC source(nullptr, kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) source.SetPixel(x, y, Pattern(x, y));
    PackedPixels kept;
    PackedPixels::Scratch scratch;
    ASSERT_TRUE(kept.Take(scratch, source, 10, 20, 30, 25));  // (10, 20) to (40, 45)

    struct Case {
        RECT part;  // relative to the kept piece
        POINT to;
    } cases[] = {
        {{0, 0, 30, 25}, {10, 20}},   // all of it, where it came from
        {{5, 3, 17, 11}, {0, 0}},     // a middle part, elsewhere
        {{20, 15, 40, 35}, {30, 30}}, // reaching past its right and bottom edges
        {{-4, -2, 6, 5}, {8, 8}},     // starting before its left and top edges
    };
    for (const Case& c : cases) {
        CBitmapDC target(nullptr, kSide, kSide);
        target.FillSolidRect(0, 0, kSide, kSide, RGB(1, 2, 3));
        kept.Put(scratch, target, c.to.x, c.to.y, c.part);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int px = x - c.to.x + c.part.left, py = y - c.to.y + c.part.top;  // in the piece
                const bool inPart = px >= std::max<LONG>(c.part.left, 0) && px < std::min<LONG>(c.part.right, 30) &&
                                    py >= std::max<LONG>(c.part.top, 0) && py < std::min<LONG>(c.part.bottom, 25);
                const COLORREF want = inPart ? Pattern(px + 10, py + 20) : RGB(1, 2, 3);
                ASSERT_EQ(target.GetPixel(x, y), want) << "part at " << c.to.x << "," << c.to.y << ": " << x << "," << y;
            }
    }
}

// Pieces of every width around the steps of four pixels that the packing takes at once, rows
// after rows, come back whole.
TEST_F(PackedPixelsTest, PiecesOfAnyWidthComeBackWhole)
{
    constexpr int kSide = 32;
    CBitmapDC source(nullptr, kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) source.SetPixel(x, y, Pattern(x, y));
    PackedPixels::Scratch scratch;
    for (int width = 1; width <= 13; ++width) {
        PackedPixels kept;
        ASSERT_TRUE(kept.Take(scratch, source, 3, 2, width, 5));
        CBitmapDC target(nullptr, kSide, kSide);
        target.FillSolidRect(0, 0, kSide, kSide, RGB(1, 2, 3));
        kept.Put(scratch, target, 3, 2, RECT{0, 0, width, 5});
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool inPiece = x >= 3 && x < 3 + width && y >= 2 && y < 7;
                ASSERT_EQ(target.GetPixel(x, y), inPiece ? Pattern(x, y) : RGB(1, 2, 3))
                    << "width " << width << ": " << x << "," << y;
            }
    }
}

} // namespace
