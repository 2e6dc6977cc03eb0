// Routing of mouse and keyboard input, focus, activation and capture.
#include "platform/gui/window/Input.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "platform/CodePage.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/window/MessageQueue.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// Turns raw mouse, key and text events into window messages, and keeps the focus, activation,
// capture and cursor state behind them. The Inject functions update the key and cursor state, find
// a target, drop the event if that target is disabled, and post through PostInput, which attaches
// a snapshot of the key states. InputState exists once per thread, while the cursor position is
// shared by all threads. Messages sent on the way run window code that can change this state or
// destroy the target, so handles are checked again after such calls.
struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND tracked = nullptr;  // TrackMouseEvent(TME_LEAVE)
    // This and the next three fields describe the last button press, for IsDoubleClick. Null means
    // that the next press cannot complete a double click.
    HWND lastDownWindow = nullptr;
    UINT lastDownMessage = 0;
    ULONGLONG lastDownTime = 0;
    POINT lastDownPoint{};
    HWND moving = nullptr;  // a window dragged by its caption
    // The cursor and window positions at the start of the drag stay fixed, and each move is
    // computed from them, so no rounding or lost event adds up.
    POINT moveStart{};
    RECT moveStartRect{};
    HCURSOR cursor = nullptr;
    BYTE keys[256]{};  // 0x80 down, 0x01 toggled, as the events came (GetAsyncKeyState)
    KeyStatesPtr posted;  // keys as the input messages carry them; null after a change
    // Compared only for equality by KeyEvent, so wrapping around does no harm.
    unsigned postedMessages = 0;
};

InputState& State()
{
    thread_local InputState state;
    return state;
}

// Survives ResetInputState, so that the states of a new event always count as later.
thread_local uint64_t t_keySerial = 0;

// Makes a snapshot only when none is current. Messages posted between two key changes therefore
// share one object and one serial, and a later change never alters the states carried by messages
// already posted.
KeyStatesPtr CurrentKeys()
{
    InputState& s = State();
    if (!s.posted) {
        auto keys = std::make_shared<KeyStates>();
        keys->serial = ++t_keySerial;
        std::copy(std::begin(s.keys), std::end(s.keys), std::begin(keys->keys));
        s.posted = std::move(keys);
    }
    return s.posted;
}

// Covers one key or button event after it changed s.keys: when the event posted no message, its
// states still reach GetKeyState, behind whatever input waits in the queue.
class KeyEvent {
public:
    // Dropping the snapshot makes the next CurrentKeys call take a new one with a higher serial.
    KeyEvent() : m_before(State().postedMessages) { State().posted = nullptr; }
    ~KeyEvent()
    {
        // An unchanged count means the event posted nothing, for example because its target was
        // disabled or a window was being dragged.
        if (State().postedMessages == m_before) MessageQueue::ForCurrentThread()->InputWithoutMessage(CurrentKeys());
    }
    KeyEvent(const KeyEvent&) = delete;
    KeyEvent& operator=(const KeyEvent&) = delete;

private:
    const unsigned m_before;
};

// Both coordinates sit in one atomic value, so a reader on another thread never gets x from one
// position and y from another.
std::atomic<uint64_t> g_cursor{0};

