// Lines, shapes, fills and pixels, drawn as GDI does: without anti-aliasing, a rectangle's right
// and bottom edge outside it, a line without its last pixel.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gui/gdi/DeviceContext.h"

namespace platform::gui {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A GDI operation on the DC: cairo prepared and saved, anti-aliasing off.
class Drawing {
public:
    explicit Drawing(HDC handle) : m_dc(FindDC(handle))
    {
        // Either step may leave m_cr null, which callers test through operator bool; the
        // destructor then does nothing.
        if (!m_dc) return;
        m_cr = PrepareCairo(*m_dc);
        if (!m_cr) return;
        cairo_save(m_cr);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        cairo_new_path(m_cr);
    }
    ~Drawing()
    {
        if (!m_cr) return;
        // The path is cleared by hand, since cairo_restore brings back the operator, source and
        // dash but not the path. Touched follows whether or not anything was painted.
        cairo_new_path(m_cr);
        cairo_restore(m_cr);
        Touched(*m_dc);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    explicit operator bool() const { return m_cr != nullptr; }
    DeviceContext& dc() { return *m_dc; }
    cairo_t* cr() { return m_cr; }

private:
    DeviceContext* m_dc = nullptr;
    cairo_t* m_cr = nullptr;
};

// An 8 by 8 tile for FillWithBrush to repeat; the caller owns it. With opaque false the pixels
// between the lines stay transparent, so the target shows through.
cairo_surface_t* HatchSurface(int hatch, COLORREF color, COLORREF background, bool opaque)
{
    cairo_surface_t* s = CreateImageSurface(8, 8, true);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (opaque) {
        SetSourceColor(cr, background);
        cairo_paint(cr);
    }
    SetSourceColor(cr, color);
    for (int i = 0; i < 8; ++i) {
        const bool horizontal = hatch == HS_HORIZONTAL || hatch == HS_CROSS;
        const bool vertical = hatch == HS_VERTICAL || hatch == HS_CROSS;
        const bool forward = hatch == HS_FDIAGONAL || hatch == HS_DIAGCROSS;
        const bool backward = hatch == HS_BDIAGONAL || hatch == HS_DIAGCROSS;
        if (horizontal) cairo_rectangle(cr, i, 7, 1, 1);
        if (vertical) cairo_rectangle(cr, 7, i, 1, 1);
        // The forward diagonal sets (0, 0), (1, 1) and on to (7, 7), falling to the right; the
        // backward one runs from (7, 0) to (0, 7). Both continue across the tile's edge.
        if (forward) cairo_rectangle(cr, i, i, 1, 1);
        if (backward) cairo_rectangle(cr, 7 - i, i, 1, 1);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    return s;
}

// Turns a GDI mix mode into a cairo operator and a colour. Either may change, so callers save the
// context first and draw with the colour they get back. R2_NOP is not caught here: StrokeWithPen
// and LineTo test for it themselves.
void ApplyRop2(cairo_t* cr, int rop2, COLORREF& color)
{
    switch (rop2) {
    case R2_BLACK: color = 0; break;
    case R2_WHITE: color = RGB(255, 255, 255); break;
    case R2_NOT:
        color = RGB(255, 255, 255);
        // Difference takes |target - colour| in each channel, so white inverts: 200 becomes 55,
        // and a second pass brings back 200.
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        break;
    case R2_XORPEN: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); break;
    default: break;
    }
}

// Path offset for a pen of the given device width: odd widths sit on pixel centres.
double PenInset(int width)
{
    // Half the pen's width puts the stroke's outer edge on the box: width 1 gives 0.5, a path
    // along the centres of the edge pixels, and width 3 gives 1.5, which covers the three
    // outermost pixels.
    return width / 2.0;
}

double Centre(int width)
{
    // A one-pixel line along x = 5 is moved to 5.5 and covers column 5 alone, where a path on 5.0
    // would straddle two columns. A width of 2 stays on 5.0 and covers columns 4 and 5.
    return (width % 2) ? 0.5 : 0.0;
}

void RectanglePath(cairo_t* cr, const RECT& r, double inset)
{
    // A box from 10 to 20 with a one-pixel pen becomes a path from 10.5 to 19.5, whose stroke
    // covers pixels 10 to 19. A box no wider or higher than twice the inset leaves the path empty,
    // and nothing is drawn.
    const double w = (r.right - r.left) - 2 * inset;
    const double h = (r.bottom - r.top) - 2 * inset;
    if (w <= 0 || h <= 0) return;
    cairo_rectangle(cr, r.left + inset, r.top + inset, w, h);
}

void RoundRectPath(cairo_t* cr, const RECT& r, double rx, double ry, double inset)
{
    const double left = r.left + inset, top = r.top + inset, right = r.right - inset, bottom = r.bottom - inset;
    if (right <= left || bottom <= top) return;
    // Radii are limited to half the inset box, so neighbouring corners meet at most and do not
    // overlap.
    rx = std::min(rx, (right - left) / 2);
    ry = std::min(ry, (bottom - top) / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        return;
    }
    // Adds a quarter circle in a space scaled by the radii. The scaling is undone at once, which
    // leaves the path as it is but keeps the later stroke from being stretched; cairo_arc itself
    // draws the straight side from the end of the previous corner.
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + kPi / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(right - rx, top + ry, -kPi / 2);
    corner(right - rx, bottom - ry, 0);
    corner(left + rx, bottom - ry, kPi / 2);
    corner(left + rx, top + ry, kPi);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const RECT& r, double inset)
{
    const double rx = (r.right - r.left) / 2.0 - inset;
    const double ry = (r.bottom - r.top) / 2.0 - inset;
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // With the scale dropped before the caller strokes, a flat ellipse still gets a line of even
    // thickness.
    cairo_restore(cr);
}

enum class ArcKind { Arc, Pie, Chord };

void ArcPath(DeviceContext& dc, cairo_t* cr, const RECT& r, POINT p1, POINT p2, ArcKind kind, double inset)
{
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0 - inset, ry = (r.bottom - r.top) / 2.0 - inset;
    if (rx <= 0 || ry <= 0) return;
    // Angles in the unit circle's space; the arc runs from p1 to p2 counter-clockwise on screen.
    const double a1 = std::atan2((p1.y - cy) / ry, (p1.x - cx) / rx);
    // Dividing by the radii turns the ellipse into a unit circle with y growing downwards. For a
    // box of 0, 0, 100, 100 the point (100, 50) gives 0 and (50, 0) gives -pi/2, so
    // cairo_arc_negative from the first to the second sweeps the upper right quarter.
    const double a2 = std::atan2((p2.y - cy) / ry, (p2.x - cx) / rx);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // A pie starts at the centre: the arc adds the first radius and closing adds the second. A
    // chord has no such start and closes straight between the arc's ends.
    if (kind == ArcKind::Pie) cairo_move_to(cr, 0, 0);
    // Equal angles mean the whole ellipse; without the added turn cairo would draw an arc of no
    // length.
    if (dc.state.arcDirection == AD_COUNTERCLOCKWISE) cairo_arc_negative(cr, 0, 0, 1, a1, a1 == a2 ? a1 - 2 * kPi : a2);
    else cairo_arc(cr, 0, 0, 1, a1, a1 == a2 ? a1 + 2 * kPi : a2);
    if (kind != ArcKind::Arc) cairo_close_path(cr);
    cairo_restore(cr);
}

// The pen's width in device pixels, 0 only for the null pen. Logical widths up to 1 give one pixel
// at any scale, and a wider pen that scales down to nothing still gets one.
int DevicePenWidth(const DeviceContext& dc)
{
    const PenObject& pen = *dc.state.pen;
    if ((pen.style & PS_STYLE_MASK) == PS_NULL) return 0;
    if (pen.width <= 1) return 1;
    return std::max(1, std::abs(ToDeviceLength(dc, pen.width)));
}

// A filled and outlined closed shape, built by `path` with the inset it gets.
template <class PathFn>
BOOL Shape(HDC handle, PathFn path, bool nullPenShrinks)
{
    // Fills first and outlines after, so the pen lies over the edge of the fill. path is called
    // with inset 0 for the fill and with half the pen's width for the outline; Polygon and
    // PolyPolygon read an inset above 0 as the sign of the outline pass.
    Drawing d(handle);
    if (!d) return FALSE;
    DeviceContext& dc = d.dc();
    cairo_t* cr = d.cr();
    const int width = DevicePenWidth(dc);
    if (dc.state.brush->style != BS_NULL) {
        // With the null pen GDI fills one pixel less to the right and bottom.
        path(cr, 0.0, width == 0 && nullPenShrinks);
        cairo_set_fill_rule(cr, dc.state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        FillWithBrush(dc, cr, *dc.state.brush);
    }
    // FillWithBrush keeps the path, so without this the outline would also be stroked along the
    // path of the fill.
    cairo_new_path(cr);
    if (width > 0) {
        path(cr, PenInset(width), false);
        StrokeWithPen(dc, cr);
    }
    return TRUE;
}

RECT ShrunkByOne(RECT r)
{
    r.right -= 1;
    r.bottom -= 1;
    return r;
}

std::vector<POINT> DevicePoints(const DeviceContext& dc, const POINT* points, int count)
{
    std::vector<POINT> out;
    // A negative count gives an empty list instead of a huge reservation.
    out.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) out.push_back(ToDevicePoint(dc, points[i].x, points[i].y));
    return out;
}

void LinePath(cairo_t* cr, const std::vector<POINT>& pts, double c)
{
    if (pts.empty()) return;
    // Beginning with a move lets several outlines follow one another in one path, as PolyPolygon
    // needs.
    cairo_move_to(cr, pts[0].x + c, pts[0].y + c);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + c, pts[i].y + c);
}

void FillDeviceRect(DeviceContext& dc, cairo_t* cr, const RECT& r, const BrushObject& brush)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    FillWithBrush(dc, cr, brush);
    // The fill kept the path. FrameRect and the region functions draw several rectangles with one
    // Drawing and would otherwise paint the earlier ones again, which with R2_NOT inverts them
    // back.
    cairo_new_path(cr);
}

