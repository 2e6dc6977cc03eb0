// Posting, sending, retrieving and dispatching messages; timers; the loops and hooks of
// WindowSystem.h.
#include <cstdio>
#include <exception>
#include <map>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/gui/host/Host.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/window/CWnd.h"
#include "platform/gui/window/MessageQueue.h"
#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

// Connects the Windows-style message functions to the queue of the right thread. Posted messages
// are stamped with time and cursor position and wait in the queue of the window's thread; sent
// messages call the window procedure directly on the same thread and go through the queue's Send
// otherwise. Message loops take messages out, translate key presses into characters and dispatch
// them to the window procedure or a timer callback. The process-wide hooks are guarded by this
// mutex, which is held only while they are copied or changed, never while they run.
std::mutex g_hookMutex;
// Callers hold g_hookMutex while they use the reference. The static local is created at first use,
// so the handler can also be set during static initialization.
LostMessageHandler& LostHandler()
{
    static LostMessageHandler handler;
    return handler;
}

struct MouseObservers {
    // Ordered by id, so observers are called in the order in which they were added.
    std::map<int, MouseObserver> observers;
    // Ids start at 1 and are not reused after removal, so an old id cannot remove a newer
    // observer.
    int next = 1;
};
MouseObservers& Observers()
{
    static MouseObservers observers;
    return observers;
}

std::function<void(const char*)>& Reporter()
{
    static std::function<void(const char*)> reporter;
    return reporter;
}

std::atomic<int> g_screenDpi{96};

// Returns whether the message was delivered, apart from the window's own result, which may well be
// 0. On failure the result is 0.
bool SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    auto record = WindowTable::Get().Find(hwnd);
    if (!record || !record->alive) return false;
    // On the window's own thread this is a plain nested call that passes by the messages waiting
    // in the queue.
    if (record->threadId == GetCurrentThreadId()) {
        result = CallWindowProc(record->proc, hwnd, message, wParam, lParam);
        return true;
    }
    auto queue = record->queue;
    // The record is let go before the send, so that waiting for the other thread does not keep a
    // destroyed window's record alive; the queue has its own reference.
    record.reset();
    return queue && queue->Send(hwnd, message, wParam, lParam, result);
}

} // namespace

ULONGLONG NowMs()
{
    return platform::GetClock().NowMs();
}

void NotifyLostMessage(const MSG& msg)
{
    LostMessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        handler = LostHandler();
    }
    if (handler) handler(msg);
}

void NotifyMouseObservers(const MSG& msg)
{
    // Observers run from a copy, without the lock, so they can add or remove observers themselves.
    // One removed during the round may therefore still be called once.
    std::vector<MouseObserver> copy;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        for (auto& [id, observer] : Observers().observers) copy.push_back(observer);
    }
    for (auto& observer : copy) observer(msg);
}

void SetLostMessageHandler(LostMessageHandler handler)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    LostHandler() = std::move(handler);
}

int AddMouseObserver(MouseObserver observer)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    const int id = Observers().next++;
    Observers().observers[id] = std::move(observer);
    return id;
}

void RemoveMouseObserver(int id)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    Observers().observers.erase(id);
}

void SetExceptionReporter(std::function<void(const char*)> reporter)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    Reporter() = std::move(reporter);
}

void ReportException(const char* what)
{
    std::function<void(const char*)> reporter;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        reporter = Reporter();
    }
    if (reporter) reporter(what);
    else std::fprintf(stderr, "window system: exception in a window procedure: %s\n", what);
}

bool SetClipboardAnsi(const std::string& text)
{
    Host* host = GetHost();
    return host && host->SetClipboardUtf8(platform::AnsiToUtf8(text));
}

bool GetClipboardAnsi(std::string& text)
{
    Host* host = GetHost();
    std::string utf8;
    if (!host || !host->GetClipboardUtf8(utf8)) return false;
    text = platform::Utf8ToAnsi(utf8);
    return true;
}

