// Update regions, WM_PAINT and the paint calls. The update region of a window is kept as one
// rectangle (the union of what was invalidated), which paints a little more than needed at worst.
#include <algorithm>

#include "platform/gui/gdi/DeviceContext.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/window/MessageQueue.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/gdi/PixelSurface.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// How far an invalidation spreads below a window. ByStyle stops at a window with WS_CLIPCHILDREN
// and All ignores that style. Invalidate hands the value on, so the style is tested again at each
// level.
enum class Children { None, ByStyle, All };

// w.client is relative to the window's top left corner, while update rectangles are relative to
// the client area. A client of {4, 24, 204, 124} therefore gives {0, 0, 200, 100}.
RECT ClientBounds(const WindowRecord& w)
{
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// True when the client area does not cover the whole window rectangle. Both corners are compared
// relative to the window, so its position plays no part.
bool HasFrame(const WindowRecord& w)
{
    return w.client.left != 0 || w.client.top != 0 || w.client.right != w.window.right - w.window.left ||
           w.client.bottom != w.window.bottom - w.window.top;
}

// lost: the pixels under the area may be drawn over by another window's paint (a parent's,
// or what lay where a child was); a window's own invalidation keeps them.
void Invalidate(WindowRecord& w, const RECT* clientRect, bool erase, Children children, bool lost)
{
    RECT area = ClientBounds(w);
    // Both early returns come before any field is touched, so an area outside the client changes
    // neither the paint state nor the children.
    if (clientRect && !IntersectRect(&area, &area, clientRect)) return;
    if (IsRectEmpty(&area)) return;
    if (lost) w.pixelsLost = true;
    // Read before the update rectangle grows, since PaintStateChanged needs the state from before
    // the change.
    const bool before = w.NeedsPaint();
    UnionRect(&w.update, &w.update, &area);
    // The erase request is sticky: a later invalidation without erase does not cancel an earlier
    // one with it.
    w.erase = w.erase || erase;
    PaintStateChanged(w, before);

    if (children == Children::None || (children == Children::ByStyle && (w.style & WS_CLIPCHILDREN))) return;
    for (HWND child : w.children) {
        WindowRecord* c = Lookup(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT inChild;
        // area and the child's window rectangle are both in this window's client coordinates, so
        // they can be intersected directly.
        if (!IntersectRect(&inChild, &area, &c->window)) continue;
        OffsetRect(&inChild, -c->window.left, -c->window.top);
        RECT childClient = c->client;
        // Any part outside the child's client area lies on its frame. With area {0, 0, 50, 50},
        // child window {10, 10, 110, 110} and child client {2, 2, 98, 98}, inChild is {0, 0, 40,
        // 40}; its left edge 0 is less than 2, so the frame is marked.
        if (!(inChild.left >= childClient.left && inChild.top >= childClient.top && inChild.right <= childClient.right &&
              inChild.bottom <= childClient.bottom)) {
            const bool b = c->NeedsPaint();
            c->frameDirty = c->frameDirty || HasFrame(*c);
            PaintStateChanged(*c, b);
        }
        // Moves on to the child's client coordinates, {-2, -2, 38, 38} in the example. The
        // recursive call clips that to {0, 0, 38, 38}.
        OffsetRect(&inChild, -childClient.left, -childClient.top);
        Invalidate(*c, &inChild, erase, children, true);
    }
}

// Searches depth first, a parent before its children, so a background is painted before what lies
// on it. A window without WS_VISIBLE hides its whole subtree from the search.
HWND FindIn(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (w->NeedsPaint()) return hwnd;
    for (HWND child : w->children)
        if (HWND found = FindIn(child)) return found;
    return nullptr;
}

} // namespace

// Keeps the queue's PaintHint equal to the number of its windows that need a paint, by counting
// changes of state only. Code that changes a field NeedsPaint depends on reads NeedsPaint first
// and calls this afterwards; leaving out either step makes the count drift.
void PaintStateChanged(WindowRecord& w, bool neededPaintBefore)
{
    const bool now = w.NeedsPaint();
    if (now == neededPaintBefore || !w.queue) return;
    w.queue->PaintHint() += now ? 1 : -1;
}

void InvalidateClient(WindowRecord& w, const RECT* clientRect, bool erase, bool withChildren)
{
    Invalidate(w, clientRect, erase, withChildren ? Children::ByStyle : Children::None, false);
}

// Marks frame and client of the window and of its visible descendants. The loop below visits the
// children itself, so Invalidate gets Children::None, and WS_CLIPCHILDREN does not hold the
// marking back.
void InvalidateWhole(WindowRecord& w)
{
    const bool before = w.NeedsPaint();
    w.frameDirty = w.frameDirty || HasFrame(w);
    PaintStateChanged(w, before);
    // Set here as well because Invalidate returns before setting it when the client area is empty.
    w.pixelsLost = true;
    Invalidate(w, nullptr, true, Children::None, true);
    for (HWND child : w.children) {
        WindowRecord* c = Lookup(child);
        if (c && (c->style & WS_VISIBLE)) InvalidateWhole(*c);
    }
}

// For an area that a child uncovers or changes. Children::All reaches the siblings behind it even
// when the parent has WS_CLIPCHILDREN.
void InvalidateParentArea(WindowRecord& w, const RECT& rectInParent)
{
    WindowRecord* parent = Lookup(w.parent);
    if (!parent) return;
    // Top-level windows have the desktop as parent, and its background is not repainted through
    // this path.
    if (!parent->IsChild() && parent->handle == GetDesktopWindow()) return;
    Invalidate(*parent, &rectInParent, true, Children::All, true);
}

HWND FindWindowToPaint(DWORD threadId, HWND filter)
{
    // A null or -1 filter means any window of the thread. Another filter names that one window,
    // and its children are not searched.
    if (filter && filter != reinterpret_cast<HWND>(-1)) {
        WindowRecord* w = Lookup(filter);
        // FindIn tests visibility on its way down. Here the search starts in the middle of the
        // tree, so IsWindowVisible has to check the ancestors.
        return w && w->NeedsPaint() && IsWindowVisible(filter) ? filter : nullptr;
    }
    for (HWND top : WindowTable::Get().TopLevelWindows()) {
        if (GetWindowThreadId(top) != threadId) continue;
        if (HWND found = FindIn(top)) return found;
    }
    return nullptr;
}

void AddScreenDamage(const RECT& screenRect)
{
    if (Host* host = GetHost()) host->AddDamage(screenRect);
}

// Descendants are marked too, because their pixels lie in the surface of their top-level window.
void DiscardSurface(WindowRecord& w)
{
    w.surface.reset();
    MarkPixelsLost(w);
}

// Records only that the old pixels can't be relied on. It requests no paint, so a caller that
// wants one must invalidate as well.
void MarkPixelsLost(WindowRecord& w)
{
    w.pixelsLost = true;
    for (HWND child : w.children)
        if (WindowRecord* c = Lookup(child)) MarkPixelsLost(*c);
}

namespace {

// A DC of painter may draw over every other window of its top-level window that lies under the
// screen area it reaches (a child, a sibling, a parent).
void MarkLostUnder(WindowRecord& w, const WindowRecord& painter, const RECT& screenArea)
{
    // The painter itself is left out. Whether its own pixels survive is decided by the callers, in
    // BeginPaint and WindowDCOutsidePaint.
    if (&w != &painter && (w.style & WS_VISIBLE)) {
        const RECT onScreen = WindowRectOnScreen(w);
        RECT common;
        if (IntersectRect(&common, &onScreen, &screenArea)) w.pixelsLost = true;
    }
    for (HWND child : w.children)
        if (WindowRecord* c = Lookup(child)) MarkLostUnder(*c, painter, screenArea);
}

void MarkLostUnderDC(WindowRecord& painter, HDC dc)
{
    const DeviceContext* context = dc ? FindDC(dc) : nullptr;
    WindowRecord* top = TopLevelOf(&painter);
    // A DC that could not be made, or one that reaches no part of the screen, can't overwrite
    // another window.
    if (!context || !top || IsRectEmpty(&context->screenArea)) return;
    MarkLostUnder(*top, painter, context->screenArea);
}

// Every DC that may draw into a window's pixels comes from here: the other windows it reaches
// can no longer count on theirs.
HDC DeviceContextOver(WindowRecord& w, bool wholeWindow, const RECT* clipClient)
{
    HDC dc = CreateWindowDeviceContext(w.handle, wholeWindow, clipClient);
    MarkLostUnderDC(w, dc);
    return dc;
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    if (w->frameDirty) {
        const bool before = w->NeedsPaint();
        // Cleared before WM_NCPAINT is sent, so a frame invalidated again by the handler stays
        // marked for the next paint.
        w->frameDirty = false;
        PaintStateChanged(*w, before);
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        // The handler may have destroyed the window, which makes the old pointer invalid.
        if ((w = Lookup(hwnd)) == nullptr) return nullptr;
    }
    const RECT update = w->update;
    const bool erase = w->erase;
    {
        const bool before = w->NeedsPaint();
        // The state is cleared before any client drawing. An invalidation made while erasing or
        // painting then starts a new update rectangle and leads to another WM_PAINT instead of
        // being wiped out.
        w->update = RECT{};
        w->erase = false;
        w->internalPaint = false;
        PaintStateChanged(*w, before);
    }
    paint->rcPaint = update;
    paint->hdc = DeviceContextOver(*w, false, &update);
    // Remembers the DC only when the window's earlier pixels survived, for PaintFindsWindowPixels.
    // The test has to come before the next line resets the flag.
    w->keptPaint = w->pixelsLost ? nullptr : paint->hdc;
    w->pixelsLost = false;
    if (erase && paint->hdc) {
        const LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
        // fErase is TRUE when the handler returned zero, meaning that the background is still to
        // be erased by the painting code.
        paint->fErase = erased ? FALSE : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc) return TRUE;
    // The window may have been destroyed during the paint. The DC is released in either case.
    if (WindowRecord* w = Lookup(hwnd); w && w->keptPaint == paint->hdc) w->keptPaint = nullptr;
    ReleaseWindowDeviceContext(paint->hdc);
    return TRUE;
}

// True only between BeginPaint and EndPaint, for the DC of that paint, and as long as nothing has
// drawn over the window since. A visible child rules it out, since its pixels lie in the same
// area.
bool platform::gui::PaintFindsWindowPixels(HWND hwnd, HDC dc)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !dc || w->keptPaint != dc || w->pixelsLost) return false;
    for (HWND child : w->children)
        if (WindowRecord* c = Lookup(child); c && (c->style & WS_VISIBLE)) return false;
    return true;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    InvalidateClient(*w, rect, erase != FALSE, true);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    if (!region) return InvalidateRect(hwnd, nullptr, erase);
    RECT box{};
    const int type = GetRgnBox(region, &box);
    if (type == RGN_ERROR) return FALSE;
    // An empty region invalidates nothing, but the call still succeeds for an existing window.
    // Other regions count by their bounding box.
    return type == NULLREGION ? IsWindow(hwnd) : InvalidateRect(hwnd, &box, erase);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    const bool before = w->NeedsPaint();
    if (!rect) {
        w->update = RECT{};
        w->internalPaint = false;
    } else {
        RECT rest;
        // SubtractRect trims only when the remainder is again a rectangle. Validating {0, 0, 100,
        // 40} in {0, 0, 100, 100} leaves {0, 40, 100, 100}, while validating {20, 20, 40, 40}
        // leaves all of it.
        SubtractRect(&rest, &w->update, rect);
        w->update = rest;
    }
    // With nothing left to paint, the erase request is dropped too, or it would carry over to the
    // next invalidation.
    if (IsRectEmpty(&w->update)) {
        w->update = RECT{};
        w->erase = false;
    }
    PaintStateChanged(*w, before);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->update;
    const BOOL any = IsRectEmpty(&w->update) ? FALSE : TRUE;
    if (any && erase && w->erase) {
        // Cleared before the message, so the following BeginPaint does not erase a second time.
        // The update rectangle stays and still brings a WM_PAINT.
        w->erase = false;
        HDC dc = DeviceContextOver(*w, false, &w->update);
        w->pixelsLost = true;  // erased ahead of the paint
        if (dc) {
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseWindowDeviceContext(dc);
        }
    }
    return any;
}