void FillColorRect(cairo_t* cr, const RECT& r, COLORREF color)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    SetSourceColor(cr, color);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

void InvertDeviceRect(cairo_t* cr, const RECT& r)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    FillColorRect(cr, r, RGB(255, 255, 255));
    cairo_restore(cr);
}

// Direct access to one target pixel, or null outside the surface or the clip.
uint32_t* PixelAt(DeviceContext& dc, int x, int y)
{
    if (!dc.pixels) return nullptr;
    const POINT p = ToDevicePoint(dc, x, y);
    // The clip is tested in device coordinates, before the origin moves the point to its place in
    // the surface. The second test keeps the pointer inside the pixel memory whatever the clip
    // holds.
    if (!EffectiveClip(dc).Contains(p.x, p.y)) return nullptr;
    const int tx = p.x + dc.origin.x, ty = p.y + dc.origin.y;
    if (tx < 0 || ty < 0 || tx >= dc.pixels->Width() || ty >= dc.pixels->Height()) return nullptr;
    // Drawing that cairo still holds back must reach memory before the pixel is read or
    // overwritten.
    if (dc.cr) cairo_surface_flush(dc.pixels->Get());
    // The stride counts bytes and is applied before the cast; tx counts whole pixels.
    return reinterpret_cast<uint32_t*>(dc.pixels->Data() + static_cast<ptrdiff_t>(ty) * dc.pixels->Stride()) + tx;
}

} // namespace