void SetScreenDpi(int dpi)
{
    // Zero and negative values fall back to 96, the standard Windows resolution.
    g_screenDpi = dpi > 0 ? dpi : 96;
}

int GetScreenDpi()
{
    return g_screenDpi;
}

// Handles what is waiting without blocking and returns the number of messages dispatched.
int PumpMessages()
{
    int count = 0;
    MSG msg;
    auto queue = MessageQueue::ForCurrentThread();
    // Looks before removing, so that WM_QUIT stays in the queue for the loop that should end on
    // it.
    while (queue->Get(&msg, nullptr, 0, 0, PM_NOREMOVE, false)) {
        if (msg.message == WM_QUIT) break;
        queue->Get(&msg, nullptr, 0, 0, PM_REMOVE, false);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

int RunMessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    CloseMessageQueue();
    // The exit code given to PostQuitMessage arrives as the wParam of WM_QUIT.
    return static_cast<int>(msg.wParam);
}

void DispatchSentMessages()
{
    MessageQueue::ForCurrentThread()->DispatchIncomingSends();
}

void CloseMessageQueue()
{
    MessageQueue::ForCurrentThread()->Close();
}

void ResetThreadForTests()
{
    // Windows go first, while their queue and input state still exist, because destroying them
    // sends messages that use both. The temporary maps are emptied last, as handlers may have
    // filled them.
    for (HWND top : WindowTable::Get().TopLevelWindows())
        if (GetWindowThreadId(top) == GetCurrentThreadId()) DestroyWindow(top);
    MessageQueue::ReplaceCurrent();
    ResetInputState();
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

int ModalLoopDepth() { return MessageQueue::ForCurrentThread()->ModalDepth(); }

void EndModalLoops()
{
    auto queue = MessageQueue::ForCurrentThread();
    queue->ModalLoopsEnding() = true;
    // A loop blocked in its wait would not notice the flag until the next message came, so it is
    // woken.
    queue->Wake();
}

bool ModalLoopsEnding() { return MessageQueue::ForCurrentThread()->ModalLoopsEnding(); }

ModalLoopScope::ModalLoopScope() { ++MessageQueue::ForCurrentThread()->ModalDepth(); }

ModalLoopScope::~ModalLoopScope()
{
    int& depth = MessageQueue::ForCurrentThread()->ModalDepth();
    if (depth > 0) --depth;  // a queue replaced meanwhile starts at 0
}

bool IsQuitPending()
{
    auto queue = MessageQueue::Current();
    if (!queue) return false;
    MSG msg;
    // Asks only for WM_QUIT, without removing it and without waiting. The window value -1 limits
    // the search to messages that belong to no window, and the message is checked once more.
    return queue->Get(&msg, reinterpret_cast<HWND>(-1), WM_QUIT, WM_QUIT, PM_NOREMOVE, false) && msg.message == WM_QUIT;
}

bool SendMessageDelivered(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    const bool delivered = SendTo(hwnd, message, wParam, lParam, r);
    if (result) *result = r;
    return delivered;
}

} // namespace platform::gui

using namespace platform::gui;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a window the message goes to the calling thread itself, and no window procedure will
    // get it from DispatchMessage.
    if (!hwnd) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    auto record = WindowTable::Get().Find(hwnd);
    if (!record || !record->alive || !record->queue) return FALSE;
    auto queue = record->queue;
    record.reset();
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(NowMs()), CursorPosition()};
    return queue->Post(msg) ? TRUE : FALSE;
}