void SetCursorPosition(POINT p)
{
    // The casts to 32 bits stop a negative y from spreading its sign into the half that holds x.
    // The point (-1, 5) is stored as 0xFFFFFFFF00000005.
    g_cursor = (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

// Button events change the key array before this is called, so a left press carries MK_LBUTTON and
// the matching release does not.
UINT MouseKeyFlags()
{
    const InputState& s = State();
    UINT flags = 0;
    if (s.keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (s.keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (s.keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (s.keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

bool OwnedByThisThread(HWND hwnd)
{
    return hwnd && GetWindowThreadId(hwnd) == GetCurrentThreadId();
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (PostInputMessage(hwnd, message, wParam, lParam, CurrentKeys())) ++State().postedMessages;
}

// The window that gets mouse input at the point, and the hit-test code there.
HWND MouseTarget(POINT screen, int& hit)
{
    InputState& s = State();
    // A capturing window gets the input wherever the cursor is, always as client input and without
    // a hit test. A handle that is no longer a window is passed over.
    if (s.capture && IsWindow(s.capture)) {
        hit = HTCLIENT;
        return s.capture;
    }
    HWND target = WindowFromPoint(screen);
    // Input is routed only to windows of the calling thread; elsewhere the point counts as
    // outside.
    if (!OwnedByThisThread(target)) {
        hit = HTNOWHERE;
        return nullptr;
    }
    hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, MAKEPOINTLPARAM(screen.x, screen.y)));
    // A window that is transparent for hits passes the point to the window under it: a sibling
    // lower in the Z order, else its parent.
    while (hit == HTTRANSPARENT) {
        target = WindowUnderAt(target, screen);
        if (!target) return nullptr;
        hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, MAKEPOINTLPARAM(screen.x, screen.y)));
    }
    return target;
}

bool InputBlocked(HWND target)
{
    // A window whose top-level window is disabled (the owner of a modal dialog) takes no input.
    HWND top = GetAncestor(target, GA_ROOT);
    // Both levels are checked, since a child of a disabled top-level window can itself still be
    // enabled.
    return !top || !IsWindowEnabled(top) || !IsWindowEnabled(target);
}

LPARAM ClientPoint(HWND hwnd, POINT screen)
{
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    return MAKEPOINTLPARAM(p.x, p.y);
}

void UpdateLeaveTracking(HWND target, int hit)
{
    InputState& s = State();
    // Moving from the client area to the frame of the same window also counts as leaving. The
    // request is used up here, so a window must call TrackMouseEvent again for the next
    // WM_MOUSELEAVE.
    if (s.tracked && (s.tracked != target || hit != HTCLIENT)) {
        const HWND left = s.tracked;
        s.tracked = nullptr;
        if (IsWindow(left)) PostInput(left, WM_MOUSELEAVE, 0, 0);
    }
}

void SendSetCursor(HWND target, int hit, UINT message)
{
    if (!target) return;
    // A zero answer means that nobody set a cursor, as when DefWindowProc finds no cursor for the
    // client area; the arrow then replaces whatever the previous window showed.
    if (!SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), message)))
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

UINT ButtonMessage(MouseButton button, bool down, bool client)
{
    switch (button) {
    case MouseButton::Left: return client ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP);
    case MouseButton::Right: return client ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP);
    // The middle button has no frame messages here, which is why InjectMouseButton treats it as
    // client input everywhere.
    case MouseButton::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_NULL;
}

UINT ButtonKey(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    }
    return 0;
}

// Call this once for each press, since it also records the press. The same window must get the
// same message within the time limit, and each axis allows half the system metric on either side
// of the first point.
bool IsDoubleClick(HWND target, UINT message, POINT screen)
{
    InputState& s = State();
    WindowRecord* w = Lookup(target);
    const bool wants = w && w->cls && (w->cls->wc.style & CS_DBLCLKS);
    const ULONGLONG now = NowMs();
    const bool dbl = wants && s.lastDownWindow == target && s.lastDownMessage == message &&
                     now - s.lastDownTime <= GetDoubleClickTime() &&
                     std::abs(screen.x - s.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(screen.y - s.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
        // Forgetting the press makes a third quick click start afresh: three clicks give a press,
        // a double click and a press.
        s.lastDownWindow = nullptr;
    } else {
        s.lastDownWindow = target;
        s.lastDownMessage = message;
        s.lastDownTime = now;
        s.lastDownPoint = screen;
    }
    return dbl;
}

// The owner goes up first and its visible owned windows after it, each with its own owned windows,
// so that they end above it.
void RaiseWithOwned(HWND top)
{
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Owned windows stay above their owner.
    for (HWND h : WindowTable::Get().TopLevelWindows()) {
        WindowRecord* w = Lookup(h);
        if (w && w->owner == top && h != top && (w->style & WS_VISIBLE)) RaiseWithOwned(h);
    }
}

} // namespace

POINT CursorPosition()
{
    const uint64_t packed = g_cursor.load();
    // Going through int32_t restores the sign of each half, so positions left of or above the
    // primary screen survive.
    return POINT{static_cast<LONG>(static_cast<int32_t>(packed >> 32)), static_cast<LONG>(static_cast<int32_t>(packed & 0xFFFFFFFF))};
}