int PenWidth(const DeviceContext& dc)
{
    return DevicePenWidth(dc);
}

// Fills the current path and leaves it in place for the caller to clear. False means nothing was
// painted: a null brush, a pattern brush without a pattern, or a hatch tile that could not be
// made.
bool FillWithBrush(DeviceContext& dc, cairo_t* cr, const BrushObject& brush)
{
    switch (brush.style) {
    case BS_NULL:
        return false;
    case BS_HATCHED: {
        cairo_surface_t* s = HatchSurface(brush.hatch, brush.color, dc.state.bkColor, dc.state.bkMode == OPAQUE);
        if (!s) return false;
        cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, and the pattern one to the tile, so
        // both can be released here.
        cairo_pattern_destroy(p);
        cairo_surface_destroy(s);
        return true;
    }
    case BS_PATTERN: {
        if (!brush.pattern) return false;
        cairo_pattern_t* p = cairo_pattern_create_for_surface(brush.pattern->Get());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        // The matrix maps from the target into the tile, hence the minus: with a brush origin of
        // (3, 0), target column 3 shows tile column 0.
        cairo_matrix_init_translate(&m, -dc.state.brushOrigin.x, -dc.state.brushOrigin.y);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        return true;
    }
    default: {
        // A DC brush takes the colour the DC has at this moment, not one stored in the brush.
        COLORREF color = brush.dcBrush ? dc.state.dcBrushColor : brush.color;
        cairo_save(cr);
        ApplyRop2(cr, dc.state.rop2 == R2_NOT ? R2_NOT : R2_COPYPEN, color);
        SetSourceColor(cr, color);
        cairo_fill_preserve(cr);
        cairo_restore(cr);
        return true;
    }
    }
}

