// The row-by-row HALFTONE scaling against cairo's own compositing of the same pattern: every
// pixel must be the same, for enlargements, reductions below 4/3, parts of a source near its
// edges, pictures with alpha and clips of several boxes; and a HALFTONE StretchBlt into a child
// window's clipped DC against cairo's compositing of the same blit.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/gdi/HalftoneScale.h"
#include "tests/platform_gui/gdi/RandomSurface.h"
#include "tests/support/GuiTestSupport.h"

namespace {

using platform::gui::ScaleHalftone;
using platform::gui::UseWideRegisters;
using guitest::RandomSurface;

struct Case {
    const char* name;
    int sourceWidth, sourceHeight;
    cairo_format_t sourceFormat, targetFormat;
    RECT from;                // source rectangle
    RECT to;                  // target rectangle
    std::vector<RECT> clip;   // target boxes the drawing is clipped to (empty: the whole target)
};

constexpr int kTargetWidth = 420, kTargetHeight = 330;

cairo_matrix_t PatternMatrix(const Case& c)
{
    const double dw = c.to.right - c.to.left, dh = c.to.bottom - c.to.top;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, c.from.left, c.from.top);
    cairo_matrix_scale(&m, (c.from.right - c.from.left) / dw, (c.from.bottom - c.from.top) / dh);
    cairo_matrix_translate(&m, -c.to.left, -c.to.top);
    return m;
}

std::vector<RECT> Boxes(const Case& c)
{
    std::vector<RECT> clip = c.clip;
    if (clip.empty()) clip.push_back(RECT{0, 0, kTargetWidth, kTargetHeight});
    std::vector<RECT> boxes;
    for (const RECT& k : clip) {
        RECT b{std::max(k.left, c.to.left), std::max(k.top, c.to.top), std::min(k.right, c.to.right),
               std::min(k.bottom, c.to.bottom)};
        b.left = std::max<LONG>(b.left, 0);
        b.top = std::max<LONG>(b.top, 0);
        b.right = std::min<LONG>(b.right, kTargetWidth);
        b.bottom = std::min<LONG>(b.bottom, kTargetHeight);
        if (b.left < b.right && b.top < b.bottom) boxes.push_back(b);
    }
    return boxes;
}

// The case drawn by cairo; origin: where the case's coordinates start in the target (a child
// window's client area in its top-level window's pixels).
void CairoScale(cairo_surface_t* target, cairo_surface_t* source, const Case& c, POINT origin = POINT{0, 0})
{
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, origin.x, origin.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (!c.clip.empty()) {
        for (const RECT& k : c.clip) cairo_rectangle(cr, k.left, k.top, k.right - k.left, k.bottom - k.top);
        cairo_clip(cr);
    }
    cairo_rectangle(cr, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    const cairo_matrix_t m = PatternMatrix(c);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

// Where the row-by-row scaling differs from cairo for the case: empty when it does not.
std::string DifferingPixels(const Case& c)
{
    cairo_surface_t* source = RandomSurface(c.sourceWidth, c.sourceHeight, c.sourceFormat, 7);
    cairo_surface_t* expected = RandomSurface(kTargetWidth, kTargetHeight, c.targetFormat, 11);
    cairo_surface_t* actual = RandomSurface(kTargetWidth, kTargetHeight, c.targetFormat, 11);
    CairoScale(expected, source, c);
    std::ostringstream result;
    if (!ScaleHalftone(actual, Boxes(c), source, PatternMatrix(c))) result << "not handled";
    cairo_surface_flush(actual);
    const uint32_t mask = c.targetFormat == CAIRO_FORMAT_RGB24 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    int differ = 0;
    for (int y = 0; y < kTargetHeight; ++y)
        for (int x = 0; x < kTargetWidth; ++x) {
            const auto e = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(expected) +
                                                             y * cairo_image_surface_get_stride(expected))[x];
            const auto a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(actual) +
                                                             y * cairo_image_surface_get_stride(actual))[x];
            if ((e & mask) != (a & mask) && differ++ == 0)
                result << "first at " << x << "," << y << ": cairo " << std::hex << e << ", ours " << a << std::dec;
        }
    if (differ) result << " (" << differ << " pixels)";
    cairo_surface_destroy(actual);
    cairo_surface_destroy(expected);
    cairo_surface_destroy(source);
    return result.str();
}

