// Pictures: decoding by content, the EXIF orientation and the eight turns, CImage's drawing rule,
// image lists masked on 0x800080, and anti-aliased drawing.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/CanvasSupport.h"
#include "tests/support/ExifJpeg.h"
#include "platform/gui/gdi/CImage.h"
#include "platform/gui/gdi/CImageList.h"
#include "platform/gui/gdi/DecodedImage.h"
#include "platform/gui/gdi/Graphics.h"
#include "platform/gui/gdi/PixelSurface.h"

using namespace guitest;
using platform::gui::DecodedImage;
using platform::gui::RotateFlipType;

namespace {

using Bytes = std::string;

// A PNG of the pixels given row by row (0xAARRGGBB, not premultiplied).
Bytes Png(int width, int height, const std::vector<uint32_t>& argb)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* data = cairo_image_surface_get_data(s);
    // Cairo keeps ARGB32 premultiplied, so each colour channel is scaled by the alpha before it is
    // stored. 0x40FF8000 has alpha 64: red becomes 255 * 64 / 255 = 64 and green 128 * 64 / 255 =
    // 32. The PNG writer divides the alpha out again, and the file holds the straight colour that
    // was asked for. The vector must hold at least width * height values, as nothing checks the
    // index.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y * width + x)];
            const uint32_t a = p >> 24;
            auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a / 255) << shift; };
            reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = (a << 24) | pre(16) | pre(8) | pre(0);
        }
    // The pixels were written behind cairo's back; it has to be told before it reads the surface
    // for the PNG.
    cairo_surface_mark_dirty(s);
    Bytes out;
    // Cairo hands the file over in pieces, so the callback appends each one to the string passed
    // as its closure. The lambda captures nothing, which lets it convert to the plain function
    // pointer cairo takes.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<Bytes*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// A JPEG 16 x 8, its left half red and its right half blue, with an EXIF orientation.
Bytes JpegWithOrientation(int orientation)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows are found by the rowstride, not by 16 * 3, because the pixbuf may pad them.
            guchar* p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 3;
            p[0] = x < 8 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 8 ? 0 : 255;
        }
    // JPEG is lossy, so tests on this picture compare colours with Near, and at points away from
    // the edge at x = 8.
    const Bytes jpeg = guitest::EncodeJpeg(pixbuf);
    g_object_unref(pixbuf);
    return guitest::WithExifOrientation(jpeg, orientation);
}

