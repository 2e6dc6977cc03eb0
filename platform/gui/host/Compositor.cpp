#include "platform/gui/host/Compositor.h"

#include <algorithm>
#include <cairo.h>

#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

Compositor::Compositor(SIZE screen)
{
    Resize(screen);
}

Compositor::~Compositor()
{
    if (m_screen) cairo_surface_destroy(m_screen);
}

void Compositor::Resize(SIZE screen)
{
    if (m_screen) cairo_surface_destroy(m_screen);
    m_size = SIZE{std::max<LONG>(1, screen.cx), std::max<LONG>(1, screen.cy)};
    m_screen = CreateImageSurface(m_size.cx, m_size.cy, false);
    m_damage = RECT{0, 0, m_size.cx, m_size.cy};
}

void Compositor::AddDamage(const RECT& screenRect)
{
    RECT clipped;
    const RECT all{0, 0, m_size.cx, m_size.cy};
    if (IntersectRect(&clipped, &screenRect, &all)) UnionRect(&m_damage, &m_damage, &clipped);
}

bool Compositor::Compose(DWORD threadId, RECT& damage)
{
    if (IsRectEmpty(&m_damage) || !m_screen) return false;
    damage = m_damage;
    m_damage = RECT{};
    cairo_t* cr = cairo_create(m_screen);
    cairo_rectangle(cr, damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top);
    cairo_clip(cr);
    SetSourceColor(cr, GetSysColor(COLOR_DESKTOP));
    cairo_paint(cr);
    const std::vector<HWND> windows = WindowTable::Get().TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto w = WindowTable::Get().Find(*it);
        if (!w || !w->alive || w->threadId != threadId || !(w->style & WS_VISIBLE)) continue;
        const RECT r = w->window;
        RECT overlap;
        if (!IntersectRect(&overlap, &r, &damage)) continue;
        if (!w->surface) {
            SetSourceColor(cr, GetSysColor(COLOR_WINDOW));
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
            continue;
        }
        cairo_surface_t* source = w->surface->Get();
        double alpha = 1.0;
        if (w->exStyle & WS_EX_LAYERED) {
            if (w->layerFlags & LWA_COLORKEY) source = w->surface->KeyedCopy(w->layerKey);
            if (!source) continue;
            if (w->layerFlags & LWA_ALPHA) alpha = w->layerAlpha / 255.0;
        }
        cairo_set_source_surface(cr, source, r.left, r.top);
        if (alpha >= 1.0) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, alpha);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_screen);
    return true;
}

} // namespace platform::gui
