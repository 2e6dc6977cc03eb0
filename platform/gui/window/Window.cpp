// The tree of windows: classes, creation and destruction, relations, styles, text, position,
// size and visibility.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "platform/CodePage.h"
#include "platform/gui/controls/ControlInternals.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/window/MessageQueue.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"

namespace platform::gui {

namespace {

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale.
// "Button" and "BUTTON" both give "button".
std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The classes by name, guarded by the mutex. Records are shared, so a window keeps its class alive
// after UnregisterClass has removed it from the map.
struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<WindowClassRecord>> classes;  // by lower-case name
};
// Built on first use, so classes can be registered even while other static objects are still being
// constructed.
ClassRegistry& Classes()
{
    static ClassRegistry registry;
    return registry;
}

// The hook and its context apply to the next CreateWindowEx on this thread, which takes them and
// clears them.
thread_local CreationHook t_creationHook = nullptr;
thread_local void* t_creationContext = nullptr;

RECT RectOf(int x, int y, int cx, int cy)
{
    return RECT{x, y, x + cx, y + cy};
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Takes the window out of the list that holds it: the table's list for a top-level window, the
// parent's children for a child. w.parent keeps its value, so this must run before the relation is
// changed or the record removed.
void Unlink(WindowRecord& w)
{
    if (!w.IsChild()) {
        WindowTable::Get().RemoveTopLevel(w.handle);
        return;
    }
    if (WindowRecord* parent = Lookup(w.parent)) std::erase(parent->children, w.handle);
}

// The front of the children list is the top of the z-order. The child is erased first, so the call
// also serves to move an existing child without listing it twice.
void InsertChild(WindowRecord& parent, HWND child, HWND insertAfter)
{
    auto& kids = parent.children;
    std::erase(kids, child);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
        kids.insert(kids.begin(), child);
    } else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST || insertAfter == nullptr) {
        kids.push_back(child);
    } else {
        auto it = std::find(kids.begin(), kids.end(), insertAfter);
        // An unknown sibling puts the child at the bottom. With {A, B}, inserting C after A gives
        // {A, C, B}.
        kids.insert(it == kids.end() ? kids.end() : it + 1, child);
    }
}

// Client rectangle (relative to the window) by WM_NCCALCSIZE.
void RecalcClient(WindowRecord& w)
{
    NCCALCSIZE_PARAMS params;
    // The window rectangle goes in, and the handler turns it into the client rectangle in the same
    // coordinates.
    params.rgrc[0] = w.window;
    SendMessage(w.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    WindowRecord* again = Lookup(w.handle);
    // The handler may have destroyed the window, and then there is nothing left to store.
    if (!again) return;
    RECT c = params.rgrc[0];
    // A window smaller than its frame gets an empty client area, not one of negative size.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    // With a window at {100, 50, 300, 200} and an answer of {104, 74, 296, 196}, the client
    // becomes {4, 24, 196, 146}.
    OffsetRect(&c, -w.window.left, -w.window.top);
    w.client = c;
}

// A window is visible when it and every ancestor up to its top-level window have WS_VISIBLE. A
// null window or a parent that no longer exists counts as not visible.
bool IsVisibleChain(const WindowRecord* w)
{
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->IsChild()) return true;
        w = Lookup(w->parent);
    }
    return false;
}

// Declared ahead because SendDestroyMessages and DestroyTree call each other.
void DestroyTree(HWND hwnd);

} // namespace

// ---- handle table ------------------------------------------------------------------------------

WindowTable& WindowTable::Get()
{
    static WindowTable table;
    return table;
}

WindowTable::WindowTable()
{
    // The desktop is an ordinary record whose children list is the z-order of the top-level
    // windows, front first. It gets no queue here, so PaintStateChanged does not count it.
    m_desktop = std::make_shared<WindowRecord>();
    m_desktop->handle = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += 4;
    m_desktop->style = WS_VISIBLE;
    m_windows[m_desktop->handle] = m_desktop;
}

std::shared_ptr<WindowRecord> WindowTable::Add(std::shared_ptr<WindowRecord> record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record->handle = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += 4;  // never reused, so a stale handle never names a new window
    m_windows[record->handle] = record;
    return record;
}

void WindowTable::Remove(HWND hwnd)
{
    // Declared before the lock, so it is destroyed after the unlock. If this was the last
    // reference, the record's destructor then runs without the mutex held.
    std::shared_ptr<WindowRecord> gone;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return;
    gone = it->second;
    // Code that still holds the record from an earlier Find can tell by this that the window is
    // gone.
    gone->alive = false;
    m_windows.erase(it);
}

// The shared pointer keeps the record valid for the caller even if the window is removed
// meanwhile. This is the form to use for a window that may belong to another thread.
std::shared_ptr<WindowRecord> WindowTable::Find(HWND hwnd)
{
    if (!hwnd) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second;
}

// Returns a copy, so callers can walk it without the lock while handlers create and destroy
// windows. A handle in it may be stale by the time it is reached and has to be looked up again.
std::vector<HWND> WindowTable::TopLevelWindows()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_desktop->children;
}

