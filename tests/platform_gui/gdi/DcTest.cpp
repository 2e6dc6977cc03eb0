// The device context against small expected pictures: GDI's pixel rules, clipping, bitmaps and
// their bits, blits with a colour key and alpha, gradients, mapping modes and regions.
#include <cairo-pdf.h>

#include <functional>
#include <thread>

#include "tests/support/CanvasSupport.h"
#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/gdi/SurfaceDC.h"

using namespace guitest;

namespace {

TEST(DcShapes, RectanglesAndLinesCoverThePixelsGdiCovers)
{
    Canvas c(10, 8);
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    // The right and bottom edges are exclusive: the outline runs from column 1 to 6 and row 1 to
    // 4, with the brush filling what is inside.
    c.dc.Rectangle(1, 1, 7, 5);
    c.dc.MoveTo(0, 6);
    c.dc.LineTo(5, 6);  // the end point stays out
    c.dc.MoveTo(9, 7);
    // The line starts at row 7 and leaves out its end point (9, 4), so rows 7, 6 and 5 are set.
    c.dc.LineTo(9, 4);  // upwards, from the start
    EXPECT_EQ(c.Rows(), (std::vector<std::string>{
                            "..........",
                            ".######...",
                            ".#rrrr#...",
                            ".#rrrr#...",
                            ".######...",
                            ".........#",
                            "#####....#",
                            ".........#",
                        }));
}

TEST(DcShapes, WithTheNullPenAShapeIsFilledOnePixelSmaller)
{
    Canvas c(6, 5);
    CBrush blue(kBlue);
    c.dc.SelectObject(&blue);
    c.dc.SelectStockObject(NULL_PEN);
    // With a pen this box would cover columns 1 to 4 and rows 1 to 3. Without one the fill loses
    // the last column and row, leaving 3 by 2 pixels.
    c.dc.Rectangle(1, 1, 5, 4);
    EXPECT_EQ(c.Rows(), (std::vector<std::string>{"......", ".bbb..", ".bbb..", "......", "......"}));
}

TEST(DcShapes, EllipsesStayInsideTheirBoxAndHollowBrushesLeaveTheInside)
{
    // An odd size has a true middle, column and row 10, where the outline must touch the edge.
    Canvas c(21, 21);
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    c.dc.Ellipse(0, 0, 21, 21);
    EXPECT_EQ(c.dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(c.dc.GetPixel(10, 0), kBlack) << "the outline touches the top";
    EXPECT_EQ(c.dc.GetPixel(1, 1), kWhite) << "the corner is outside";
    c.dc.SelectStockObject(HOLLOW_BRUSH);
    // FillSolidRect wipes out the red ellipse with its own colour and does not depend on the
    // selected hollow brush. A middle that stays white then shows that RoundRect left it alone.
    c.dc.FillSolidRect(0, 0, 21, 21, kWhite);
    c.dc.RoundRect(0, 0, 21, 21, 8, 8);
    EXPECT_EQ(c.dc.GetPixel(10, 10), kWhite);
    EXPECT_EQ(c.dc.GetPixel(10, 20), kBlack);
    EXPECT_EQ(c.dc.GetPixel(0, 0), kWhite) << "rounded corner";
}

TEST(DcClipping, DrawingStaysInsideTheClipAndSaveDcRestoresIt)
{
    Canvas c(8, 4);
    const int saved = c.dc.SaveDC();
    // The clip keeps columns 2 to 5, and the next call cuts the single pixel (3, 1) out of it. The
    // fill asks for the whole canvas and must leave both parts untouched.
    c.dc.IntersectClipRect(2, 0, 6, 4);
    c.dc.ExcludeClipRect(3, 1, 4, 2);
    c.dc.FillSolidRect(0, 0, 8, 4, kBlack);
    EXPECT_EQ(c.dc.GetPixel(0, 0), CLR_INVALID) << "GetPixel outside the clip";
    // The clip goes before the picture is read, since pixels outside it would read as CLR_INVALID.
    c.dc.RestoreDC(saved);
    EXPECT_EQ(c.Rows(), (std::vector<std::string>{"..####..", "..#.##..", "..####..", "..####.."}));
    RECT box;
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.right, 8);
}

TEST(DcClipping, AnEllipticRegionClipsRowByRow)
{
    Canvas c(10, 10);
    CRgn round;
    round.CreateEllipticRgn(0, 0, 10, 10);
    c.dc.SelectClipRgn(&round);
    c.dc.FillSolidRect(0, 0, 10, 10, kBlue);
    EXPECT_EQ(c.dc.GetPixel(5, 5), kBlue);
    // The top row must have some blue, while its corner checked below stays white. A plain
    // rectangle as clip would have filled both.
    EXPECT_EQ(c.Row(0).find('b') != std::string::npos, true);
    c.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(c.dc.GetPixel(0, 0), kWhite);
    CRgn square, both;
    square.CreateRectRgn(5, 5, 20, 20);
    // CombineRgn needs an existing region to write into, so an empty one is made first.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&round, &square, RGN_AND), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(6, 6));
    // (9, 9) is inside the square but beyond the curve of the ellipse, so the intersection leaves
    // it out.
    EXPECT_FALSE(both.PtInRegion(9, 9));
    // RGN_COPY uses just the first source and replaces what the region held before.
    EXPECT_EQ(both.CombineRgn(&square, nullptr, RGN_COPY), SIMPLEREGION);
}

TEST(DcBitmaps, BitsAreBlueGreenRedInRowsAndPixelCallsAgree)
{
    Canvas c(3, 2);
    c.dc.SetPixelV(1, 0, RGB(10, 20, 30));
    BITMAP bm;
    ASSERT_EQ(c.bitmap.GetBitmap(&bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Three pixels of four bytes make 12 bytes a row.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    std::vector<BYTE> bits(static_cast<size_t>(bm.bmWidthBytes * bm.bmHeight));
    ASSERT_EQ(c.bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()), bits.size());
    // Pixel (1, 0) starts at byte 4. RGB(10, 20, 30) lies there with blue first: 30, 20, 10.
    EXPECT_EQ(bits[4], 30);
    EXPECT_EQ(bits[5], 20);
    EXPECT_EQ(bits[6], 10);
    // Row 1 starts at byte 12, pixel 2 is 8 bytes further on, and red is the third byte: index 22.
    bits[12 + 8 + 2] = 200;  // red of pixel (2, 1)
    bits[12 + 8 + 1] = 0;
    bits[12 + 8 + 0] = 0;
    // The bitmap is still selected into the DC, so GetPixel must see bits that were written past
    // it.
    c.bitmap.SetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    EXPECT_EQ(c.dc.GetPixel(2, 1), RGB(200, 0, 0));
}

// A one-to-one copy lands each source pixel at its place: source and destination offsets, the
// viewport origin, and a clip with a hole; nothing outside the clip or the rectangle changes.
TEST(DcBlits, ACopyPutsEverySourcePixelAtItsPlaceInsideTheClip)
{
    // Red tells the column and green the row, so a pixel that lands in the wrong place has the
    // wrong colour. The largest values are 150 and 160, which fit a byte and differ from white.
    auto colourOf = [](int x, int y) { return RGB(10 + x * 20, 10 + y * 30, 99); };
    Canvas source(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) source.dc.SetPixel(x, y, colourOf(x, y));
    Canvas c(10, 8);
    c.dc.SetViewportOrg(1, 0);
    c.dc.ExcludeClipRect(3, 2, 4, 3);  // logical: device (4, 2)
    // The viewport origin moves the target from (2, 1) to device (3, 1), so the copy covers
    // columns 3 to 7 and rows 1 to 4 except for the hole.
    ASSERT_TRUE(c.dc.BitBlt(2, 1, 5, 4, &source.dc, 1, 1, SRCCOPY));
    // Clip and origin are reset because GetPixel obeys both and the check below counts in device
    // pixels.
    c.dc.SelectClipRgn(nullptr);
    c.dc.SetViewportOrg(0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 1 && y < 5 && !(x == 4 && y == 2);
            // Device (3, 1) shows source (1, 1), and the last one, (7, 4), shows source (5, 4).
            EXPECT_EQ(c.dc.GetPixel(x, y), inside ? colourOf(x - 3 + 1, y - 1 + 1) : kWhite) << x << "," << y;
        }
}

TEST(DcBlits, StretchingTakesNearestPixelsOrBlendsWithHalftone)
{
    Canvas src(2, 1), dst(8, 2);
    src.dc.SetPixelV(0, 0, kBlack);
    // The source is one black and one white pixel, so each becomes four pixels wide.
    dst.dc.StretchBlt(0, 0, 8, 1, &src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.Row(0), "####....");
    // The target starts at x = 8 and runs leftwards, which puts the black half on the right.
    dst.dc.StretchBlt(8, 1, -8, 1, &src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.Row(1), "....####") << "a negative width mirrors";
    dst.dc.SetStretchBltMode(HALFTONE);
    dst.dc.StretchBlt(0, 0, 8, 1, &src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_NE(dst.Row(0).find('?'), std::string::npos) << "halftone blends the edge";
    // HALFTONE is still set, but a copy at the same size must stay exact and not blend.
    dst.dc.BitBlt(6, 0, 2, 1, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.Row(0).substr(6), "#.");
}

TEST(DcBlits, TransparentBltLeavesTheKeyColourOutAlsoWhenStretched)
{
    Canvas src(2, 2), dst(4, 4);
    src.dc.SetPixelV(0, 0, kKey);
    src.dc.SetPixelV(1, 0, kRed);
    src.dc.SetPixelV(0, 1, kRed);
    src.dc.SetPixelV(1, 1, kKey);
    dst.dc.FillSolidRect(0, 0, 4, 4, kBlue);
    // Each source pixel becomes a block of 2 by 2. Where the key stood, the blue background
    // remains, and no mixed colours appear along the block edges.
    ASSERT_TRUE(dst.dc.TransparentBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, kKey));
    EXPECT_EQ(dst.Rows(), (std::vector<std::string>{"bbrr", "bbrr", "rrbb", "rrbb"}));
}

TEST(DcBlits, AlphaBlendMixesByConstantAndPerPixelAlpha)
{
    Canvas src(1, 1), dst(2, 1);
    src.dc.SetPixelV(0, 0, kBlack);
    // Black at 128 of 255 over white leaves 255 * 127 / 255 = 127. The per-pixel flag is off, so
    // the source's own alpha plays no part.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    dst.dc.AlphaBlend(0, 0, 1, 1, &src.dc, 0, 0, 1, 1, half);
    const COLORREF mixed = dst.dc.GetPixel(0, 0);
    EXPECT_NEAR(GetRValue(mixed), 127, 2);

    // A 32-bit section with premultiplied alpha: a half-transparent red pixel.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 1;
    // A negative height puts the top row first. The section owns the memory behind bits, so the
    // pointer is good until DeleteObject.
    info.bmiHeader.biHeight = -1;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    auto* pixel = static_cast<BYTE*>(bits);
    pixel[0] = 0;    // blue
    pixel[1] = 0;    // green
    // Full red at an alpha of 128 is stored as 255 * 128 / 255 = 128.
    pixel[2] = 128;  // red, premultiplied
    pixel[3] = 128;  // alpha
    CDC sectionDc;
    sectionDc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(sectionDc, section);
    // A constant alpha of 255 leaves the mixing to the pixel. Red becomes 128 + 127 = 255 and
    // green 0 + 127 = 127. Multiplying red by its alpha a second time would give about 191
    // instead.
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    dst.dc.AlphaBlend(1, 0, 1, 1, &sectionDc, 0, 0, 1, 1, perPixel);
    ::SelectObject(sectionDc, old);
    ::DeleteObject(section);
    const COLORREF pink = dst.dc.GetPixel(1, 0);
    EXPECT_EQ(GetRValue(pink), 255);
    EXPECT_NEAR(GetGValue(pink), 127, 2);
}

TEST(DcGradients, AVerticalGradientRunsExactlyFromTheTopColourToTheBottomOne)
{
    Canvas c(1, 11);
    TRIVERTEX v[2];
    v[0].x = 0;
    v[0].y = 0;
    // The vertex channels have 16 bits with the colour in the high byte, so 0xDC00 is 0xDC.
    v[0].Red = v[0].Green = v[0].Blue = 0xDC00;
    v[1].x = 1;
    // The lower edge 11 is exclusive, yet the last row, 10, must have the bottom colour exactly
    // and not one step short of it.
    v[1].y = 11;
    v[1].Red = v[1].Green = v[1].Blue = 0xC800;
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(c.dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(c.dc.GetPixel(0, 10), RGB(0xC8, 0xC8, 0xC8));
    for (int y = 1; y < 11; ++y) EXPECT_LE(GetRValue(c.dc.GetPixel(0, y)), GetRValue(c.dc.GetPixel(0, y - 1)));
    EXPECT_FALSE(c.dc.GradientFill(v, 2, &r, 1, 7)) << "an unknown mode";
}

// A new bitmap is black; a first drawing that covers it whole makes clearing it needless, one that
// leaves any pixel out (smaller, clipped, shifted) must find the rest black.
TEST(DcBitmaps, ANewBitmapIsBlackWhereverTheFirstDrawingDoesNotReach)
{
    // Each case is a first drawing on a fresh bitmap and names one pixel that it must leave black.
    struct Case {
        const char* what;
        void (*draw)(CDC& dc);
        POINT untouched;  // {-1, -1}: every pixel was drawn
    } cases[] = {
        {"whole fill", [](CDC& dc) { dc.FillSolidRect(0, 0, 8, 6, kRed); }, {-1, -1}},
        {"smaller fill", [](CDC& dc) { dc.FillSolidRect(0, 0, 8, 5, kRed); }, {3, 5}},
        {"fill in a clip", [](CDC& dc) { dc.ExcludeClipRect(2, 2, 3, 3); dc.FillSolidRect(0, 0, 8, 6, kRed); }, {2, 2}},
        {"shifted fill", [](CDC& dc) { dc.SetViewportOrg(1, 0); dc.FillSolidRect(0, 0, 8, 6, kRed); }, {0, 3}},
        {"whole gradient", [](CDC& dc) {
             // Both corners have the same red, so the gradient is a plain fill that goes through
             // the gradient code.
             TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {8, 6, 0xFF00, 0, 0, 0}};
             GRADIENT_RECT r{0, 1};
             dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_H);
         }, {-1, -1}},
        {"narrower gradient", [](CDC& dc) {
             // The gradient starts at x = 1, so column 0 is not drawn.
             TRIVERTEX v[2] = {{1, 0, 0xFF00, 0, 0, 0}, {8, 6, 0xFF00, 0, 0, 0}};
             GRADIENT_RECT r{0, 1};
             dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_V);
         }, {0, 4}},
    };
    for (const Case& c : cases) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, 8, 6);
        CBitmap* old = dc.SelectObject(&bitmap);
        c.draw(dc);
        // The drawing may have left a clip or a shifted origin behind, and GetPixel would obey
        // them.
        dc.SelectClipRgn(nullptr);
        dc.SetViewportOrg(0, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool untouched = x == c.untouched.x && y == c.untouched.y;
                // For a partial drawing, a pixel that is not red has to be black, and the named
                // one must be black in any case. For a whole drawing no pixel gets past this test,
                // so each must be red.
                if (untouched || (c.untouched.x >= 0 && dc.GetPixel(x, y) != kRed))
                    EXPECT_EQ(dc.GetPixel(x, y), kBlack) << c.what << " at " << x << "," << y;
                else
                    EXPECT_EQ(dc.GetPixel(x, y), kRed) << c.what << " at " << x << "," << y;
            }
        // The bitmap is declared after the DC and so is destroyed first. It has to be out of the
        // DC by then.
        dc.SelectObject(old);
    }
}

