// The row-by-row HALFTONE scaling against cairo's own compositing of the same pattern: every
// pixel must be the same, for enlargements, reductions below 4/3, parts of a source near its
// edges, pictures with alpha and clips of several boxes.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/gdi/HalftoneScale.h"

namespace {

using platform::gui::ScaleHalftone;
using platform::gui::UseWideRegisters;

struct Case {
    const char* name;
    int sourceWidth, sourceHeight;
    cairo_format_t sourceFormat, targetFormat;
    RECT from;                // source rectangle
    RECT to;                  // target rectangle
    std::vector<RECT> clip;   // target boxes the drawing is clipped to (empty: the whole target)
};

constexpr int kTargetWidth = 420, kTargetHeight = 330;

cairo_surface_t* RandomSurface(int width, int height, cairo_format_t format, unsigned seed)
{
    cairo_surface_t* s = cairo_image_surface_create(format, width, height);
    std::mt19937 random(seed);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = random();
            if (format == CAIRO_FORMAT_ARGB32) {
                // Premultiplied: no colour above the alpha.
                const uint32_t a = p >> 24;
                const uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
                p = (a << 24) | (r << 16) | (g << 8) | b;
            }  // without alpha the fourth byte stays random: it must count as opaque
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = p;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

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

void CairoScale(cairo_surface_t* target, cairo_surface_t* source, const Case& c)
{
    cairo_t* cr = cairo_create(target);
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

} // namespace