// Puts a top-level window at its place in the z-order, moving it if it is already listed. Whether
// it ranks as topmost is read from its WS_EX_TOPMOST style, so a caller changing that style must
// do so first.
void WindowTable::InsertTopLevel(HWND hwnd, HWND insertAfter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& kids = m_desktop->children;
    std::erase(kids, hwnd);
    // Reads the map directly. Find would lock m_mutex again, and a std::mutex can't be locked
    // twice by the same thread.
    auto isTopmost = [&](HWND h) {
        auto it = m_windows.find(h);
        return it != m_windows.end() && (it->second->exStyle & WS_EX_TOPMOST);
    };
    const bool topmost = isTopmost(hwnd);
    // With {T1, T2, A, B}, where T1 and T2 are topmost, a normal window C put on top gives {T1,
    // T2, C, A, B}. A topmost one goes to the very front.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == nullptr) {
        // Topmost windows stay above the others.
        auto pos = topmost ? kids.begin() : std::find_if(kids.begin(), kids.end(), [&](HWND h) { return !isTopmost(h); });
        kids.insert(pos, hwnd);
    } else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST) {
        if (insertAfter == HWND_NOTOPMOST) {
            // The window becomes the highest of those that are not topmost, right behind the
            // topmost group.
            auto pos = std::find_if(kids.begin(), kids.end(), [&](HWND h) { return !isTopmost(h); });
            kids.insert(pos, hwnd);
        } else {
            kids.push_back(hwnd);
        }
    } else {
        auto it = std::find(kids.begin(), kids.end(), insertAfter);
        // If the window to insert after is not listed, the new one goes to the bottom.
        kids.insert(it == kids.end() ? kids.end() : it + 1, hwnd);
    }
}

void WindowTable::RemoveTopLevel(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase(m_desktop->children, hwnd);
}

// Reads without the lock: the constructor sets the desktop and its handle, and no method here
// changes them afterwards.
HWND WindowTable::Desktop()
{
    return m_desktop->handle;
}

// Gives a plain pointer that is good only while the window exists. Any SendMessage may destroy the
// window, so code in this file looks it up again after sending before it relies on the pointer.
WindowRecord* Lookup(HWND hwnd)
{
    auto record = WindowTable::Get().Find(hwnd);
    if (!record || !record->alive) return nullptr;
    return record.get();  // kept alive by the table while the window exists
}

// A child's rectangle is relative to its parent's client area, so the origins are added up to the
// top-level window. A child at (10, 10) in a client area that starts at (104, 74) lies at (114,
// 84). If the parent is gone, its origin counts as (0, 0).
POINT WindowOriginOnScreen(const WindowRecord& w)
{
    if (!w.IsChild()) return POINT{w.window.left, w.window.top};
    const WindowRecord* parent = Lookup(w.parent);
    POINT origin = parent ? ClientOriginOnScreen(*parent) : POINT{};
    return POINT{origin.x + w.window.left, origin.y + w.window.top};
}

RECT WindowRectOnScreen(const WindowRecord& w)
{
    POINT o = WindowOriginOnScreen(w);
    return RectOf(o.x, o.y, Width(w.window), Height(w.window));
}

// Calls WindowOriginOnScreen, which calls back for the parent, so each step up adds one window
// offset and one client offset. The desktop's client coordinates are screen coordinates.
POINT ClientOriginOnScreen(const WindowRecord& w)
{
    if (w.handle == WindowTable::Get().Desktop()) return POINT{0, 0};
    POINT o = WindowOriginOnScreen(w);
    return POINT{o.x + w.client.left, o.y + w.client.top};
}

// Gives the window itself when it is top-level, and null when a parent on the way up no longer
// exists.
WindowRecord* TopLevelOf(WindowRecord* w)
{
    while (w && w->IsChild()) w = Lookup(w->parent);
    return w;
}

// Position of the window's corner relative to the corner of its top-level window, frame included.
// A child at (10, 10) in a top-level window whose client starts at (4, 24) gives (14, 34).
POINT WindowOriginInTopLevel(const WindowRecord& w)
{
    if (!w.IsChild()) return POINT{0, 0};
    const WindowRecord* parent = Lookup(w.parent);
    if (!parent) return POINT{0, 0};
    POINT p = WindowOriginInTopLevel(*parent);
    return POINT{p.x + parent->client.left + w.window.left, p.y + parent->client.top + w.window.top};
}

void SetCreationHook(CreationHook hook, void* context)
{
    t_creationHook = hook;
    t_creationContext = context;
}

// Without a host a fixed size stands in, so default sizes and maximising still have something to
// work with.
SIZE ScreenSize()
{
    if (Host* host = GetHost()) return host->ScreenSize();
    return SIZE{1920, 1080};
}