// Sends WM_PAINT straight to the window procedure instead of waiting for the queue. The update
// state is not cleared here; that is left to BeginPaint or ValidateRect in the handler.
BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (w->NeedsPaint() && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

namespace {
void UpdateTree(HWND hwnd)
{
    UpdateWindow(hwnd);
    WindowRecord* w = Lookup(hwnd);
    if (!w) return;
    // A copy, because a WM_PAINT handler may create or destroy children during the loop.
    const std::vector<HWND> kids = w->children;
    for (HWND child : kids) UpdateTree(child);
}
} // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    if (!hwnd) hwnd = GetDesktopWindow();
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    RECT box{};
    const RECT* area = rect;
    if (!area && region && GetRgnBox(region, &box) != 0) area = &box;
    // RDW_ALLCHILDREN wins when both child flags are given.
    const Children children = (flags & RDW_ALLCHILDREN)  ? Children::All
                              : (flags & RDW_NOCHILDREN) ? Children::None
                                                         : Children::ByStyle;
    if (flags & RDW_INVALIDATE) {
        Invalidate(*w, area, (flags & RDW_ERASE) != 0, children, false);
        if (flags & RDW_FRAME) {
            const bool before = w->NeedsPaint();
            w->frameDirty = HasFrame(*w);
            PaintStateChanged(*w, before);
        }
    }
    if (flags & RDW_INTERNALPAINT) {
        const bool before = w->NeedsPaint();
        // Makes the window need a WM_PAINT even with an empty update rectangle.
        w->internalPaint = true;
        PaintStateChanged(*w, before);
    }
    if (flags & RDW_VALIDATE) ValidateRect(hwnd, area);
    if (flags & RDW_UPDATENOW) {
        if (children == Children::None) UpdateWindow(hwnd);
        else UpdateTree(hwnd);
    } else if ((flags & RDW_ERASENOW) && w->erase) {
        // Called for its side effect: it sends WM_ERASEBKGND now and leaves the painting for
        // later.
        GetUpdateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

namespace {
// A DC outside a paint draws over the window's own pixels too.
HDC WindowDCOutsidePaint(HWND hwnd, bool wholeWindow)
{
    // The desktop has a record but is treated as if it had none, so a DC on it marks no window's
    // pixels as lost.
    WindowRecord* w = hwnd == GetDesktopWindow() ? nullptr : Lookup(hwnd);
    if (!w) return CreateWindowDeviceContext(hwnd, wholeWindow, nullptr);
    HDC dc = DeviceContextOver(*w, wholeWindow, nullptr);
    if (dc) w->pixelsLost = true;
    return dc;
}
} // namespace

HDC GetDC(HWND hwnd)
{
    if (!hwnd) hwnd = GetDesktopWindow();
    return WindowDCOutsidePaint(hwnd, false);
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd) hwnd = GetDesktopWindow();
    return WindowDCOutsidePaint(hwnd, true);
}

int ReleaseDC(HWND, HDC dc)
{
    if (!dc) return 0;
    ReleaseWindowDeviceContext(dc);
    return 1;
}
