// Copying pixels between DCs (BitBlt, StretchBlt, TransparentBlt, AlphaBlend) and gradients.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/gdi/HalftoneScale.h"
#include "platform/gui/gdi/PixelRows.h"

namespace platform::gui {

namespace {

struct SourceArea {
    cairo_surface_t* surface = nullptr;  // referenced
    double x = 0, y = 0, width = 0, height = 0;  // in the surface's pixels
    ~SourceArea()
    {
        if (surface) cairo_surface_destroy(surface);
    }
};

enum class SourceKind { Plain, Keyed, Opaque };

// The source rectangle of a blit in the source surface's pixels. A surface that is also the
// target is copied first, since cairo cannot read and write one surface in one operation.
bool ResolveSource(DeviceContext& src, DeviceContext& dest, int x, int y, int w, int h, SourceKind kind, COLORREF key,
                   SourceArea& out)
{
    cairo_surface_t* surface = src.pixels ? src.pixels->SourceForReading() : TargetSurface(src);
    if (!surface) return false;
    if (src.cr) cairo_surface_flush(surface);
    double sx = x, sy = y;
    ToDevice(src, sx, sy);
    const double sw = w * ScaleX(src), sh = h * ScaleY(src);
    out.x = sx + src.origin.x;
    out.y = sy + src.origin.y;
    out.width = sw;
    out.height = sh;
    if (kind == SourceKind::Keyed && src.pixels) surface = src.pixels->KeyedCopy(key);
    else if (kind == SourceKind::Opaque && src.pixels) surface = src.pixels->OpaqueView();
    if (!surface) return false;
    if (surface == TargetSurface(dest)) {
        const double cw = std::max(1.0, std::ceil(std::abs(sw))), ch = std::max(1.0, std::ceil(std::abs(sh)));
        if (cw > kMaxSurfaceSide || ch > kMaxSurfaceSide) return false;
        cairo_surface_t* copy =
            CreateImageSurface(int(cw), int(ch), cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
        if (!copy) return false;
        cairo_t* cr = cairo_create(copy);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, surface, -std::min(out.x, out.x + sw), -std::min(out.y, out.y + sh));
        cairo_paint(cr);
        cairo_destroy(cr);
        out.x = sw < 0 ? cw : 0;
        out.y = sh < 0 ? ch : 0;
        out.surface = copy;
        return true;
    }
    out.surface = cairo_surface_reference(surface);
    return true;
}

// The pattern matrix that maps the destination rectangle (dx, dy, dw, dh; device coordinates)
// onto the source area.
cairo_matrix_t PatternMatrix(const SourceArea& src, double dx, double dy, double dw, double dh)
{
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, src.x, src.y);
    cairo_matrix_scale(&m, src.width / dw, src.height / dh);
    cairo_matrix_translate(&m, -dx, -dy);
    return m;
}

// The image surface a blit may write straight into: the pixels of a bitmap or window in memory;
// null for an external surface (a PDF or print page).
cairo_surface_t* MemoryTarget(DeviceContext& dest)
{
    cairo_surface_t* target = TargetSurface(dest);
    if (dest.external || !dest.pixels || !target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    return target;
}

// The boxes of the rectangle to (device coordinates) that a drawing on dest reaches, inside its
// clip and its surface, in the surface's pixels.
std::vector<RECT> VisibleBoxes(const DeviceContext& dest, cairo_surface_t* target, const RECT& to)
{
    Region visible = EffectiveClip(dest);
    visible.Intersect(Region(to));
    visible.Intersect(Region(RECT{-dest.origin.x, -dest.origin.y, cairo_image_surface_get_width(target) - dest.origin.x,
                                  cairo_image_surface_get_height(target) - dest.origin.y}));
    std::vector<RECT> boxes;
    boxes.reserve(size_t(visible.Count()));
    for (int i = 0; i < visible.Count(); ++i) {
        const RECT b = visible.At(i);
        boxes.push_back(RECT{b.left + dest.origin.x, b.top + dest.origin.y, b.right + dest.origin.x, b.bottom + dest.origin.y});
    }
    return boxes;
}

// Paints the source area into the destination rectangle (logical coordinates of dest).
BOOL Paint(HDC destHandle, int x, int y, int width, int height, const SourceArea& src, cairo_filter_t filter,
           cairo_operator_t op, double alpha)
{
    DeviceContext* dest = FindDC(destHandle);
    if (!dest) return FALSE;
    cairo_t* cr = PrepareCairo(*dest);
    if (!cr) return FALSE;
    double dx = x, dy = y;
    ToDevice(*dest, dx, dy);
    const double dw = width * ScaleX(*dest), dh = height * ScaleY(*dest);
    if (dw == 0 || dh == 0 || src.width == 0 || src.height == 0) return FALSE;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, std::min(dx, dx + dw), std::min(dy, dy + dh), std::abs(dw), std::abs(dh));
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src.surface);
    const cairo_matrix_t m = PatternMatrix(src, dx, dy, dw, dh);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, filter);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, op);
    if (alpha >= 1.0) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    Touched(*dest);
    return TRUE;
}

