/*
 * Gathers damage into one bounding rectangle and rebuilds just that part of the screen image from
 * a thread's visible windows. The caller takes the damage with TakeDamage, may ask SoleWindow
 * whether a single window can stand in for the composition, and otherwise calls Compose, which
 * makes an on-demand image if needed and hands over to ComposeInto. Opaque windows are written as
 * raw 32-bit rows and the others blended by cairo, so the raw writes sit between a flush and a
 * dirty mark. The image is either owned as a bare cairo surface or borrowed from m_screenPixels,
 * and ReleaseScreen must tell the two apart.
 */
#include "platform/gui/host/Compositor.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>
#include <cairo.h>

#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/gdi/PixelRows.h"
#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/gdi/Region.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

Compositor::Compositor(SIZE screen)
{
    Resize(screen);
}

Compositor::~Compositor()
{
    ReleaseScreen();
}

void Compositor::ReleaseScreen()
{
    // An on-demand m_screen is borrowed from m_screenPixels, which releases it itself; destroying
    // it here too would drop a reference this class does not hold.
    if (m_screen && !m_screenPixels) cairo_surface_destroy(m_screen);
    m_screen = nullptr;
    m_screenPixels.reset();
}

void Compositor::ResizeOnDemand(SIZE screen, WindowPixelsMaker maker)
{
    ReleaseScreen();
    m_maker = std::move(maker);
    // At least one pixel each way, so a 0 by 0 screen becomes 1 by 1 and the full damage below is
    // never an empty rectangle. m_screen stays null until Compose calls the maker.
    m_size = SIZE{std::max<LONG>(1, screen.cx), std::max<LONG>(1, screen.cy)};
    m_damage = RECT{0, 0, m_size.cx, m_size.cy};
}

bool Compositor::TakeDamage(RECT& damage)
{
    if (IsRectEmpty(&m_damage)) return false;
    damage = m_damage;
    m_damage = RECT{};
    return true;
}

void Compositor::Resize(SIZE screen, uint8_t* pixels, int stride)
{
    ReleaseScreen();
    m_maker = nullptr;
    m_size = SIZE{std::max<LONG>(1, screen.cx), std::max<LONG>(1, screen.cy)};
    if (pixels) {
        m_screen = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, m_size.cx, m_size.cy, stride);
        // cairo reports failure, such as a stride it does not accept, through an error surface and
        // not through null. That surface still has to be destroyed; the compositor then falls back
        // to an image of its own, and the host's memory stays unused.
        if (cairo_surface_status(m_screen) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_screen);
            m_screen = nullptr;
        }
    }
    if (!m_screen) m_screen = CreateImageSurface(m_size.cx, m_size.cy, false);
    m_damage = RECT{0, 0, m_size.cx, m_size.cy};
}

void Compositor::AddDamage(const RECT& screenRect)
{
    RECT clipped;
    const RECT all{0, 0, m_size.cx, m_size.cy};
    // Clipping comes first because the raw row writes do no bounds check of their own. The union
    // is a bounding box: 10 by 10 squares at (0,0) and (90,90) give one damage of 100 by 100.
    // UnionRect ignores an empty rectangle, so the first damage after TakeDamage stands alone.
    if (IntersectRect(&clipped, &screenRect, &all)) UnionRect(&m_damage, &m_damage, &clipped);
}

