#include "platform/gui/gdi/PixelSurface.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace platform::gui {

cairo_surface_t* CreateImageSurface(int width, int height, bool alpha)
{
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(surface)) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

std::shared_ptr<PixelSurface> PixelSurface::Create(int width, int height, bool alpha)
{
    // Cairo clears a new image: bitmaps start black (and transparent), as GDI's do. Marked dirty,
    // so that cairo does not take it for clear after writes it did not see.
    cairo_surface_t* surface = CreateImageSurface(std::max(1, width), std::max(1, height), alpha);
    if (!surface) return nullptr;
    cairo_surface_mark_dirty(surface);
    return std::make_shared<PixelSurface>(surface);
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
    cairo_surface_flush(m_surface);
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
    if (!m_keyed) m_keyed = CreateImageSurface(m_width, m_height, true);
    if (!m_keyed) return nullptr;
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
    if (m_directAccess) cairo_surface_mark_dirty(m_surface);
    return m_surface;
}

cairo_surface_t* PixelSurface::OpaqueView()
{
    if (!m_alpha) return m_surface;
    if (!m_opaque) {
        m_opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(m_surface), CAIRO_FORMAT_RGB24,
                                                       m_width, m_height, Stride());
        if (cairo_surface_status(m_opaque) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_opaque);
            m_opaque = nullptr;
            return nullptr;
        }
    }
    cairo_surface_flush(m_surface);
    cairo_surface_mark_dirty(m_opaque);
    return m_opaque;
}

} // namespace platform::gui
