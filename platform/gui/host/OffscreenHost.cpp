/*
 * Runs the program's windows with no display, so that code can inject input, let it take effect
 * and then read the resulting image. Each input method injects its events and calls Pump, which
 * dispatches messages before it presents. Pixel and PNG queries go through ComposedScreen, and the
 * caller releases the surface it returns. WaitEvents and Wake share a flag under a mutex.
 */
#include "platform/gui/host/OffscreenHost.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>

#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {
// Longest real wait: timers follow the installed clock, which a test may move at any time.
constexpr int kMaxWaitMs = 5;
} // namespace

OffscreenHost::OffscreenHost(SIZE screen, Presentation presentation) : Host(screen), m_presentation(presentation)
{
    if (presentation == Presentation::FromWindowPixels)
        SetScreenSizeOnDemand(screen, [](int width, int height) { return PixelSurface::Create(width, height, false); });
    InstallHost(this);
}

OffscreenHost::~OffscreenHost()
{
    InstallHost(nullptr);
}

int OffscreenHost::Pump()
{
    // Messages go first, so the frame presented shows what they changed.
    const int count = PumpMessages();
    Present();
    return count;
}

void OffscreenHost::MoveMouse(POINT screen)
{
    InjectMouseMove(screen);
    Pump();
}

void OffscreenHost::MouseDown(POINT screen, MouseButton button)
{
    InjectMouseButton(screen, button, true);
    Pump();
}

void OffscreenHost::MouseUp(POINT screen, MouseButton button)
{
    InjectMouseButton(screen, button, false);
    Pump();
}

// The press is pumped before the release is injected, so its handlers have run by the time the
// button goes up.
void OffscreenHost::Click(POINT screen, MouseButton button)
{
    InjectMouseMove(screen);
    InjectMouseButton(screen, button, true);
    Pump();
    InjectMouseButton(screen, button, false);
    Pump();
}

void OffscreenHost::Wheel(POINT screen, int delta)
{
    InjectMouseWheel(screen, delta);
    Pump();
}

void OffscreenHost::KeyDown(UINT virtualKey)
{
    InjectKey(virtualKey, true);
    Pump();
}

void OffscreenHost::KeyUp(UINT virtualKey)
{
    InjectKey(virtualKey, false);
    Pump();
}

void OffscreenHost::PressKey(UINT virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void OffscreenHost::Type(std::string_view utf8)
{
    InjectText(utf8);
    Pump();
}

// Gives the caller a reference of its own, either to the kept image or to a fresh one; null if no
// image can be made.
cairo_surface_t* OffscreenHost::ComposedScreen()
{
    // Shown from a window's pixels, the screen is composed for the question: a composed image
    // kept while windows overlap misses what was shown straight since.
    if (m_presentation == Presentation::Composed)
        if (cairo_surface_t* screen = ScreenImage()) return cairo_surface_reference(screen);
    const SIZE size = ScreenSize();
    cairo_surface_t* screen = CreateImageSurface(size.cx, size.cy, false);
    if (screen) ComposeScreenInto(screen);
    return screen;
}

COLORREF OffscreenHost::ScreenPixel(int x, int y)
{
    cairo_surface_t* screen = ComposedScreen();
    // A null surface or a point outside the screen yields CLR_INVALID.
    const COLORREF pixel = SurfacePixel(screen, x, y);
    if (screen) cairo_surface_destroy(screen);
    return pixel;
}

bool OffscreenHost::WriteScreenPng(const std::string& path)
{
    cairo_surface_t* screen = ComposedScreen();
    const bool written = screen && cairo_surface_write_to_png(screen, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (screen) cairo_surface_destroy(screen);
    return written;
}

void OffscreenHost::WaitEvents(int timeoutMs)
{
    ReleaseSparePixels();
    // A negative timeout means no limit but is still cut: -1 and 1000 both wait 5 ms, 3 waits 3
    // ms.
    const int wait = timeoutMs < 0 ? kMaxWaitMs : std::min(timeoutMs, kMaxWaitMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flag makes a Wake that came before the wait end it at once, and a spurious wake-up does
    // not.
    m_wake.wait_for(lock, std::chrono::milliseconds(wait), [&] { return m_woken; });
    m_woken = false;
}

void OffscreenHost::Wake()
{
    {
        // Set under the lock, or a waiter that has just tested the flag could miss the
        // notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

void OffscreenHost::ShowFrame(cairo_surface_t*, const RECT&)
{
    ++m_frames;
}

bool OffscreenHost::ShowWindowPixels(cairo_surface_t*, POINT, const RECT&)
{
    // False tells the caller that nothing was shown from these pixels, and no frame is counted.
    if (m_presentation != Presentation::FromWindowPixels) return false;
    ++m_frames;
    return true;
}

} // namespace platform::gui
