// The wide OVER of a colour through a coverage mask against pixman's own: every byte of every
// pixel the same (the alpha byte too), over random pixels with and without alpha, for masks
// with empty, full and partial coverage and rows of every length around the four-pixel step.
#include <gtest/gtest.h>

#include <cstdint>
#include <pixman.h>
#include <random>
#include <vector>

#include "platform/gui/gdi/text/MaskOver.h"

namespace {

TEST(MaskOver, GivesPixmansPixels)
{
    if (!platform::gui::MaskOverAvailable()) GTEST_SKIP() << "no AVX2: pixman composites itself";
    std::mt19937 random(11);
    for (const pixman_format_code_t format : {PIXMAN_x8r8g8b8, PIXMAN_a8r8g8b8})
        for (int width = 1; width <= 23; ++width) {
            const int height = 5;
            std::vector<uint32_t> expected(size_t(width * height));
            for (uint32_t& p : expected) {
                p = random();
                if (format == PIXMAN_a8r8g8b8) {  // premultiplied: no colour above the alpha
                    const uint32_t a = p >> 24;
                    p = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) |
                        ((p & 0xFF) * a / 255);
                }
            }
            std::vector<uint32_t> ours = expected;
            pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, width, height, nullptr, 0);
            auto* coverage = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask));
            const int stride = pixman_image_get_stride(mask);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t r = random() % 4;
                    coverage[y * stride + x] = uint8_t(r == 0 ? 0 : r == 1 ? 255 : random() % 256);
                }
            const uint32_t colour = 0xFF000000u | (random() & 0xFFFFFF);
            const pixman_color_t c{uint16_t(((colour >> 16) & 0xFF) * 257), uint16_t(((colour >> 8) & 0xFF) * 257),
                                   uint16_t((colour & 0xFF) * 257), 0xFFFF};
            pixman_image_t* solid = pixman_image_create_solid_fill(&c);
            pixman_image_t* target = pixman_image_create_bits(format, width, height, expected.data(), width * 4);
            pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, target, 0, 0, 0, 0, 0, 0, width, height);
            for (int y = 0; y < height; ++y)
                platform::gui::MaskOverRow(ours.data() + y * width, coverage + y * stride, width, colour);
            EXPECT_EQ(ours, expected) << "format " << format << ", width " << width;
            for (pixman_image_t* i : {mask, solid, target}) pixman_image_unref(i);
        }
}

} // namespace
