#pragma once
// A host without a screen, for tests and tools: the windows are composed into an image in
// memory, input is synthetic, and nothing waits for real time longer than a few milliseconds,
// so that a test clock (platform/ManualClock.h) moved by the test drives the timers.
// Install it on the test's user-interface thread; it uninstalls itself when destroyed.
// Presentation::FromWindowPixels shows the screen as the screen host does on X11: a window that
// alone fills the damage is shown straight from its own pixels, and a composed image is made only
// while windows overlap (for benchmarks of the program's own path).
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/gui/host/Host.h"
#include "platform/gui/window/Input.h"

namespace platform::gui {

class OffscreenHost final : public Host {
public:
    enum class Presentation { Composed, FromWindowPixels };

    explicit OffscreenHost(SIZE screen = SIZE{1280, 800}, Presentation presentation = Presentation::Composed);
    ~OffscreenHost() override;

    // Everything due now (messages, input, painting, timers), then the screen is composed.
    // Returns the number of messages dispatched.
    int Pump();

    // Synthetic input in screen coordinates; each call pumps afterwards.
    void MoveMouse(POINT screen);
    void MouseDown(POINT screen, MouseButton button = MouseButton::Left);
    void MouseUp(POINT screen, MouseButton button = MouseButton::Left);
    void Click(POINT screen, MouseButton button = MouseButton::Left);
    void Wheel(POINT screen, int delta);
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void PressKey(UINT virtualKey);
    void Type(std::string_view utf8);

    // The screen at a point (after Pump), composed for the call where no composed image is kept.
    COLORREF ScreenPixel(int x, int y);
    bool WriteScreenPng(const std::string& path);
    // Frames shown, composed or straight from a window's pixels.
    int FramesShown() const { return m_frames; }
    HCURSOR CursorShape() const { return m_cursor; }

    void PollEvents() override {}
    void WaitEvents(int timeoutMs) override;
    void Wake() override;
    void SetCursorShape(HCURSOR cursor) override { m_cursor = cursor; }

protected:
    void ShowFrame(cairo_surface_t* screen, const RECT& damage) override;
    bool ShowWindowPixels(cairo_surface_t* pixels, POINT origin, const RECT& damage) override;

private:
    // The composed screen; made for the call when shown from the windows' pixels (release with
    // cairo_surface_destroy).
    cairo_surface_t* ComposedScreen();

    const Presentation m_presentation;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
    int m_frames = 0;
    HCURSOR m_cursor = nullptr;
};

} // namespace platform::gui
