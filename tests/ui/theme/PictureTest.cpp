// Pictures from files turned upright by their EXIF orientation, the fitted and natural-size
// drawing, the anti-aliased shapes, and what bad picture files do.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/host/Snapshot.h"
#include "tests/platform/TempDir.h"
#include "tests/support/CanvasSupport.h"
#include "tests/support/ExifJpeg.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/theme/CNewImage.h"
#include "ui/theme/GdipCanvas.h"
#include "ui/theme/ParentBackground.h"

namespace {

using guitest::Canvas;
using guitest::InkBounds;
using guitest::kBlack;
using guitest::kBlue;
using guitest::kRed;
using guitest::kWhite;

constexpr COLORREF kGreen = RGB(0, 255, 0);

// GoogleTest builds a new fixture object for every test, so each test works with a TempDir object
// of its own.
class PictureTest : public uitest::UiTest {
protected:
    // The stream is a temporary that ends with its statement, so the bytes are flushed and the
    // file is closed before the path is returned and a loader opens it. Binary mode keeps the
    // bytes as they are. Writing a name again replaces the file, which the orientation loop relies
    // on with "o.jpg".
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    platform::TempDir folder;
};

// A 24 x 16 JPEG in four quadrants, red, green / blue, white, with an EXIF orientation (an APP1
// segment with the one tag 274) unless it is 0.
std::string QuadrantJpeg(int orientation)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            // Rows are addressed through the rowstride because a pixbuf may pad them: the 24
            // pixels take 72 bytes, but the next row can start later.
            guchar* p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 3;
            const bool right = x >= 12, bottom = y >= 8;
            // The pixel (20, 3) is right and not bottom, so it gets 0, 255, 0, green; (3, 12) gets
            // 0, 0, 255, blue; (20, 12) gets 255 three times, white.
            p[0] = !bottom ? (right ? 0 : 255) : (right ? 255 : 0);
            p[1] = !bottom ? (right ? 255 : 0) : (right ? 255 : 0);
            p[2] = bottom ? 255 : 0;
        }
    const std::string jpeg = guitest::EncodeJpeg(pixbuf);
    g_object_unref(pixbuf);
    return orientation == 0 ? jpeg : guitest::WithExifOrientation(jpeg, orientation);
}

// JPEG is lossy, so each channel may be off by up to 39. The quadrant colours differ by 255 in at
// least one channel, so no more than one of them can match. A colour near none of them gives '?',
// which then shows up in the compared string.
char ColourName(COLORREF c)
{
    auto near = [c](COLORREF want) {
        return std::abs(GetRValue(c) - GetRValue(want)) < 40 && std::abs(GetGValue(c) - GetGValue(want)) < 40 &&
               std::abs(GetBValue(c) - GetBValue(want)) < 40;
    };
    return near(kRed) ? 'r' : near(kGreen) ? 'g' : near(kBlue) ? 'b' : near(kWhite) ? 'w' : '?';
}

// The colours near the picture's four corners: top left, top right, bottom left, bottom right.
std::string Corners(const CNewImage& image)
{
    // The samples lie two pixels inside the edges, clear of the blurred borders between quadrants.
    // For 24 x 16 they are (2, 2), (21, 2), (2, 13) and (21, 13); for a picture turned to 16 x 24
    // the far ones are at x = 13 and y = 21.
    const int w = image.GetWidth(), h = image.GetHeight();
    return {ColourName(image.GetPixel(2, 2)), ColourName(image.GetPixel(w - 3, 2)), ColourName(image.GetPixel(2, h - 3)),
            ColourName(image.GetPixel(w - 3, h - 3))};
}

TEST_F(PictureTest, EveryOrientationIsTurnedUprightOnce)
{
    // What EXIF says each orientation shows upright, for the stored quadrants "rgbw".
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "rgbw"}, {1, "rgbw"}, {2, "grwb"}, {3, "wbgr"}, {4, "bwrg"}, {5, "rbgw"},
        {6, "brwg"}, {7, "wgbr"}, {8, "gwrb"}, {9, "rgbw"},
    };
    // Orientation 6 asks for a quarter turn clockwise: the stored bottom left, blue, comes to the
    // top left and the stored red to the top right, hence "brwg". Case 0 has no EXIF tag at all
    // and 9 lies outside the defined range 1 to 8; both must leave the picture as stored.
    for (const auto& [orientation, corners] : cases) {
        CNewImage image;
        ASSERT_TRUE(image.LoadPicture(Write("o.jpg", QuadrantJpeg(orientation)).c_str(), kWhite)) << orientation;
        // Orientations 5 to 8 exchange the axes, so 24 x 16 must become 16 x 24. Checking the size
        // as well as the corners catches a turn that forgets to swap the sides.
        const bool across = orientation >= 5 && orientation <= 8;
        EXPECT_EQ(image.GetWidth(), across ? 16 : 24) << orientation;
        EXPECT_EQ(image.GetHeight(), across ? 24 : 16) << orientation;
        EXPECT_EQ(Corners(image), corners) << "orientation " << orientation;
    }
}

