#include "platform/gui/gdi/PixelSurface.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <cstring>

namespace platform::gui {

namespace {
const cairo_user_data_key_t kOwnedPixels{};
}

PixelSurface::PixelSurface(int width, int height, bool alpha)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_alpha(alpha)
{
    // Bitmaps start black (and transparent), as GDI's do; the pixels are cleared at their first
    // use unless that use covers them all. Marked dirty, so that cairo does not take the surface
    // for clear after writes it did not see.
    const cairo_format_t format = alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    const int stride = cairo_format_stride_for_width(format, m_width);
    void* pixels = stride > 0 ? std::malloc(size_t(stride) * size_t(m_height)) : nullptr;
    if (pixels) {
        m_surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), format, m_width, m_height, stride);
        if (cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_set_user_data(m_surface, &kOwnedPixels, pixels, std::free) == CAIRO_STATUS_SUCCESS) {
            m_clearPending = true;
            return;
        }
        cairo_surface_destroy(m_surface);
        std::free(pixels);
    }
    m_surface = cairo_image_surface_create(format, m_width, m_height);
    cairo_surface_mark_dirty(m_surface);
}

cairo_surface_t* PixelSurface::Get() const
{
    if (m_clearPending) {
        m_clearPending = false;
        std::memset(cairo_image_surface_get_data(m_surface), 0, size_t(Stride()) * size_t(m_height));
        cairo_surface_mark_dirty(m_surface);
    }
    return m_surface;
}

PixelSurface::PixelSurface(cairo_surface_t* surface) : m_surface(surface)
{
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
    m_alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
}

PixelSurface::~PixelSurface()
{
    if (m_keyed) cairo_surface_destroy(m_keyed);
    if (m_opaque) cairo_surface_destroy(m_opaque);
    cairo_surface_destroy(m_surface);
}

int PixelSurface::Stride() const
{
    return cairo_image_surface_get_stride(m_surface);
}

uint8_t* PixelSurface::Data()
{
    cairo_surface_flush(Get());
    return cairo_image_surface_get_data(m_surface);
}

void PixelSurface::Changed()
{
    cairo_surface_mark_dirty(m_surface);
    ++m_version;
}

cairo_surface_t* PixelSurface::KeyedCopy(COLORREF key)
{
    if (m_keyed && m_keyedColor == key && m_keyedVersion == m_version && !m_directAccess) return m_keyed;
    if (!m_keyed) m_keyed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    cairo_surface_flush(m_keyed);
    const uint8_t* src = Data();
    uint8_t* dst = cairo_image_surface_get_data(m_keyed);
    const int srcStride = Stride();
    const int dstStride = cairo_image_surface_get_stride(m_keyed);
    const uint32_t keyRgb = (uint32_t(GetRValue(key)) << 16) | (uint32_t(GetGValue(key)) << 8) | GetBValue(key);
    for (int y = 0; y < m_height; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstStride);
        for (int x = 0; x < m_width; ++x) {
            const uint32_t rgb = s[x] & 0x00FFFFFF;
            if (rgb == keyRgb) d[x] = 0;
            else d[x] = m_alpha ? s[x] : (rgb | 0xFF000000);
        }
    }
    cairo_surface_mark_dirty(m_keyed);
    m_keyedColor = key;
    m_keyedVersion = m_version;
    return m_keyed;
}

cairo_surface_t* PixelSurface::SourceForReading()
{
    if (m_directAccess) cairo_surface_mark_dirty(Get());
    return Get();
}

cairo_surface_t* PixelSurface::OpaqueView()
{
    if (!m_alpha) return Get();
    if (!m_opaque)
        m_opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(m_surface), CAIRO_FORMAT_RGB24,
                                                       m_width, m_height, Stride());
    cairo_surface_flush(Get());
    cairo_surface_mark_dirty(m_opaque);
    return m_opaque;
}

} // namespace platform::gui