// Starts a drag that InjectMouseMove carries on and a left button release ends. Child and
// maximized windows are not moved this way.
void BeginCaptionMove(HWND hwnd, POINT screenPoint)
{
    InputState& s = State();
    WindowRecord* w = Lookup(hwnd);
    if (!w || w->IsChild() || w->maximized) return;
    s.moving = hwnd;
    s.moveStart = screenPoint;
    s.moveStartRect = w->window;
}

void ResetInputState()
{
    State() = InputState{};
}

// Clears each handle that names the window without sending it anything, so that a window being
// destroyed gets no focus or capture messages from here.
void ForgetWindowInInput(HWND hwnd)
{
    InputState& s = State();
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.tracked == hwnd) s.tracked = nullptr;
    if (s.moving == hwnd) s.moving = nullptr;
    if (s.lastDownWindow == hwnd) s.lastDownWindow = nullptr;
}

void ActivateTopLevel(HWND hwnd, UINT state)
{
    InputState& s = State();
    if (hwnd) hwnd = GetAncestor(hwnd, GA_ROOT);
    if (hwnd == s.active) return;
    const HWND old = s.active;
    // Set before any message is sent, so that handlers see the new active window and a nested call
    // for the same window returns at once.
    s.active = hwnd;
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (!hwnd) {
        if (s.focus) SetFocus(nullptr);
        return;
    }
    RaiseWithOwned(hwnd);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    // DefWindowProc answers WM_ACTIVATE by taking the focus, unless the window or one of its
    // children already has it.
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(state), 0), reinterpret_cast<LPARAM>(old));
}

void InjectMouseMove(POINT screen)
{
    SetCursorPosition(screen);
    InputState& s = State();
    if (s.moving) {
        if (!IsWindow(s.moving)) {
            s.moving = nullptr;
        } else {
            const RECT r = s.moveStartRect;
            // If the drag began at x 100 with the window at 50, a cursor at 130 puts the window at
            // 50 + 130 - 100 = 80. The move itself posts no mouse message.
            SetWindowPos(s.moving, nullptr, r.left + screen.x - s.moveStart.x, r.top + screen.y - s.moveStart.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    int hit = HTNOWHERE;
    HWND target = MouseTarget(screen, hit);
    UpdateLeaveTracking(target, hit);
    if (!target) return;
    if (InputBlocked(target)) return;
    // During capture the cursor shape is left to the capturing window.
    if (!s.capture) SendSetCursor(target, hit, WM_MOUSEMOVE);
    // Client messages carry key flags and client coordinates; frame messages carry the hit-test
    // code and screen coordinates.
    if (hit == HTCLIENT) PostInput(target, WM_MOUSEMOVE, MouseKeyFlags(), ClientPoint(target, screen));
    else PostInput(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKEPOINTLPARAM(screen.x, screen.y));
}

void InjectMouseButton(POINT screen, MouseButton button, bool down)
{
    SetCursorPosition(screen);
    InputState& s = State();
    const UINT key = ButtonKey(button);
    if (down) s.keys[key] |= 0x80;
    else s.keys[key] &= static_cast<BYTE>(~0x80);
    const KeyEvent event;
    if (s.moving) {
        // Any button event during a drag is swallowed, but only the release of the left button
        // ends it.
        if (!down && button == MouseButton::Left) s.moving = nullptr;
        return;
    }
    int hit = HTNOWHERE;
    HWND target = MouseTarget(screen, hit);
    UpdateLeaveTracking(target, hit);
    if (!target) return;
    if (InputBlocked(target)) {
        if (down) MessageBeep(0);
        return;
    }
    const bool client = hit == HTCLIENT || button == MouseButton::Middle;
    UINT message = ButtonMessage(button, down, client);
    if (down && !s.capture) {
        HWND top = GetAncestor(target, GA_ROOT);
        // The window's answer decides whether this press activates its top-level window and
        // whether the press is delivered. The handler may also destroy the target, hence the
        // IsWindow checks that follow.
        const LRESULT how = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(static_cast<WORD>(hit), message));
        if (!IsWindow(target)) return;
        if ((how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) && top != s.active) ActivateTopLevel(top, WA_CLICKACTIVE);
        if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return;
        if (!IsWindow(target)) return;
        SendSetCursor(target, hit, message);
    }
    // Reached only by presses that were not eaten above, so a click that merely activated the
    // window never counts as the first half of a double click.
    if (down && IsDoubleClick(target, message, screen)) message += 2;  // ...DOWN + 2 is ...DBLCLK
    if (client) PostInput(target, message, MouseKeyFlags(), ClientPoint(target, screen));
    else PostInput(target, message, static_cast<WPARAM>(hit), MAKEPOINTLPARAM(screen.x, screen.y));
}

void InjectMouseWheel(POINT screen, int delta)
{
    SetCursorPosition(screen);
    int hit = HTNOWHERE;
    HWND target = MouseTarget(screen, hit);
    // With no window of this thread under the cursor, the wheel goes to the focus window.
    if (!target) target = State().focus;
    if (!target || InputBlocked(target)) return;
    // The delta is stored as a signed 16-bit value in the high word: -120 becomes 0xFF88.
    PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<short>(delta))),
              MAKEPOINTLPARAM(screen.x, screen.y));
}