namespace {

struct Layer {
    std::shared_ptr<WindowRecord> window;
    Region visible;        // screen pixels of the damage this window shows (nothing opaque above)
    bool opaque = false;   // hides what lies below it inside its surface's extent
};

// Where a window hides what is below it: its surface's extent (a window that has not painted
// shows the window colour over the whole rectangle), unless it is translucent or keyed.
bool IsOpaque(const WindowRecord& w)
{
    // Per-pixel alpha rules out opacity even for a window without WS_EX_LAYERED.
    if (w.surface && w.surface->HasAlpha()) return false;
    if (!(w.exStyle & WS_EX_LAYERED)) return true;
    if (w.layerFlags & LWA_COLORKEY) return false;
    return !(w.layerFlags & LWA_ALPHA) || w.layerAlpha == 255;
}

// A surface may be smaller than its window: with a window 300 wide and a surface 200 wide, just
// the left 200 columns hide what is below, and the rest lets it show. The result also bounds what
// CopyBoxes may read from the surface.
RECT OpaqueExtent(const WindowRecord& w)
{
    RECT r = w.window;
    if (w.surface) {
        r.right = std::min<LONG>(r.right, r.left + w.surface->Width());
        r.bottom = std::min<LONG>(r.bottom, r.top + w.surface->Height());
    }
    return r;
}

void FillBoxes(cairo_surface_t* screen, const Region& area, COLORREF color)
{
    uint8_t* data = cairo_image_surface_get_data(screen);
    const ptrdiff_t stride = cairo_image_surface_get_stride(screen);
    // COLORREF keeps red in its low byte while the image wants it above green and blue, so
    // 0x00332211 becomes 0xFF112233.
    const uint32_t pixel = 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    for (int i = 0; i < area.Count(); ++i) {
        const RECT b = area.At(i);
        for (int y = b.top; y < b.bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            FillPixels(row + b.left, size_t(b.right - b.left), pixel);
        }
    }
}

// An opaque window's pixels copied (not blended) onto the screen.
void CopyBoxes(cairo_surface_t* screen, PixelSurface& source, POINT origin, const Region& area)
{
    uint8_t* data = cairo_image_surface_get_data(screen);
    const ptrdiff_t stride = cairo_image_surface_get_stride(screen);
    const uint8_t* from = source.Data();
    const ptrdiff_t fromStride = source.Stride();
    for (int i = 0; i < area.Count(); ++i) {
        const RECT b = area.At(i);
        for (int y = b.top; y < b.bottom; ++y) {
            // Screen coordinates become surface coordinates: with the origin at (100,50), a box
            // row at y 60 starting at x 120 reads surface row 10 from column 20. The area must lie
            // inside both images, as nothing is clipped here.
            const auto* in = reinterpret_cast<const uint32_t*>(from + (y - origin.y) * fromStride) + (b.left - origin.x);
            CopyPixels(reinterpret_cast<uint32_t*>(data + y * stride) + b.left, in, size_t(b.right - b.left));
        }
    }
}

} // namespace

std::shared_ptr<WindowRecord> Compositor::SoleWindow(DWORD threadId, const RECT& damage, bool& alone) const
{
    std::shared_ptr<WindowRecord> sole;
    bool decided = false;  // the top window inside the damage was looked at
    int visible = 0;
    for (HWND handle : WindowTable::Get().TopLevelWindows()) {
        auto w = WindowTable::Get().Find(handle);
        if (!w || !w->alive || w->threadId != threadId || !(w->style & WS_VISIBLE)) continue;
        ++visible;
        RECT overlap;
        if (decided || !IntersectRect(&overlap, &w->window, &damage)) continue;
        // The topmost window touching the damage settles the answer, even when it fails the test
        // below, since a lower window would be partly hidden by it. The loop still runs on to
        // count the visible windows for alone.
        decided = true;
        const RECT extent = OpaqueExtent(*w);
        RECT inside;
        if (w->surface && IsOpaque(*w) && IntersectRect(&inside, &extent, &damage) && EqualRect(&inside, &damage))
            sole = std::move(w);
    }
    alone = visible == 1;
    return sole;
}

bool Compositor::Compose(DWORD threadId, const RECT& damage)
{
    if (!m_screen && m_maker) {
        // Without the maker's memory an image of its own still shows, through the host's other way.
        m_screenPixels = m_maker(m_size.cx, m_size.cy);
        if (!m_screenPixels) m_screenPixels = PixelSurface::Create(m_size.cx, m_size.cy, false);
        if (m_screenPixels) m_screen = m_screenPixels->Get();
    }
    if (!m_screen) return false;
    ComposeInto(m_screen, threadId, damage);
    return true;
}