// Screen-sized bitmaps take over the pages of the last one freed: a new one is black all the same,
// also where a first fill does not reach, and is read black before any drawing.
TEST(DcBitmaps, ALargeBitmapMadeAfterAnotherWentIsBlack)
{
    // 800 * 600 pixels of four bytes are 1,920,000 bytes.
    constexpr int kW = 800, kH = 600;  // beyond a megabyte of pixels
    // A frame as a page paints it: its own memory DC and bitmap, gone when it is done.
    auto frame = [&](const std::function<void(CDC&)>& draw) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, kW, kH);
        CBitmap* old = dc.SelectObject(&bitmap);
        draw(dc);
        dc.SelectObject(old);
    };
    for (const bool released : {false, true}) {
        const char* pages = released ? "fresh pages" : "pages taken over";
        // The whole bitmap is made red, so pages that are reused without clearing would show red
        // where black is expected.
        frame([](CDC& dc) { dc.FillSolidRect(0, 0, kW, kH, kRed); });
        // With the spare pages gone, the next bitmap cannot take any over. The same checks then
        // run on fresh ones.
        if (released) platform::gui::ReleaseSparePixels();
        frame([&](CDC& dc) {
            // The fill covers rows 0 to 299, so row 300 is the first one that it leaves alone.
            dc.FillSolidRect(0, 0, kW, kH / 2, kBlue);
            EXPECT_EQ(dc.GetPixel(0, 0), kBlue) << pages;
            EXPECT_EQ(dc.GetPixel(kW - 1, kH / 2), kBlack) << pages;
        });
        // Red is laid down again, because the frame above left blue and black pages behind.
        frame([](CDC& dc) { dc.FillSolidRect(0, 0, kW, kH, kRed); });
        frame([&](CDC& dc) { EXPECT_EQ(dc.GetPixel(kW / 2, kH - 1), kBlack) << pages << ", read before any drawing"; });
    }
}

