#pragma once
// A set of pixels as a list of rectangles (a cairo region), with value semantics. Shapes that are
// not rectangles (ellipses, rounded rectangles, polygons) are built row by row from the pixels
// whose centres they cover, as GDI's regions are.
#include <vector>

#include "platform/WinGeometry.h"

typedef struct _cairo_region cairo_region_t;

namespace platform::gui {

class Region {
public:
    Region();
    explicit Region(const RECT& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    static Region Ellipse(const RECT& box);
    static Region RoundRect(const RECT& box, int ellipseWidth, int ellipseHeight);
    static Region Polygon(const std::vector<POINT>& points, bool winding);

    void Union(const Region& other);
    void Intersect(const Region& other);
    void Subtract(const Region& other);
    void Xor(const Region& other);
    void Offset(int dx, int dy);

    bool IsEmpty() const;
    bool Contains(int x, int y) const;
    bool Overlaps(const RECT& rect) const;
    bool Equals(const Region& other) const;
    RECT Bounds() const;
    int Count() const;
    RECT At(int index) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    cairo_region_t* Get() const { return m_region; }

private:
    explicit Region(cairo_region_t* adopt) : m_region(adopt) {}
    cairo_region_t* m_region;
};

} // namespace platform::gui
