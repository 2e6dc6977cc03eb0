#pragma once
// A host shows the top-level windows on a screen and feeds its input into the window system:
// SdlHost on a real (or virtual X) screen, OffscreenHost in tests. One host per process; the
// thread that installs it is the host's user-interface thread, and only windows of that thread
// are shown. The host composes the windows into one screen image itself, so no window manager
// is needed.
#include <memory>
#include <string>

#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/window/MessageQueue.h"
#include "platform/gui/WinUser.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gui {

class Compositor;

class Host : public EventSource {
public:
    explicit Host(SIZE screenSize);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    SIZE ScreenSize() const { return m_screenSize; }
    // Composes what changed since the last call and hands it to ShowFrame.
    void Present() override;
    // The composed screen (RGB24), as last presented; null on a host that shows a window alone
    // from its own pixels and has no composed image at the moment.
    cairo_surface_t* ScreenImage();
    void AddDamage(const RECT& screenRect);

    virtual void SetCursorShape(HCURSOR cursor) { (void)cursor; }
    // Clipboard text in UTF-8.
    virtual bool SetClipboardUtf8(const std::string& text);
    virtual bool GetClipboardUtf8(std::string& text);
    // An edit has the focus (an on-screen keyboard may show).
    virtual void SetTextInputActive(bool active) { (void)active; }

protected:
    // The screen image changed inside damage (screen coordinates).
    virtual void ShowFrame(cairo_surface_t* screen, const RECT& damage) = 0;
    // Shows damage (screen coordinates) straight from the pixels of the one top-level window that
    // alone fills it there (its top left corner at origin); false when this host cannot (the
    // default), and the damage is composed and shown through ShowFrame.
    virtual bool ShowWindowPixels(cairo_surface_t* pixels, POINT origin, const RECT& damage)
    {
        (void)pixels, (void)origin, (void)damage;
        return false;
    }
    // The screen's size; pixels (XRGB, stride bytes a row): the host's own memory to compose
    // into, valid until the next call (null: the compositor keeps an image of its own).
    void SetScreenSize(SIZE size, uint8_t* pixels = nullptr, int stride = 0);
    // The screen's size, for a host that shows windows through ShowWindowPixels: a composed image
    // is made by maker only while windows overlap.
    void SetScreenSizeOnDemand(SIZE size, WindowPixelsMaker maker);
    // The whole screen composed into an image of its size of the caller's.
    void ComposeScreenInto(cairo_surface_t* target);

private:
    SIZE m_screenSize;
    std::unique_ptr<Compositor> m_compositor;
    std::string m_clipboard;
};

// Installs the host for the calling thread (null removes it). Destroy a host only after the
// threads that post or send to its thread have stopped: their wake-up calls reach the host.
void InstallHost(Host* host);
Host* GetHost();

} // namespace platform::gui