namespace {

// WM_DESTROY reaches a parent before its children. WM_NCDESTROY comes in the opposite order, since
// DestroyTree finishes each child before it sends that message to the parent.
void SendDestroyMessages(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    WindowRecord* w = Lookup(hwnd);
    if (!w) return;
    // A copy, because each DestroyTree call takes its window out of the parent's list.
    const std::vector<HWND> kids = w->children;
    for (HWND child : kids) DestroyTree(child);
}

void DestroyTree(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    // A handler that destroys the window again during its own destruction ends here, so the
    // messages are not sent twice.
    if (!w || w->destroying) return;
    w->destroying = true;
    SendDestroyMessages(hwnd);
    w = Lookup(hwnd);
    if (!w) return;
    ForgetWindowInInput(hwnd);
    if (w->queue) {
        w->queue->KillTimersOf(hwnd);
        // Withdraws a pending paint. Without this the queue's PaintHint would go on counting a
        // window that no longer exists.
        if (w->NeedsPaint()) {
            const bool before = true;
            w->update = RECT{};
            w->internalPaint = false;
            w->frameDirty = false;
            PaintStateChanged(*w, before);
        }
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = Lookup(hwnd);
    if (!w) return;
    // Has to come before Remove, since it still needs the record and its parent link.
    Unlink(*w);
    // Removing the record may free it, so the queue is held separately for the cleanup that
    // follows.
    auto queue = w->queue;
    WindowTable::Get().Remove(hwnd);
    if (queue) {
        // Runs after the removal, when Lookup no longer finds the window. Waiting sends and queued
        // messages for the dead handle are then cleared away.
        queue->CancelSendsTo(hwnd);
        queue->DropMessagesOf(hwnd);
    }
}

} // namespace

} // namespace platform::gui

using namespace platform::gui;

// ---- classes -------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return 0;
    auto record = std::make_shared<WindowClassRecord>();
    // The name is copied into the record and the caller's string pointers are set to null below,
    // since those strings need not outlive the call.
    record->name = wc->lpszClassName;
    record->wc = *wc;
    record->wc.lpszClassName = nullptr;
    record->wc.lpszMenuName = nullptr;
    auto& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto key = LowerAscii(record->name);
    if (reg.classes.count(key)) return 0;  // as Windows: a class is registered once
    reg.classes[key] = record;
    // Non-zero on success; the first class in the registry gets 0xC001. FindClass refuses atoms,
    // so classes are found by name.
    return static_cast<ATOM>(0xC000 + (reg.classes.size() & 0x3FFF));
}

// Succeeds even if windows of the class exist. They hold the class record themselves and keep
// working.
BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    if (!className) return FALSE;
    auto& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    return reg.classes.erase(LowerAscii(className)) ? TRUE : FALSE;
}

namespace {
std::shared_ptr<const WindowClassRecord> FindClass(LPCSTR className)
{
    if (!className || IS_INTRESOURCE(className)) return nullptr;
    // Called before the mutex is taken. RegisterClass locks the same mutex, so registering a class
    // while it is held would deadlock.
    EnsureStandardClasses();
    auto& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.classes.find(LowerAscii(className));
    return it == reg.classes.end() ? nullptr : it->second;
}
} // namespace

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc)
{
    auto cls = FindClass(className);
    if (!cls || !wc) return FALSE;
    *wc = cls->wc;
    // The stored record has no name pointer, so the caller's own string is handed back and must
    // stay valid as long as the result is used.
    wc->lpszClassName = className;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !buffer || size <= 0 || !w->cls) return 0;
    const std::string& name = w->cls->name;
    // Leaves room for the terminating zero. "Button" with a buffer of 4 gives "But" and returns 3.
    const int n = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

