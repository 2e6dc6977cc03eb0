/*
 * Repacks a pixbuf's byte-wise pixels row by row into cairo's 32-bit words; the caller owns the
 * returned surface and must destroy it.
 */
#pragma once
// The picture peers' pictures: a gdk-pixbuf's pixels as a cairo image (RGB24, alpha dropped).
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <cstdint>

inline cairo_surface_t* PeerCairoImage(GdkPixbuf* pixbuf)
{
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < h; ++y) {
        // Rows may end in padding, so each side steps by its own stride.
        const guchar* from = gdk_pixbuf_get_pixels(pixbuf) + static_cast<size_t>(y) * stride;
        auto* to = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(image));
        // Bytes 0x12, 0x34, 0x56 become 0x123456; stepping by channels skips an alpha byte.
        for (int x = 0; x < w; ++x, from += channels)
            to[x] = (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
    }
    // Cairo must be told of pixels written directly to its memory.
    cairo_surface_mark_dirty(image);
    return image;
}
