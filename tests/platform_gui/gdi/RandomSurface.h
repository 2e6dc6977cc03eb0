#pragma once
// An image surface of random pixels (the same for the same seed), for drawings compared word for
// word against cairo over pixels of every colour and alpha.
#include <cairo.h>

#include <cstdint>
#include <random>

namespace guitest {

inline cairo_surface_t* RandomSurface(int width, int height, cairo_format_t format, unsigned seed)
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

} // namespace guitest