// ---- creation and destruction ----------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    // The hook is taken and cleared before anything can fail or send a message. Windows created by
    // the hook or by handlers therefore don't run it again, and a failed call uses it up as well.
    CreationHook hook = t_creationHook;
    void* hookContext = t_creationContext;
    t_creationHook = nullptr;
    t_creationContext = nullptr;

    auto cls = FindClass(className);
    if (!cls) return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRecord = Lookup(parent);
    // A child can't exist without a live parent. For a top-level window a missing parent merely
    // means no owner.
    if (child && !parentRecord) return nullptr;

    auto record = std::make_shared<WindowRecord>();
    record->queue = MessageQueue::ForCurrentThread();
    record->threadId = record->queue->ThreadId();
    record->cls = cls;
    record->proc = cls->wc.lpfnWndProc;
    // The window stays hidden while the creation messages run. ShowWindow at the end makes it
    // visible if the style asks for it.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    record->cursor = cls->wc.hCursor;
    // The extra bytes are rounded up to whole LONG_PTR slots and zeroed. With 8-byte slots, 10
    // bytes give (10 + 7) / 8 = 2 slots.
    if (cls->wc.cbWndExtra > 0)
        record->extra.assign((static_cast<size_t>(cls->wc.cbWndExtra) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    if (child) {
        record->parent = parent;
        // The same argument is an identifier for a child and a menu handle for a top-level window.
        record->id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else {
        record->parent = WindowTable::Get().Desktop();
        // The owner of a top-level window is always a top-level window.
        WindowRecord* owner = TopLevelOf(parentRecord);
        record->owner = owner ? owner->handle : nullptr;
        if (::IsMenu(menuOrId)) record->menu = menuOrId;  // the menu bar, there from WM_NCCALCSIZE on
    }
    const SIZE screen = ScreenSize();
    // A default x decides both coordinates, and the y that was passed is ignored.
    if (x == CW_USEDEFAULT) { x = child ? 0 : 40; y = child ? 0 : 40; }
    // A default width likewise sets both sizes. On a 1920 by 1080 screen a top-level window gets
    // 1440 by 810, while a child gets 0 by 0.
    if (width == CW_USEDEFAULT) { width = child ? 0 : screen.cx * 3 / 4; height = child ? 0 : screen.cy * 3 / 4; }
    record->window = RectOf(x, y, std::max(0, width), std::max(0, height));

    // Add assigns the handle, and the window must be in the table and in its list before the first
    // message, as handlers look it up by handle.
    WindowTable::Get().Add(record);
    const HWND hwnd = record->handle;
    if (child) InsertChild(*parentRecord, hwnd, HWND_BOTTOM);  // a new child goes below its siblings
    else WindowTable::Get().InsertTopLevel(hwnd, HWND_TOP);

    // Runs before the first message, so the hook can prepare the window before its procedure sees
    // WM_NCCREATE.
    if (hook) hook(hwnd, hookContext);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = Width(record->window);
    cs.cy = Height(record->window);
    cs.x = x;
    cs.y = y;
    // The style as passed in, WS_VISIBLE included, although the record does not have that bit yet.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A zero answer to WM_NCCREATE refuses the window. It is already listed, so it has to be
    // destroyed in the regular way.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The handler may have destroyed the window. The local shared pointer keeps the memory valid,
    // so this check is about whether the window still exists.
    if (!Lookup(hwnd)) return nullptr;
    RecalcClient(*record);
    // WM_CREATE is sent once the client rectangle is known, so its handler can lay out children.
    // An answer of -1 cancels the creation.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    WindowRecord* w = Lookup(hwnd);
    if (!w) return nullptr;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(w->client), Height(w->client)));
    if ((w = Lookup(hwnd)) == nullptr) return nullptr;
    // WM_MOVE carries the position of the client corner in the parent's coordinates, not that of
    // the window corner.
    SendMessage(hwnd, WM_MOVE, 0, MAKEPOINTLPARAM(w->window.left + w->client.left, w->window.top + w->client.top));
    if (!Lookup(hwnd)) return nullptr;
    // Maximising also shows the window, so WS_VISIBLE needs no separate step in that case.
    if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    // Showing the window sends more messages, and one of their handlers may have destroyed it.
    return Lookup(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || w->destroying || w->handle == WindowTable::Get().Desktop()) return FALSE;
    // A window can be destroyed only by the thread that created it.
    if (w->threadId != GetCurrentThreadId()) return FALSE;
    if (!w->IsChild()) {
        // Owned windows go first. Another thread's window may go meanwhile: its record is held
        // while its owner is read.
        for (HWND other : WindowTable::Get().TopLevelWindows()) {
            const std::shared_ptr<WindowRecord> o = WindowTable::Get().Find(other);
            // An owned window may own others, and the recursion takes those first. One that
            // belongs to another thread is refused by the thread check above.
            if (o && o->owner == hwnd) DestroyWindow(other);
        }
    }
    // Destroying the owned windows ran handlers that may have destroyed this window too, which
    // still counts as success.
    w = Lookup(hwnd);
    if (!w) return TRUE;
    // The area is marked while the rectangle and the parent link still exist. A child leaves a
    // hole for its parent to repaint, a top-level window one for the screen.
    if (IsVisibleChain(w)) {
        if (w->IsChild()) {
            InvalidateParentArea(*w, w->window);
        } else {
            AddScreenDamage(WindowRectOnScreen(*w));
        }
    }
    // Both values are read beforehand, since the record is gone after DestroyTree.
    const bool wasActive = GetActiveWindow() == hwnd;
    const HWND owner = w->owner;
    DestroyTree(hwnd);
    if (wasActive) {
        // Activation goes to the owner if it can take input, otherwise to no window.
        if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner)) SetActiveWindow(owner);
        else ActivateTopLevel(nullptr, WA_INACTIVE);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    auto w = WindowTable::Get().Find(hwnd);
    return w && w->alive ? TRUE : FALSE;
}

DWORD GetWindowThreadId(HWND hwnd)
{
    auto w = WindowTable::Get().Find(hwnd);
    // Thread ids here start at 1, so 0 for a missing window matches no thread.
    return w && w->alive ? w->threadId : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return DefWindowProc(hwnd, message, wParam, lParam);
    return proc(hwnd, message, wParam, lParam);
}

// ---- relations -------------------------------------------------------------------------------

HWND GetDesktopWindow()
{
    return WindowTable::Get().Desktop();
}

