/*
 * Records shapes as lists of segments and draws them, or scaled pictures, on a device context
 * through cairo. A drawing call looks the DC up afresh, lets Begin save the cairo state and set
 * the mapping, replays the segments with Path, strokes or fills, and lets End restore the state.
 * The line, ellipse and rectangle calls build a temporary path and go through DrawPath or
 * FillPath. Path and End must follow a Begin that succeeded, since End undoes its save. The
 * object's own transform lives in m_matrix and takes effect at the next Begin.
 */
#include "platform/gui/gdi/Graphics.h"

#include <cairo.h>
#include <algorithm>
#include <cmath>

#include "platform/gui/gdi/DeviceContext.h"

namespace platform::gui {

namespace {
constexpr double kPi = 3.14159265358979323846;

double Radians(float degrees)
{
    // Cairo's angles grow from +x towards +y, which is clockwise where y points down, so no change
    // of sign is needed.
    return degrees * kPi / 180.0;
}

void SetColor(cairo_t* cr, COLORREF color, BYTE alpha)
{
    cairo_set_source_rgba(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0, alpha / 255.0);
}

// Adds an elliptical arc as a unit circle under a stretched matrix. A box at (10, 20) sized 40 by
// 20 gives centre (30, 30) and scales 20 and 10, so angle 0 lands at (50, 30). Angles are taken on
// the circle before stretching.
void EllipseArc(cairo_t* cr, double x, double y, double w, double h, double start, double sweep, bool connect)
{
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // Without a new sub-path, cairo would join the current point to the arc's start by a straight
    // line.
    if (!connect) cairo_new_sub_path(cr);
    // cairo_arc raises an end angle below the start by full turns, so a sweep of -90 would come
    // out as 270; the negative form keeps the direction.
    if (sweep >= 0) cairo_arc(cr, 0, 0, 1, start, start + sweep);
    else cairo_arc_negative(cr, 0, 0, 1, start, start + sweep);
    // Points already added keep their places; restoring here keeps the stretch from distorting the
    // pen in a later stroke.
    cairo_restore(cr);
}
} // namespace

void GraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    m_segments.push_back({Segment::Line, x1, y1, x2, y2, 0, 0});
}

void GraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    // The six numbers are shared by kind: here box and angles, for a line its two end points.
    m_segments.push_back({Segment::Arc, x, y, width, height, startAngle, sweepAngle});
}

void GraphicsPath::AddRectangle(float x, float y, float width, float height)
{
    StartFigure();
    AddLine(x, y, x + width, y);
    AddLine(x + width, y, x + width, y + height);
    AddLine(x + width, y + height, x, y + height);
    // Closing supplies the fourth side, so the corner at (x, y) is joined like the others.
    CloseFigure();
}

void GraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    StartFigure();
    AddArc(x, y, width, height, 0, 360);
    CloseFigure();
}

void GraphicsPath::StartFigure()
{
    m_segments.push_back({Segment::Start, 0, 0, 0, 0, 0, 0});
}

void GraphicsPath::CloseFigure()
{
    m_segments.push_back({Segment::Close, 0, 0, 0, 0, 0, 0});
}

Graphics::Graphics(HDC dc) : m_dc(dc)
{
    if (!FindDC(dc)) m_lastStatus = GraphicsStatus::InvalidParameter;
}

Graphics::~Graphics() = default;

// Keeps the failure for GetLastStatus and returns it. Successful calls leave m_lastStatus alone,
// so an earlier failure stays readable.
GraphicsStatus Graphics::Fail(GraphicsStatus status)
{
    m_lastStatus = status;
    return status;
}

