// Scroll bars: those of windows with WS_HSCROLL or WS_VSCROLL (in the non-client area) and the
// scroll-bar control. Both have arrows at the ends and a thumb whose length shows the page; a
// press on an arrow or beside the thumb scrolls and repeats while held, dragging the thumb
// sends SB_THUMBTRACK, and the owner moves the position itself (SetScrollInfo).
#include <algorithm>
#include <memory>

#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// One set of geometry, drawing and tracking code serves both kinds of bar; they differ in where
// the BarInfo lives and which window gets the requests. Measure turns a rectangle and a BarInfo
// into a Geometry, which Draw paints and HitPart and PosFromThumb read, so picture and hit areas
// agree. A press enters Track, which runs its own message loop and reaches the bar through the
// function pointers of a TrackTarget. Owners answer by setting a position, which is stored and
// then normalized. Their handlers may change or destroy the bar, so Track looks its info up again
// after sending.
constexpr UINT_PTR kRepeatTimer = 0xFFF3;
// A held press scrolls at once, again after 300 ms and then every 50 ms: the longer first wait
// keeps a short click to a single step.
constexpr UINT kFirstRepeatMs = 300;
constexpr UINT kRepeatMs = 50;

struct BarInfo {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    // Has a meaning only while tracking is true. It is kept apart from pos because the owner
    // decides whether the drag moves the real position.
    int trackPos = 0;
    UINT disabledArrows = ESB_ENABLE_BOTH;
    bool tracking = false;
};

struct WindowBars {
    // Indexed directly by SB_HORZ (0) and SB_VERT (1), so a bar number must be checked before it
    // is used here.
    BarInfo bars[2];  // SB_HORZ, SB_VERT
};

// Both ends count: 0 to 99 is a range of 100 positions.
int Range(const BarInfo& b) { return b.max - b.min + 1; }
// The last position still shows a full page, so the position stops short of max by page - 1: with
// 0 to 99 and a page of 10 it ends at 90. A page of 0 takes nothing off, and the result does not
// fall below min.
int MaxPos(const BarInfo& b) { return std::max(b.min, b.max - std::max(static_cast<int>(b.page) - 1, 0)); }
// A page that covers the whole range leaves nothing to scroll: with 0 to 9, a page of 10 is not
// scrollable, while a page of 9 is and gives the positions 0 and 1.
bool Scrollable(const BarInfo& b) { return b.max > b.min && (b.page == 0 || static_cast<int>(b.page) < Range(b)); }

// The order matters: the page is limited by the corrected range, and the position by MaxPos, which
// depends on both. An inverted range collapses to its min.
void Normalize(BarInfo& b)
{
    if (b.max < b.min) b.max = b.min;
    b.page = static_cast<UINT>(std::clamp(static_cast<int>(b.page), 0, Range(b)));
    b.pos = std::clamp(b.pos, b.min, MaxPos(b));
}

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct Geometry {
    RECT bar{};  // in the coordinates the bar is drawn in
    bool vertical = true;
    int arrow = 0;
    int trackStart = 0;  // along the bar, from its start
    int trackEnd = 0;
    int thumbStart = 0;
    int thumbEnd = 0;  // equal to thumbStart: no thumb
};

// Lays the bar out along its length. For a vertical bar 17 wide and 200 high, with 0 to 99, page
// 10 and position 45, the arrows take 17 each and the track runs from 17 to 183, which is 166
// long. The thumb is 166 * 10 / 100 = 16 long, the offset (166 - 16) * 45 / 90 = 75, so the thumb
// covers 92 to 108.
Geometry Measure(const RECT& bar, bool vertical, const BarInfo& b)
{
    Geometry g;
    g.bar = bar;
    g.vertical = vertical;
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // On a bar too short for two square arrows, each takes half the length and the track shrinks
    // to nothing or one pixel.
    g.arrow = std::min(thickness, length / 2);
    g.trackStart = g.arrow;
    g.trackEnd = length - g.arrow;
    const int track = g.trackEnd - g.trackStart;
    // Equal thumb ends are the mark for "no thumb" that HitPart and Draw test. Leaving here also
    // keeps the divisions below to a scrollable range.
    if (!Scrollable(b) || track <= 0) {
        g.thumbStart = g.thumbEnd = g.trackStart;
        return g;
    }
    int thumb = b.page ? static_cast<int>(static_cast<long long>(track) * b.page / Range(b)) : thickness;
    // Keeps the thumb large enough to grab when the page is a tiny part of the range, but no
    // longer than the track. The inner min keeps the lower bound of the clamp from exceeding the
    // upper one on a very short track.
    thumb = std::clamp(thumb, std::min(track, std::max(thickness / 2, 8)), track);
    const int span = MaxPos(b) - b.min;
    // During a drag the thumb follows the mouse through trackPos, even if the owner has not moved
    // pos.
    const int pos = b.tracking ? b.trackPos : b.pos;
    const int offset = span > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * (pos - b.min) / span) : 0;
    g.thumbStart = g.trackStart + offset;
    g.thumbEnd = g.thumbStart + thumb;
    return g;
}