// For a top-level window this is the owner, and only with WS_POPUP. The desktop is not reported as
// parent, unlike in GetAncestor.
HWND GetParent(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (w->IsChild()) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Moves a window to another parent, or makes it top-level when the new parent is null or the
// desktop. Its rectangle keeps its numbers: a window at (10, 10) is at (10, 10) of the new parent
// afterwards.
HWND SetParent(HWND child, HWND newParent)
{
    WindowRecord* w = Lookup(child);
    if (!w) return nullptr;
    const HWND old = w->IsChild() ? w->parent : GetDesktopWindow();
    if (!newParent) newParent = GetDesktopWindow();
    WindowRecord* p = Lookup(newParent);
    // Refuses a window as its own parent or below one of its descendants, which would close the
    // tree into a loop.
    if (!p || newParent == child || IsChild(child, newParent)) return nullptr;
    const bool visible = IsVisibleChain(w);
    // The old parent must be told while the window is still linked to it. Unlink likewise needs
    // the old style and parent to choose the right list.
    if (visible && w->IsChild()) InvalidateParentArea(*w, w->window);
    Unlink(*w);
    if (newParent == GetDesktopWindow()) {
        w->style &= ~WS_CHILD;
        w->parent = newParent;
        WindowTable::Get().InsertTopLevel(child, HWND_TOP);
    } else {
        w->style |= WS_CHILD;
        w->parent = newParent;
        InsertChild(*p, child, HWND_TOP);
    }
    // The old pixels belonged to the former place in the tree, so the surface is dropped and
    // everything is painted anew.
    DiscardSurface(*w);
    InvalidateWhole(*w);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || hwnd == GetDesktopWindow()) return nullptr;
    switch (flags) {
    case GA_PARENT:
        // For a top-level window this is the desktop, which CreateWindowEx and SetParent store as
        // its parent.
        return w->parent;
    case GA_ROOT:
        return TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
        WindowRecord* root = TopLevelOf(w);
        // Climbs the owners from the top-level window. An owner that no longer exists ends the
        // climb at the last live window.
        while (root && root->owner) {
            WindowRecord* next = Lookup(root->owner);
            if (!next) break;
            root = next;
        }
        return root ? root->handle : nullptr;
    }
    default:
        return nullptr;
    }
}

namespace {
// A copy of the list the window stands in, top of the z-order first, or an empty one if its parent
// is gone.
std::vector<HWND> SiblingsOf(WindowRecord& w)
{
    if (!w.IsChild()) return WindowTable::Get().TopLevelWindows();
    WindowRecord* p = Lookup(w.parent);
    return p ? p->children : std::vector<HWND>{};
}
} // namespace

HWND GetWindow(HWND hwnd, UINT command)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return nullptr;
    switch (command) {
    case GW_CHILD:
        // The desktop's children are the shared list of top-level windows, which is read through
        // the table under its lock.
        if (hwnd == GetDesktopWindow()) {
            auto top = WindowTable::Get().TopLevelWindows();
            return top.empty() ? nullptr : top.front();
        }
        return w->children.empty() ? nullptr : w->children.front();
    case GW_OWNER:
        return w->IsChild() ? nullptr : w->owner;
    case GW_ENABLEDPOPUP:
        // The first visible and enabled window owned by this one, in z-order. Without one the
        // result is null, not hwnd.
        for (HWND h : WindowTable::Get().TopLevelWindows()) {
            WindowRecord* o = Lookup(h);
            if (o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
        }
        return nullptr;
    default:
        break;
    }
    const std::vector<HWND> siblings = SiblingsOf(*w);
    if (siblings.empty()) return nullptr;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // Next means further down the z-order and previous means further up. Either end gives
        // null.
        return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND parent)
{
    return GetWindow(parent ? parent : GetDesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT command)
{
    return GetWindow(hwnd, command);
}

// True for a descendant at any depth, not for the window itself. The climb stops at the top-level
// window, so the desktop has no children in this sense.
BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    while (w && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = Lookup(w->parent);
    }
    return FALSE;
}

// Looks at direct children only, hidden ones included. If an id is used twice, the one higher in
// the z-order is found.
HWND GetDlgItem(HWND dialog, int id)
{
    WindowRecord* w = Lookup(dialog);
    if (!w) return nullptr;
    for (HWND child : w->children) {
        WindowRecord* c = Lookup(child);
        if (c && static_cast<int>(c->id) == id) return child;
    }
    return nullptr;
}

// A top-level window has no id, and 0 is returned for it as for a missing window.
int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

int SetDlgCtrlID(HWND hwnd, int id)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !w->IsChild()) return 0;
    const int old = static_cast<int>(w->id);
    w->id = static_cast<UINT_PTR>(id);
    return old;
}

namespace {
// Visits each child before its own descendants. False means that the callback asked to stop, and
// it is passed up through all levels.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    WindowRecord* w = Lookup(parent);
    if (!w) return true;
    const std::vector<HWND> kids = w->children;
    for (HWND child : kids) {
        // The list is a copy, and the callback may have destroyed a later sibling.
        if (!IsWindow(child)) continue;
        if (!proc(child, param)) return false;
        if (!EnumDescendants(child, proc, param)) return false;
    }
    return true;
}
} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    if (!proc) return FALSE;
    if (!parent) return EnumWindows(proc, param);
    EnumDescendants(parent, proc, param);
    // Returns TRUE even if the callback stopped early, unlike EnumThreadWindows.
    return TRUE;
}

// Covers the top-level windows of the calling thread only.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    return EnumThreadWindows(GetCurrentThreadId(), proc, param);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param)
{
    if (!proc) return FALSE;
    for (HWND h : WindowTable::Get().TopLevelWindows()) {
        if (GetWindowThreadId(h) != threadId) continue;
        if (!proc(h, param)) return FALSE;
    }
    return TRUE;
}