// Strokes the current path and keeps it. The line width is in device pixels, so the path must be
// in device coordinates as well. False means that a null pen or R2_NOP left nothing to draw.
bool StrokeWithPen(DeviceContext& dc, cairo_t* cr)
{
    const PenObject& pen = *dc.state.pen;
    const int style = pen.style & PS_STYLE_MASK;
    const int width = DevicePenWidth(dc);
    if (width == 0 || dc.state.rop2 == R2_NOP) return false;
    cairo_save(cr);
    COLORREF color = pen.dcPen ? dc.state.dcPenColor : pen.color;
    ApplyRop2(cr, dc.state.rop2, color);
    cairo_set_line_width(cr, width);
    if (width > 1) {
        const int cap = pen.style & PS_ENDCAP_MASK;
        const int join = pen.style & PS_JOIN_MASK;
        cairo_set_line_cap(cr, cap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT
                               : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                : join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                        : CAIRO_LINE_JOIN_ROUND);
    } else {
        // A round or square end would reach past the end point of a one-pixel line; a butt end
        // stops there.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    }
    // Only one-pixel pens are dashed; a wider pen with a dash style draws solid. n must match the
    // length of the chosen array: dash-dot repeats 9 on, 6 off, 3 on, 6 off, which is 4 entries.
    if (width == 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) {
        static const double dash[] = {18, 6};
        static const double dot[] = {3, 3};
        static const double dashDot[] = {9, 6, 3, 6};
        static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
        const double* pattern = style == PS_DASH ? dash : style == PS_DOT ? dot : style == PS_DASHDOT ? dashDot : dashDotDot;
        const int n = style == PS_DASH || style == PS_DOT ? 2 : style == PS_DASHDOT ? 4 : 6;
        if (dc.state.bkMode == OPAQUE) {
            // The gaps of a styled line take the background colour.
            SetSourceColor(cr, dc.state.bkColor);
            cairo_stroke_preserve(cr);
        }
        // Set after the background stroke, so that one runs unbroken beneath the gaps;
        // cairo_restore takes the dash away again.
        cairo_set_dash(cr, pattern, n, 0);
    }
    SetSourceColor(cr, color);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    return true;
}

} // namespace platform::gui

using namespace platform::gui;