// A picture scaled on a thread of its own while the UI thread paints: both make and delete
// memory DCs, each of which starts with the one stock bitmap and gives it back. A bitmap is
// selected into one DC at a time all the same.
TEST(DcBitmaps, MemoryDcsOnTwoThreadsAtOnceEachHoldTheirOwnBitmap)
{
    auto select = [] {
        // Each thread counts its mismatches, and the expectations are checked once at the end on
        // the main thread.
        int wrong = 0;
        for (int i = 0; i < 300; ++i) {
            CDC dc, other;
            dc.CreateCompatibleDC(nullptr);
            other.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(&dc, 4, 4);
            CBitmap* old = dc.SelectObject(&bitmap);
            // Selecting must return the bitmap held before and make the new one current.
            if (!old || ::GetCurrentObject(dc, OBJ_BITMAP) != bitmap.m_hObject) ++wrong;
            if (::SelectObject(other, bitmap.m_hObject)) ++wrong;  // held by dc
            // The DC lets go of the bitmap, after which the other DC may take it.
            dc.SelectObject(old);
            if (!::SelectObject(other, bitmap.m_hObject)) ++wrong;  // free again
            ::SelectObject(other, old->m_hObject);
        }
        return wrong;
    };
    // The -1 would remain if the second thread never stored its result, and the last check would
    // fail.
    int wrongOnSecond = -1;
    std::thread second([&] { wrongOnSecond = select(); });
    // The main thread does the same work before it joins, so that the two overlap. The result of
    // the second thread is read after the join.
    EXPECT_EQ(select(), 0);
    second.join();
    EXPECT_EQ(wrongOnSecond, 0);
}

