#pragma once
// Services of the window system that Windows does not have by these names: message loops for
// tests and tools, hooks for messages that are lost, an observer of every mouse message (in
// place of a mouse hook), a send that tells whether it was delivered, and the screen's logical
// DPI. Call them on a user-interface thread unless said otherwise.
#include <functional>
#include <string>

#include "platform/gui/WinUser.h"

namespace platform::gui {

// The window system's clock in milliseconds (platform's clock, so a test clock moves timers).
ULONGLONG NowMs();

// Dispatches everything the thread has to do now (sent and posted messages, input, WM_PAINT,
// due timers), without waiting; returns the number of messages dispatched. Stops at WM_QUIT,
// which it leaves for the next GetMessage.
int PumpMessages();
// GetMessage, TranslateMessage and DispatchMessage until WM_QUIT; then closes the thread's queue
// to other threads (their sends return 0). Returns the exit code of PostQuitMessage.
int RunMessageLoop();
// Handles the messages other threads have sent to the calling thread's windows and nothing else
// (no posted message, input, paint or timer), so that a bounded wait for a worker that reports
// through sent messages lets the worker go on.
void DispatchSentMessages();
// Closes the calling thread's queue to other threads (as the end of RunMessageLoop does).
void CloseMessageQueue();
// For tests that share a process: destroys the calling thread's windows and gives it a new,
// open queue and fresh input state (focus, capture, keys).
void ResetThreadForTests();
// True while the calling thread's queue has a WM_QUIT waiting.
bool IsQuitPending();
// Paints every window of the calling thread that waits for its paint and shows the screen as
// it stands, handling nothing else: for a step that keeps the thread from its loop for a while
// (a network login at start-up) after a frame is ready. Without a host on the thread it only
// paints.
void PresentNow();
// During a paint of hwnd, with dc from its BeginPaint: true when the window's client pixels are
// as its previous paint left them (nothing else drew over them, they were not moved, resized or
// made anew, no invalidation reached the window through its parent), so that the paint needs to
// draw only what changed. An invalidation the window asks for itself keeps its pixels, and its own
// WM_ERASEBKGND in BeginPaint counts as part of the paint. False for
// any other DC (WM_PRINTCLIENT), outside a paint, and for a window with visible children.
bool PaintFindsWindowPixels(HWND hwnd, HDC dc);

// Modal loops (a modal dialog, a message box, a pop-up menu, a scroll bar's tracking) serve
// windows that must outlive them. The application's end, asked for inside such a loop, therefore
// ends the loops first: EndModalLoops makes every modal loop of the calling thread end at its
// next step, as cancelled (a dialog with IDCANCEL, a menu without a choice), and one that starts
// afterwards ends at once; the end itself is carried out by the loop outside them. The state
// belongs to the thread's queue (a fresh queue starts without it).
int ModalLoopDepth();
void EndModalLoops();
bool ModalLoopsEnding();
// Counts a modal loop of the calling thread while it lives.
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

// SendMessage that says whether the message reached the window procedure: false when the window
// is gone or its thread's loop has ended, so that the caller still owns what lParam points to.
// Any thread.
bool SendMessageDelivered(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Called for each posted message that cannot be delivered any more (its window was destroyed
// or its queue closed), on the thread that drops it, so that heap data in lParam can be freed.
// Any thread may install it; install it before windows exist.
using LostMessageHandler = std::function<void(const MSG&)>;
void SetLostMessageHandler(LostMessageHandler handler);

// Observers of every mouse message the window system delivers, with the cursor in screen
// coordinates, called on the user-interface thread when the message is taken from the queue.
using MouseObserver = std::function<void(const MSG&)>;
int AddMouseObserver(MouseObserver observer);  // returns an id for RemoveMouseObserver
void RemoveMouseObserver(int id);

// Exceptions thrown by a window procedure are caught at the dispatch and reported here
// (default: a line on stderr), so that one faulty handler does not end the program.
void SetExceptionReporter(std::function<void(const char* what)> reporter);
void ReportException(const char* what);

// The clipboard's text in the ANSI code page (the host's clipboard: X11's CLIPBOARD under SDL);
// on the host's thread.
bool SetClipboardAnsi(const std::string& text);
bool GetClipboardAnsi(std::string& text);

// The logical DPI that GetDeviceCaps(LOGPIXELSX/Y) reports for the screen; 96 by default.
void SetScreenDpi(int dpi);
int GetScreenDpi();

} // namespace platform::gui