void InjectKey(UINT virtualKey, bool down)
{
    InputState& s = State();
    virtualKey &= 0xFF;
    // Read before setKey changes the state, since bit 30 of the message reports whether the key
    // was already down.
    const bool wasDown = (s.keys[virtualKey] & 0x80) != 0;
    auto setKey = [&](UINT vk) {
        if (down) {
            // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves
            // it alone. From 0x00, a press gives 0x81, a release 0x01, the next press 0x80 and its
            // release 0x00.
            if (!(s.keys[vk] & 0x80)) s.keys[vk] ^= 0x01;
            s.keys[vk] |= 0x80;
        } else {
            s.keys[vk] &= static_cast<BYTE>(~0x80);
        }
    };
    setKey(virtualKey);
    // The side-specific keys also update the general code, because MouseKeyFlags and the Alt tests
    // read only that one.
    if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) setKey(VK_SHIFT);
    if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) setKey(VK_CONTROL);
    if (virtualKey == VK_LMENU || virtualKey == VK_RMENU) setKey(VK_MENU);
    const KeyEvent event;

    HWND target = s.focus ? s.focus : s.active;
    if (!target || !IsWindow(target) || InputBlocked(target)) return;
    const bool alt = (s.keys[VK_MENU] & 0x80) != 0;
    // VK_MENU is named because its bit is already clear when Alt itself is released, and that
    // release must still be a system message.
    const bool system = alt || virtualKey == VK_F10 || virtualKey == VK_MENU;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The low word is a repeat count of 1. Without Alt, a first press gives 0x00000001, an
    // auto-repeat 0x40000001 and a release 0xC0000001.
    LPARAM lParam = 1;
    if (alt) lParam |= 1 << 29;
    if (wasDown || !down) lParam |= 1 << 30;
    if (!down) lParam |= static_cast<LPARAM>(1u << 31);
    PostInput(target, message, virtualKey, lParam);
}

void InjectText(std::string_view utf8)
{
    InputState& s = State();
    HWND target = s.focus ? s.focus : s.active;
    if (!target || !IsWindow(target) || InputBlocked(target)) return;
    const std::string ansi = platform::Utf8ToAnsi(utf8);
    const bool alt = (s.keys[VK_MENU] & 0x80) != 0;
    // The unsigned loop variable keeps codes above 0x7F from being sign-extended, so 0xE9 arrives
    // as 0xE9.
    for (unsigned char ch : ansi) PostInput(target, alt ? WM_SYSCHAR : WM_CHAR, ch, 1);
}

} // namespace platform::gui

using namespace platform::gui;