// A picture of one colour made in memory; with a transparent colour when it is not CLR_INVALID.
void Solid(CNewImage& image, int width, int height, COLORREF color, COLORREF transparent = CLR_INVALID)
{
    // A failed ASSERT returns from this helper alone, not from the test that called it, and needs
    // the helper to return void.
    ASSERT_TRUE(image.Create(width, height, 32));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixel(x, y, color);
    image.SetTransparentColorValue(transparent);
}

TEST_F(PictureTest, DrawFitBottomFillsAndDrawsTheFittedBoxOnTheBottomEdge)
{
    struct Case {
        int width, height;
        RECT target;
        RECT drawn;  // empty: nothing drawn
    };
    // In the first case the scale is 2, so 100 x 50 becomes 200 x 100 and starts at y = 200 - 100.
    // In the second it is 1, and x = 10 + (200 - 50) / 2 = 85. In the last, 2 * 100 / 300 is less
    // than one pixel and leaves a height of 0.
    const Case cases[] = {
        {100, 50, {0, 0, 200, 200}, {0, 100, 200, 200}},   // wider: full width, at the bottom
        {50, 100, {10, 0, 210, 100}, {85, 0, 135, 100}},   // taller: centred horizontally
        {30, 10, {0, 0, 60, 60}, {0, 40, 60, 60}},         // enlarged
        {3, 3, {5, 5, 8, 8}, {5, 5, 8, 8}},                // 3 px still draws
        {2, 2, {0, 0, 2, 2}, {}},                          // 2 px does not
        {300, 2, {0, 0, 100, 100}, {}},                    // a side of 0 after scaling
    };
    for (const Case& c : cases) {
        for (bool transparent : {false, true}) {
            Canvas canvas(220, 210);
            CNewImage image;
            // A transparent picture shows the fill: the drawn box is filled exactly.
            Solid(image, c.width, c.height, kRed, transparent ? kRed : CLR_INVALID);
            const CSize size = image.DrawFitBottom(&canvas.dc, kBlue, c.target);
            const RECT ink = InkBounds(canvas.dc, 220, 210);
            EXPECT_EQ(size.cx, c.drawn.right - c.drawn.left) << c.width << "x" << c.height;
            EXPECT_EQ(size.cy, c.drawn.bottom - c.drawn.top) << c.width << "x" << c.height;
            // The empty cases hold a rectangle of zeros, so a canvas without ink has to yield
            // zeros too for EqualRect to accept it.
            EXPECT_TRUE(::EqualRect(&ink, &c.drawn)) << c.width << "x" << c.height << " ink " << ink.left << ","
                                                     << ink.top << "," << ink.right << "," << ink.bottom;
            // The bottom of a rectangle is exclusive, so its last row is bottom - 1. With nothing
            // drawn that would be row -1, hence the condition.
            if (size.cx > 0)
                EXPECT_EQ(canvas.dc.GetPixel(c.drawn.left, c.drawn.bottom - 1), transparent ? kBlue : kRed);
        }
    }
}

