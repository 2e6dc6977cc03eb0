#pragma once
// The message queue of one user-interface thread: posted messages, messages sent by other
// threads, the quit flag and the thread's timers. WM_PAINT and WM_TIMER are not queued: they are
// made when the queue holds nothing else, as Windows does.
//
// Post, Send (from another thread), Wake and Close may be called from any thread; everything
// else only by the owning thread.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gui/WinUser.h"

namespace platform::gui {

class EventSource;

// The keys' and mouse buttons' states after one input event (0x80 down, 0x01 toggled), numbered in
// the order of the events.
struct KeyStates {
    uint64_t serial = 0;
    BYTE keys[256]{};
};
using KeyStatesPtr = std::shared_ptr<const KeyStates>;

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread's queue, made on first use.
    static std::shared_ptr<MessageQueue> ForCurrentThread();
    // The calling thread's queue, or null when it has none.
    static std::shared_ptr<MessageQueue> Current();
    static std::shared_ptr<MessageQueue> ForThread(DWORD threadId);
    // Closes the calling thread's queue and gives the thread a new one.
    static void ReplaceCurrent();

    DWORD ThreadId() const { return m_threadId; }

    // Any thread. False when the queue takes no more messages from that thread.
    bool Post(const MSG& msg);
    // From another thread: blocks until the owner has handled the message. False (and result 0)
    // when the window went away first or the queue was closed.
    bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Wake();
    // The thread's message loop has ended: pending sends from other threads return 0, later
    // posts and sends from other threads are refused. The owner thread may still post.
    void Close();
    bool IsClosed();
    // The window is gone: sends waiting for it return 0 at once.
    void CancelSendsTo(HWND hwnd);

    // Owner thread.
    BOOL Get(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags, bool wait);
    void PostQuit(int exitCode);
    UINT Status();
    void DispatchIncomingSends();
    bool InSendMessage() const { return m_inSendDepth > 0; }
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    BOOL KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);
    // Drops the window's posted messages, passing each to the lost-message handler.
    void DropMessagesOf(HWND hwnd);
    // Input messages carry the key states after their event. Those of the last input message taken
    // (or lost: dropped, posted to a window gone, left in a closed queue) are the thread's key
    // states, which GetKeyState reads; once no input message waits, those of the last event are.
    bool PostInput(const MSG& msg, KeyStatesPtr keys);
    // An input event that no window got.
    void InputWithoutMessage(KeyStatesPtr keys);
    const KeyStates* TakenKeyStates() const { return m_takenKeys.get(); }
    void SetEventSource(EventSource* source) { m_eventSource = source; }
    EventSource* GetEventSource() const { return m_eventSource; }
    // Windows of this thread that wait for WM_PAINT (a hint: kept up to date by Invalidate/Validate).
    int& PaintHint() { return m_paintHint; }
    const MSG& LastMessage() const { return m_last; }
    // The modal loops running on the thread, and whether they are to end (WindowSystem.h).
    int& ModalDepth() { return m_modalDepth; }
    bool& ModalLoopsEnding() { return m_modalLoopsEnding; }

private:
    struct SentMessage;
    struct Posted {
        MSG msg;
        KeyStatesPtr keys;  // input messages only
    };
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC proc;
        ULONGLONG due;
    };

    void InputGone(const KeyStatesPtr& keys, bool noInputLeft);
    void AdvanceKeys(const KeyStatesPtr& keys);
    bool TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool MakePaint(MSG* msg, HWND filter, UINT filterMin, UINT filterMax);
    bool MakeTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    void WaitForWork(ULONGLONG deadline);
    void Complete(const std::shared_ptr<SentMessage>& sent, LRESULT result, bool delivered);

    const DWORD m_threadId;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Posted> m_posted;
    int m_inputPosted = 0;  // entries of m_posted with key states
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_closed = false;
    bool m_woken = false;

    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FFF0000;
    std::atomic<EventSource*> m_eventSource{nullptr};  // read by other threads when they wake the queue
    int m_paintHint = 0;
    int m_inSendDepth = 0;
    int m_modalDepth = 0;
    bool m_modalLoopsEnding = false;
    MSG m_last{};
    KeyStatesPtr m_takenKeys;   // owner thread
    KeyStatesPtr m_latestKeys;  // owner thread: after the last input event
};

// The source of input events of the thread that shows windows on a screen (the host): the
// queue lets it translate pending events while it looks for messages, and waits through it.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Turns pending events into window messages; does not block.
    virtual void PollEvents() = 0;
    // Blocks until an event arrives, Wake is called or timeoutMs passes (-1: no bound).
    virtual void WaitEvents(int timeoutMs) = 0;
    // Any thread.
    virtual void Wake() = 0;
    // Called when the queue has nothing to do, before it waits: shows what was painted.
    virtual void Present() = 0;
};

} // namespace platform::gui