BOOL MoveToEx(HDC handle, int x, int y, POINT* old)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    // The position is kept in logical coordinates and converted when a line is drawn, so a mapping
    // changed in between applies to it.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, POINT* point)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !point) return FALSE;
    *point = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y)
{
    Drawing d(handle);
    if (!d) return FALSE;
    DeviceContext& dc = d.dc();
    const std::vector<POINT> pts{ToDevicePoint(dc, dc.state.position.x, dc.state.position.y), ToDevicePoint(dc, x, y)};
    // The old position has been converted by now and may be replaced; it moves on even when the
    // pen draws nothing.
    dc.state.position = POINT{x, y};
    const int width = PenWidth(dc);
    if (width == 1 && (pts[0].x == pts[1].x || pts[0].y == pts[1].y)) {
        // Horizontal and vertical lines: exactly the pixels from the start up to the end.
        RECT r{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
               std::max(pts[0].y, pts[1].y)};
        if (pts[0].x == pts[1].x) {
            r.right = r.left + 1;
            // The start pixel is drawn and the end pixel is not. Going up from y = 5 to y = 1, the
            // span [1, 5) shifts to [2, 6), which is pixels 5 down to 2; a line to the left is
            // shifted the same way below.
            if (pts[1].y < pts[0].y) { r.top += 1; r.bottom += 1; }
        } else {
            r.bottom = r.top + 1;
            if (pts[1].x < pts[0].x) { r.left += 1; r.right += 1; }
        }
        // A line of no length leaves an empty rectangle here and passes on to the stroke.
        if (r.right > r.left && r.bottom > r.top) {
            cairo_rectangle(d.cr(), r.left, r.top, r.right - r.left, r.bottom - r.top);
            // A dashed or XOR pen still strokes; a plain one fills the exact pixels.
            const PenObject& pen = *dc.state.pen;
            // The test looks at the style alone: a solid pen in R2_XORPEN mode is filled here too,
            // with the operator from ApplyRop2.
            if ((pen.style & PS_STYLE_MASK) == PS_SOLID || (pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME) {
                COLORREF color = pen.dcPen ? dc.state.dcPenColor : pen.color;
                cairo_save(d.cr());
                ApplyRop2(d.cr(), dc.state.rop2, color);
                if (dc.state.rop2 != R2_NOP) {
                    SetSourceColor(d.cr(), color);
                    cairo_fill(d.cr());
                }
                cairo_restore(d.cr());
                return TRUE;
            }
            // The rectangle must go, or the stroke below would outline it.
            cairo_new_path(d.cr());
        }
    }
    LinePath(d.cr(), pts, Centre(width));
    StrokeWithPen(dc, d.cr());
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count)
{
    if (!points || count < 2) return FALSE;
    Drawing d(handle);
    if (!d) return FALSE;
    LinePath(d.cr(), DevicePoints(d.dc(), points, count), Centre(PenWidth(d.dc())));
    StrokeWithPen(d.dc(), d.cr());
    return TRUE;
}

BOOL PolylineTo(HDC handle, const POINT* points, DWORD count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || count == 0) return FALSE;
    std::vector<POINT> all{dc->state.position};
    all.insert(all.end(), points, points + count);
    // This has to follow the copy into all, which begins at the old position. Polyline converts
    // the points itself and leaves the position alone.
    dc->state.position = points[count - 1];
    return Polyline(handle, all.data(), static_cast<int>(all.size()));
}

BOOL Polygon(HDC handle, const POINT* points, int count)
{
    if (!points || count < 2) return FALSE;
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const std::vector<POINT> pts = DevicePoints(*dc, points, count);
    return Shape(
        handle,
        [&](cairo_t* cr, double inset, bool) {
            // The fill uses the corners as they are; the outline moves them to pixel centres for
            // odd widths. The corners are not drawn inwards, so a wide outline lies half outside
            // the filled area.
            LinePath(cr, pts, inset > 0 ? Centre(PenWidth(*dc)) : 0.0);
            cairo_close_path(cr);
        },
        false);
}

