#pragma once
// Composes the visible top-level windows of the host's thread into one screen image, bottom to
// top, layered windows with their constant alpha and colour key. Only what was damaged since
// the last composition is composed again. Host thread only.
#include <cstdint>

#include "platform/gui/WinUser.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

class Compositor {
public:
    explicit Compositor(SIZE screen);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // The screen image anew, all damaged; pixels (XRGB, stride bytes a row) is memory of the
    // host's to compose into, which must stay valid until the next Resize; null: an image of its own.
    void Resize(SIZE screen, uint8_t* pixels = nullptr, int stride = 0);
    void AddDamage(const RECT& screenRect);
    // Composes the damaged area; false when nothing was damaged. damage receives the area.
    bool Compose(DWORD threadId, RECT& damage);
    cairo_surface_t* Screen() const { return m_screen; }

private:
    cairo_surface_t* m_screen = nullptr;
    SIZE m_size{};
    RECT m_damage{};
};

} // namespace platform::gui