// ---- styles, text, data ------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return 0;
    switch (index) {
    // The cast through LONG extends the sign, so a style with the top bit set, such as WS_POPUP,
    // reads as a negative number on 64 bits.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWL_HINSTANCE: return 0;
    default:
        break;
    }
    // Other indexes are byte offsets into the extra data and must fall on a slot boundary. With
    // 8-byte slots, 8 means slot 1, and 4 is refused.
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return 0;
    const size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
    return slot < w->extra.size() ? w->extra[slot] : 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return 0;
    // Read before the change, as it is the result. A zero may be a genuine old value as well as a
    // failure.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        // STYLESTRUCT is not modelled: the window sees the new style in WM_STYLECHANGED's wParam.
        w->style = static_cast<DWORD>(value);
        // Only stores the style and reports it. A changed frame takes effect when SetWindowPos is
        // called with SWP_FRAMECHANGED.
        SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
        return old;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), 0);
        return old;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWL_HWNDPARENT:
        // Changes the owner of a top-level window. For a child the call does nothing, and
        // SetParent is the way to move it.
        if (!w->IsChild()) w->owner = reinterpret_cast<HWND>(value);
        return old;
    default:
        break;
    }
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return 0;
    const size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
    if (slot >= w->extra.size()) return 0;
    w->extra[slot] = value;
    return old;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string in case the window does not exist or does not answer the message.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    // Checked first, so a missing window gives FALSE without a message. This also covers
    // SetDlgItemText, which passes null when the id is not found.
    if (!IsWindow(hwnd)) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    return SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Gives the caller an empty string when the item is missing, not whatever the buffer held
        // before.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
    w->layerKey = key;
    w->layerAlpha = alpha;
    w->layerFlags = flags;
    // Key and alpha affect how the finished pixels are shown, so the screen area of the top-level
    // window is marked and no WM_PAINT is requested.
    if (IsVisibleChain(w)) AddScreenDamage(WindowRectOnScreen(*TopLevelOf(w)));
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
    if (key) *key = w->layerKey;
    if (alpha) *alpha = w->layerAlpha;
    if (flags) *flags = w->layerFlags;
    return TRUE;
}

// ---- position, size, visibility ----------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !rect) return FALSE;
    // The desktop's record holds no size of its own, so the screen size is asked for each time.
    if (hwnd == GetDesktopWindow()) {
        const SIZE s = ScreenSize();
        *rect = RECT{0, 0, s.cx, s.cy};
        return TRUE;
    }
    *rect = WindowRectOnScreen(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !rect) return FALSE;
    // The desktop has no frame, so its client area equals its window rectangle.
    if (hwnd == GetDesktopWindow()) return GetWindowRect(hwnd, rect);
    *rect = RECT{0, 0, Width(w->client), Height(w->client)};
    return TRUE;
}