cairo_t* Graphics::Begin()
{
    DeviceContext* dc = FindDC(m_dc);
    if (!dc) return nullptr;
    cairo_t* cr = PrepareCairo(*dc);
    if (!cr) return nullptr;
    // Every failing return comes before this save, so a null result needs no End.
    cairo_save(cr);
    // Pixel centres lie on whole numbers, then the DC's mapping, then this object's transform.
    cairo_translate(cr, 0.5, 0.5);
    const DcState& s = dc->state;
    // Cairo applies the last added step to a point first. After m_matrix, with window origin 10,
    // scale 2 and viewport origin 5, x = 20 becomes (20 - 10) * 2 + 5 + 0.5 = 25.5.
    cairo_translate(cr, s.viewportOrg.x, s.viewportOrg.y);
    cairo_scale(cr, ScaleX(*dc), ScaleY(*dc));
    cairo_translate(cr, -s.windowOrg.x, -s.windowOrg.y);
    cairo_matrix_t m;
    cairo_matrix_init(&m, m_matrix[0], m_matrix[1], m_matrix[2], m_matrix[3], m_matrix[4], m_matrix[5]);
    cairo_transform(cr, &m);
    cairo_set_antialias(cr, m_antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // The current path is not part of what cairo_save keeps, so leftovers must be cleared
    // separately, here and in End.
    cairo_new_path(cr);
    return cr;
}

void Graphics::End()
{
    DeviceContext* dc = FindDC(m_dc);
    if (!dc || !dc->cr) return;
    cairo_new_path(dc->cr);
    cairo_restore(dc->cr);
    Touched(*dc);
}

void Graphics::Path(const GraphicsPath& path)
{
    DeviceContext* dc = FindDC(m_dc);
    cairo_t* cr = dc ? dc->cr : nullptr;
    if (!cr) return;
    bool open = false;
    for (const auto& s : path.m_segments) {
        switch (s.kind) {
        case GraphicsPath::Segment::Start:
            // Cairo is not called: clearing the flag makes the next segment begin apart from the
            // previous one.
            open = false;
            break;
        case GraphicsPath::Segment::Close:
            if (open) cairo_close_path(cr);
            open = false;
            break;
        case GraphicsPath::Segment::Line:
            // Inside an open figure, a gap between the last end point and this line's start is
            // bridged by a straight line.
            if (open) cairo_line_to(cr, s.a, s.b);
            else cairo_move_to(cr, s.a, s.b);
            cairo_line_to(cr, s.c, s.d);
            open = true;
            break;
        case GraphicsPath::Segment::Arc:
            EllipseArc(cr, s.a, s.b, s.c, s.d, Radians(s.e), Radians(s.f), open);
            open = true;
            break;
        }
    }
}

GraphicsStatus Graphics::DrawLine(COLORREF color, float width, float x1, float y1, float x2, float y2, BYTE alpha)
{
    GraphicsPath path;
    path.AddLine(x1, y1, x2, y2);
    return DrawPath(color, width, path, alpha);
}

GraphicsStatus Graphics::DrawPath(COLORREF color, float width, const GraphicsPath& path, BYTE alpha)
{
    // Checked before Begin, so there is no saved state to undo.
    if (width <= 0) return Fail(GraphicsStatus::InvalidParameter);
    cairo_t* cr = Begin();
    if (!cr) return Fail(GraphicsStatus::InvalidParameter);
    Path(path);
    SetColor(cr, color, alpha);
    // The width is in transformed units: under ScaleTransform(3, 3) a width of 2 strokes 6 units,
    // before the DC's own scale.
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    End();
    return GraphicsStatus::Ok;
}

GraphicsStatus Graphics::FillPath(COLORREF color, const GraphicsPath& path, BYTE alpha)
{
    cairo_t* cr = Begin();
    if (!cr) return Fail(GraphicsStatus::InvalidParameter);
    Path(path);
    cairo_close_path(cr);
    SetColor(cr, color, alpha);
    // Areas enclosed twice stay empty: an ellipse inside a rectangle on the same path cuts a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    End();
    return GraphicsStatus::Ok;
}

GraphicsStatus Graphics::DrawEllipse(COLORREF color, float width, float x, float y, float w, float h, BYTE alpha)
{
    GraphicsPath path;
    path.AddEllipse(x, y, w, h);
    return DrawPath(color, width, path, alpha);
}

GraphicsStatus Graphics::FillEllipse(COLORREF color, float x, float y, float w, float h, BYTE alpha)
{
    GraphicsPath path;
    path.AddEllipse(x, y, w, h);
    return FillPath(color, path, alpha);
}

GraphicsStatus Graphics::DrawRectangle(COLORREF color, float width, float x, float y, float w, float h, BYTE alpha)
{
    GraphicsPath path;
    path.AddRectangle(x, y, w, h);
    return DrawPath(color, width, path, alpha);
}

GraphicsStatus Graphics::FillRectangle(COLORREF color, float x, float y, float w, float h, BYTE alpha)
{
    GraphicsPath path;
    path.AddRectangle(x, y, w, h);
    return FillPath(color, path, alpha);
}

GraphicsStatus Graphics::DrawImage(const DecodedImage& image, float x, float y, float w, float h)
{
    // A zero size would make the scale below impossible to invert. A negative one passes and
    // mirrors the picture to the other side of x or y.
    if (image.IsNull() || w == 0 || h == 0) return Fail(GraphicsStatus::InvalidParameter);
    cairo_t* cr = Begin();
    if (!cr) return Fail(GraphicsStatus::InvalidParameter);
    // The picture's pixels cover the box exactly: undo the half-pixel offset for them.
    cairo_translate(cr, x - 0.5, y - 0.5);
    cairo_scale(cr, w / image.Width(), h / image.Height());
    cairo_set_source_surface(cr, image.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Smoothing at the borders repeats the edge pixels instead of mixing in transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image.Width(), image.Height());
    cairo_fill(cr);
    End();
    return GraphicsStatus::Ok;
}

namespace {
// Applies a cairo matrix operation to a matrix kept as six numbers.
template <class Operation>
void Update(double (&matrix)[6], Operation operation)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    operation(&m);
    // Same order as cairo_matrix_init takes them, so the matrix survives the round trip.
    const double next[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    std::copy(next, next + 6, matrix);
}
} // namespace

void Graphics::TranslateTransform(float dx, float dy)
{
    Update(m_matrix, [&](cairo_matrix_t* m) { cairo_matrix_translate(m, dx, dy); });
}

void Graphics::RotateTransform(float degrees)
{
    Update(m_matrix, [&](cairo_matrix_t* m) { cairo_matrix_rotate(m, Radians(degrees)); });
}

// As with the other transform calls, the new step acts on points before the earlier ones:
// TranslateTransform(10, 0) followed by ScaleTransform(2, 2) takes x = 3 to 16, not 26.
void Graphics::ScaleTransform(float sx, float sy)
{
    Update(m_matrix, [&](cairo_matrix_t* m) { cairo_matrix_scale(m, sx, sy); });
}

void Graphics::ResetTransform()
{
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, m_matrix);
}

} // namespace platform::gui
