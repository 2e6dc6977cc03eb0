/*
 * Reads back what has been drawn, as single colours or PNG files, from a window, a bitmap or any
 * image surface. A window's pixels are found in its top-level window's surface, at the window's
 * offset there. Failures come back as false or CLR_INVALID.
 */
#include "platform/gui/host/Snapshot.h"

#include <cairo.h>

#include "platform/gui/gdi/GdiObjects.h"
#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

namespace {
bool WritePart(cairo_surface_t* surface, int x, int y, int width, int height, const std::string& path)
{
    if (!surface || width <= 0 || height <= 0) return false;
    cairo_surface_t* part = CreateImageSurface(width, height, false);
    if (!part) return false;
    cairo_t* cr = cairo_create(part);
    // The shift by (-x, -y) brings the source's pixel (x, y) to the corner of the new image.
    cairo_set_source_surface(cr, surface, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(part, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(part);
    return ok;
}
} // namespace

COLORREF SurfacePixel(cairo_surface_t* surface, int x, int y)
{
    if (!surface) return CLR_INVALID;
    // Finishes cairo's pending drawing before the memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    if (x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
    const auto* row = cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    // Red is in the high byte of the pixel but the low byte of a COLORREF: 0x00FF8040 becomes
    // RGB(255, 128, 64).
    return RGB(BYTE((v >> 16) & 0xFF), BYTE((v >> 8) & 0xFF), BYTE(v & 0xFF));
}

bool WriteWindowPng(HWND hwnd, const std::string& path)
{
    WindowRecord* w = Lookup(hwnd);
    WindowRecord* top = TopLevelOf(w);
    if (!w || !top || !top->surface) return false;
    const POINT o = WindowOriginInTopLevel(*w);
    return WritePart(top->surface->Get(), o.x, o.y, w->window.right - w->window.left, w->window.bottom - w->window.top, path);
}

bool WriteBitmapPng(HBITMAP bitmap, const std::string& path)
{
    auto b = FindGdi<BitmapObject>(bitmap);
    if (!b) return false;
    return WritePart(b->pixels->Get(), 0, 0, b->pixels->Width(), b->pixels->Height(), path);
}

COLORREF WindowPixel(HWND hwnd, int x, int y)
{
    WindowRecord* w = Lookup(hwnd);
    WindowRecord* top = TopLevelOf(w);
    if (!w || !top || !top->surface) return CLR_INVALID;
    // Checked against the window's own size, since a point beyond it could still hit a neighbour's
    // pixels in the shared surface.
    if (x < 0 || y < 0 || x >= w->window.right - w->window.left || y >= w->window.bottom - w->window.top) return CLR_INVALID;
    const POINT o = WindowOriginInTopLevel(*w);
    return SurfacePixel(top->surface->Get(), o.x + x, o.y + y);
}

} // namespace platform::gui