bool platform::gui::PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, KeyStatesPtr keys)
{
    auto record = WindowTable::Get().Find(hwnd);
    if (!record || !record->alive || !record->queue) return false;
    auto queue = record->queue;
    // Read before the record is released in the next line.
    const bool ours = record->threadId == GetCurrentThreadId();
    record.reset();
    const MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(NowMs()), CursorPosition()};
    // The key states belong to the thread that made the input.
    if (!ours) return queue->Post(msg);
    return queue->PostInput(msg, std::move(keys));
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = MessageQueue::ForThread(threadId);
    if (!queue) return FALSE;
    MSG msg{nullptr, message, wParam, lParam, static_cast<DWORD>(NowMs()), CursorPosition()};
    return queue->Post(msg) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    SendTo(hwnd, message, wParam, lParam, result);
    return result;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A missing control gives 0, which cannot be told from a control that answers 0.
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg) return FALSE;
    // Waits until a matching message arrives. WM_QUIT gives FALSE, which ends the usual loop.
    MessageQueue::ForCurrentThread()->Get(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg) return FALSE;
    return MessageQueue::ForCurrentThread()->Get(msg, hwnd, filterMin, filterMax, removeFlags, false);
}

BOOL WaitMessage()
{
    MSG msg;
    // Waits for a message but leaves it in the queue for the caller's next GetMessage or
    // PeekMessage.
    MessageQueue::ForCurrentThread()->Get(&msg, nullptr, 0, 0, PM_NOREMOVE, true);
    return TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
    const UINT status = MessageQueue::ForCurrentThread()->Status() & flags;
    // Both words hold the same flags; input that is new since the last call is not told apart from
    // older input.
    return MAKELONG(static_cast<WORD>(status), static_cast<WORD>(status));
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Printable characters come as text input; the keys below make their control characters.
    char ch = 0;
    switch (msg->wParam) {
    case VK_RETURN: ch = '\r'; break;
    case VK_BACK: ch = '\b'; break;
    case VK_TAB: ch = '\t'; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default:
        // Ctrl with a letter gives the control codes 1 to 26, so Ctrl+C gives 'C' - 'A' + 1 = 3.
        // Alt is excluded because Ctrl+Alt serves as AltGr on many keyboards. GetKeyState gives
        // the keys as of the message taken, not as they are now.
        if ((GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000) && msg->wParam >= 'A' &&
            msg->wParam <= 'Z')
            ch = static_cast<char>(msg->wParam - 'A' + 1);
        break;
    }
    if (!ch) return FALSE;
    const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Posted rather than sent, so the character reaches the window after the key press now being
    // handled.
    PostMessage(msg->hwnd, charMessage, static_cast<WPARAM>(static_cast<unsigned char>(ch)), msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg) return 0;
    // A timer set with a callback carries it in lParam; it is called directly, even when the timer
    // has no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    // The window may have been destroyed while its message waited; the message is then dropped.
    WindowRecord* w = Lookup(msg->hwnd);
    if (!w) return 0;
    return CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode)
{
    MessageQueue::ForCurrentThread()->PostQuit(exitCode);
}

BOOL InSendMessage()
{
    auto queue = MessageQueue::Current();
    return queue && queue->InSendMessage() ? TRUE : FALSE;
}

DWORD GetMessageTime()
{
    auto queue = MessageQueue::Current();
    return queue ? queue->LastMessage().time : 0;
}

DWORD GetMessagePos()
{
    auto queue = MessageQueue::Current();
    if (!queue) return 0;
    const POINT p = queue->LastMessage().pt;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    if (hwnd) {
        WindowRecord* w = Lookup(hwnd);
        // Only the thread that owns a window may set timers for it; others get 0, the failure
        // value.
        if (!w || w->threadId != GetCurrentThreadId()) return 0;
        return w->queue->SetTimer(hwnd, id, elapseMs, proc);
    }
    return MessageQueue::ForCurrentThread()->SetTimer(nullptr, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    if (hwnd) {
        WindowRecord* w = Lookup(hwnd);
        if (!w || w->threadId != GetCurrentThreadId()) return FALSE;
        return w->queue->KillTimer(hwnd, id);
    }
    // Timers without a window belong to the calling thread's queue, so they must be stopped on the
    // thread that set them.
    return MessageQueue::ForCurrentThread()->KillTimer(nullptr, id);
}
