// Recolouring, scaling, blits and loading of framework bitmaps against small expected images.
#include <gtest/gtest.h>

#include "tests/foundation_gui/BitmapFixtures.h"
#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CNewBitmapX.h"
#include "platform/Exceptions.h"

using namespace bitmaptest;

namespace {

// The bitmap takes over the handle made from the art, and the tests compare its pixels row by row
// from the top.
class CNewBitmapXTest : public ::testing::Test {
protected:
    CNewBitmapX bitmap;
    void Set(const std::vector<std::string>& art) { ASSERT_TRUE(bitmap.Attach(MakeArt(art))); }
    std::vector<COLORREF> Pixels() { return PixelsOf(bitmap); }
};

TEST_F(CNewBitmapXTest, ColorizeMapsGreyLevelsBetweenDarkAndLight)
{
    Set({".Wg"});
    // Black becomes the first colour and white the second; levels between are mixed per channel
    // and truncated.
    ASSERT_TRUE(bitmap.Colorize(0x3C3C3C, kWhite));
    // 60 x (1 - 128/255) + 255 x 128/255 = 157.9
    EXPECT_EQ(Pixels(), (std::vector<COLORREF>{0x3C3C3C, kWhite, RGB(157, 157, 157)}));
}

TEST_F(CNewBitmapXTest, ColorizeOnColorTurnsTheMaskAndWhiteIntoTheColourAndBlackIntoWhite)
{
    Set({".Wmg"});
    // The direction is opposite to Colorize: white gives the full colour and black gives white.
    // The mask is matched as a colour of its own and not by its grey level.
    ASSERT_TRUE(bitmap.ColorizeOnColor(RGB(0, 0, 200)));
    // Grey 128: the colour x t + 255 x (1 - t).
    const BYTE mixedRed = static_cast<BYTE>(255 * (1 - 128 / 255.0));
    // Blue comes to about 100.4 + 127 = 227.4 and is cut to 227.
    const BYTE mixedBlue = static_cast<BYTE>(200 * 128 / 255.0 + 255 * (1 - 128 / 255.0));
    EXPECT_EQ(Pixels(), (std::vector<COLORREF>{kWhite, RGB(0, 0, 200), RGB(0, 0, 200), RGB(mixedRed, mixedRed, mixedBlue)}));
}

TEST_F(CNewBitmapXTest, MakeDisabledLightensGreysAndKeepsTheMask)
{
    Set({".mWlgr"});
    // Each pixel becomes its channel average plus 75, capped at 255, so grey 200 turns white and
    // grey 128 gives 203. The mask has to be left out of this: its average is 85, and it would end
    // as the same grey 160 as red and no longer count as transparent.
    ASSERT_TRUE(bitmap.MakeDisabled());
    const COLORREF red = RGB(85 + 75, 85 + 75, 85 + 75);  // (255 + 0 + 0) / 3 + 75
    EXPECT_EQ(Pixels(), (std::vector<COLORREF>{RGB(75, 75, 75), kMask, kWhite, kWhite, RGB(203, 203, 203), red}));
}

TEST_F(CNewBitmapXTest, ReplaceColorAndMakeTransparentChangeExactlyOneColour)
{
    Set({"Wlr"});
    // The red pixel is black before white becomes the mask. Grey 200 stays, as only an exact match
    // is replaced.
    ASSERT_TRUE(bitmap.ReplaceColor(kRed, kBlack));
    ASSERT_TRUE(bitmap.MakeTransparent(kWhite));
    EXPECT_EQ(Pixels(), ArtPixels({"ml."}));
}

TEST_F(CNewBitmapXTest, WithoutAHandleEveryOperationFailsAndChangesNothing)
{
    CBitmapDC dc(nullptr, 4, 4);
    CBitmap target;
    EXPECT_EQ(bitmap.GetSize(), CSize(0, 0));
    EXPECT_FALSE(bitmap.Draw(&dc, 0, 0, 0));
    EXPECT_FALSE(bitmap.StretchDraw(&dc, 0, 0, 2, 2));
    EXPECT_FALSE(bitmap.StretchDrawFast(&dc, 0, 0, 2, 2));
    EXPECT_FALSE(bitmap.StretchDrawTransparent(&dc, 0, 0, 2, 2));
    EXPECT_FALSE(bitmap.StretchDrawMasked(&dc, kWhite, RECT{0, 0, 2, 2}));
    EXPECT_FALSE(bitmap.CopyTo(target, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(bitmap.CopyRectTo(target, 0, 0, 1, 1, 0, 0));
    EXPECT_FALSE(bitmap.Colorize(kBlack, kWhite));
    EXPECT_FALSE(bitmap.ColorizeOnColor(kRed));
    EXPECT_FALSE(bitmap.MakeDisabled());
    EXPECT_FALSE(bitmap.ReplaceColor(kWhite, kBlack));
    EXPECT_FALSE(bitmap.Scale(kWhite, 4, 4));
    EXPECT_FALSE(bitmap.ScaleOnWhite(4, 4));
    // The copies must fail before they create anything in the target, so it still has no handle.
    EXPECT_EQ(target.GetSafeHandle(), nullptr);
}

// A strip of 64 images of 32 px: a red square on the mask colour in each.
HBITMAP MaskedStrip(int count, int side)
{
    std::vector<COLORREF> colors;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < count * side; ++x) {
            // The column is taken within its own image, which repeats the same square along the
            // strip. With a side of 32 the square covers 8 to 23 in both directions.
            const int ix = x % side;
            const bool inside = ix >= side / 4 && ix < side * 3 / 4 && y >= side / 4 && y < side * 3 / 4;
            colors.push_back(inside ? kRed : kMask);
        }
    return MakeBitmap(count * side, side, colors);
}

TEST_F(CNewBitmapXTest, ScalingAStripKeepsTheMaskExact)
{
    ASSERT_TRUE(bitmap.Attach(MaskedStrip(64, 32)));
    // A side of -1 is worked out from the other: 2048 x 32 at height 16 gives 1024 x 16.
    ASSERT_TRUE(bitmap.Scale(kWhite, -1, 16));
    ASSERT_EQ(bitmap.GetSize(), CSize(1024, 16));
    const std::vector<COLORREF> pixels = Pixels();
    // First, middle and last image are sampled because an error in the scaled positions would add
    // up along the strip. Each square now covers about 4 to 11 of its 16 pixels, so (2, 1) is
    // outside and (8, 8) inside.
    for (int image : {0, 31, 63}) {
        const int x0 = image * 16;
        EXPECT_EQ(pixels[x0], kMask);                        // top left corner
        EXPECT_EQ(pixels[15 * 1024 + x0 + 15], kMask);       // bottom right corner
        EXPECT_EQ(pixels[1 * 1024 + x0 + 2], kMask);         // outside the square
        EXPECT_EQ(pixels[8 * 1024 + x0 + 8], kRed);          // inside it
    }
    // No pixel blends with the mask colour itself: every pixel is mask, red or a blend of red
    // and the white background.
    for (COLORREF p : pixels) {
        if (p == kMask) continue;
        // Red and white both have a red channel of 255, while the mask has 128, so a blend with
        // the mask would show as a lower value here.
        EXPECT_EQ(GetRValue(p), 255) << std::hex << p;
        // Green and blue are equal in red and in white and hence in their blends; the mask has 0
        // and 128.
        EXPECT_EQ(GetGValue(p), GetBValue(p)) << std::hex << p;
    }
}

TEST_F(CNewBitmapXTest, ScaleTakesAMissingSideFromTheAspectRatioAndRejectsNoSize)
{
    ASSERT_TRUE(bitmap.Attach(MaskedStrip(2, 8)));
    // The strip is 16 x 8, so width 8 gives height 4. The next call starts from that 8 x 4 result
    // and gets 16 x 8 by the same ratio.
    ASSERT_TRUE(bitmap.Scale(kWhite, 8, -1));
    EXPECT_EQ(bitmap.GetSize(), CSize(8, 4));
    ASSERT_TRUE(bitmap.Scale(kWhite, -1, 8));
    EXPECT_EQ(bitmap.GetSize(), CSize(16, 8));
    // Without at least one positive side there is no size to derive; the call fails and the bitmap
    // keeps its size.
    EXPECT_FALSE(bitmap.Scale(kWhite, 0, 0));
    EXPECT_FALSE(bitmap.Scale(kWhite, -1, -1));
    EXPECT_EQ(bitmap.GetSize(), CSize(16, 8));
}

TEST_F(CNewBitmapXTest, ScaleOnWhiteMasksAllWhiteWhenTheCornerWasMask)
{
    Set({"mmmmmmmm", "mmmmmmmm", "mmWWWWmm", "mmWWWWmm", "mm....mm", "mm....mm", "mmmmmmmm", "mmmmmmmm"});
    // The picture is scaled on white, and since its top left corner was mask, white is turned into
    // mask afterwards. The white block in the upper half therefore disappears and only the black
    // one is left.
    ASSERT_TRUE(bitmap.ScaleOnWhite(4, 4));
    // The picture's own white becomes mask too.
    EXPECT_EQ(Pixels(), ArtPixels({"mmmm", "mmmm", "m..m", "mmmm"}));

    // Here the corner is white, so the step back to the mask is left out and the former mask pixel
    // stays white. The height of -1 follows the square 2 x 2 source.
    CNewBitmapX plain;
    plain.Attach(MakeArt({"Wm", ".W"}));
    ASSERT_TRUE(plain.ScaleOnWhite(4, -1));
    EXPECT_EQ(plain.GetSize(), CSize(4, 4));
    EXPECT_EQ(PixelOf(plain, 0, 0), kWhite);
    EXPECT_EQ(PixelOf(plain, 3, 0), kWhite);  // the mask is on white now
    EXPECT_FALSE(plain.ScaleOnWhite(0, 4));
}

TEST_F(CNewBitmapXTest, StretchDrawMaskedPutsTheMaskBackAroundTheStretchedPicture)
{
    Set({"mmmm", "mrrm", "mrrm", "mmmm"});
    CBitmapDC dc(nullptr, 10, 10);
    dc.FillSolidRect(0, 0, 10, 10, kBlack);
    // The RECT gives edges, so 4 x 4 pixels are stretched over 8 x 8 from (1, 1) to (8, 8), each
    // covering a 2 x 2 block. Point (5, 5) falls on source pixel (2, 2), which is red.
    ASSERT_TRUE(bitmap.StretchDrawMasked(&dc, kWhite, RECT{1, 1, 9, 9}));
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);  // outside the rectangle
    EXPECT_EQ(dc.GetPixel(1, 1), kMask);
    EXPECT_EQ(dc.GetPixel(8, 8), kMask);
    EXPECT_EQ(dc.GetPixel(5, 5), kRed);
}

TEST_F(CNewBitmapXTest, DrawIsKeyedOnlyWithATransparentColour)
{
    Set({"rm", "mr"});
    CBitmapDC dc(nullptr, 4, 2);
    dc.FillSolidRect(0, 0, 4, 2, kWhite);
    // With the mask as key the white canvas shows through. A key of 0 means a plain copy, so the
    // second draw puts the mask pixels down as they are and black cannot serve as a key.
    ASSERT_TRUE(bitmap.Draw(&dc, kMask, 0, 0));
    ASSERT_TRUE(bitmap.Draw(&dc, 0, 2, 0));
    EXPECT_EQ(PixelsOf(dc.GetBitmap()), ArtPixels({"rWrm", "Wrmr"}));
}

TEST_F(CNewBitmapXTest, StretchDrawsFillTheRectangle)
{
    Set({"rW", "Wr"});
    CBitmapDC dc(nullptr, 4, 4);
    ASSERT_TRUE(bitmap.StretchDrawFast(&dc, 0, 0, 4, 4));
    // Each source pixel becomes an exact 2 x 2 block, with no blended colours at the borders.
    EXPECT_EQ(PixelsOf(dc.GetBitmap()), ArtPixels({"rrWW", "rrWW", "WWrr", "WWrr"}));
    CNewBitmapX masked;
    masked.Attach(MakeArt({"mr"}));
    dc.FillSolidRect(0, 0, 4, 4, kBlack);
    ASSERT_TRUE(masked.StretchDrawTransparent(&dc, 0, 0, 4, 2));
    // The mask half is skipped and leaves the black fill, and the lower two rows lie outside the
    // target height of 2.
    EXPECT_EQ(PixelsOf(dc.GetBitmap()), ArtPixels({"..rr", "..rr", "....", "...."}));
}

TEST_F(CNewBitmapXTest, CopyToUsesTheGivenSizeOnlyWhenItFits)
{
    Set({"rW", "W."});
    CBitmap target;
    target.Attach(MakeSolid(3, 3, kMask));
    // After the key colour come the source position, the size and the target position: the black
    // pixel at (1, 1) goes to (0, 0).
    ASSERT_TRUE(bitmap.CopyTo(target, 0, 1, 1, 1, 1, 0, 0));
    EXPECT_EQ(PixelsOf(target), ArtPixels({".mm", "mmm", "mmm"}));
    ASSERT_TRUE(bitmap.CopyTo(target, kWhite, 0, 0, 5, 5, 1, 1));  // too large: the whole bitmap, keyed
    // A 5 x 5 size exceeds the 2 x 2 source, so the whole bitmap is copied to (1, 1). Its white
    // pixels are keyed out and leave the mask of the target.
    EXPECT_EQ(PixelsOf(target), ArtPixels({".mm", "mrm", "mm."}));
}

TEST_F(CNewBitmapXTest, CopyRectToMakesATargetOfTheRectanglesSize)
{
    Set({"rrW", "W.."});
    CBitmap target;
    // The four numbers are left, top, right and bottom, so columns 1 and 2 of both rows are taken.
    // The target had no bitmap and gets one of 2 x 2; the final 5, 5 does not shift the result.
    ASSERT_TRUE(bitmap.CopyRectTo(target, 1, 0, 3, 2, 5, 5));
    EXPECT_EQ(PixelsOf(target), ArtPixels({"rW", ".."}));
}

class LoadingTest : public CNewBitmapXTest {
protected:
    // Installs the loader for the length of one test and drops its pictures afterwards, so
    // resource numbers can be reused between tests.
    ScopedBitmapResources resources;
};

TEST_F(LoadingTest, LoadStripJoinsTheResourcesLeftToRight)
{
    resources.Add(1, {"rW", "W."});
    resources.Add(2, {"m", "m", "m"});  // higher than the first: cut to its height
    // The widths add up, 2 + 1 + 2 = 5, and the height is that of the first resource. The first
    // number also becomes the id of the bitmap.
    ASSERT_TRUE(bitmap.LoadStrip({1, 2, 1}));
    EXPECT_EQ(bitmap.GetResourceId(), 1u);
    EXPECT_EQ(Pixels(), ArtPixels({"rWmrW", "W.mW."}));
    ASSERT_TRUE(bitmap.LoadStrip({1}, RGB(10, 20, 30), kRed));
    // Red is grey 85: dark x 2/3 + light x 1/3, truncated.
    EXPECT_EQ(Pixels(), (std::vector<COLORREF>{RGB(91, 13, 20), kRed, kRed, RGB(10, 20, 30)}));
}

TEST_F(LoadingTest, LoadStripFailsForAMissingResourceAndThrowsForNone)
{
    resources.Add(1, {"rW"});
    ASSERT_TRUE(bitmap.LoadStrip({1}));
    // Resource 1 is found before 99 turns out to be missing, yet the bitmap loaded earlier must
    // survive the failure.
    EXPECT_FALSE(bitmap.LoadStrip({1, 99}));
    EXPECT_EQ(Pixels(), ArtPixels({"rW"}));
    // An empty list is a wrong argument and not a failed load, hence the exception instead of
    // false.
    EXPECT_THROW(bitmap.LoadStrip({}), CInvalidArgException);
}

TEST_F(LoadingTest, LoadColorizedRecoloursAnyBitmap)
{
    resources.Add(5, {".W"});
    ASSERT_TRUE(bitmap.LoadColorized(5, kRed, kWhite));
    EXPECT_EQ(bitmap.GetResourceId(), 5u);
    EXPECT_EQ(Pixels(), (std::vector<COLORREF>{kRed, kWhite}));
    EXPECT_FALSE(bitmap.LoadColorized(6, kRed, kWhite));
}

// A pair bitmap 8 x 4: left half the classic picture in red, right half a white glyph on black.
const std::vector<std::string> kPair = {"rrrr....", "rmmr.WW.", "rmmr.WW.", "rrrr...."};

struct ThemeCase {
    int style;
    COLORREF background;
    bool touchHalf;
};

// The right half is used only when the style is not 0 and the background is dark; its black
// becomes the background and its white the glyph colour. In the other cases the left half comes
// back unchanged, mask included. Both ways the result is half the width, 4 x 4.
TEST_F(LoadingTest, PairBitmapsGiveTheClassicHalfOrTheRecolouredGlyph)
{
    resources.Add(7, kPair);
    for (const ThemeCase& c : {ThemeCase{0, 0x3C3C3C, false}, ThemeCase{1, kWhite, false}, ThemeCase{2, kWhite, false},
                               ThemeCase{1, 0x3C3C3C, true}, ThemeCase{2, RGB(0, 0, 90), true}}) {
        // The look is installed anew in each pass and removed at its end, so the load has to stay
        // inside this scope.
        ScopedLook look(c.style);
        ASSERT_TRUE(bitmap.LoadThemed(7, c.background, kRed));
        EXPECT_EQ(bitmap.GetResourceId(), 7u);
        ASSERT_EQ(bitmap.GetSize(), CSize(4, 4));
        if (c.touchHalf) {
            EXPECT_EQ(PixelOf(bitmap, 0, 0), c.background) << c.style;
            EXPECT_EQ(PixelOf(bitmap, 1, 1), kRed) << c.style;
        } else {
            EXPECT_EQ(Pixels(), ArtPixels({"rrrr", "rmmr", "rmmr", "rrrr"})) << c.style;
        }
    }
}

TEST_F(LoadingTest, WholeBitmapsAreRecolouredWhenTheyStartBlack)
{
    ScopedLook look(1, RGB(1, 2, 3));
    resources.Add(8, {".W", "W."});
    resources.Add(9, {"rW", "W."});
    resources.Add(10, {"....", ".WW."});  // twice as wide, but black at the middle of the top: not a pair
    ASSERT_TRUE(bitmap.LoadThemed(8, kBlack, GLYPH_COLOR_AUTO));  // dark background: white glyph
    EXPECT_EQ(Pixels(), ArtPixels({".W", "W."}));
    ASSERT_TRUE(bitmap.LoadThemed(8, RGB(240, 240, 240), GLYPH_COLOR_AUTO));  // light: the look's glyph colour
    EXPECT_EQ(Pixels(), (std::vector<COLORREF>{RGB(240, 240, 240), RGB(1, 2, 3), RGB(1, 2, 3), RGB(240, 240, 240)}));
    // The first pixel of this bitmap is red, so it counts as a finished picture and both colours
    // passed in are ignored.
    ASSERT_TRUE(bitmap.LoadThemed(9, kBlack, kRed));
    EXPECT_EQ(Pixels(), ArtPixels({"rW", "W."}));
    EXPECT_FALSE(bitmap.LoadThemed(11, kBlack, kRed));
}

class CommandImagesTest : public LoadingTest {
protected:
    void SetUp() override
    {
        // Stand-ins with one distinct pixel each: classic colour 24676, 24693, 24722; classic
        // mono 24671, 24692, 24721; flat colour 24697, 24699; flat mono 24696, 24698.
        for (UINT id : {24676u, 24693u, 24722u, 24697u, 24699u}) resources.Add(id, {"r"});
        for (UINT id : {24671u, 24692u, 24721u, 24696u, 24698u}) resources.Add(id, {"W"});
        // These replace the one-pixel entries. With different widths the total tells which strips
        // were joined: the classic sets give 1 + 2 + 1 = 4 and the flat sets 3 + 1 + 1 = 5.
        resources.Add(24693, {"rr"});
        resources.Add(24692, {"WW"});
        resources.Add(24697, {"rrr"});
        resources.Add(24696, {"WWW"});
    }
};

TEST_F(CommandImagesTest, TheAutomaticIdChoosesByTheBackgroundsLuminance)
{
    ScopedLook look(1);
    ASSERT_TRUE(bitmap.LoadThemed(ID_COMMAND_IMAGES_AUTO, 0x808080, kRed));  // luminance 128: mono, recoloured
    // The bitmap remembers the number it was asked for, not that of the strips chosen for it.
    EXPECT_EQ(bitmap.GetResourceId(), ID_COMMAND_IMAGES_AUTO);
    EXPECT_EQ(Pixels(), std::vector<COLORREF>(4, kRed));
    ASSERT_TRUE(bitmap.LoadThemed(ID_COMMAND_IMAGES_AUTO, 0x818181, kRed));  // 129: the coloured strips
    EXPECT_EQ(Pixels(), std::vector<COLORREF>(4, kRed));
    // With red as the glyph colour both kinds of strip look the same. Asking for black tells them
    // apart: coloured strips stay red and mono strips turn black.
    ASSERT_TRUE(bitmap.LoadThemed(ID_COMMAND_IMAGES_AUTO, 0x818181, kBlack));
    EXPECT_EQ(Pixels(), std::vector<COLORREF>(4, kRed));  // not recoloured
    ASSERT_TRUE(bitmap.LoadThemed(ID_COMMAND_IMAGES_AUTO, 0x808080, kBlack));
    EXPECT_EQ(Pixels(), std::vector<COLORREF>(4, kBlack));
}

TEST_F(CommandImagesTest, TheFlatStyleTakesItsStripsFromTheResourceTable)
{
    ScopedLook look(2);
    ASSERT_TRUE(bitmap.LoadThemed(ID_COMMAND_IMAGES_COLOR, kWhite, GLYPH_COLOR_AUTO));
    EXPECT_EQ(bitmap.GetSize(), CSize(5, 1));  // 24697, 24699, 24722
    // Recolouring by this number goes through the same choice of strips as a themed load, so the
    // style decides the width here as well.
    ASSERT_TRUE(bitmap.LoadColorized(ID_COMMAND_IMAGES_MONO, kBlack, kRed));
    EXPECT_EQ(bitmap.GetSize(), CSize(5, 1));  // 24696, 24698, 24721
    EXPECT_EQ(PixelOf(bitmap, 0, 0), kRed);
    // Takes the place of the flat look for the rest of the test. Its destructor installs no look
    // at all and does not bring the flat one back, which is harmless only at the end of the scope.
    ScopedLook classic(0);
    ASSERT_TRUE(bitmap.LoadColorized(ID_COMMAND_IMAGES_COLOR, kBlack, kRed));
    EXPECT_EQ(bitmap.GetSize(), CSize(4, 1));  // 24676, 24693, 24722
}

} // namespace
