/*
 * Notices when the cursor leaves a registered window. AddMouseHookWnd installs one observer and
 * records windows; HookProcedure checks the records at each new cursor position, marks those that
 * contain it, and calls PostLeave for a marked one that no longer does. The registry is shared by
 * the whole process but belongs to the installing thread, so the thread id is compared before the
 * records are touched.
 */
#include "ui/theme/MouseHook.h"

#include <atomic>
#include <new>

#include "foundation/containers/ClassArray.h"
#include "platform/gui/WindowSystem.h"

namespace {

struct MouseHookRegistry {
    Uni::BasicClassArrayT<MouseHookWnd> windows;
    int observer = 0;              // the window system's id of the hook's observer
    std::atomic<DWORD> thread{0};  // the hook's thread while it is installed, else 0; any thread reads it
    POINT last{0, 0};              // the last cursor position the hook saw, screen coordinates
};

MouseHookRegistry& Registry()
{
    static MouseHookRegistry registry;
    return registry;
}

void PostLeave(MouseHookWnd& record, POINT screen)
{
    // Cleared so that further moves outside post nothing until the cursor has been inside again.
    record.inside = 0;
    // Left of or above the window the client coordinates are negative: -5 travels as the word
    // 0xFFFB, so the receiver must read it as signed.
    POINT client = screen;
    ::ScreenToClient(record.hwnd, &client);
    ::PostMessage(record.hwnd, WM_MOUSEMOVE, 0,
                  MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

void HookProcedure(const MSG& msg)
{
    MouseHookRegistry& r = Registry();
    if (msg.message != WM_MOUSEMOVE || ::GetCurrentThreadId() != r.thread) return;
    // A move message that repeats the last position is dropped before the windows are walked.
    if (msg.pt.x == r.last.x && msg.pt.y == r.last.y) return;
    r.last = msg.pt;
    for (int i = 0; i < r.windows.GetCount(); ++i) {
        MouseHookWnd& record = *r.windows.GetAt(i);
        RECT rect;
        if (!::IsWindow(record.hwnd) || !::GetWindowRect(record.hwnd, &rect)) continue;
        // Only the rectangle counts: a window covered by another is still inside, and the right
        // and bottom edges are outside.
        if (::PtInRect(&rect, msg.pt)) record.inside = 1;
        else if (record.inside) PostLeave(record, msg.pt);
    }
}

bool OnHookThread(const MouseHookRegistry& r)
{
    const DWORD thread = r.thread;
    // With no hook installed any thread passes, and the one that installs it becomes its owner.
    return thread == 0 || thread == ::GetCurrentThreadId();
}

} // namespace

bool AddMouseHookWnd(CWnd* window)
{
    MouseHookRegistry& r = Registry();
    const DWORD self = ::GetCurrentThreadId();
    const HWND hwnd = window ? window->m_hWnd : nullptr;
    if (!OnHookThread(r) || (hwnd && ::GetWindowThreadId(hwnd) != self)) return false;
    try {
        if (r.thread == 0) {
            r.observer = platform::gui::AddMouseObserver(HookProcedure);
            // Set after the observer is added: if adding throws, the thread stays 0 and a later
            // call tries again.
            r.thread = self;
        }
        if (hwnd) r.windows.Emplace(MouseHookWnd{hwnd, 0});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void RemoveMouseHookWnd(CWnd* window)
{
    MouseHookRegistry& r = Registry();
    if (!OnHookThread(r)) return;
    if (window) {
        for (int i = 0; i < r.windows.GetCount(); ++i)
            if (r.windows.GetAt(i)->hwnd == window->m_hWnd) {
                r.windows.RemoveAt(i);
                break;
            }
    } else {
        r.windows.RemoveAll();
    }
    // Checked even when no record matched, so a hook installed without a window can be removed
    // too.
    if (r.windows.IsEmpty() && r.thread != 0) {
        platform::gui::RemoveMouseObserver(r.observer);
        r.thread = 0;
    }
}

bool IsMouseHookInstalled()
{
    // Reads just the atomic thread id, so any thread may ask.
    return Registry().thread != 0;
}