// Distance from the start of the bar, the same scale as the arrow, track and thumb fields of
// Geometry.
int Along(const Geometry& g, POINT p)
{
    return g.vertical ? p.y - g.bar.top : p.x - g.bar.left;
}

// Each part includes its first pixel and excludes its end: with a track from 17 to 183, 16 is the
// first arrow, 17 is in the track and 183 is the second arrow. Without a thumb the track hits
// nothing.
Part HitPart(const Geometry& g, POINT p)
{
    if (!PtInRect(&g.bar, p)) return Part::None;
    const int at = Along(g, p);
    if (at < g.trackStart) return Part::LineUp;
    if (at >= g.trackEnd) return Part::LineDown;
    if (g.thumbEnd == g.thumbStart) return Part::None;
    if (at < g.thumbStart) return Part::PageUp;
    if (at >= g.thumbEnd) return Part::PageDown;
    return Part::Thumb;
}

// The inverse of the offset in Measure, for a wanted thumb start that may lie outside the track.
// Of g it uses the track and the thumb's length, not where the thumb now is. Adding room / 2
// rounds to the nearest position: with 150 pixels of room and a span of 90, an offset of 1 gives
// (90 + 75) / 150 = 1, and an offset of 150 gives exactly 90.
int PosFromThumb(const Geometry& g, const BarInfo& b, int thumbStart)
{
    const int room = (g.trackEnd - g.trackStart) - (g.thumbEnd - g.thumbStart);
    // The thumb fills the track, so there is no distance to divide by.
    if (room <= 0) return b.min;
    const int offset = std::clamp(thumbStart - g.trackStart, 0, room);
    const int span = MaxPos(b) - b.min;
    return b.min + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

// Turns a stretch along the bar back into a rectangle over its full thickness.
RECT PartRect(const Geometry& g, int from, int to)
{
    RECT r = g.bar;
    if (g.vertical) {
        r.top = g.bar.top + from;
        r.bottom = g.bar.top + to;
    } else {
        r.left = g.bar.left + from;
        r.right = g.bar.left + to;
    }
    return r;
}

// A filled triangle centred in r. In a 17 by 17 square at the origin the centre is (8, 8) and half
// is 4, so an up arrow has its base from (4, 10) to (12, 10) and its tip at (8, 6).
void DrawArrow(HDC dc, const RECT& r, bool vertical, bool towardsStart, COLORREF colour)
{
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const int half = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    POINT points[3];
    if (vertical) {
        const int tip = towardsStart ? cy - half / 2 : cy + half / 2;
        const int base = towardsStart ? cy + half / 2 : cy - half / 2;
        points[0] = POINT{cx - half, base};
        points[1] = POINT{cx + half, base};
        points[2] = POINT{cx, tip};
    } else {
        const int tip = towardsStart ? cx - half / 2 : cx + half / 2;
        const int base = towardsStart ? cx + half / 2 : cx - half / 2;
        points[0] = POINT{base, cy - half};
        points[1] = POINT{base, cy + half};
        points[2] = POINT{tip, cy};
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    // The old objects go back first, because a brush or pen must not be deleted while it is
    // selected into a DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void Draw(HDC dc, const Geometry& g, const BarInfo& b, Part pressed, bool enabled)
{
    HBRUSH track = CreateSolidBrush(RGB(240, 240, 240));
    FillRect(dc, &g.bar, track);
    DeleteObject(track);
    // A bar with nothing to scroll looks the same as a disabled one: grey arrows and no thumb.
    const bool active = enabled && Scrollable(b);
    const int length = g.vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
    const bool upOn = active && !(b.disabledArrows & ESB_DISABLE_LTUP);
    const bool downOn = active && !(b.disabledArrows & ESB_DISABLE_RTDN);
    auto arrowColour = [&](bool on, Part part) { return !on ? RGB(191, 191, 191) : pressed == part ? RGB(0, 0, 0) : RGB(96, 96, 96); };
    DrawArrow(dc, PartRect(g, 0, g.arrow), g.vertical, true, arrowColour(upOn, Part::LineUp));
    DrawArrow(dc, PartRect(g, length - g.arrow, length), g.vertical, false, arrowColour(downOn, Part::LineDown));
    if (active && g.thumbEnd > g.thumbStart) {
        RECT thumb = PartRect(g, g.thumbStart, g.thumbEnd);
        // Narrows the thumb across the bar only. Its length stays as measured, so what is drawn
        // matches what HitPart calls the thumb.
        if (g.vertical) InflateRect(&thumb, -2, 0);
        else InflateRect(&thumb, 0, -2);
        HBRUSH brush = CreateSolidBrush(pressed == Part::Thumb ? RGB(96, 96, 96) : RGB(192, 192, 192));
        FillRect(dc, &thumb, brush);
        DeleteObject(brush);
    }
}

// The codes for up and down have the same values as those for left and right, so horizontal bars
// use this too. Track asks only for arrow and page parts; the thumb has codes of its own.
UINT CodeOf(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    case Part::LineDown: return SB_LINEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// What a tracked bar needs: its info (which the owner may change while tracking), its
// geometry in screen coordinates, and where it sends its requests.
struct TrackTarget {
    HWND capture = nullptr;  // the window that gets the mouse while tracking
    HWND notify = nullptr;   // the window that gets WM_HSCROLL / WM_VSCROLL
    UINT message = WM_VSCROLL;
    LPARAM control = 0;      // the control's handle, 0 for a window's own bar
    // Returns null once the bar can no longer be found, which is how Track notices that a handler
    // destroyed it. The pointer must not be used across a sent message without asking again.
    BarInfo* (*info)(HWND capture, int bar) = nullptr;
    int bar = SB_VERT;
    RECT (*screenRect)(HWND capture, int bar) = nullptr;
    void (*redraw)(HWND capture) = nullptr;
};

// The position has only 16 bits in the message: 70000 arrives as 4464. An owner with a larger
// range reads the full value through SIF_TRACKPOS.
void Send(const TrackTarget& t, UINT code, int pos = 0)
{
    SendMessage(t.notify, t.message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), t.control);
}

// The loop of a press on a bar: until the button is released or the capture is lost.
void Track(const TrackTarget& t, POINT screen)
{
    BarInfo* b = t.info(t.capture, t.bar);
    if (!b) return;
    Geometry g = Measure(t.screenRect(t.capture, t.bar), t.message == WM_VSCROLL, *b);
    const Part part = HitPart(g, screen);
    if (part == Part::None) return;
    // A press on a disabled arrow ends here, before the mouse is captured or anything is sent. The
    // thumb and the track still work with both arrows disabled.
    if ((part == Part::LineUp && (b->disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == Part::LineDown && (b->disabledArrows & ESB_DISABLE_RTDN)))
        return;
    // Where inside the thumb it was taken. Subtracting it from later mouse positions keeps the
    // thumb from jumping its start to the cursor; for the other parts it is not used.
    const int grab = Along(g, screen) - g.thumbStart;
    SetCapture(t.capture);
    if (part == Part::Thumb) {
        b->tracking = true;
        b->trackPos = b->pos;
    } else {
        // The first step is sent at once, and the timer then brings the repeats. The handler may
        // destroy the window or take the capture away, in which case the loop below does not
        // start.
        Send(t, CodeOf(part));
        SetTimer(t.capture, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    t.redraw(t.capture);
    POINT cursor = screen;
    MSG msg;
    // Lives as long as this function, so the closing messages after the loop are sent while it is
    // still in place.
    const ModalLoopScope counted;
    while (GetCapture() == t.capture && !ModalLoopsEnding()) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message has been taken from the queue here, so it is posted again for the
            // loop that called us.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Mouse input queued before the bar took the mouse may name other windows: every mouse
        // message is the bar's while it tracks, placed by its screen point.
        const UINT message = ClientMouseMessage(msg.message);
        const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
        const bool ours = msg.hwnd == t.capture;
        if (message == WM_LBUTTONUP) break;
        if (message == WM_MOUSEMOVE) {
            cursor = msg.pt;
            // The info and the geometry are fetched anew on each move, since the owner may have
            // changed the range, the page or the size of the window in answer to the last message.
            if (part == Part::Thumb && (b = t.info(t.capture, t.bar)) != nullptr) {
                g = Measure(t.screenRect(t.capture, t.bar), t.message == WM_VSCROLL, *b);
                const int pos = PosFromThumb(g, *b, Along(g, cursor) - grab);
                // Several pixels can map to one position, so the owner hears only of real changes.
                // trackPos is stored before sending, so a handler that asks for SIF_TRACKPOS gets
                // the new value.
                if (pos != b->trackPos) {
                    b->trackPos = pos;
                    t.redraw(t.capture);
                    Send(t, SB_THUMBTRACK, pos);
                }
            }
            continue;
        }
        if (ours && msg.message == WM_TIMER && msg.wParam == kRepeatTimer) {
            // Setting a timer with the same id replaces it, which turns the long first wait into
            // the short repeat interval.
            SetTimer(t.capture, kRepeatTimer, kRepeatMs, nullptr);
            if ((b = t.info(t.capture, t.bar)) != nullptr) {
                g = Measure(t.screenRect(t.capture, t.bar), t.message == WM_VSCROLL, *b);
                // The repeat pauses while the cursor is off the part that was pressed. For a page
                // press it also stops when the thumb has moved under the cursor, so paging does
                // not run past it.
                if (HitPart(g, cursor) == part) Send(t, CodeOf(part));
            }
            continue;
        }
        if (mouse) continue;
        // Other messages go on as usual, so windows still paint and their timers still run while
        // the button is held.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The loop also ends when the window was destroyed or lost the capture, so each step from here
    // checks what still exists.
    if (!IsWindow(t.capture)) return;
    KillTimer(t.capture, kRepeatTimer);
    if (GetCapture() == t.capture) ReleaseCapture();
    b = t.info(t.capture, t.bar);
    if (part == Part::Thumb && b) {
        const int pos = b->trackPos;
        // Sent while tracking is still true, so the owner can still read the full 32-bit position
        // through SIF_TRACKPOS. Clearing the flag comes after, on an info looked up again because
        // the handler may have destroyed the bar.
        Send(t, SB_THUMBPOSITION, pos);
        if ((b = t.info(t.capture, t.bar)) != nullptr) b->tracking = false;
    }
    if (IsWindow(t.notify)) Send(t, SB_ENDSCROLL);
    // With tracking off the thumb is drawn at pos again: if the owner ignored the drag, it goes
    // back to where it started.
    if (IsWindow(t.capture)) t.redraw(t.capture);
}

// ---- the bars of a window ------------------------------------------------------------------------

WindowBars* BarsOf(HWND hwnd, bool create)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return nullptr;
    // Made on first use and held by the window's record. Without create, a window that has had no
    // bar state yet gives null.
    if (!w->scrollBars && create) w->scrollBars = std::make_shared<WindowBars>();
    return static_cast<WindowBars*>(w->scrollBars.get());
}

// Gives state even for a bar that is not shown, so a range can be set before the bar appears. The
// check on bar keeps values such as SB_CTL and SB_BOTH from indexing past the array.
BarInfo* WindowBar(HWND hwnd, int bar)
{
    WindowBars* bars = BarsOf(hwnd, true);
    return bars && (bar == SB_HORZ || bar == SB_VERT) ? &bars->bars[bar] : nullptr;
}

// The bar's rectangle in window coordinates.
RECT WindowBarRect(const WindowRecord& w, int bar)
{
    // The bars lie just outside the client area and span only its length, so with both shown the
    // corner between them belongs to neither.
    if (bar == SB_VERT)
        return RECT{w.client.right, w.client.top, w.client.right + GetSystemMetrics(SM_CXVSCROLL), w.client.bottom};
    return RECT{w.client.left, w.client.bottom, w.client.right, w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

RECT WindowBarOnScreen(HWND hwnd, int bar)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return RECT{};
    RECT r = WindowBarRect(*w, bar);
    const POINT origin = WindowOriginOnScreen(*w);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

void RedrawFrame(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return;
    // Read before frameDirty is set, because PaintStateChanged is given the state from before the
    // change.
    const bool before = w->NeedsPaint();
    w->frameDirty = true;
    PaintStateChanged(*w, before);
}

DWORD BarStyle(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Shows or hides the window's bar; the frame is laid out again when that changed.
void ShowWindowBar(HWND hwnd, int bar, bool show)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const DWORD flag = BarStyle(bar);
    const bool shown = (style & flag) != 0;
    // Leaving early spares a new layout, and ends the recursion when a size handler sets the same
    // scroll info again.
    if (shown == show) return;
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(show ? style | flag : style & ~flag));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the scroll-bar control ------------------------------------------------------------------

class ScrollBarControl : public ControlState {
public:
    explicit ScrollBarControl(HWND hwnd) : ControlState(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Public because ControlBar hands its address to Track.
    BarInfo info;

private:
    bool Vertical() const { return (Style() & SBS_VERT) != 0; }
};

// The class check comes first: offset 0 of the extra bytes holds a ScrollBarControl only in
// windows of this class. The unused number is there to fit TrackTarget::info.
BarInfo* ControlBar(HWND hwnd, int)
{
    auto* control = IsClass(hwnd, WC_SCROLLBAR) ? reinterpret_cast<ScrollBarControl*>(GetWindowLongPtr(hwnd, 0)) : nullptr;
    return control ? &control->info : nullptr;
}

RECT ControlOnScreen(HWND hwnd, int)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    // Maps the rectangle's two corners as two points; a null target window stands for the screen.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void RedrawControl(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT ScrollBarControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        ControlBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR);
        Draw(dc, Measure(Client(), Vertical(), info), info, info.tracking ? Part::Thumb : Part::None, Enabled());
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must scroll like the first.
    case WM_LBUTTONDBLCLK: {
        if (!Enabled()) return 0;
        TrackTarget t;
        t.capture = hwnd;
        t.notify = GetParent(hwnd);
        t.message = Vertical() ? WM_VSCROLL : WM_HSCROLL;
        t.control = reinterpret_cast<LPARAM>(hwnd);
        t.info = &ControlBar;
        t.screenRect = &ControlOnScreen;
        t.redraw = &RedrawControl;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        // Returns only when the press is over. The handlers it called may have destroyed this
        // control, so no member is used afterwards.
        Track(t, p);
        return 0;
    }
    case WM_KEYDOWN: {
        UINT code = SB_ENDSCROLL;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
        // Keys only ask, as the mouse does: the parent moves the position. The closing
        // SB_ENDSCROLL makes a key press look to it like a finished mouse press.
        if (HWND parent = GetParent(hwnd)) {
            SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(hwnd));
            SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    }
    // Without this a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE:
        RedrawControl(hwnd);
        return 0;
    case SBM_SETPOS: {
        const int old = info.pos;
        info.pos = static_cast<int>(wParam);
        Normalize(info);
        if (lParam) RedrawControl(hwnd);
        return old;
    }
    case SBM_GETPOS: return info.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        info.min = static_cast<int>(wParam);
        info.max = static_cast<int>(lParam);
        Normalize(info);
        if (message == SBM_SETRANGEREDRAW) RedrawControl(hwnd);
        return info.pos;
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = info.min;
        if (lParam) *reinterpret_cast<int*>(lParam) = info.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        info.disabledArrows = static_cast<UINT>(wParam);
        RedrawControl(hwnd);
        return TRUE;
    case SBM_SETSCROLLINFO: {
        const auto* in = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!in) return info.pos;
        if (in->fMask & SIF_RANGE) {
            info.min = in->nMin;
            info.max = in->nMax;
        }
        if (in->fMask & SIF_PAGE) info.page = in->nPage;
        if (in->fMask & SIF_POS) info.pos = in->nPos;
        // Runs once after the masked fields are stored. With a range of 0 to 10, a call that sets
        // 0 to 200 and position 150 together keeps 150; clamping before the new range was in place
        // would give 10.
        Normalize(info);
        if (wParam) RedrawControl(hwnd);
        return info.pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* out = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!out) return FALSE;
        if (out->fMask & SIF_RANGE) {
            out->nMin = info.min;
            out->nMax = info.max;
        }
        if (out->fMask & SIF_PAGE) out->nPage = info.page;
        if (out->fMask & SIF_POS) out->nPos = info.pos;
        if (out->fMask & SIF_TRACKPOS) out->nTrackPos = info.tracking ? info.trackPos : info.pos;
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void PaintWindowScrollBars(HWND hwnd, HDC windowDc)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return;
    // Not null here: the record was just found, and the state is created if it is missing.
    WindowBars* bars = BarsOf(hwnd, true);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!(w->style & BarStyle(bar))) continue;
        RECT r = WindowBarRect(*w, bar);
        const BarInfo& info = bars->bars[bar];
        Draw(windowDc, Measure(r, bar == SB_VERT, info), info, info.tracking ? Part::Thumb : Part::None, enabled);
    }
}

// False tells the caller that a disabled window did not take the press. Otherwise the whole press
// is handled before this returns, with the window itself receiving the messages. A hit test other
// than HTVSCROLL counts as the horizontal bar.
bool HandleScrollBarClick(HWND hwnd, int hitTest, POINT screen)
{
    if (!IsWindowEnabled(hwnd)) return false;
    TrackTarget t;
    t.capture = hwnd;
    t.notify = hwnd;
    t.bar = hitTest == HTVSCROLL ? SB_VERT : SB_HORZ;
    t.message = t.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    t.info = &WindowBar;
    t.screenRect = &WindowBarOnScreen;
    t.redraw = &RedrawFrame;
    Track(t, screen);
    return true;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ScrollBarControl>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui

using namespace platform::gui;

// Returns the position after clamping, which may differ from the one asked for. For SB_CTL, hwnd
// is the control itself rather than its parent.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info) return 0;
    if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    BarInfo* b = WindowBar(hwnd, bar);
    if (!b) return 0;
    if (info->fMask & SIF_RANGE) {
        b->min = info->nMin;
        b->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) b->page = info->nPage;
    if (info->fMask & SIF_POS) b->pos = info->nPos;
    Normalize(*b);
    // Copied now, because showing or hiding the bar below can run the window's own handlers, and b
    // may not outlive them.
    const int pos = b->pos;
    // A change of position alone does not show or hide the bar. For 0 to 99, a page of 100 hides
    // it and a page of 99 brings it back.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar that has nothing to scroll goes away, unless it is to stay disabled.
        const bool needed = Scrollable(*b);
        if (needed || !(info->fMask & SIF_DISABLENOSCROLL)) ShowWindowBar(hwnd, bar, needed);
    }
    if (redraw) RedrawFrame(hwnd);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info) return FALSE;
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    BarInfo* b = WindowBar(hwnd, bar);
    if (!b) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = b->min;
        info->nMax = b->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = b->page;
    if (info->fMask & SIF_POS) info->nPos = b->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b->tracking ? b->trackPos : b->pos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    // Read before the new position is stored, since SetScrollInfo returns the new one.
    const int old = GetScrollPos(hwnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

// Goes through SetScrollInfo without SIF_DISABLENOSCROLL, so an empty range such as 0 to 0 also
// hides a window's bar, and a range with something to scroll shows it.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
    if (minPos) *minPos = info.nMin;
    if (maxPos) *maxPos = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // For a window's own bar this lasts until SetScrollInfo next gets a range or a page, which
    // decides again whether the bar is shown.
    if (bar == SB_HORZ || bar == SB_BOTH) ShowWindowBar(hwnd, SB_HORZ, show != FALSE);
    if (bar == SB_VERT || bar == SB_BOTH) ShowWindowBar(hwnd, SB_VERT, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && static_cast<int>(bar) != b) continue;
        // Replaces the earlier flags rather than adding to them, so ESB_ENABLE_BOTH turns both
        // arrows on again.
        if (BarInfo* info = WindowBar(hwnd, b)) info->disabledArrows = arrows;
    }
    RedrawFrame(hwnd);
    return TRUE;
}