// A copy between surfaces in memory of one pixel format, one to one, of a source area that lies
// inside its surface: rows copied straight into the visible part of the destination (what cairo
// does, without its overhead). False when the blit is not of that kind; nothing is drawn then.
bool CopyUnscaled(DeviceContext& dest, int x, int y, int width, int height, const SourceArea& src)
{
    cairo_surface_t* target = MemoryTarget(dest);
    if (!target) return false;
    if (cairo_surface_get_type(src.surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(src.surface) != cairo_image_surface_get_format(target))
        return false;
    if (ScaleX(dest) != 1.0 || ScaleY(dest) != 1.0 || width <= 0 || height <= 0 || src.width != width || src.height != height)
        return false;
    const int sx = int(src.x), sy = int(src.y);
    if (sx != src.x || sy != src.y || sx < 0 || sy < 0 || sx + width > cairo_image_surface_get_width(src.surface) ||
        sy + height > cairo_image_surface_get_height(src.surface))
        return false;
    const POINT at = ToDevicePoint(dest, x, y);
    const std::vector<RECT> boxes = VisibleBoxes(dest, target, RECT{at.x, at.y, at.x + width, at.y + height});
    // Where the source area's first pixel lands in the target's pixels.
    const int left = at.x + dest.origin.x, top = at.y + dest.origin.y;
    if (dest.cr) cairo_surface_flush(target);
    cairo_surface_flush(src.surface);
    uint8_t* data = cairo_image_surface_get_data(target);
    const ptrdiff_t stride = cairo_image_surface_get_stride(target);
    const uint8_t* from = cairo_image_surface_get_data(src.surface);
    const ptrdiff_t fromStride = cairo_image_surface_get_stride(src.surface);
    for (const RECT& b : boxes) {
        for (int row = b.top; row < b.bottom; ++row) {
            const auto* in = reinterpret_cast<const uint32_t*>(from + (sy + row - top) * fromStride) + (sx + b.left - left);
            auto* out = reinterpret_cast<uint32_t*>(data + row * stride) + b.left;
            CopyPixels(out, in, size_t(b.right - b.left));
        }
        cairo_surface_mark_dirty_rectangle(target, b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    dest.pixels->Touch();
    return true;
}

// A HALFTONE copy into a surface in memory, scaled without mirroring into a rectangle of whole
// pixels: the pixels Paint gives with CAIRO_FILTER_GOOD, computed by ScaleHalftone. False when
// the blit is not of that kind; nothing is drawn then.
bool ScaleHalftoneInMemory(DeviceContext& dest, int x, int y, int width, int height, const SourceArea& src)
{
    cairo_surface_t* target = MemoryTarget(dest);
    if (!target) return false;
    double dx = x, dy = y;
    ToDevice(dest, dx, dy);
    const double dw = width * ScaleX(dest), dh = height * ScaleY(dest);
    if (dw <= 0 || dh <= 0 || src.width <= 0 || src.height <= 0) return false;
    if (dx != std::floor(dx) || dy != std::floor(dy) || dw != std::floor(dw) || dh != std::floor(dh)) return false;
    if (std::fabs(dx) > kMaxSurfaceSide || std::fabs(dy) > kMaxSurfaceSide || dw > kMaxSurfaceSide || dh > kMaxSurfaceSide)
        return false;
    // The matrix as Paint sets it, then in the target's pixels as cairo composites with it.
    cairo_matrix_t m = PatternMatrix(src, dx, dy, dw, dh);
    cairo_matrix_t toDevice;
    cairo_matrix_init_translate(&toDevice, -dest.origin.x, -dest.origin.y);
    cairo_matrix_multiply(&m, &toDevice, &m);
    const std::vector<RECT> boxes = VisibleBoxes(dest, target, RECT{int(dx), int(dy), int(dx + dw), int(dy + dh)});
    if (dest.cr) cairo_surface_flush(target);
    if (!ScaleHalftone(target, boxes, src.surface, m)) return false;
    dest.pixels->Touch();
    return true;
}

bool IsScaled(int w, int h, int sw, int sh)
{
    return std::abs(w) != std::abs(sw) || std::abs(h) != std::abs(sh);
}

BOOL RasterBlt(HDC dest, int x, int y, int width, int height, HDC srcHandle, int xSrc, int ySrc, int wSrc, int hSrc,
               DWORD rop, bool stretch)
{
    switch (rop) {
    case BLACKNESS:
    case WHITENESS:
    case DSTINVERT:
    case PATCOPY:
    case PATINVERT:
        return PatBlt(dest, x, y, width, height, rop);
    default:
        break;
    }
    DeviceContext* d = FindDC(dest);
    DeviceContext* s = FindDC(srcHandle);
    if (!d || !s) return FALSE;
    SourceArea area;
    if (!ResolveSource(*s, *d, xSrc, ySrc, wSrc, hSrc, SourceKind::Plain, 0, area)) return FALSE;
    const cairo_filter_t filter =
        stretch && d->state.stretchMode == HALFTONE && IsScaled(width, height, wSrc, hSrc) ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
    // Bitwise raster operations are approximated by blend operators that agree with them on
    // black and white, which is what masks use.
    cairo_operator_t op = CAIRO_OPERATOR_SOURCE;
    switch (rop) {
    case SRCPAINT: op = CAIRO_OPERATOR_LIGHTEN; break;
    case SRCAND: op = CAIRO_OPERATOR_MULTIPLY; break;
    case SRCINVERT: op = CAIRO_OPERATOR_DIFFERENCE; break;
    default: break;
    }
    if (op == CAIRO_OPERATOR_SOURCE && filter == CAIRO_FILTER_NEAREST && CopyUnscaled(*d, x, y, width, height, area))
        return TRUE;
    if (op == CAIRO_OPERATOR_SOURCE && filter == CAIRO_FILTER_GOOD && ScaleHalftoneInMemory(*d, x, y, width, height, area))
        return TRUE;
    if (!Paint(dest, x, y, width, height, area, filter, op, 1.0)) return FALSE;
    if (rop == NOTSRCCOPY) {
        // Copy, then invert the copied area.
        RECT r{x, y, x + width, y + height};
        InvertRect(dest, &r);
    }
    return TRUE;
}

void SetVertexColor(cairo_pattern_t* p, double offset, const TRIVERTEX& v)
{
    cairo_pattern_add_color_stop_rgb(p, offset, (v.Red >> 8) / 255.0, (v.Green >> 8) / 255.0, (v.Blue >> 8) / 255.0);
}

// A vertical (horizontal) gradient has one colour per row (column). On a surface in memory the
// pattern is drawn through cairo into one column (row) of each visible box only, which gives the
// very pixels cairo gives the whole box, and that column (row) is then spread over the box with
// one fill per row (one copy per row). cr has the gradient as its source. False when the target
// is not a surface in memory; nothing is drawn then.
bool SpreadGradient(DeviceContext& dc, cairo_t* cr, const RECT& deviceRect, bool horizontal)
{
    cairo_surface_t* target = MemoryTarget(dc);
    if (!target) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    // In the surface's pixels; cr draws in the DC's device coordinates.
    const std::vector<RECT> boxes = VisibleBoxes(dc, target, deviceRect);
    if (boxes.empty()) return true;
    for (const RECT& b : boxes) {
        const double x = b.left - dc.origin.x, y = b.top - dc.origin.y;
        if (horizontal) cairo_rectangle(cr, x, y, b.right - b.left, 1);
        else cairo_rectangle(cr, x, y, 1, b.bottom - b.top);
    }
    cairo_fill(cr);
    cairo_surface_flush(target);
    uint8_t* data = cairo_image_surface_get_data(target);
    const ptrdiff_t stride = cairo_image_surface_get_stride(target);
    for (const RECT& b : boxes) {
        const int width = b.right - b.left;
        auto row = [&](int y) { return reinterpret_cast<uint32_t*>(data + y * stride) + b.left; };
        if (horizontal) {
            const uint32_t* first = row(b.top);
            for (int y = b.top + 1; y < b.bottom; ++y) CopyPixels(row(y), first, size_t(width));
        } else {
            for (int y = b.top; y < b.bottom; ++y) {
                uint32_t* line = row(y);
                FillPixels(line + 1, size_t(width - 1), line[0]);
            }
        }
        cairo_surface_mark_dirty_rectangle(target, b.left, b.top, width, b.bottom - b.top);
    }
    return true;
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return RasterBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop)
{
    return RasterBlt(dest, x, y, width, height, src, xSrc, ySrc, wSrc, hSrc, rop, true);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    UINT keyColor)
{
    if (width <= 0 || height <= 0 || wSrc <= 0 || hSrc <= 0) return FALSE;
    DeviceContext* d = FindDC(dest);
    DeviceContext* s = FindDC(src);
    if (!d || !s) return FALSE;
    SourceArea area;
    if (!ResolveSource(*s, *d, xSrc, ySrc, wSrc, hSrc, SourceKind::Keyed, keyColor & 0x00FFFFFF, area)) return FALSE;
    return Paint(dest, x, y, width, height, area, CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_OVER, 1.0);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                BLENDFUNCTION blend)
{
    if (width <= 0 || height <= 0 || wSrc <= 0 || hSrc <= 0 || blend.BlendOp != AC_SRC_OVER) return FALSE;
    DeviceContext* d = FindDC(dest);
    DeviceContext* s = FindDC(src);
    if (!d || !s) return FALSE;
    SourceArea area;
    const SourceKind kind = (blend.AlphaFormat & AC_SRC_ALPHA) ? SourceKind::Plain : SourceKind::Opaque;
    if (!ResolveSource(*s, *d, xSrc, ySrc, wSrc, hSrc, kind, 0, area)) return FALSE;
    const cairo_filter_t filter = IsScaled(width, height, wSrc, hSrc) ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
    return Paint(dest, x, y, width, height, area, filter, CAIRO_OPERATOR_OVER, blend.SourceConstantAlpha / 255.0);
}

BOOL GradientFill(HDC handle, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !vertices || !mesh) return FALSE;
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i)
            if (rects[i].UpperLeft < vertexCount && rects[i].LowerRight < vertexCount) {
                const TRIVERTEX& a = vertices[rects[i].UpperLeft];
                const TRIVERTEX& b = vertices[rects[i].LowerRight];
                WillCover(*dc, ToDeviceRect(*dc, RECT{a.x, a.y, b.x, b.y}));
            }
    }
    cairo_t* cr = PrepareCairo(*dc);
    if (!cr) return FALSE;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    BOOL ok = TRUE;
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i) {
            if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) {
                ok = FALSE;
                continue;
            }
            const TRIVERTEX& a = vertices[rects[i].UpperLeft];
            const TRIVERTEX& b = vertices[rects[i].LowerRight];
            const RECT r = ToDeviceRect(*dc, RECT{a.x, a.y, b.x, b.y});
            if (r.right <= r.left || r.bottom <= r.top) continue;
            const bool horizontal = mode == GRADIENT_FILL_RECT_H;
            // First and last pixel row (or column) get the vertex colours exactly.
            const bool aFirst = horizontal ? a.x <= b.x : a.y <= b.y;
            const TRIVERTEX& first = aFirst ? a : b;
            const TRIVERTEX& last = aFirst ? b : a;
            cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(r.left + 0.5, 0, r.right - 0.5, 0)
                                            : cairo_pattern_create_linear(0, r.top + 0.5, 0, r.bottom - 0.5);
            SetVertexColor(p, 0, first);
            SetVertexColor(p, 1, last);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, p);
            if (!SpreadGradient(*dc, cr, r, horizontal)) {
                cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
                cairo_fill(cr);
            }
            cairo_pattern_destroy(p);
        }
    } else if (mode == GRADIENT_FILL_TRIANGLE) {
        const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i) {
            const ULONG idx[3] = {triangles[i].Vertex1, triangles[i].Vertex2, triangles[i].Vertex3};
            if (idx[0] >= vertexCount || idx[1] >= vertexCount || idx[2] >= vertexCount) {
                ok = FALSE;
                continue;
            }
            cairo_pattern_t* p = cairo_pattern_create_mesh();
            cairo_mesh_pattern_begin_patch(p);
            for (int k = 0; k < 3; ++k) {
                const TRIVERTEX& v = vertices[idx[k]];
                const POINT q = ToDevicePoint(*dc, v.x, v.y);
                if (k == 0) cairo_mesh_pattern_move_to(p, q.x, q.y);
                else cairo_mesh_pattern_line_to(p, q.x, q.y);
            }
            for (int k = 0; k < 3; ++k) {
                const TRIVERTEX& v = vertices[idx[k]];
                cairo_mesh_pattern_set_corner_color_rgb(p, static_cast<unsigned>(k), (v.Red >> 8) / 255.0,
                                                        (v.Green >> 8) / 255.0, (v.Blue >> 8) / 255.0);
            }
            cairo_mesh_pattern_end_patch(p);
            cairo_set_source(cr, p);
            cairo_new_path(cr);
            for (int k = 0; k < 3; ++k) {
                const POINT q = ToDevicePoint(*dc, vertices[idx[k]].x, vertices[idx[k]].y);
                if (k == 0) cairo_move_to(cr, q.x, q.y);
                else cairo_line_to(cr, q.x, q.y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    } else {
        ok = FALSE;
    }
    cairo_restore(cr);
    Touched(*dc);
    return ok;
}
