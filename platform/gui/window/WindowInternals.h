#pragma once
// Functions shared between the parts of the window system. Not for use outside platform/gui.
#include <memory>
#include <string>

#include "platform/gui/WinUser.h"

namespace platform::gui {

struct WindowRecord;
struct KeyStates;

void NotifyLostMessage(const MSG& msg);
void NotifyMouseObservers(const MSG& msg);

// The first window of the thread, parents before children, that waits for WM_PAINT.
HWND FindWindowToPaint(DWORD threadId, HWND filter);
// Keeps the queue's count of windows waiting for WM_PAINT when a window's paint state changed.
void PaintStateChanged(WindowRecord& w, bool neededPaintBefore);
// Adds a rectangle of the client area (null: all of it) to the update region; without
// WS_CLIPCHILDREN the children under it are invalidated too.
void InvalidateClient(WindowRecord& w, const RECT* clientRect, bool erase, bool withChildren);
// Invalidates the window's frame and whole client area, and its children.
void InvalidateWhole(WindowRecord& w);
// Invalidates the part of the parent's client area that the window covers (rect in parent
// client coordinates), for a child that moved, changed size or was hidden.
void InvalidateParentArea(WindowRecord& w, const RECT& rectInParent);
// Screen area that must be composed again (window moved, shown, hidden, painted).
void AddScreenDamage(const RECT& screenRect);
// A top-level window changed size: its surface is made again on the next paint.
void DiscardSurface(WindowRecord& w);
// The window's pixels and its children's are no longer what their last paints left.
void MarkPixelsLost(WindowRecord& w);

// Non-client area.
void CalcClientRect(const WindowRecord& w, RECT& clientInWindow);  // default WM_NCCALCSIZE
int NonClientHitTest(WindowRecord& w, POINT screenPoint);         // default WM_NCHITTEST
void PaintNonClient(WindowRecord& w);                               // default WM_NCPAINT
RECT MenuBarRect(const WindowRecord& w);  // window coordinates; empty without a menu bar
int CaptionHeight();

// Input.
POINT CursorPosition();
// The window that the point reaches past a window transparent for hits: the deepest window at the
// point among the siblings below it in the Z order, else its parent; null for a top-level window.
HWND WindowUnderAt(HWND hwnd, POINT screenPoint);
void BeginCaptionMove(HWND hwnd, POINT screenPoint);
void ForgetWindowInInput(HWND hwnd);  // the window is being destroyed
void ActivateTopLevel(HWND hwnd, UINT state);
void ResetInputState();
// Posts an input message to the window's queue with the key states after its event (MessageQueue.h).
bool PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<const KeyStates> keys);

// Called by CreateWindowEx after the record exists and before the first message, so that the
// object layer can attach itself (set for one creation on the calling thread).
using CreationHook = void (*)(HWND hwnd, void* context);
void SetCreationHook(CreationHook hook, void* context);

SIZE ScreenSize();

} // namespace platform::gui
