#pragma once
// Hover-leave tracking: a hook on the window system's mouse messages tells each registered
// window, by one posted WM_MOUSEMOVE with a point outside it (wParam 0, the point in its client
// coordinates, x in the low half), that the cursor has left it, even when the cursor moved onto
// another window. Entering needs no help: the window's own WM_MOUSEMOVE arrives.
//
// The hook belongs to the thread that installs it (the UI thread); it looks only at that
// thread's WM_MOUSEMOVE. Calls from other threads, and windows of other threads, are refused.
// Registering a window twice gives two records; each removal takes one. A registered window
// that is gone is skipped until it is removed.
#include "platform/gui/window/CWnd.h"

// One registered window: its handle, and 1 while the cursor was last seen inside it.
struct MouseHookWnd {
    HWND hwnd = nullptr;
    int inside = 0;
};

// Installs the hook when none is installed and registers the window when one is given (records
// stay in registration order). Returns whether the hook is installed; false, registering
// nothing, on another thread than the hook's, for a window of another thread, or when memory
// runs out.
bool AddMouseHookWnd(CWnd* window = nullptr);
// Removes the first record of the window, or every record when none is given; the hook goes
// when no record is left (a later AddMouseHookWnd installs it again).
void RemoveMouseHookWnd(CWnd* window = nullptr);
bool IsMouseHookInstalled();