TEST(HalftoneScale, GivesCairosPixels)
{
    const cairo_format_t rgb = CAIRO_FORMAT_RGB24, argb = CAIRO_FORMAT_ARGB32;
    const std::vector<Case> cases = {
        {"a picture reduced by 1.28", 512, 384, rgb, rgb, {0, 0, 512, 384}, {10, 20, 410, 320}, {}},
        {"enlarged by 3.3", 40, 30, rgb, rgb, {0, 0, 40, 30}, {5, 5, 137, 104}, {}},
        {"reduced by 1.33, just short of the box filter", 133, 100, rgb, rgb, {0, 0, 133, 100}, {0, 0, 100, 76}, {}},
        {"a part inside the source, its neighbours sampled", 64, 64, rgb, rgb, {10, 20, 50, 44}, {30, 40, 150, 130}, {}},
        {"wider than high: reduced one way, enlarged the other", 300, 50, rgb, rgb, {0, 0, 300, 50}, {0, 0, 250, 180}, {}},
        {"alpha kept and blended premultiplied", 90, 70, argb, argb, {0, 0, 90, 70}, {3, 4, 303, 233}, {}},
        {"an opaque picture into pixels with alpha", 90, 70, rgb, argb, {0, 0, 90, 70}, {0, 0, 70, 55}, {}},
        {"clipped to two boxes", 200, 150, rgb, rgb, {0, 0, 200, 150}, {0, 0, 410, 320}, {{0, 0, 150, 100}, {220, 180, 400, 300}}},
        {"partly outside the target", 200, 150, rgb, rgb, {0, 0, 200, 150}, {-50, 200, 350, 500}, {}},
        {"far from the origin", 128, 96, rgb, rgb, {0, 0, 128, 96}, {300, 250, 417, 329}, {}},
    };
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "256-bit registers where there are" : "128-bit registers");
        const bool was = UseWideRegisters(wide);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(DifferingPixels(c), "");
        }
        UseWideRegisters(was);
    }
}

