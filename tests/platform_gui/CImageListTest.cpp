// Image lists: masked images added from a strip, drawn transparent, on a background colour or
// blended with the highlight colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gui/CDC.h"
#include "platform/gui/CImageList.h"
#include "platform/gui/WinUser.h"

namespace {

// Builds a small strip of pixels, puts it into an image list and reads back what the list draws on
// a white canvas. SetUp prepares the strip and the canvas but not the list, so a test must call
// Create with its own flags before Add and Draw. White serves as the sign of an untouched pixel,
// because no image in the strip contains it.
constexpr COLORREF kMask = 0x800080;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kWhite = 0xFFFFFF;

// A strip of three 2 x 2 images: red, green and red, each with its top-left pixel masked.
HBITMAP MakeStrip()
{
    const COLORREF colors[3] = {kRed, kGreen, kRed};
    std::vector<uint32_t> bits(6 * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) {
            // Only x = 0, 2 and 4 in the top row get the mask colour; elsewhere x / 2 picks the
            // image, so x = 3 is green.
            const COLORREF c = (x % 2 == 0 && y == 0) ? kMask : colors[x / 2];
            // A COLORREF keeps red in its low byte while a 32-bit pixel keeps blue there, so the
            // channels are swapped: kRed 0x0000FF becomes 0xFFFF0000.
            bits[y * 6 + x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return ::CreateBitmap(6, 2, 1, 32, bits.data());
}

class CImageListTest : public ::testing::Test {
protected:
    CImageList list;
    CBitmap strip;
    CDC canvas;
    CBitmap canvasBitmap;

    void SetUp() override
    {
        strip.Attach(MakeStrip());
        canvas.CreateCompatibleDC(nullptr);
        canvasBitmap.CreateCompatibleBitmap(&canvas, 8, 2);
        canvas.SelectObject(&canvasBitmap);
        canvas.FillSolidRect(0, 0, 8, 2, kWhite);
    }
};

TEST_F(CImageListTest, AddSplitsTheStripAndDrawLeavesMaskedPixels)
{
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1));
    EXPECT_EQ(list.Add(&strip, kMask), 0);
    // Add returns the index of the first image it added, so the second strip of three starts at 3
    // and its green image is number 4.
    EXPECT_EQ(list.Add(&strip, kMask), 3);  // grows past its initial count
    EXPECT_EQ(list.GetImageCount(), 6);
    ASSERT_TRUE(list.Draw(&canvas, 1, CPoint(0, 0), ILD_NORMAL));
    ASSERT_TRUE(list.Draw(&canvas, 4, CPoint(2, 0), ILD_TRANSPARENT));
    EXPECT_EQ(canvas.GetPixel(0, 0), kWhite);
    EXPECT_EQ(canvas.GetPixel(1, 0), kGreen);
    EXPECT_EQ(canvas.GetPixel(0, 1), kGreen);
    EXPECT_EQ(canvas.GetPixel(2, 0), kWhite);
    EXPECT_EQ(canvas.GetPixel(3, 1), kGreen);
    // Six images have the indexes 0 to 5, so 6 is the first one refused.
    EXPECT_FALSE(list.Draw(&canvas, 6, CPoint(0, 0), ILD_NORMAL));
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(2, &info));
    // Image 2 starts after two images of width 2, at x = 4.
    EXPECT_EQ(info.rcImage.left, 4);
    EXPECT_EQ(info.rcImage.bottom, 2);
}

TEST_F(CImageListTest, WithoutTheMaskFlagEveryPixelIsOpaque)
{
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24, 3, 1));
    list.Add(&strip, kMask);
    list.Draw(&canvas, 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(canvas.GetPixel(0, 0), kMask);
}

TEST_F(CImageListTest, ABackgroundColourFillsMaskedPixelsOfNormalDrawsOnly)
{
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 3, 1));
    list.Add(&strip, kMask);
    // SetBkColor returns the previous colour, which shows that a new list has none; 0 is black.
    EXPECT_EQ(list.SetBkColor(0), CLR_NONE);
    list.Draw(&canvas, 0, CPoint(0, 0), ILD_NORMAL);
    list.Draw(&canvas, 0, CPoint(2, 0), ILD_TRANSPARENT);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0u);
    EXPECT_EQ(canvas.GetPixel(2, 0), kWhite);
}

TEST_F(CImageListTest, SelectedImagesAreBlendedHalfWithTheHighlight)
{
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 3, 1));
    list.Add(&strip, kMask);
    list.Draw(&canvas, 0, CPoint(0, 0), ILD_SELECTED);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF blended = canvas.GetPixel(1, 1);
    // Pure red has 255 red and no blue, so half of the highlight is added to 127.5 for red and to
    // nothing for blue. The tolerance of 1 allows either rounding.
    EXPECT_NEAR(GetRValue(blended), (255 + GetRValue(highlight)) / 2, 1);
    EXPECT_NEAR(GetBValue(blended), GetBValue(highlight) / 2, 1);
    EXPECT_EQ(canvas.GetPixel(0, 0), kWhite);  // the mask stays out
}

TEST_F(CImageListTest, RemoveClosesTheGap)
{
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 3, 1));
    list.Add(&strip, kMask);
    ASSERT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 2);
    list.Draw(&canvas, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(canvas.GetPixel(1, 1), kGreen);
    // An index of -1 removes all the images at once.
    ASSERT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

} // namespace