// A 2 x 1 24-bit BMP: red, then green.
Bytes Bmp()
{
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
                                 0, 0, 255, 0, 255, 0, 0, 0};                     // one row, padded
    // The length is given explicitly: the data is full of zero bytes, and the first of them would
    // end a C string.
    return Bytes(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// The classic 1 x 1 GIF whose one pixel is transparent.
Bytes TransparentGif()
{
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                                 0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    return Bytes(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Reads one pixel from the image's own surface as a COLORREF. The alpha byte is dropped and the
// channels are returned as stored, so exact colours are compared only for opaque pixels. The
// coordinates are not checked against the image's size.
COLORREF PixelOf(const DecodedImage& image, int x, int y)
{
    cairo_surface_t* s = image.Surface();
    cairo_surface_flush(s);
    const uint32_t v = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
    return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
}

// Compares channel by channel, with the bound included: at the default of 24, a red of 231 passes
// for 255 and 230 does not.
bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(DecodedImage, EachFormatIsRecognisedByItsContent)
{
    DecodedImage image;
    std::string error;
    // The second pixel is half transparent, which makes this a picture with alpha; the first is
    // opaque red, so its colour reads back exactly.
    const Bytes png = Png(3, 2, {0xFFFF0000, 0x80000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
    ASSERT_TRUE(image.Load(png.data(), png.size(), &error)) << error;
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(255, 0, 0));

    // The same object is loaded again without being reset. HasAlpha was true after the PNG and
    // must be false now, so a load has to replace the earlier picture's properties along with its
    // pixels.
    const Bytes bmp = Bmp();
    ASSERT_TRUE(image.Load(bmp.data(), bmp.size(), &error)) << error;
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(image, 1, 0), RGB(0, 255, 0));
    EXPECT_FALSE(image.HasAlpha());

    const Bytes gif = TransparentGif();
    ASSERT_TRUE(image.Load(gif.data(), gif.size(), &error)) << error;
    EXPECT_TRUE(image.HasAlpha());
    // Orientation 1 means upright, the value expected of a picture that carries no EXIF data.
    EXPECT_EQ(image.ExifOrientation(), 1);
}

TEST(DecodedImage, WhatIsNoPictureFailsAndLeavesThePreviousOne)
{
    DecodedImage image;
    const Bytes bmp = Bmp();
    // This picture has to survive the failed loads below.
    ASSERT_TRUE(image.Load(bmp.data(), bmp.size()));
    std::string error;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    EXPECT_FALSE(image.Load(svg.data(), svg.size(), &error)) << "only the picture formats, by content";
    EXPECT_FALSE(error.empty());
    // Half of the PNG still begins with the right signature, so its content is recognised and the
    // failure has to come from the missing remainder.
    const Bytes png = Png(2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    EXPECT_FALSE(image.Load(png.data(), png.size() / 2)) << "a truncated file";
    EXPECT_FALSE(image.Load(nullptr, 0));
    EXPECT_FALSE(image.LoadFile("/nonexistent/picture.png", &error));
    // The truncated PNG was also 2 wide but all black; the green pixel is what shows that the BMP
    // is still there.
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(PixelOf(image, 1, 0), RGB(0, 255, 0));
}

TEST(DecodedImage, AJpegWithOrientationSixStandsUpWithItsSidesExchanged)
{
    const Bytes jpeg = JpegWithOrientation(6);
    DecodedImage image;
    ASSERT_TRUE(image.Load(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image.ExifOrientation(), 6);
    EXPECT_EQ(image.Width(), 16) << "loading does not turn";
    image.ApplyExifOrientation();
    EXPECT_EQ(image.Width(), 8);
    EXPECT_EQ(image.Height(), 16);
    // A clockwise quarter turn takes (x, y) of the 16 x 8 picture to (7 - y, x). So (4, 3) comes
    // from (3, 3) in the red half, and (4, 12) from (12, 3) in the blue half.
    EXPECT_TRUE(Near(PixelOf(image, 4, 3), RGB(255, 0, 0))) << "the left half is on top after a quarter turn clockwise";
    EXPECT_TRUE(Near(PixelOf(image, 4, 12), RGB(0, 0, 255)));
}

TEST(DecodedImage, ASideBeyondWhatASurfaceHoldsIsScaledDownAndNoSurfaceIsMadeTooLarge)
{
    // A 43-byte GIF declaring 32769 x 1, and a 40000 x 20 panorama.
    struct Case { const char* file; int width, height; } cases[] = {
        {"wide-32769x1.gif", 32767, 1},
        {"panorama-40000x20.png", 32767, 16},
    };
    // Both sides shrink by the same factor: 32767 / 40000 is about 0.819, which makes the height
    // of 20 about 16.4, hence 16. The width may be off by one from rounding, the height may not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(VEK_SOURCE_DIR "/fuzz/corpus/DecodeImage/") + c.file, std::ios::binary);
        // The stream buffer iterator takes the bytes as they are, without skipping whitespace as
        // formatted input would. The check after it stops the test if the file could not be read.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(bytes.empty());
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(image.Load(bytes.data(), bytes.size(), &error)) << error;
        EXPECT_LE(std::abs(image.Width() - c.width), 1);
        EXPECT_EQ(image.Height(), c.height);
        // The other two ways of decoding take the same bytes, and must cope with the oversized
        // side as well.
        CImage bitmap;
        EXPECT_EQ(bitmap.LoadFromMemory(bytes.data(), bytes.size()), S_OK);
        platform::gui::RgbaPixels pixels;
        ASSERT_TRUE(platform::gui::DecodeRgba(bytes.data(), bytes.size(), pixels));
        EXPECT_LE(pixels.width, platform::gui::kMaxSurfaceSide);
    }

    // 32768 is one more than the longest side accepted above, and the next call shows that the
    // height is limited as the width is. Both fail with a null handle.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 32768, 1), nullptr);
    EXPECT_EQ(CreateBitmap(1, 40000, 1, 32, nullptr), nullptr);
    HIMAGELIST list = ImageList_Create(48, 48, ILC_COLOR32, 1, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(ImageList_SetImageCount(list, 1000)) << "a strip of 48000 pixels";
    // The list was created with room for one image but holds none, and the refused growth must
    // leave that count alone.
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    ImageList_Destroy(list);
}

// The GIF loader fills its whole logical screen before anything is scaled: 35 bytes declaring
// 32769 x 51969 would ask for 6.8 GB.
TEST(DecodedImage, AGifWhoseScreenPassesThePixelLimitIsRefusedBeforeItIsDecoded)
{
    std::ifstream in(VEK_SOURCE_DIR "/fuzz/corpus/DecodeImage/huge-screen.gif", std::ios::binary);
    const Bytes huge((std::istreambuf_iterator<char>(in)), {});
    // The exact size confirms that the expected file was read; an empty string would also fail to
    // load, but for another reason.
    ASSERT_EQ(huge.size(), 35u);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(image.Load(huge.data(), huge.size(), &error));
    // The text tells the refusal by size apart from a decoder that failed halfway.
    EXPECT_EQ(error, "the picture is too large");
    platform::gui::RgbaPixels pixels;
    EXPECT_FALSE(platform::gui::DecodeRgba(huge.data(), huge.size(), pixels));

    // A small GIF must still load, into the very object that has just refused the huge one.
    const unsigned char small[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                   0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x02, 0x05, 0x00, 0x3B};
    ASSERT_TRUE(image.Load(small, sizeof small, &error)) << error;
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(PixelOf(image, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(image, 1, 0), RGB(255, 255, 255));
}

TEST(DecodeRgba, KeepsTheFilesOwnColoursAndOrientationAndRefusesWhatImageRefuses)
{
    const Bytes png = Png(2, 1, {0x40FF8000, 0xFF0000FF});
    platform::gui::RgbaPixels pixels;
    ASSERT_TRUE(platform::gui::DecodeRgba(png.data(), png.size(), pixels));
    ASSERT_EQ(pixels.width, 2);
    ASSERT_EQ(pixels.height, 1);
    // The bytes are in the order red, green, blue, alpha, whatever the machine's byte order.
    // Premultiplied storage would have given 0x40, 0x20, 0x00 for the first pixel's colours.
    EXPECT_EQ(pixels.rgba, (std::vector<uint8_t>{0xFF, 0x80, 0x00, 0x40, 0x00, 0x00, 0xFF, 0xFF}))
        << "straight alpha: a faint pixel keeps its exact colour";

    const Bytes jpeg = JpegWithOrientation(6);
    ASSERT_TRUE(platform::gui::DecodeRgba(jpeg.data(), jpeg.size(), pixels));
    EXPECT_EQ(pixels.exifOrientation, 6);
    EXPECT_EQ(pixels.width, 16) << "not turned";

    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    std::string error;
    EXPECT_FALSE(platform::gui::DecodeRgba(svg.data(), svg.size(), pixels, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::gui::DecodeRgba(png.data(), png.size() / 2, pixels));
    // The 16 is left over from the JPEG; the PNG, had it been decoded, would have given 2.
    EXPECT_EQ(pixels.width, 16) << "a failure leaves the pixels as they were";
}

TEST(DecodedImage, EveryOrientationHasItsTurn)
{
    // 3 x 2 with a marked top-left pixel; where it ends up after setting each orientation upright.
    struct Case {
        int orientation;
        RotateFlipType type;
        int width, height, markX, markY;
    };
    // The turn comes first and the flip second, which matters for 5 and 7. For 5, the quarter turn
    // takes the mark from (0, 0) to (1, 0) in a picture 2 wide, and the flip brings it back to (0,
    // 0). Flipping first would end at (1, 2), which is the result for 7.
    const Case cases[] = {
        {1, RotateFlipType::RotateNoneFlipNone, 3, 2, 0, 0}, {2, RotateFlipType::RotateNoneFlipX, 3, 2, 2, 0},
        {3, RotateFlipType::Rotate180FlipNone, 3, 2, 2, 1},  {4, RotateFlipType::Rotate180FlipX, 3, 2, 0, 1},
        {5, RotateFlipType::Rotate90FlipX, 2, 3, 0, 0},      {6, RotateFlipType::Rotate90FlipNone, 2, 3, 1, 0},
        {7, RotateFlipType::Rotate270FlipX, 2, 3, 1, 2},     {8, RotateFlipType::Rotate270FlipNone, 2, 3, 0, 2},
    };
    const Bytes png = Png(3, 2, {0xFFFF0000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        EXPECT_EQ(platform::gui::RotateFlipForExifOrientation(c.orientation), c.type);
        // Each case decodes afresh, since RotateFlip changes the image in place and turns would
        // add up.
        DecodedImage image;
        ASSERT_TRUE(image.Load(png.data(), png.size()));
        image.RotateFlip(c.type);
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
        EXPECT_EQ(PixelOf(image, c.markX, c.markY), RGB(255, 0, 0));
    }
}

TEST(CImage, DrawsWithItsTransparentColourOrItsAlphaOrOpaque)
{
    const std::string path = ::testing::TempDir() + "window-system-cimage.png";
    {
        const Bytes png = Png(2, 1, {0x80000000, 0xFF800080});
        std::ofstream(path, std::ios::binary) << png;
    }
    CImage image;
    ASSERT_EQ(image.Load(path.c_str()), S_OK);
    // The file goes away as soon as it is loaded, so all the drawing below works from what the
    // image holds itself.
    std::remove(path.c_str());
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetBPP(), 32);

    Canvas c(6, 1);
    c.dc.FillSolidRect(0, 0, 6, 1, kRed);
    image.Draw(c.dc, 0, 0);  // alpha: half black over red
    // Alpha 128 lets 127/255 of the red through: 255 * 127 / 255 = 127, give or take rounding.
    EXPECT_NEAR(GetRValue(c.dc.GetPixel(0, 0)), 127, 2);
    EXPECT_EQ(c.dc.GetPixel(1, 0), kKey);
    // From here on the second pixel, opaque in the file, counts as transparent. Drawn at x = 2 it
    // falls on column 3, which must keep the red fill.
    image.SetTransparentColorValue(kKey);
    image.Draw(c.dc, 2, 0);
    EXPECT_EQ(c.dc.GetPixel(3, 0), kRed) << "the transparent colour is left out";

    CImage opaque;
    ASSERT_TRUE(opaque.Create(1, 1, 32));
    opaque.SetPixel(0, 0, kBlue);
    EXPECT_EQ(opaque.GetPixel(0, 0), kBlue);
    HDC own = opaque.GetDC();
    // The single pixel is stretched over columns 4 and 5; the second is the one checked.
    opaque.Draw(c.dc, RECT{4, 0, 6, 1});  // stretched, while its own DC is out
    opaque.ReleaseDC();
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(c.dc.GetPixel(5, 0), kBlue);
    EXPECT_EQ(image.Load("/nonexistent.png"), E_FAIL);
}

TEST(CImageList, StripsAreCutIntoMaskedImagesThatDrawTransparently)
{
    // Three 2 x 2 images: red, blue, black, each with its top-left pixel in the mask colour.
    Canvas strip(6, 2);
    strip.dc.FillSolidRect(0, 0, 2, 2, kRed);
    strip.dc.FillSolidRect(2, 0, 2, 2, kBlue);
    strip.dc.FillSolidRect(4, 0, 2, 2, kBlack);
    for (int i = 0; i < 3; ++i) strip.dc.SetPixelV(i * 2, 0, kKey);

    CImageList list;
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1));
    // The strip is 6 wide and the images 2, so one call adds three. It returns the index of the
    // first, 0, and the list has to grow beyond the one image it was created for.
    EXPECT_EQ(list.Add(&strip.bitmap, kKey), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 2);

    Canvas c(4, 2);
    list.Draw(&c.dc, 1, POINT{0, 0}, ILD_NORMAL);
    // The dots are canvas left untouched: the masked top-left pixel of the blue image, and the
    // columns to the right of it.
    EXPECT_EQ(c.Rows(), (std::vector<std::string>{".b..", "bb.."}));
    list.SetBkColor(kBlack);
    list.Draw(&c.dc, 0, POINT{2, 0}, ILD_NORMAL);
    EXPECT_EQ(c.Row(0), ".b#r") << "with a background colour the mask shows it";
    // This goes over the previous drawing: (3, 0) turns from red to blue and (2, 0) stays black.
    list.Draw(&c.dc, 1, POINT{2, 0}, ILD_TRANSPARENT);
    EXPECT_EQ(c.Row(0), ".b#b");

    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 2);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    // Removing the first image moves the others down, so index 1 is now the black one and starts
    // at 1 * 2 = 2 in the strip.
    EXPECT_EQ(info.rcImage.left, 2);
    Canvas mask(4, 2);
    // The mask bitmap belongs to the list: it is only borrowed for reading, and is selected out
    // again before the list draws or goes away.
    CBitmap* old = mask.dc.SelectObject(CBitmap::FromHandle(info.hbmMask));
    EXPECT_EQ(mask.dc.GetPixel(2, 0), kWhite) << "the mask is white where the image is transparent";
    EXPECT_EQ(mask.dc.GetPixel(3, 0), kBlack);
    mask.dc.SelectObject(old);
    EXPECT_FALSE(list.Draw(&c.dc, 5, POINT{0, 0}, ILD_NORMAL));
}

TEST(Graphics, ShapesAreSmoothLinesCrispAndTransformsTurnThem)
{
    Canvas c(40, 40);
    platform::gui::Graphics g(c.dc);
    EXPECT_EQ(g.FillEllipse(kBlack, 5, 5, 30, 30), platform::gui::GraphicsStatus::Ok);
    EXPECT_EQ(c.dc.GetPixel(20, 20), kBlack);
    bool blended = false;
    // Row 20 crosses the circle near x = 5 and x = 35. A '?' stands for a colour other than the
    // plain ones the canvas has letters for, and one such pixel is enough.
    for (int x = 0; x < 40 && !blended; ++x)
        if (c.Row(20)[static_cast<size_t>(x)] == '?') blended = true;
    EXPECT_TRUE(blended) << "the edge is anti-aliased";

    Canvas lines(10, 10);
    platform::gui::Graphics h(lines.dc);
    // The line runs from -1 to 11, past both sides of the 10-pixel canvas, so the shape of its
    // ends cannot affect the row.
    h.DrawLine(kBlack, 1, -1, 2, 11, 2);
    EXPECT_EQ(lines.Row(2), "##########") << "a one-pixel line on a whole coordinate covers its row exactly";
    EXPECT_EQ(lines.Row(1), "..........");
    // The later transform applies to the points first: (4, 0) to (8, 0) is turned to (0, 4) to (0,
    // 8), then moved to x = 7, and (7, 6) lies in its middle. In the other order the line would
    // start at (0, 11), below the canvas.
    h.TranslateTransform(7, 0);
    h.RotateTransform(90);
    h.DrawLine(kRed, 1, 4, 0, 8, 0);
    EXPECT_EQ(lines.dc.GetPixel(7, 6), kRed) << "turned a quarter clockwise around (7, 0)";
    // A pen width of 0 is refused, and the status is also kept for GetLastStatus.
    EXPECT_EQ(h.DrawLine(kBlack, 0, 0, 0, 1, 1), platform::gui::GraphicsStatus::InvalidParameter);
    EXPECT_EQ(h.GetLastStatus(), platform::gui::GraphicsStatus::InvalidParameter);
}

} // namespace
