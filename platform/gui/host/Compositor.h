#pragma once
// Composes the visible top-level windows of the host's thread into one screen image, bottom to
// top, layered windows with their constant alpha and colour key. Only what was damaged since
// the last composition is composed again. Host thread only.
#include <cstdint>
#include <memory>

#include "platform/gui/WinUser.h"
#include "platform/gui/gdi/PixelSurface.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

struct WindowRecord;

class Compositor {
public:
    explicit Compositor(SIZE screen);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // The screen image anew, all damaged; pixels (XRGB, stride bytes a row) is memory of the
    // host's to compose into, which must stay valid until the next Resize; null: an image of its own.
    void Resize(SIZE screen, uint8_t* pixels = nullptr, int stride = 0);
    // The screen image anew, all damaged, made by maker only when a composition needs it and
    // dropped by ReleaseScreen: for a host that shows a window alone from its own pixels.
    void ResizeOnDemand(SIZE screen, WindowPixelsMaker maker);
    void AddDamage(const RECT& screenRect);
    // The area damaged since the last call, now no longer damaged; false when none.
    bool TakeDamage(RECT& damage);
    // The window that alone shows inside the damage: visible, opaque, painted, covering it
    // whole, the top one there; null when the damage needs composing. alone: no other visible
    // top-level window of the thread.
    std::shared_ptr<WindowRecord> SoleWindow(DWORD threadId, const RECT& damage, bool& alone) const;
    // Composes the area into the screen image; false when there is none and none can be made.
    bool Compose(DWORD threadId, const RECT& damage);
    // Composes the area into an image of the screen's size of the caller's.
    static void ComposeInto(cairo_surface_t* screen, DWORD threadId, const RECT& damage);
    // Null while an on-demand image is not made.
    cairo_surface_t* Screen() const { return m_screen; }
    void ReleaseScreen();

private:
    cairo_surface_t* m_screen = nullptr;
    std::shared_ptr<PixelSurface> m_screenPixels;  // an on-demand image
    WindowPixelsMaker m_maker;
    SIZE m_size{};
    RECT m_damage{};
};

} // namespace platform::gui