TEST_F(PictureTest, NaturalSizeTransparentAndStretchedDrawing)
{
    CNewImage clear;
    ASSERT_TRUE(clear.Create(4, 3, 32, CImage::createAlphaChannel));  // every pixel transparent
    Canvas canvas(20, 20);
    // The picture's 4 x 3 pixels cover columns 5 to 8 and rows 6 to 8. The larger rectangle must
    // not stretch it, so row 9 stays white.
    clear.DrawAt(&canvas.dc, kWhite, RECT{5, 6, 19, 19});
    EXPECT_EQ(canvas.Row(6), ".....####...........") << "drawn over black, at the rectangle's top-left";
    EXPECT_EQ(canvas.Row(9), "....................");

    CNewImage red;
    Solid(red, 2, 2, kRed, kRed);
    Canvas keyed(8, 8);
    // CLR_INVALID as the argument stands for the colour set on the picture, here red. Every pixel
    // is red, so the call succeeds and still leaves the canvas untouched.
    EXPECT_TRUE(red.DrawTransparent(&keyed.dc, 0, 0, 8, 8, CLR_INVALID)) << "the picture's own colour";
    EXPECT_EQ(keyed.Row(3), "........");
    EXPECT_FALSE(red.DrawTransparent(nullptr, 0, 0, 8, 8, CLR_INVALID));
    // A colour given explicitly takes precedence over the picture's own. No pixel is blue, so all
    // the red appears, stretched from 2 x 2 to 8 x 8.
    EXPECT_TRUE(red.DrawTransparent(&keyed.dc, 0, 0, 8, 8, kBlue));
    EXPECT_EQ(keyed.Row(3), "rrrrrrrr") << "keyed on another colour";

    Canvas stretched(8, 8);
    // The picture's own colour is cleared first, so that its red pixels count as opaque and cover
    // the blue fill.
    red.SetTransparentColorValue(CLR_INVALID);
    red.DrawStretched(&stretched.dc, kBlue, RECT{2, 2, 6, 6});
    EXPECT_EQ(stretched.Row(1), "........");
    EXPECT_EQ(stretched.Row(4), "..rrrr..");
}

TEST_F(PictureTest, FillCircleTouchesTheTopAndIsCentredAcross)
{
    struct Case {
        RECT target;
        COLORREF color;
        RECT bounds;  // pixel centres lie on whole numbers: the outermost pixels are half covered
    };
    // The diameter is the shorter side: 40 x 20 gives 20, and x = (40 - 20) / 2 = 10. The ink runs
    // from pixel 10 to pixel 30 inclusive, so the exclusive right bound is 31, one more than the
    // diameter suggests.
    const Case cases[] = {
        {{0, 0, 40, 20}, kBlue, {10, 0, 31, 21}},  // diameter 20 at (10, 0)
        {{0, 0, 20, 40}, kBlue, {0, 0, 21, 21}},   // diameter 20 at (0, 0)
        {{3, 5, 13, 15}, kRed, {3, 5, 14, 16}},
        {{0, 0, 40, 20}, 0, {}},  // colour 0 draws nothing
    };
    for (const Case& c : cases) {
        Canvas canvas(44, 44);
        FillCircle(&canvas.dc, c.color, c.target.left, c.target.top, c.target.right, c.target.bottom);
        const RECT ink = InkBounds(canvas.dc, 44, 44);
        EXPECT_TRUE(::EqualRect(&ink, &c.bounds)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
        // With colour 0 the bounds are empty and there is no centre to look at. Otherwise the
        // middle of {10, 0, 31, 21} is (20, 10).
        if (c.color) {
            const int cx = (c.bounds.left + c.bounds.right) / 2, cy = (c.bounds.top + c.bounds.bottom) / 2;
            EXPECT_EQ(canvas.dc.GetPixel(cx, cy), c.color);
            EXPECT_EQ(canvas.dc.GetPixel(c.bounds.left, c.bounds.top), kWhite) << "round, not square";
        }
    }
}

TEST_F(PictureTest, RoundRectFillsOnlyWithAColourOtherThanBlack)
{
    Canvas canvas(40, 30);
    GdipCanvas gdip(&canvas.dc);
    // The fill colour is left at its initial value here; the first RoundRect depends on that being
    // 0.
    gdip.m_lineColor = kBlack;
    gdip.RoundRect(2, 2, 37, 27);
    EXPECT_EQ(canvas.dc.GetPixel(20, 15), kWhite) << "fill colour 0: outline only";
    EXPECT_NE(canvas.dc.GetPixel(20, 2), kWhite) << "the top edge";
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), kWhite) << "a rounded corner";

    gdip.m_fillColor = kRed;
    gdip.m_lineColor = kBlue;
    gdip.RoundRect(2, 2, 37, 27);
    EXPECT_EQ(canvas.dc.GetPixel(20, 15), kRed);

    // m_x and m_y are the current position: LineTo draws from there and then moves it to the end
    // point. Row 29 is the canvas's last row, below the rounded rectangle, so the blue found there
    // can come only from the line.
    gdip.m_x = 0;
    gdip.m_y = 29;
    gdip.m_penWidth = 1;
    gdip.LineTo(39, 29);
    EXPECT_EQ(gdip.m_x, 39);
    EXPECT_EQ(canvas.dc.GetPixel(20, 29), kBlue);
    EXPECT_EQ(gdip.m_lastStatus, platform::gui::GraphicsStatus::Ok);
}