HWND SetFocus(HWND hwnd)
{
    InputState& s = State();
    if (hwnd && (!OwnedByThisThread(hwnd) || !IsWindowEnabled(hwnd))) return nullptr;
    const HWND old = s.focus;
    if (hwnd == old) return old;
    if (hwnd) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top != s.active) ActivateTopLevel(top, WA_ACTIVE);
        // Activating the top-level window may already have put the focus here through its
        // WM_ACTIVATE handler; a second WM_SETFOCUS would be wrong.
        if (s.focus == hwnd) return old;
    }
    // Read again, because activation may have moved the focus. Going from a control in one window
    // to a control in another, the new top-level window can hold it briefly, and it is then the
    // one that must get WM_KILLFOCUS.
    const HWND previous = s.focus;
    s.focus = hwnd;
    if (previous && IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed the window, in which case
    // WM_SETFOCUS is not sent.
    if (hwnd && IsWindow(hwnd) && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return old;
}

HWND GetFocus()
{
    HWND f = State().focus;
    return IsWindow(f) ? f : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    const HWND old = State().active;
    if (hwnd && (!OwnedByThisThread(hwnd) || !IsWindowEnabled(GetAncestor(hwnd, GA_ROOT)))) return nullptr;
    ActivateTopLevel(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    HWND a = State().active;
    return IsWindow(a) ? a : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // SetActiveWindow also returns null when no window was active before, so success is confirmed
    // by looking at the active window.
    return SetActiveWindow(hwnd) || GetActiveWindow() == GetAncestor(hwnd, GA_ROOT) ? TRUE : FALSE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

HWND SetCapture(HWND hwnd)
{
    InputState& s = State();
    if (hwnd && !OwnedByThisThread(hwnd)) return nullptr;
    const HWND old = s.capture;
    s.capture = hwnd;
    if (old && old != hwnd && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    InputState& s = State();
    const HWND old = s.capture;
    // Cleared before the message is sent, so a WM_CAPTURECHANGED handler that calls ReleaseCapture
    // again does not cause another message.
    s.capture = nullptr;
    if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    HWND c = State().capture;
    return IsWindow(c) ? c : nullptr;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) return FALSE;
    *point = CursorPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    SetCursorPosition(POINT{x, y});
    return TRUE;
}

// Answers with the states carried by the input taken so far, so a handler sees the keys as they
// were at its message even if they have changed since. Without a queue or taken states, all keys
// read as up.
SHORT GetKeyState(int virtualKey)
{
    // As of the input messages the thread has taken from its queue.
    auto queue = MessageQueue::Current();
    const KeyStates* taken = queue ? queue->TakenKeyStates() : nullptr;
    const BYTE k = taken ? taken->keys[virtualKey & 0xFF] : 0;
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    // As the events came, whether their messages were taken or not.
    const BYTE k = State().keys[virtualKey & 0xFF];
    return static_cast<SHORT>((k & 0x80) ? 0x8000 : 0);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track) return FALSE;
    InputState& s = State();
    if (track->dwFlags & TME_CANCEL) {
        if (s.tracked == track->hwndTrack) s.tracked = nullptr;
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE) || !IsWindow(track->hwndTrack)) return TRUE;
    const POINT cursor = CursorPosition();
    int hit = HTNOWHERE;
    // If the cursor is already outside the client area, or another window gets the input there, no
    // later move would report the leave, so the message is posted at once.
    if (MouseTarget(cursor, hit) != track->hwndTrack || hit != HTCLIENT) {
        PostMessage(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    s.tracked = track->hwndTrack;
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name)
{
    // Cursors are the standard shapes, named by their ids.
    if (!IS_INTRESOURCE(name)) return reinterpret_cast<HCURSOR>(const_cast<char*>(IDC_ARROW));
    return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    InputState& s = State();
    const HCURSOR old = s.cursor;
    // The host is told only about real changes, since this runs for nearly every mouse move.
    if (cursor != old) {
        s.cursor = cursor;
        if (Host* host = GetHost()) host->SetCursorShape(cursor);
    }
    return old;
}

HCURSOR GetCursor()
{
    return State().cursor;
}

BOOL MessageBeep(UINT)
{
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}

BOOL SystemParametersInfo(UINT action, UINT, LPVOID value, UINT)
{
    // Windows' defaults: a first repeat after 500 ms, then about 30 a second.
    constexpr int kKeyboardDelay = 1;
    constexpr DWORD kKeyboardSpeed = 31;
    constexpr UINT kWheelLines = 3;
    // The caller's variable must have the type that belongs to the action: int, DWORD or UINT. An
    // unknown action leaves it untouched.
    if (!value) return FALSE;
    switch (action) {
    case SPI_GETKEYBOARDDELAY: *static_cast<int*>(value) = kKeyboardDelay; return TRUE;
    case SPI_GETKEYBOARDSPEED: *static_cast<DWORD*>(value) = kKeyboardSpeed; return TRUE;
    case SPI_GETWHEELSCROLLLINES: *static_cast<UINT*>(value) = kWheelLines; return TRUE;
    default: return FALSE;
    }
}
