#pragma once
// The screen host: one SDL2 window (full screen on the kiosk, or a window of a given size) that
// shows the composed top-level windows, and SDL's mouse, touch (as the mouse), keyboard, text
// input and clipboard. Create, use and destroy it on the user-interface thread; Wake may be
// called from any thread. SDL_VIDEODRIVER chooses the backend (x11, wayland; "dummy" for none);
// without it a screen must be named by DISPLAY or WAYLAND_DISPLAY and answer.
#include <map>
#include <memory>
#include <string>

#include "platform/gui/host/Host.h"
#include "platform/gui/host/X11ShmPresenter.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform::gui {

class SdlHost final : public Host {
public:
    struct Options {
        bool fullScreen = true;
        SIZE windowSize{1280, 800};  // when not full screen
        std::string title = "vek";
        // The window's pixels through a renderer's texture (SDL's framebuffer acceleration). A 2-D
        // owner-drawn screen gains nothing from it and a full-HD texture costs some 100 MB, so the
        // window's own software framebuffer is the default. SDL_FRAMEBUFFER_ACCELERATION in the
        // environment overrides either choice.
        bool acceleratedFramebuffer = false;
    };

    // The reason Create gives when no display is named: one line that says how to give vek one. A
    // display named that does not answer is reported by name, with SDL's reason.
    static const char* const kNoDisplay;

    // Starts SDL's video and opens the window; null with a reason when that fails. Installs
    // itself as the calling thread's host.
    static std::unique_ptr<SdlHost> Create(const Options& options, std::string* error = nullptr);
    ~SdlHost() override;

    void PollEvents() override;
    void WaitEvents(int timeoutMs) override;
    void Wake() override;
    void SetCursorShape(HCURSOR cursor) override;
    bool SetClipboardUtf8(const std::string& text) override;
    bool GetClipboardUtf8(std::string& text) override;
    void SetTextInputActive(bool active) override;

    // What the window shows now, as a PNG.
    bool WriteScreenshotPng(const std::string& path);

protected:
    void ShowFrame(cairo_surface_t* screen, const RECT& damage) override;
    bool ShowWindowPixels(cairo_surface_t* pixels, POINT origin, const RECT& damage) override;

private:
    SdlHost(SDL_Window* window, SIZE size);
    void Handle(const SDL_Event& event);
    // Lets the compositor compose straight into the window's framebuffer when its pixels are laid
    // out as the screen image's (XRGB): one copy and one screen-sized image less.
    void BindFramebuffer();
    // On X11 with the server's shared memory: the top-level windows' pixels are made where the
    // server reads them, and a window that alone fills the damage is shown from them; SDL's
    // framebuffer is never made. False where that cannot be.
    bool PresentFromWindowPixels();
    void FlushMotion();

    SDL_Window* m_window;
    void* m_boundPixels = nullptr;  // the framebuffer the compositor composes into, if any
    uint32_t m_wakeEvent = 0;
    // On X11 the wait is a poll of the display's connection and an event counter that Wake
    // counts up: SDL's own wake-up from another thread is a message through the X server.
    void* m_display = nullptr;  // the X display, null on other backends
    int m_displayFd = -1;
    int m_wakeFd = -1;
    std::unique_ptr<X11ShmPresenter> m_presenter;
    std::map<uintptr_t, SDL_Cursor*> m_cursors;
    bool m_motionPending = false;
    POINT m_motion{};
};

} // namespace platform::gui
