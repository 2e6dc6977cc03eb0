/*
 * Drives the program on a real screen through one SDL window: SDL events become injected mouse,
 * key and text input, and finished pixels go out to the window. They get there by an X11
 * shared-memory presenter, by composing straight into SDL's framebuffer, or by a converting copy
 * into it. Handle holds back mouse moves until another event or the end of a poll, so PollEvents
 * and WaitEvents must finish by flushing them. WaitEvents sleeps and Wake ends the sleep, through
 * an event counter where one was made and otherwise through a pushed SDL event.
 */
#include "platform/gui/host/SdlHost.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/window/CWinApp.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/window/Input.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

namespace {

// Letters, digits and function keys go by the key's meaning in the user's layout, while the keypad
// and punctuation go by physical position, whatever is printed on the key. The order matters: the
// position table is asked only after the layout has offered no letter or digit. Returns 0 for a
// key without a counterpart, which Handle drops.
UINT VirtualKey(const SDL_Keysym& key)
{
    const SDL_Keycode k = key.sym;
    // SDL's letter codes are the lower-case characters and Windows' are the capitals: SDLK_d is
    // SDLK_a + 3 and gives 'A' + 3, 'D'.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<UINT>(k - SDLK_F1);
    switch (key.scancode) {
    // The keypad digits give VK_NUMPAD codes whether Num Lock is on or off, because the scancode
    // does not change with it.
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_1: return VK_NUMPAD0 + 1;
    case SDL_SCANCODE_KP_2: return VK_NUMPAD0 + 2;
    case SDL_SCANCODE_KP_3: return VK_NUMPAD0 + 3;
    case SDL_SCANCODE_KP_4: return VK_NUMPAD0 + 4;
    case SDL_SCANCODE_KP_5: return VK_NUMPAD0 + 5;
    case SDL_SCANCODE_KP_6: return VK_NUMPAD0 + 6;
    case SDL_SCANCODE_KP_7: return VK_NUMPAD0 + 7;
    case SDL_SCANCODE_KP_8: return VK_NUMPAD0 + 8;
    case SDL_SCANCODE_KP_9: return VK_NUMPAD0 + 9;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: break;
    }
    // Left and right Shift, Ctrl and Alt fold into the one general code, so handlers cannot tell
    // the sides apart from it.
    switch (k) {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    default: return 0;
    }
}

// The standard cursors are told apart by the handle's value alone, so the handle is never
// dereferenced. Null and unlisted cursors become the arrow.
SDL_SystemCursor SystemCursor(HCURSOR cursor)
{
    const auto id = reinterpret_cast<uintptr_t>(cursor);
    if (id == reinterpret_cast<uintptr_t>(IDC_HAND)) return SDL_SYSTEM_CURSOR_HAND;
    if (id == reinterpret_cast<uintptr_t>(IDC_IBEAM)) return SDL_SYSTEM_CURSOR_IBEAM;
    if (id == reinterpret_cast<uintptr_t>(IDC_WAIT)) return SDL_SYSTEM_CURSOR_WAIT;
    if (id == reinterpret_cast<uintptr_t>(IDC_CROSS)) return SDL_SYSTEM_CURSOR_CROSSHAIR;
    if (id == reinterpret_cast<uintptr_t>(IDC_SIZEALL)) return SDL_SYSTEM_CURSOR_SIZEALL;
    if (id == reinterpret_cast<uintptr_t>(IDC_SIZEWE)) return SDL_SYSTEM_CURSOR_SIZEWE;
    if (id == reinterpret_cast<uintptr_t>(IDC_NO)) return SDL_SYSTEM_CURSOR_NO;
    return SDL_SYSTEM_CURSOR_ARROW;
}

// Extra buttons, such as the side buttons of a mouse, count as the left one.
MouseButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

// Drivers that open no window anyone sees. SDL falls back to them when no display answers.
bool ShowsNothing(const char* driver)
{
    // A null name, which SDL gives when no video driver is running, counts as not matching.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool IsSet(const char* variable)
{
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether a full-screen request has anyone to answer it. On X11 that is the window manager, which
// announces itself by its check window on the root window (a stale announcement costs no more
// than the wait below); other backends always have a compositor. SDL waits some 100 ms for the
// answer to a full-screen request, in vain on a kiosk's X server without a window manager, where
// a borderless window as large as the screen covers it all the same.
bool FullScreenIsAnswered(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL fills the structure only if it finds the version the caller was built with, so this has
    // to come before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // With True the atom is only looked up, not created. None means that no client of this X
    // server ever used the name, so no window manager can have announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Success alone proves nothing, since Xlib also reports it for a property that does not exist,
    // with type None. Type, format and count together show that exactly one window id was read.
    const bool announced = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                           type == XA_WINDOW && format == 32 && count == 1;
    // Xlib allocates the data even when the type or count turns out wrong, so it is freed on both
    // outcomes.
    if (data) XFree(data);
    return announced;
}

// The displays that DISPLAY and WAYLAND_DISPLAY name, as a user would type them.
std::string NamedDisplays()
{
    // With both variables set the result reads like "DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0";
    // with neither it is empty.
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!IsSet(variable)) continue;
        if (!named.empty()) named += " and ";
        named += std::string(variable) + "=" + std::getenv(variable);
    }
    return named;
}

} // namespace