BOOL PolyPolygon(HDC handle, const POINT* points, const INT* counts, int polygons)
{
    if (!points || !counts || polygons <= 0) return FALSE;
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    std::vector<std::vector<POINT>> shapes;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        // The points of all polygons stand one after another in a single array, and counts tells
        // how far p steps for each.
        shapes.push_back(DevicePoints(*dc, p, counts[i]));
        p += counts[i];
    }
    return Shape(
        handle,
        [&](cairo_t* cr, double inset, bool) {
            // All outlines form one path, so the fill rule sees them together: a square inside
            // another becomes a hole under the even-odd rule.
            for (const auto& pts : shapes) {
                LinePath(cr, pts, inset > 0 ? Centre(PenWidth(*dc)) : 0.0);
                cairo_close_path(cr);
            }
        },
        false);
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const RECT r = ToDeviceRect(*dc, RECT{left, top, right, bottom});
    return Shape(
        handle, [&](cairo_t* cr, double inset, bool shrink) { RectanglePath(cr, shrink ? ShrunkByOne(r) : r, inset); },
        true);
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const RECT r = ToDeviceRect(*dc, RECT{left, top, right, bottom});
    // The caller gives the full width and height of the corner ellipse; a width of 16 at scale 1
    // becomes a radius of 8.
    const double rx = std::abs(widthEllipse * ScaleX(*dc)) / 2.0;
    const double ry = std::abs(heightEllipse * ScaleY(*dc)) / 2.0;
    return Shape(
        handle,
        [&](cairo_t* cr, double inset, bool shrink) { RoundRectPath(cr, shrink ? ShrunkByOne(r) : r, rx, ry, inset); },
        true);
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const RECT r = ToDeviceRect(*dc, RECT{left, top, right, bottom});
    return Shape(
        handle, [&](cairo_t* cr, double inset, bool shrink) { EllipsePath(cr, shrink ? ShrunkByOne(r) : r, inset); },
        true);
}

namespace {
BOOL ArcShape(HDC handle, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, ArcKind kind)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    const RECT r = ToDeviceRect(*dc, RECT{left, top, right, bottom});
    const POINT p1 = ToDevicePoint(*dc, x1, y1);
    const POINT p2 = ToDevicePoint(*dc, x2, y2);
    // An open arc encloses nothing, so it is stroked without going through Shape and the brush
    // plays no part.
    if (kind == ArcKind::Arc) {
        Drawing d(handle);
        if (!d) return FALSE;
        ArcPath(*dc, d.cr(), r, p1, p2, kind, PenInset(PenWidth(*dc)));
        StrokeWithPen(*dc, d.cr());
        return TRUE;
    }
    return Shape(handle, [&](cairo_t* cr, double inset, bool) { ArcPath(*dc, cr, r, p1, p2, kind, inset); }, false);
}
} // namespace

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    return ArcShape(dc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Pie);
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    return ArcShape(dc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Arc);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    return ArcShape(dc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Chord);
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush)
{
    auto b = BrushFromHandle(brush);
    if (!rect || !b) return 0;
    Drawing d(handle);
    if (!d) return 0;
    FillDeviceRect(d.dc(), d.cr(), ToDeviceRect(d.dc(), *rect), *b);
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush)
{
    auto b = BrushFromHandle(brush);
    if (!rect || !b) return 0;
    Drawing d(handle);
    if (!d) return 0;
    const RECT r = ToDeviceRect(d.dc(), *rect);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    FillDeviceRect(d.dc(), d.cr(), RECT{r.left, r.top, r.right, r.top + 1}, *b);
    FillDeviceRect(d.dc(), d.cr(), RECT{r.left, r.bottom - 1, r.right, r.bottom}, *b);
    // The sides leave out the rows of the top and bottom strips, so that they do not paint the
    // corners again, which R2_NOT would turn back.
    FillDeviceRect(d.dc(), d.cr(), RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, *b);
    FillDeviceRect(d.dc(), d.cr(), RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, *b);
    return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect)
{
    if (!rect) return FALSE;
    Drawing d(handle);
    if (!d) return FALSE;
    InvertDeviceRect(d.cr(), ToDeviceRect(d.dc(), *rect));
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect)
{
    if (!rect) return FALSE;
    Drawing d(handle);
    if (!d) return FALSE;
    const RECT r = ToDeviceRect(d.dc(), *rect);
    cairo_t* cr = d.cr();
    // Every other pixel of the frame inverted, so that drawing it twice removes it.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int x = r.left; x < r.right; ++x) {
        // Pixels whose x + y is even are taken. A frame of 0, 0, 4, 3 gets columns 0 and 2 in rows
        // 0 and 2, and only column 3 in row 1. The extra test below leaves out the lower row when
        // it is also the upper one.
        if ((x + r.top) % 2 == 0) cairo_rectangle(cr, x, r.top, 1, 1);
        if ((x + r.bottom - 1) % 2 == 0 && r.bottom - 1 > r.top) cairo_rectangle(cr, x, r.bottom - 1, 1, 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        if ((y + r.left) % 2 == 0) cairo_rectangle(cr, r.left, y, 1, 1);
        if ((y + r.right - 1) % 2 == 0 && r.right - 1 > r.left) cairo_rectangle(cr, r.right - 1, y, 1, 1);
    }
    cairo_fill(cr);
    return TRUE;
}