TEST(DcMapping, OriginsShiftAndExtentsScaleWhatIsDrawn)
{
    Canvas c(8, 4);
    // The origin alone moves logical (0, 0) to device column 4.
    c.dc.SetViewportOrg(4, 0);
    c.dc.FillSolidRect(0, 0, 1, 1, kBlack);
    // The extents take effect in this mode, whereas MM_TEXT keeps one unit to one pixel.
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(1, 1);
    c.dc.SetViewportExt(2, 2);
    c.dc.SetViewportOrg(0, 0);
    // Two device pixels to a unit turn the square from (1, 1) to (2, 2) into the one from (2, 2)
    // to (4, 4).
    c.dc.FillSolidRect(1, 1, 1, 1, kRed);
    POINT p{1, 1};
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 2);
    c.dc.SetMapMode(MM_TEXT);  // GetPixel reads through the mapping too
    EXPECT_EQ(c.Rows(), (std::vector<std::string>{"....#...", "........", "..rr....", "..rr...."}));
}

TEST(DcObjects, SelectObjectGivesBackThePreviousObjectAndDeletedHandlesFail)
{
    Canvas c(2, 2);
    CPen first(PS_SOLID, 1, kRed), second(PS_DASH, 1, kBlue);
    CPen* original = c.dc.SelectObject(&first);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(c.dc.SelectObject(&second), &first) << "the object that owns the handle";
    // The second pen is taken out of the DC before it is deleted.
    c.dc.SelectObject(original);
    LOGPEN lp;
    EXPECT_EQ(second.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    // The handle is copied, because the wrapper gives up its own on deletion and the dead one is
    // needed for the checks below.
    HGDIOBJ handle = second.m_hObject;
    second.DeleteObject();
    EXPECT_EQ(::GetObjectType(handle), 0u);
    EXPECT_EQ(::SelectObject(c.dc, handle), nullptr);
    EXPECT_TRUE(::DeleteObject(::GetStockObject(BLACK_PEN))) << "stock objects stay";
    EXPECT_EQ(::GetObjectType(::GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

} // namespace

namespace {

TEST(DcSurface, ADcOverAPageSurfaceReportsItsPageAndDrawsOnIt)
{
    // A new cairo image surface is zeroed, so the pixels outside the white rectangle read as
    // black.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 20);
    HDC dc = platform::gui::CreateSurfaceDC(image, SIZE{30, 20}, 300);
    cairo_surface_destroy(image);  // the DC keeps its own reference
    ASSERT_NE(dc, nullptr);
    // The resolution comes from the last argument, and the physical width from the size passed
    // with it.
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 30);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    RECT r{5, 5, 10, 10};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 6, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    DeleteDC(dc);

    std::string pdf;
    cairo_surface_t* page = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            // cairo hands over the PDF in pieces, and they are joined in the string passed as
            // closure. The string has to live until the surface is finished.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &pdf, 595, 842);
    // PDF surfaces are measured in points, 72 to the inch, so the DC is given the same resolution.
    HDC pageDc = platform::gui::CreateSurfaceDC(page, SIZE{595, 842}, 72);
    TextOut(pageDc, 50, 50, "Quittung", 8);
    EXPECT_EQ(GetPixel(pageDc, 50, 50), CLR_INVALID) << "no pixels on a vector page";
    DeleteDC(pageDc);
    // Finishing writes out the rest of the document, so pdf is complete only after this. The DC is
    // gone by then.
    cairo_surface_finish(page);
    cairo_surface_destroy(page);
    // Searching backwards from position 0 can match only at the very start of the string.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    // A font in the output shows that the text was written as text and not as a picture.
    EXPECT_NE(pdf.find("/Font"), std::string::npos);
}

} // namespace
