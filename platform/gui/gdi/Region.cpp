/*
 * Wraps one cairo region in a value type and builds the shapes that are not rectangles. Ellipse,
 * RoundRect and Polygon walk the pixel rows of the shape, work out where the line through each
 * row's centre enters and leaves it, and add the span between through AddSpan; the private
 * constructor then takes over the finished cairo region. An object keeps a region of its own even
 * after being moved from, so the other methods pass it to cairo without a null check. Rectangles
 * are half-open: right and bottom lie outside.
 */
#include "platform/gui/gdi/Region.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "platform/gui/WinGdi.h"

namespace platform::gui {

namespace {
// An inverted rectangle gets size 0 instead of a negative one, so it becomes an empty region.
cairo_rectangle_int_t ToCairo(const RECT& r)
{
    return cairo_rectangle_int_t{r.left, r.top, std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top))};
}

// Adds the span [x0, x1) of row y.
void AddSpan(cairo_region_t* region, int x0, int x1, int y)
{
    if (x1 <= x0) return;
    cairo_rectangle_int_t r{x0, y, x1 - x0, 1};
    cairo_region_union_rectangle(region, &r);
}
} // namespace

Region::Region() : m_region(cairo_region_create()) {}

Region::Region(const RECT& rect)
{
    const cairo_rectangle_int_t r = ToCairo(rect);
    m_region = cairo_region_create_rectangle(&r);
}

Region::Region(const Region& other) : m_region(cairo_region_copy(other.m_region)) {}

Region::Region(Region&& other) noexcept : m_region(other.m_region)
{
    // The moved-from object gets an empty region of its own, which keeps it usable and gives its
    // destructor something to free.
    other.m_region = cairo_region_create();
}

Region& Region::operator=(const Region& other)
{
    // Without this test a self-assignment would copy the region it had just destroyed.
    if (this != &other) {
        cairo_region_destroy(m_region);
        m_region = cairo_region_copy(other.m_region);
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept
{
    std::swap(m_region, other.m_region);
    return *this;
}

Region::~Region()
{
    cairo_region_destroy(m_region);
}

Region Region::Ellipse(const RECT& box)
{
    cairo_region_t* region = cairo_region_create();
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0;
    const double ry = (box.bottom - box.top) / 2.0;
    if (rx > 0 && ry > 0) {
        for (int y = box.top; y < box.bottom; ++y) {
            const double dy = (y + 0.5 - cy) / ry;
            if (dy * dy > 1.0) continue;
            // Half the chord through the row's centre. In a box of 0, 0, 4, 4 row 0 has dy = -0.75
            // and half = 1.32, so the ends 0.68 and 3.32 round to the span [1, 3); row 1 gives [0,
            // 4).
            const double half = rx * std::sqrt(1.0 - dy * dy);
            AddSpan(region, int(std::lround(cx - half)), int(std::lround(cx + half)), y);
        }
    }
    return Region(region);
}

Region Region::RoundRect(const RECT& box, int ellipseWidth, int ellipseHeight)
{
    const double rx = std::min<double>(std::abs(ellipseWidth), box.right - box.left) / 2.0;
    const double ry = std::min<double>(std::abs(ellipseHeight), box.bottom - box.top) / 2.0;
    // Corners with a radius below one pixel are not rounded. An empty or inverted box has a radius
    // of 0 or less and leaves here too.
    if (rx < 1 || ry < 1) return Region(box);
    cairo_region_t* region = cairo_region_create();
    for (int y = box.top; y < box.bottom; ++y) {
        const double py = y + 0.5;
        double inset = 0;
        if (py < box.top + ry) {
            const double dy = (box.top + ry - py) / ry;
            // With radii of 4 the top row has dy = 3.5 / 4 = 0.875 and an inset of 2.06, so it
            // loses 2 pixels at each end; rows between the corners keep an inset of 0.
            inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        } else if (py > box.bottom - ry) {
            const double dy = (py - (box.bottom - ry)) / ry;
            inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        }
        AddSpan(region, int(std::lround(box.left + inset)), int(std::lround(box.right - inset)), y);
    }
    return Region(region);
}

Region Region::Polygon(const std::vector<POINT>& points, bool winding)
{
    cairo_region_t* region = cairo_region_create();
    if (points.size() < 3) return Region(region);
    int top = points[0].y, bottom = points[0].y;
    for (const POINT& p : points) {
        top = std::min<int>(top, p.y);
        bottom = std::max<int>(bottom, p.y);
    }
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int y = top; y < bottom; ++y) {
        const double py = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const POINT a = points[i];
            const POINT b = points[(i + 1) % points.size()];
            // The row's centre lies at a half and the points at whole numbers, so no vertex falls
            // on it. Horizontal edges are skipped here, which keeps the division below from being
            // by zero.
            if ((a.y <= py) == (b.y <= py)) continue;
            const double x = a.x + (py - a.y) * (b.x - a.x) / double(b.y - a.y);
            xs.push_back({x, b.y > a.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int count = 0;
        // Each crossing decides the stretch up to the next one. Where the outline runs round twice
        // in the same direction the count is 2: inside with winding, outside with the even-odd
        // rule.
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            count += winding ? xs[i].dir : 1;
            const bool inside = winding ? count != 0 : (count % 2) == 1;
            if (inside) AddSpan(region, int(std::lround(xs[i].x)), int(std::lround(xs[i + 1].x)), y);
        }
    }
    return Region(region);
}

void Region::Union(const Region& other) { cairo_region_union(m_region, other.m_region); }
void Region::Intersect(const Region& other) { cairo_region_intersect(m_region, other.m_region); }
void Region::Subtract(const Region& other) { cairo_region_subtract(m_region, other.m_region); }
void Region::Xor(const Region& other) { cairo_region_xor(m_region, other.m_region); }
void Region::Offset(int dx, int dy) { cairo_region_translate(m_region, dx, dy); }
bool Region::IsEmpty() const { return cairo_region_is_empty(m_region); }
bool Region::Contains(int x, int y) const { return cairo_region_contains_point(m_region, x, y); }

bool Region::Overlaps(const RECT& rect) const
{
    const cairo_rectangle_int_t r = ToCairo(rect);
    // An empty rectangle overlaps nothing; partial cover counts as overlap.
    return r.width > 0 && r.height > 0 && cairo_region_contains_rectangle(m_region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool Region::Equals(const Region& other) const { return cairo_region_equal(m_region, other.m_region); }

RECT Region::Bounds() const
{
    if (IsEmpty()) return RECT{};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(m_region, &r);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

int Region::Count() const { return cairo_region_num_rectangles(m_region); }

RECT Region::At(int index) const
{
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(m_region, index, &r);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

int Region::Type() const
{
    const int n = Count();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform::gui