TEST_F(PictureTest, ACanvasWithoutADcRecordsTheFailureAndGoesOn)
{
    GdipCanvas gdip(nullptr);
    // The position still advances to 10 although nothing can be drawn, so a chain of LineTo calls
    // keeps its coordinates.
    gdip.LineTo(10, 10);
    gdip.RoundRect(0, 0, 20, 20);
    EXPECT_EQ(gdip.m_lastStatus, platform::gui::GraphicsStatus::InvalidParameter);
    EXPECT_EQ(gdip.m_x, 10);
}

// A GIF that declares a side of 32769 pixels (one colour, one pixel of data).
std::string WideGif()
{
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 0x01, 0x80, 0x01, 0x00, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                                 0x2C, 0, 0, 0, 0, 0x01, 0x80, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(gif), sizeof gif);
}

TEST_F(PictureTest, ABadFileLeavesThePreviousPicture)
{
    CNewImage image;
    // Orientation 6 gives 16 x 24 and "brwg", while the JPEG behind the damaged files is 24 x 16
    // and "rgbw". A load that fails but has already replaced the size or the pixels would
    // therefore be noticed.
    ASSERT_TRUE(image.LoadPicture(Write("good.jpg", QuadrantJpeg(6)).c_str(), kWhite));
    const std::string jpeg = QuadrantJpeg(1);
    const std::string fifo = folder / "fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"missing", ""},
        {"empty.jpg", ""},
        {"truncated.jpg", jpeg.substr(0, jpeg.size() / 3)},
        {"garbage.jpg", std::string(4096, '\x5A')},
        {"header-only.jpg", jpeg.substr(0, 3)},
        {"fifo.jpg", ""},  // never waits for a writer
    };
    for (const auto& [name, bytes] : bad) {
        // These two must not go through Write: it would create the missing file, and opening a
        // FIFO for writing blocks until somebody reads from it.
        const std::string path = name == "missing" || name == "fifo.jpg" ? folder / name : Write(name, bytes);
        EXPECT_FALSE(image.LoadPicture(path.c_str(), kWhite)) << name;
        EXPECT_EQ(image.GetWidth(), 16) << name;
        EXPECT_EQ(Corners(image), "brwg") << name;
    }
    EXPECT_FALSE(image.LoadPicture(folder.Path().c_str(), kWhite)) << "a folder";
    EXPECT_FALSE(image.LoadPicture(nullptr, kWhite));

    // A picture whose name says another format loads by its content.
    EXPECT_TRUE(image.LoadPicture(Write("really-a-jpeg.png", jpeg).c_str(), kWhite));
    // The picture before was 16 wide, so 24 proves that the new one was taken over.
    EXPECT_EQ(image.GetWidth(), 24);

    // A side longer than a bitmap holds is no bad file: it is scaled down while it is decoded.
    EXPECT_TRUE(image.LoadPicture(Write("wide.gif", WideGif()).c_str(), kWhite));
    // 32767 is the largest signed 16-bit value; the declared 32769 has to come down to it.
    EXPECT_EQ(image.GetWidth(), 32767);
}

TEST_F(PictureTest, TransparentPixelsTakeTheBackgroundUnlessItIsNoColour)
{
    // A PNG of 2 x 1 pixels: transparent, then opaque red.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 2, 1);
    guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    const guchar pixels[] = {0, 0, 0, 0, 255, 0, 0, 255};
    // Two pixels of four samples, red, green, blue and alpha, make 8 bytes. With a single row the
    // rowstride plays no part.
    std::copy(pixels, pixels + 8, p);
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    // The string copies the PNG by its size, zero bytes included, so the buffer, which GLib
    // allocated, can be released with g_free right after.
    const std::string path = Write("clear.png", std::string(buffer, size));
    g_free(buffer);

    CNewImage image;
    ASSERT_TRUE(image.LoadPicture(path.c_str(), kBlue));
    EXPECT_EQ(image.GetPixel(0, 0), kBlue);
    EXPECT_EQ(image.GetPixel(1, 0), kRed);
    EXPECT_FALSE(image.HasAlphaChannel()) << "composed on the background";
    // The same file is loaded into the same object again, so the blue from the first load must be
    // gone. The transparent pixel then reads as its stored colour, 0, 0, 0.
    ASSERT_TRUE(image.LoadPicture(path.c_str(), NO_COLOR));
    EXPECT_EQ(image.GetPixel(0, 0), kBlack) << "not filled";
}

} // namespace
