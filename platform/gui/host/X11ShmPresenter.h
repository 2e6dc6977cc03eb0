#pragma once
// Shows pixels on an X11 window through the X server's shared-memory extension, straight from
// the memory they were drawn in: pixels made here live in shared-memory segments that the server
// reads itself, so a top-level window's own pixels go to the screen with no framebuffer of the
// toolkit's between (one full-screen copy, and its memory, less).
//
// Threads: made, used and destroyed on the host's thread; pixels made here may go on any thread
// (a segment freed elsewhere is detached from the server on the host thread's next call).
#include <memory>

#include "platform/gui/WinUser.h"
#include "platform/gui/gdi/PixelSurface.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

class X11ShmPresenter {
public:
    // Null when the server cannot read this process's shared memory (no extension, another
    // machine) or the window's pixels are not 32-bit XRGB in this machine's byte order.
    static std::unique_ptr<X11ShmPresenter> Create(void* display, unsigned long window);
    ~X11ShmPresenter();
    X11ShmPresenter(const X11ShmPresenter&) = delete;
    X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;

    // New pixels (RGB24, cleared) in a segment of their own; null on another thread than the
    // host's or when no segment can be made.
    std::shared_ptr<PixelSurface> MakePixels(int width, int height);
    // Puts area (in the pixels' coordinates, clipped to them) of pixels made here onto the window
    // at the point at, and waits until the server has read them; false for other pixels.
    bool Put(cairo_surface_t* pixels, const RECT& area, POINT at);

    struct State;

private:
    explicit X11ShmPresenter(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace platform::gui