// Moves, resizes, reorders, shows or hides a window in one go; ShowWindow, MoveWindow and
// BringWindowToTop all end here. The old state is saved first, then the new one is stored, the
// damaged areas are marked from the difference, and finally messages and activation follow.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || hwnd == GetDesktopWindow()) return FALSE;
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // Values that the flags exclude are filled with the current ones, so the handler of
    // WM_WINDOWPOSCHANGING sees a complete position.
    pos.x = (flags & SWP_NOMOVE) ? w->window.left : x;
    pos.y = (flags & SWP_NOMOVE) ? w->window.top : y;
    pos.cx = (flags & SWP_NOSIZE) ? Width(w->window) : std::max(0, cx);
    pos.cy = (flags & SWP_NOSIZE) ? Height(w->window) : std::max(0, cy);
    pos.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if ((w = Lookup(hwnd)) == nullptr) return FALSE;
    }
    // The handler may have changed the flags in pos as well as the position and size.
    flags = pos.flags;
    // The old state is taken after the message and before the new rectangle is stored. All later
    // comparisons rest on it.
    const RECT oldWindow = w->window;
    const RECT oldOnScreen = WindowRectOnScreen(*w);
    const bool wasVisible = IsVisibleChain(w);
    const RECT newWindow = RectOf(pos.x, pos.y, std::max(0, pos.cx), std::max(0, pos.cy));
    const bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
    const bool resized = Width(newWindow) != Width(oldWindow) || Height(newWindow) != Height(oldWindow);

    // Stored before RecalcClient, which passes this rectangle to WM_NCCALCSIZE.
    w->window = newWindow;
    if (resized || (flags & SWP_FRAMECHANGED)) {
        RecalcClient(*w);
        if ((w = Lookup(hwnd)) == nullptr) return FALSE;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (!w->IsChild()) {
            // The style is set before the insertion because InsertTopLevel sorts by it.
            if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            else if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
            WindowTable::Get().InsertTopLevel(hwnd, insertAfter);
        } else if (WindowRecord* parent = Lookup(w->parent)) {
            InsertChild(*parent, hwnd, insertAfter);
        }
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    // Comes after the show flag, so hiding wins if both are given.
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    const bool nowVisible = IsVisibleChain(w);
    const bool zChanged = !(flags & SWP_NOZORDER);

    // A resized top-level window needs a surface of another size. A mere move keeps it, since the
    // pixels don't depend on the place on the screen.
    if (resized && !w->IsChild()) DiscardSurface(*w);
    // A child's pixels lie elsewhere in its top-level window's pixels, or were never painted.
    if (w->IsChild() && nowVisible && (moved || resized || !wasVisible)) MarkPixelsLost(*w);
    if (!(flags & SWP_NOREDRAW)) {
        if (w->IsChild()) {
            // The place a child leaves is repainted by the parent and the siblings behind it,
            // using the old rectangle in parent coordinates.
            if (wasVisible && (moved || resized || !nowVisible || zChanged)) InvalidateParentArea(*w, oldWindow);
            if (nowVisible && (moved || resized || !wasVisible || zChanged || (flags & SWP_FRAMECHANGED))) InvalidateWhole(*w);
        } else {
            // A top-level window keeps its pixels when it moves. It is enough to mark the old and
            // the new screen area, and a WM_PAINT is needed only if it was resized, shown or given
            // a new frame.
            if (wasVisible) AddScreenDamage(oldOnScreen);
            if (nowVisible) AddScreenDamage(WindowRectOnScreen(*w));
            if (nowVisible && (resized || !wasVisible || (flags & SWP_FRAMECHANGED))) InvalidateWhole(*w);
        }
    } else if (resized || (flags & SWP_FRAMECHANGED)) {
        // Through PaintStateChanged: a window whose frame alone was marked would otherwise never
        // get its WM_PAINT, not even after a later invalidation.
        const bool before = w->NeedsPaint();
        w->frameDirty = true;
        PaintStateChanged(*w, before);
    }

    WINDOWPOS changed = pos;
    changed.flags = flags;
    // The flags report what actually changed, so a move to the same place arrives as SWP_NOMOVE.
    if (!moved) changed.flags |= SWP_NOMOVE;
    if (!resized) changed.flags |= SWP_NOSIZE;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    // The change had been made before the handler destroyed the window, so the call still counts
    // as done.
    if (!Lookup(hwnd)) return TRUE;
    // Activates only a top-level window that has just become visible, not one that was merely
    // moved or raised.
    if (!w->IsChild() && nowVisible && !wasVisible && !(flags & SWP_NOACTIVATE) &&
        !(w->exStyle & WS_EX_NOACTIVATE))
        SetActiveWindow(hwnd);
    // An active window that gets hidden passes the activation on to its visible owner.
    if (!w->IsChild() && wasVisible && !nowVisible && GetActiveWindow() == hwnd) {
        if (w->owner && IsWindowVisible(w->owner)) SetActiveWindow(w->owner);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window had WS_VISIBLE before the call. The work is done by SetWindowPos,
// after WM_SHOWWINDOW has announced the change.
BOOL ShowWindow(HWND hwnd, int command)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    // Children are not activated, whatever the command.
    const UINT noActivate = (command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE ||
                             w->IsChild())
                                ? SWP_NOACTIVATE
                                : 0;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // No task bar to minimise to: a minimised window is hidden until it is restored.
        w->style |= WS_MINIMIZE;
        if (wasVisible) {
            SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return wasVisible;
    case SW_SHOWMAXIMIZED: {
        // The place to return to is saved only on the first maximise. A second one would otherwise
        // save the maximised rectangle, and restoring would change nothing.
        if (!w->maximized) {
            w->restoreRect = w->window;
            w->maximized = true;
        }
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        RECT area{};
        // A child fills its parent's client area, a top-level window the whole screen.
        if (w->IsChild()) GetClientRect(w->parent, &area);
        else GetWindowRect(GetDesktopWindow(), &area);
        if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND_TOP, area.left, area.top, Width(area), Height(area),
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate | (w->IsChild() ? SWP_NOZORDER : 0));
        if (Lookup(hwnd)) {
            RECT c{};
            GetClientRect(hwnd, &c);
            // Sent after SetWindowPos, so that the window learns of the maximised state along with
            // its client size.
            SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(c.right, c.bottom));
        }
        return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // There is something to undo only if the window was maximised or minimised. Otherwise the
        // command falls through and is a plain show.
        if (w->maximized || (w->style & WS_MINIMIZE)) {
            const bool wasMaximized = w->maximized;
            w->maximized = false;
            w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
            if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            // A window that was maximised gets its saved rectangle back. One that was only
            // minimised kept its rectangle, as minimising just hides it.
            if (wasMaximized) {
                const RECT r = w->restoreRect;
                SetWindowPos(hwnd, nullptr, r.left, r.top, Width(r), Height(r),
                             SWP_SHOWWINDOW | SWP_NOZORDER | SWP_FRAMECHANGED | noActivate);
            } else {
                SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate);
            }
            return wasVisible;
        }
        [[fallthrough]];
    default:
        // An already visible window keeps its place and is only activated, if the command allows
        // that.
        if (wasVisible) {
            if (!noActivate && !w->IsChild()) SetActiveWindow(hwnd);
            return TRUE;
        }
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | noActivate);
        return FALSE;
    }
}