// Top to bottom, each window gets the part of the damage that no opaque window above it hides;
// the desktop colour goes only where no opaque window lies. Then bottom to top, opaque windows
// are copied into their part and the others blended over what lies below.
void Compositor::ComposeInto(cairo_surface_t* screen, DWORD threadId, const RECT& damage)
{
    std::vector<Layer> layers;
    Region covered;
    for (HWND handle : WindowTable::Get().TopLevelWindows()) {
        auto w = WindowTable::Get().Find(handle);
        if (!w || !w->alive || w->threadId != threadId || !(w->style & WS_VISIBLE)) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &w->window, &damage)) continue;
        Region visible(overlap);
        // With damage 100 wide and an opaque window over columns 0 to 60, a window below that
        // spans it all keeps columns 60 to 100. A window left with nothing is skipped.
        visible.Subtract(covered);
        if (visible.IsEmpty()) continue;
        const bool opaque = IsOpaque(*w);
        if (opaque) {
            RECT hidden;
            const RECT extent = OpaqueExtent(*w);
            if (IntersectRect(&hidden, &extent, &damage)) covered.Union(Region(hidden));
        }
        // The layer shares ownership of the record, so it stays alive through the second pass.
        layers.push_back(Layer{std::move(w), std::move(visible), opaque});
    }

    cairo_surface_flush(screen);
    Region desktop(damage);
    // Areas under translucent windows are not in covered, so they get the desktop colour first and
    // have something defined to blend with.
    desktop.Subtract(covered);
    FillBoxes(screen, desktop, GetSysColor(COLOR_DESKTOP));
    cairo_surface_mark_dirty_rectangle(screen, damage.left, damage.top, damage.right - damage.left,
                                       damage.bottom - damage.top);
    cairo_t* cr = nullptr;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const WindowRecord& w = *it->window;
        const RECT r = w.window;
        if (!w.surface) {
            cairo_surface_flush(screen);
            FillBoxes(screen, it->visible, GetSysColor(COLOR_WINDOW));
            cairo_surface_mark_dirty(screen);
            continue;
        }
        if (it->opaque) {
            // The visible part comes from the window rectangle and may reach past the surface;
            // cutting it to the extent keeps CopyBoxes within the source rows.
            Region inside = it->visible;
            inside.Intersect(Region(OpaqueExtent(w)));
            cairo_surface_flush(screen);
            CopyBoxes(screen, *w.surface, POINT{r.left, r.top}, inside);
            cairo_surface_mark_dirty(screen);
            continue;
        }
        if (!cr) cr = cairo_create(screen);
        cairo_save(cr);
        // The path is not part of the state cairo_save keeps, so it is emptied before the clip
        // boxes are added.
        cairo_new_path(cr);
        for (int i = 0; i < it->visible.Count(); ++i) {
            const RECT b = it->visible.At(i);
            cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
        }
        // The clip holds blending to the damage. Outside it the image already contains this
        // window, and blending it a second time would make it look denser.
        cairo_clip(cr);
        cairo_surface_t* source = w.surface->Get();
        double alpha = 1.0;
        if ((w.exStyle & WS_EX_LAYERED) && (w.layerFlags & LWA_COLORKEY)) source = w.surface->KeyedCopy(w.layerKey);
        if (!source) continue;
        // Constant alpha applies on top of the surface's own: 128 gives about 0.5.
        if ((w.exStyle & WS_EX_LAYERED) && (w.layerFlags & LWA_ALPHA)) alpha = w.layerAlpha / 255.0;
        cairo_set_source_surface(cr, source, r.left, r.top);
        if (alpha >= 1.0) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    if (cr) cairo_destroy(cr);
    // Finishes cairo's pending drawing so that the caller can read the pixels directly.
    cairo_surface_flush(screen);
}

} // namespace platform::gui