const char* const SdlHost::kNoDisplay =
    "found no display: start the program on the desktop (DISPLAY or WAYLAND_DISPLAY names it) or on a virtual "
    "screen, e.g. with xvfb-run";

// The order of steps matters: hints are set before SDL's video starts, the window gets its final
// size while still hidden, and the host is built from the size it really has. The way of
// presenting is chosen next, and the host is installed last, when it is ready for use.
std::unique_ptr<SdlHost> SdlHost::Create(const Options& options, std::string* error)
{
    auto fail = [&](const char* what) -> std::unique_ptr<SdlHost> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    auto noDisplay = [&]() -> std::unique_ptr<SdlHost> {
        if (error) *error = kNoDisplay;
        return nullptr;
    };
    // A driver named in SDL_VIDEODRIVER is taken as asked for, "offscreen" too; without one SDL
    // would end up in its off-screen driver and show the program nowhere.
    const bool driverChosen = IsSet("SDL_VIDEODRIVER");
    if (!driverChosen) {
        // With both displays named no driver is forced, and SDL makes the choice between them.
        const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
        if (!x11 && !wayland) return noDisplay();
        // Only the display named is tried: a probe of the other prints errors of its own.
        if (x11 != wayland) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");       // a finger moves and clicks as the mouse
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // a kiosk keeps its screen
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, options.acceleratedFramebuffer ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (driverChosen) return fail("SDL video");
        // A display is named but did not answer: a different fault than none at all, and SDL's
        // reason is the clue to it.
        if (error) *error = "cannot open the display " + NamedDisplays() + ": " + SDL_GetError();
        return nullptr;
    }
    // Starting without an error is not enough: SDL may have settled for a driver that shows
    // nothing. That counts as having no display, unless the driver was asked for by name.
    if (!driverChosen && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return noDisplay();
    }
    SIZE size = options.windowSize;
    int position = SDL_WINDOWPOS_UNDEFINED;
    // Hidden until the full-screen request is made, so the window does not first appear in another
    // size or place.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.fullScreen) {
        SDL_DisplayMode mode;
        // If the desktop's mode cannot be read, the size from the options stands.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) size = SIZE{mode.w, mode.h};
        position = 0;
        flags |= SDL_WINDOW_BORDERLESS;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), position, position, static_cast<int>(size.cx),
                                          static_cast<int>(size.cy), flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("SDL window");
    }
    if (options.fullScreen && FullScreenIsAnswered(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(window);
    int w = 0, h = 0;
    // The window may not have been given the size asked for, so the screen takes its size from the
    // window.
    SDL_GetWindowSize(window, &w, &h);
    std::unique_ptr<SdlHost> host(new SdlHost(window, SIZE{w, h}));
    // An event type of its own for Wake; Handle has no case for it, so it ends a wait and does
    // nothing else.
    host->m_wakeEvent = SDL_RegisterEvents(1);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // On other backends, Wayland for one, the descriptors stay at -1 and the presenter stays null,
    // which sends waiting and showing down the SDL paths.
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // Non-blocking, so neither Wake nor the read that empties the counter can hang.
        host->m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        host->m_display = info.info.x11.display;
        host->m_displayFd = ConnectionNumber(info.info.x11.display);
        // Any value in the environment variable, even "0", leaves the choice to SDL's framebuffer
        // and rules the presenter out.
        if (!options.acceleratedFramebuffer && !IsSet("SDL_FRAMEBUFFER_ACCELERATION"))
            host->m_presenter = X11ShmPresenter::Create(info.info.x11.display, info.info.x11.window);
    }
    if (!host->PresentFromWindowPixels()) host->BindFramebuffer();
    SDL_StartTextInput();
    InstallHost(host.get());
    return host;
}