BOOL IsWindowVisible(HWND hwnd)
{
    return IsVisibleChain(Lookup(hwnd)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Reads the flag kept by ShowWindow, not the WS_MAXIMIZE style, which SetWindowLongPtr can change
// on its own.
BOOL IsZoomed(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

// Returns whether the window was disabled before. WM_ENABLE is sent only on a real change.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        HWND focus = GetFocus();
        // A disabled window must not go on receiving input, so focus and capture are taken from it
        // and its descendants before it is told.
        if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
        HWND capture = GetCapture();
        if (capture == hwnd || IsChild(hwnd, capture)) ReleaseCapture();
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// Looks at the window's own style only. A child of a disabled parent still counts as enabled.
BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = Lookup(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOriginOnScreen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    WindowRecord* w = Lookup(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOriginOnScreen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Shifts points from one client area to another, where null stands for the screen. With client
// origins (100, 50) and (30, 20), each point moves by (70, 30), and the result packs that shift
// into its two words.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT a{}, b{};
    if (WindowRecord* w = Lookup(from ? from : GetDesktopWindow())) a = ClientOriginOnScreen(*w);
    if (WindowRecord* w = Lookup(to ? to : GetDesktopWindow())) b = ClientOriginOnScreen(*w);
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace {
// The deepest visible, enabled window under the point, below `root` (screen coordinates).
HWND DeepestChildAt(HWND root, POINT screenPoint)
{
    WindowRecord* w = Lookup(root);
    if (!w) return nullptr;
    const POINT origin = ClientOriginOnScreen(*w);
    const RECT client = RectOf(origin.x, origin.y, Width(w->client), Height(w->client));
    // A point on the frame, or outside the client area, belongs to the window itself, since
    // children lie within the client area.
    if (!PtInRect(&client, screenPoint)) return root;
    for (HWND child : w->children) {
        WindowRecord* c = Lookup(child);
        // Hidden children and those with WS_EX_TRANSPARENT let the point through to the siblings
        // behind them.
        if (!c || !(c->style & WS_VISIBLE) || (c->exStyle & WS_EX_TRANSPARENT)) continue;
        const RECT r = WindowRectOnScreen(*c);
        if (!PtInRect(&r, screenPoint)) continue;
        if (c->style & WS_DISABLED) return root;  // input over a disabled child goes nowhere deeper
        // The first hit from the top decides. Siblings further down are not tried, even if nothing
        // deeper matches.
        return DeepestChildAt(child, screenPoint);
    }
    return root;
}
} // namespace

// Finds what lies directly behind a child at a point: the first lower sibling that is hit, or the
// parent if there is none. A top-level window gives null.
HWND platform::gui::WindowUnderAt(HWND hwnd, POINT screenPoint)
{
    WindowRecord* w = Lookup(hwnd);
    WindowRecord* parent = w && w->IsChild() ? Lookup(w->parent) : nullptr;
    if (!parent) return nullptr;
    auto below = std::find(parent->children.begin(), parent->children.end(), hwnd);
    if (below != parent->children.end()) ++below;
    for (; below != parent->children.end(); ++below) {
        WindowRecord* c = Lookup(*below);
        if (!c || !(c->style & WS_VISIBLE) || (c->exStyle & WS_EX_TRANSPARENT)) continue;
        const RECT r = WindowRectOnScreen(*c);
        if (!PtInRect(&r, screenPoint)) continue;
        // A disabled sibling stops the search, and the parent gets the point, as in
        // DeepestChildAt.
        if (c->style & WS_DISABLED) return w->parent;
        return DeepestChildAt(*below, screenPoint);
    }
    return w->parent;
}

HWND WindowFromPoint(POINT screenPoint)
{
    for (HWND top : WindowTable::Get().TopLevelWindows()) {
        WindowRecord* w = Lookup(top);
        // Only visibility and transparency are tested at this level. A disabled top-level window
        // is still found and blocks those behind it.
        if (!w || !(w->style & WS_VISIBLE) || (w->exStyle & WS_EX_TRANSPARENT)) continue;
        const RECT r = WindowRectOnScreen(*w);
        if (!PtInRect(&r, screenPoint)) continue;
        return DeepestChildAt(top, screenPoint);
    }
    return nullptr;
}

// Considers direct children only and, unlike WindowFromPoint, also finds hidden, disabled and
// transparent ones. A point outside the client area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint)
{
    WindowRecord* w = Lookup(parent);
    if (!w) return nullptr;
    const RECT client{0, 0, Width(w->client), Height(w->client)};
    if (!PtInRect(&client, clientPoint)) return nullptr;
    for (HWND child : w->children) {
        WindowRecord* c = Lookup(child);
        if (c && PtInRect(&c->window, clientPoint)) return child;
    }
    return parent;
}

// Turns a wanted client rectangle into the window rectangle around it. The frame is measured on a
// temporary record that is not in the table, so no window is created and no message is sent.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) return FALSE;
    WindowRecord probe;
    probe.style = style;
    probe.exStyle = exStyle;
    // The size only has to be larger than the frame, since the margins are taken as differences.
    // If the probe's client is {4, 24, 996, 996}, then {0, 0, 200, 100} grows to {-4, -24, 204,
    // 104}.
    probe.window = RECT{0, 0, 1000, 1000};
    RECT client{};
    CalcClientRect(probe, client);
    rect->left -= client.left;
    rect->top -= client.top;
    // The menu bar is added by hand because the probe has no menu. A child has an id in its place
    // and gets no bar.
    if (menu && !(style & WS_CHILD)) rect->top -= GetSystemMetrics(SM_CYMENU);
    rect->right += 1000 - client.right;
    rect->bottom += 1000 - client.bottom;
    return TRUE;
}

// Numbers the threads from 1 in the order in which they first ask. The counter is atomic, so two
// threads can't draw the same number, and each thread keeps its own.
DWORD GetCurrentThreadId()
{
    static std::atomic<DWORD> next{1};
    thread_local DWORD id = next++;
    return id;
}