BOOL DrawEdge(HDC handle, RECT* rect, UINT edge, UINT flags)
{
    if (!rect) return FALSE;
    Drawing d(handle);
    if (!d) return FALSE;
    cairo_t* cr = d.cr();
    RECT r = ToDeviceRect(d.dc(), *rect);
    // topLeft and bottomRight are indices for GetSysColor, not colours.
    struct Border {
        UINT bit;
        int topLeft;
        int bottomRight;
    };
    static const Border outer[] = {{BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                                   {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}};
    static const Border inner[] = {{BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                                   {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
    auto drawRing = [&](const Border* choices) {
        for (int i = 0; i < 2; ++i) {
            // The first entry whose bit is set wins, so raised goes before sunken when both are
            // given. With neither bit no ring is drawn and r keeps its size.
            if (!(edge & choices[i].bit)) continue;
            COLORREF tl = GetSysColor(choices[i].topLeft), br = GetSysColor(choices[i].bottomRight);
            if (flags & BF_MONO) tl = br = GetSysColor(COLOR_WINDOWFRAME);
            else if (flags & BF_FLAT) tl = br = GetSysColor(COLOR_BTNSHADOW);
            if (flags & BF_TOP) FillColorRect(cr, RECT{r.left, r.top, r.right, r.top + 1}, tl);
            if (flags & BF_LEFT) FillColorRect(cr, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
            // Drawn after the top and left sides, so the two corners they share take the bottom
            // and right colour.
            if (flags & BF_BOTTOM) FillColorRect(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
            if (flags & BF_RIGHT) FillColorRect(cr, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
            // Only the sides that were drawn move inwards, and the next ring and the middle use
            // what is left: with both rings on all four sides, 0, 0, 20, 20 shrinks to 2, 2, 18,
            // 18.
            if (flags & BF_TOP) r.top += 1;
            if (flags & BF_LEFT) r.left += 1;
            if (flags & BF_BOTTOM) r.bottom -= 1;
            if (flags & BF_RIGHT) r.right -= 1;
            break;
        }
    };
    drawRing(outer);
    drawRing(inner);
    if (flags & BF_MIDDLE) FillColorRect(cr, r, GetSysColor(COLOR_BTNFACE));
    if (flags & BF_ADJUST) {
        // r is in device units while the caller's rectangle is logical, so the corners are
        // converted back.
        const POINT a = ToLogicalPoint(d.dc(), r.left, r.top);
        const POINT b = ToLogicalPoint(d.dc(), r.right, r.bottom);
        *rect = RECT{a.x, a.y, b.x, b.y};
    }
    return TRUE;
}

namespace {
template <class Fn>
BOOL EachRegionRect(HDC handle, HRGN region, Fn fn)
{
    // The region's rectangles are logical and are converted one by one, all within one Drawing. An
    // empty region draws nothing and still returns TRUE.
    auto rgn = FindGdi<RegionObject>(region);
    if (!rgn) return FALSE;
    Drawing d(handle);
    if (!d) return FALSE;
    for (int i = 0; i < rgn->region.Count(); ++i) fn(d, ToDeviceRect(d.dc(), rgn->region.At(i)));
    return TRUE;
}
} // namespace

BOOL FillRgn(HDC handle, HRGN region, HBRUSH brush)
{
    auto b = BrushFromHandle(brush);
    if (!b) return FALSE;
    return EachRegionRect(handle, region, [&](Drawing& d, const RECT& r) { FillDeviceRect(d.dc(), d.cr(), r, *b); });
}

BOOL PaintRgn(HDC handle, HRGN region)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    auto brush = dc->state.brush;
    return EachRegionRect(handle, region, [&](Drawing& d, const RECT& r) { FillDeviceRect(d.dc(), d.cr(), r, *brush); });
}

BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brush, int width, int height)
{
    auto rgn = FindGdi<RegionObject>(region);
    auto b = BrushFromHandle(brush);
    if (!rgn || !b) return FALSE;
    // The frame is the region less the region shrunk by width and height.
    Region inner = rgn->region;
    // Each shift starts from the whole region, and inner keeps what all the shifted copies share.
    // For a region from 0 to 10 and a width of 2, the copies [-2, 8) and [2, 12) leave [2, 8), so
    // the frame gets two pixels at each side.
    for (int dx : {-width, width}) {
        Region shifted = rgn->region;
        shifted.Offset(dx, 0);
        inner.Intersect(shifted);
    }
    for (int dy : {-height, height}) {
        Region shifted = rgn->region;
        shifted.Offset(0, dy);
        inner.Intersect(shifted);
    }
    Region frame = rgn->region;
    frame.Subtract(inner);
    Drawing d(handle);
    if (!d) return FALSE;
    for (int i = 0; i < frame.Count(); ++i) FillDeviceRect(d.dc(), d.cr(), ToDeviceRect(d.dc(), frame.At(i)), *b);
    return TRUE;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    Drawing d(handle);
    if (!d) return FALSE;
    const RECT r = ToDeviceRect(d.dc(), RECT{x, y, x + width, y + height});
    switch (rop) {
    case PATCOPY: FillDeviceRect(d.dc(), d.cr(), r, *d.dc().state.brush); return TRUE;
    case BLACKNESS: FillColorRect(d.cr(), r, 0); return TRUE;
    case WHITENESS: FillColorRect(d.cr(), r, RGB(255, 255, 255)); return TRUE;
    case DSTINVERT: InvertDeviceRect(d.cr(), r); return TRUE;
    case PATINVERT:
        // The operator lasts until d goes and restores the context, so it needs no resetting here.
        cairo_set_operator(d.cr(), CAIRO_OPERATOR_DIFFERENCE);
        FillColorRect(d.cr(), r, d.dc().state.brush->color);
        return TRUE;
    default: return FALSE;
    }
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return CLR_INVALID;
    // A DC over an outside surface, such as the printer's PDF, has no pixel memory to write, so
    // the pixel becomes a filled square of one device unit drawn through cairo.
    if (dc->external && !dc->pixels) {
        Drawing d(handle);
        const POINT p = ToDevicePoint(*dc, x, y);
        FillColorRect(d.cr(), RECT{p.x, p.y, p.x + 1, p.y + 1}, color);
        return color;
    }
    // A COLORREF holds red in its lowest byte and the surface holds blue there: RGB(255, 0, 0),
    // which is 0x000000FF, is stored as 0xFFFF0000, with the alpha byte full.
    uint32_t* pixel = PixelAt(*dc, x, y);
    if (!pixel) return CLR_INVALID;
    *pixel = 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    // The write went past cairo. Changed marks the surface dirty and raises the version, so a
    // KeyedCopy made earlier is rebuilt.
    dc->pixels->Changed();
    return color & 0x00FFFFFF;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color)
{
    return SetPixel(dc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) return CLR_INVALID;
    // Also null for a DC without pixel memory, so such a DC reads as CLR_INVALID at every point.
    const uint32_t* pixel = PixelAt(*dc, x, y);
    if (!pixel) return CLR_INVALID;
    const uint32_t v = *pixel;
    return RGB(BYTE((v >> 16) & 0xFF), BYTE((v >> 8) & 0xFF), BYTE(v & 0xFF));
}