SdlHost::SdlHost(SDL_Window* window, SIZE size) : Host(size), m_window(window) {}

SdlHost::~SdlHost()
{
    // The pixel makers hold a plain pointer to the presenter, so they are taken away before it is
    // destroyed. The presenter in turn goes before the window and the display connection that it
    // was created with.
    if (m_presenter) {
        SetWindowPixelsMaker(nullptr);
        SetScreenSizeOnDemand(ScreenSize(), nullptr);  // lets go of the composed image
        m_presenter.reset();
    }
    InstallHost(nullptr);
    if (m_wakeFd >= 0) close(m_wakeFd);
    // Cursors belong to SDL's video, so they are freed while it still runs.
    for (auto& [id, cursor] : m_cursors) SDL_FreeCursor(cursor);
    SDL_StopTextInput();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlHost::FlushMotion()
{
    // The flag is cleared before the move is injected, so a nested call finds nothing pending and
    // the move is not delivered twice.
    if (!m_motionPending) return;
    m_motionPending = false;
    InjectMouseMove(m_motion);
}

void SdlHost::Handle(const SDL_Event& e)
{
    // A held move goes ahead of the event that follows it. After moves to (10,10) and (20,20) and
    // then a press, the windows get one move to (20,20) and then the press.
    if (e.type != SDL_MOUSEMOTION) FlushMotion();
    switch (e.type) {
    case SDL_QUIT:
        // The window manager's close or a signal: the main window closes as from its close box.
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->PostMessage(WM_CLOSE);
        else PostQuitMessage(0);
        break;
    case SDL_MOUSEMOTION:
        // Only the last position of a burst of moves counts, as Windows coalesces them.
        m_motion = POINT{e.motion.x, e.motion.y};
        m_motionPending = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        InjectMouseButton(POINT{e.button.x, e.button.y}, ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The wheel event's x and y are scroll amounts, not a place, so the pointer's position is
        // asked for separately.
        SDL_GetMouseState(&x, &y);
        // A flipped direction, as with natural scrolling, reports the opposite sign and is turned
        // back. Two notches up then give 2 * WHEEL_DELTA.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        InjectMouseWheel(POINT{x, y}, notches * WHEEL_DELTA);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys carry only their codes here. The characters they produce arrive separately as
        // SDL_TEXTINPUT, after layout and input method have been applied.
        if (const UINT vk = VirtualKey(e.key.keysym)) InjectKey(vk, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        InjectText(e.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const SIZE size{e.window.data1, e.window.data2};
            // The presenter path reads the new size from the window itself. On the other path the
            // size must be set before binding, because BindFramebuffer refuses a framebuffer that
            // differs from the screen's size.
            if (!PresentFromWindowPixels()) {
                SetScreenSize(size);
                BindFramebuffer();
            }
            // Maximised windows keep filling the screen.
            for (HWND top : WindowTable::Get().TopLevelWindows())
                if (IsZoomed(top)) SetWindowPos(top, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            // The window's contents may have been lost, so the whole screen is marked to be shown
            // again.
            AddDamage(RECT{0, 0, ScreenSize().cx, ScreenSize().cy});
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The button may now be released over another program, and that release might not
            // arrive here; a capture kept until then would go on claiming the mouse.
            ReleaseCapture();
        }
        break;
    default:
        break;
    }
}

void SdlHost::PollEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // A burst that ends in moves has no later event to push the last one out, so it is done here.
    FlushMotion();
}

// A negative timeout waits without limit. Each path ends in PollEvents, so whatever arrived
// together with the first event is handled before the return.
void SdlHost::WaitEvents(int timeoutMs)
{
    ReleaseSparePixels();
    SDL_Event e;
    if (m_wakeFd < 0) {
        const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
        if (got) Handle(e);
        PollEvents();
        return;
    }
    // SDL_PollEvent reads all that the X connection holds; with nothing left the wait is for
    // the connection or the counter.
    if (SDL_PollEvent(&e)) {
        Handle(e);
        PollEvents();
        return;
    }
    FlushMotion();
    auto* display = static_cast<Display*>(m_display);
    // Requests still in Xlib's buffer must reach the server before the sleep, or their effect
    // would not show until something else sent them.
    XFlush(display);  // which may itself have read events
    // Events already read into Xlib's queue no longer make the socket readable, so the poll below
    // would sleep although they are waiting.
    if (XEventsQueued(display, QueuedAlready) > 0) {
        PollEvents();
        return;
    }
    pollfd waits[2] = {{m_displayFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    if (poll(waits, 2, timeoutMs < 0 ? -1 : timeoutMs) > 0 && (waits[1].revents & POLLIN)) {
        uint64_t count = 0;
        // One read returns the whole count and sets it to zero, so three Wakes before the wait
        // cost one return. Left unread, the counter would make every later poll return at once.
        while (read(m_wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
    PollEvents();
}

// Adding to the counter leaves a mark that lasts until it is read, so a Wake that comes just
// before the poll is not lost. SDL_PushEvent likewise may be called from any thread.
void SdlHost::Wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        while (write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        return;
    }
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}

void SdlHost::SetCursorShape(HCURSOR cursor)
{
    const SDL_SystemCursor shape = SystemCursor(cursor);
    // Cached by SDL shape and not by handle, so all cursors that fall back to the arrow share one
    // entry. If creation fails the entry stays null, and the next request tries again.
    auto& slot = m_cursors[static_cast<uintptr_t>(shape)];
    if (!slot) slot = SDL_CreateSystemCursor(shape);
    if (slot) SDL_SetCursor(slot);
}

bool SdlHost::SetClipboardUtf8(const std::string& text)
{
    // Passed as a C string, so the text ends at its first null character.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlHost::GetClipboardUtf8(std::string& text)
{
    // SDL hands over a string that the caller must free; it is copied first. On failure the
    // caller's text is left as it was.
    char* clip = SDL_GetClipboardText();
    if (!clip) return false;
    text = clip;
    SDL_free(clip);
    return true;
}

void SdlHost::SetTextInputActive(bool active)
{
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// Also called after each change of the window's size, to set up the screen anew at the size the
// window has now.
bool SdlHost::PresentFromWindowPixels()
{
    if (!m_presenter) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    X11ShmPresenter* presenter = m_presenter.get();
    // Captures the bare pointer and does not keep the presenter alive, so the destructor must
    // withdraw both makers first.
    const auto make = [presenter](int width, int height) { return presenter->MakePixels(width, height); };
    SetWindowPixelsMaker(make);
    SetScreenSizeOnDemand(SIZE{w, h}, make);
    return true;
}

bool SdlHost::ShowWindowPixels(cairo_surface_t* pixels, POINT origin, const RECT& damage)
{
    if (!m_presenter) return false;
    RECT area = damage;
    // Damage is in screen coordinates, but the pixels start at the window's corner. With origin
    // (100,50), damage from (120,60) to (220,160) is read from (20,10) to (120,110) and put at
    // (120,60).
    OffsetRect(&area, -origin.x, -origin.y);
    return m_presenter->Put(pixels, area, POINT{damage.left, damage.top});
}

void SdlHost::BindFramebuffer()
{
    // Cleared first, so each early return below leaves the host unbound and ShowFrame copies the
    // image instead.
    m_boundPixels = nullptr;
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    // The compositor writes through a plain pointer at any time, so the layout must match its own
    // and the surface must need no locking.
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(target)) return;
    if (target->w != ScreenSize().cx || target->h != ScreenSize().cy) return;
    SetScreenSize(ScreenSize(), static_cast<uint8_t*>(target->pixels), target->pitch);
    m_boundPixels = target->pixels;
}

// Tries the ways in order of cost: the presenter, then a framebuffer that already holds the
// pixels, then a converting copy. A failed Put falls through to SDL's framebuffer.
void SdlHost::ShowFrame(cairo_surface_t* screen, const RECT& damage)
{
    if (m_presenter && m_presenter->Put(screen, damage, POINT{damage.left, damage.top})) return;
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    // A changed address means the image was composed into memory the window no longer shows, so
    // nothing is sent from it. Giving the screen its own storage first drops the old pointer even
    // if the new binding is refused.
    if (m_boundPixels && target->pixels != m_boundPixels) {
        // SDL made the framebuffer anew: compose everything again into the new one.
        SetScreenSize(ScreenSize());
        BindFramebuffer();
        return;
    }
    RECT r{};
    const RECT all{0, 0, target->w, target->h};
    // Damage wholly outside the window leaves nothing to show.
    if (!IntersectRect(&r, &damage, &all)) return;
    if (m_boundPixels) {
        SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        // The pixels are already in place, so only the changed rectangle has to be sent to the
        // window.
        SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
        return;
    }
    const uint8_t* src = cairo_image_surface_get_data(screen);
    const int srcStride = cairo_image_surface_get_stride(screen);
    // The image can be smaller than the window for a moment during a resize. With damage from 1200
    // to 1400 and an image 1280 wide, 80 columns are copied.
    const int width = std::min<int>(r.right, cairo_image_surface_get_width(screen)) - r.left;
    const int height = std::min<int>(r.bottom, cairo_image_surface_get_height(screen)) - r.top;
    if (width <= 0 || height <= 0) return;
    SDL_LockSurface(target);
    // cairo's RGB24 is SDL's XRGB8888 in memory; other window formats are converted.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, src + r.top * srcStride + r.left * 4, srcStride,
                      target->format->format,
                      static_cast<uint8_t*>(target->pixels) + r.top * target->pitch + r.left * target->format->BytesPerPixel,
                      target->pitch);
    SDL_UnlockSurface(target);
    SDL_Rect rect{r.left, r.top, width, height};
    SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
}

// Under the presenter SDL's framebuffer holds nothing of the screen, so the windows are composed
// afresh into an image. Otherwise the framebuffer itself is read back and converted to cairo's
// layout.
bool SdlHost::WriteScreenshotPng(const std::string& path)
{
    if (m_presenter) {
        cairo_surface_t* out = CreateImageSurface(ScreenSize().cx, ScreenSize().cy, false);
        if (!out) return false;
        ComposeScreenInto(out);
        const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(out);
        return ok;
    }
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return false;
    cairo_surface_t* out = CreateImageSurface(target->w, target->h, false);
    if (!out) return false;
    SDL_LockSurface(target);
    SDL_ConvertPixels(target->w, target->h, target->format->format, target->pixels, target->pitch, SDL_PIXELFORMAT_RGB888,
                      cairo_image_surface_get_data(out), cairo_image_surface_get_stride(out));
    SDL_UnlockSurface(target);
    // The pixels were written without cairo's knowledge, and it must be told before it uses the
    // image again.
    cairo_surface_mark_dirty(out);
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

} // namespace platform::gui