TEST(HalftoneScale, LeavesLargerReductionsRotationAndMirroringToCairo)
{
    cairo_surface_t* source = RandomSurface(8, 8, CAIRO_FORMAT_RGB24, 1);
    cairo_surface_t* target = RandomSurface(16, 16, CAIRO_FORMAT_RGB24, 2);
    const std::vector<RECT> boxes{RECT{0, 0, 16, 16}};
    cairo_matrix_t mirrored;
    cairo_matrix_init(&mirrored, -0.5, 0, 0, 0.5, 8, 0);
    EXPECT_FALSE(ScaleHalftone(target, boxes, source, mirrored));
    cairo_matrix_t halvedAcross;
    cairo_matrix_init_scale(&halvedAcross, 2, 0.5);
    EXPECT_FALSE(ScaleHalftone(target, boxes, source, halvedAcross)) << "a box filter, wider than a pixel";
    cairo_matrix_t rotated;
    cairo_matrix_init_rotate(&rotated, 0.3);
    EXPECT_FALSE(ScaleHalftone(target, boxes, source, rotated));
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

// A child window lies inside its top-level window's pixels at an offset, and its DC clips to
// the child and to a region of two boxes, one reaching out of the child: the blit scaled in
// memory must give the pixels cairo's compositing of the same blit gives, and leave every pixel
// outside the clip alone, the parent's too.
class HalftoneBlit : public guitest::GuiTest {};

TEST_F(HalftoneBlit, IntoAChildWindowsClippedDcGivesCairosPixels)
{
    constexpr int kTopWidth = 300, kTopHeight = 220;
    constexpr RECT kChild{37, 23, 267, 193};  // in the top-level window's client area
    guitest::ProbeWnd top, child;
    top.CreateTop(RECT{40, 30, 40 + kTopWidth, 30 + kTopHeight});
    child.CreateChild(&top, kChild, 1);
    host.Pump();
    const RECT region[] = {{0, 0, 120, 90}, {140, 60, 260, 200}};  // in the child's client area
    // The blit, reaching out of the child on three sides, and what the child lets through of the region.
    const Case c{"", 200, 150, CAIRO_FORMAT_RGB24, CAIRO_FORMAT_RGB24, {0, 0, 200, 150}, {-12, 9, 248, 189},
                 {{0, 0, 120, 90}, {140, 60, 230, 170}}};

    // The source: random opaque pixels, in a bitmap and in a cairo surface alike.
    cairo_surface_t* source = RandomSurface(c.sourceWidth, c.sourceHeight, c.sourceFormat, 5);
    const int sourceStride = cairo_image_surface_get_stride(source);
    std::vector<uint32_t> bits;
    for (int y = 0; y < c.sourceHeight; ++y)
        for (int x = 0; x < c.sourceWidth; ++x) {
            auto& p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source) + y * sourceStride)[x];
            p |= 0xFF000000u;
            bits.push_back(p);
        }
    cairo_surface_mark_dirty(source);
    CDC sourceDC;
    sourceDC.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&sourceDC, c.sourceWidth, c.sourceHeight);
    bitmap.SetBitmapBits(static_cast<DWORD>(bits.size() * 4), bits.data());
    CBitmap* old = sourceDC.SelectObject(&bitmap);

    // Stripes over both windows, which every pixel outside the clip must keep.
    CDC* topDC = top.GetDC();
    CDC* dc = child.GetDC();
    ASSERT_TRUE(topDC && dc);
    for (int y = 0; y < kTopHeight; y += 10) topDC->FillSolidRect(0, y, kTopWidth, 5, RGB(y, 90, 255 - y));
    for (int y = 0; y < kChild.bottom - kChild.top; y += 10)
        dc->FillSolidRect(0, y, kChild.right - kChild.left, 5, RGB(y, 255 - y, 90));
    const auto rgb = [](COLORREF p) { return uint32_t(GetRValue(p)) << 16 | uint32_t(GetGValue(p)) << 8 | GetBValue(p); };
    const auto windowPixel = [&](int x, int y) {  // in the top-level window's client area
        const bool inChild = x >= kChild.left && x < kChild.right && y >= kChild.top && y < kChild.bottom;
        return rgb(inChild ? dc->GetPixel(x - kChild.left, y - kChild.top) : topDC->GetPixel(x, y));
    };
    // Cairo draws into the top-level window's pixels (the borderless window's client area).
    cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTopWidth, kTopHeight);
    const int stride = cairo_image_surface_get_stride(expected);
    const auto expectedAt = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(expected) + y * stride)[x];
    };
    for (int y = 0; y < kTopHeight; ++y)
        for (int x = 0; x < kTopWidth; ++x) expectedAt(x, y) = windowPixel(x, y);
    cairo_surface_mark_dirty(expected);
    CairoScale(expected, source, c, POINT{kChild.left, kChild.top});
    cairo_surface_flush(expected);

    CRgn clip, second;
    clip.CreateRectRgn(region[0].left, region[0].top, region[0].right, region[0].bottom);
    second.CreateRectRgn(region[1].left, region[1].top, region[1].right, region[1].bottom);
    clip.CombineRgn(&clip, &second, RGN_OR);
    dc->SelectClipRgn(&clip);
    dc->SetStretchBltMode(HALFTONE);
    ASSERT_TRUE(dc->StretchBlt(c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, &sourceDC, 0, 0,
                               c.sourceWidth, c.sourceHeight, SRCCOPY));
    dc->SelectClipRgn(nullptr);
    int differ = 0;
    std::ostringstream first;
    for (int y = 0; y < kTopHeight; ++y)
        for (int x = 0; x < kTopWidth; ++x) {
            const uint32_t e = expectedAt(x, y) & 0xFFFFFFu, a = windowPixel(x, y);
            if (e != a && differ++ == 0) first << "first at " << x << "," << y << ": cairo " << std::hex << e << ", ours " << a;
        }
    EXPECT_EQ(differ, 0) << first.str();
    child.ReleaseDC(dc);
    top.ReleaseDC(topDC);
    sourceDC.SelectObject(old);
    cairo_surface_destroy(expected);
    cairo_surface_destroy(source);
}

} // namespace
