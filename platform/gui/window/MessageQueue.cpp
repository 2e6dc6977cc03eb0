/*
 * Hands one thread its posted messages, sends from other threads, quit request, paints and timers.
 * Get drives it: each pass runs the waiting sends, lets the event source translate its events,
 * then looks for a posted message, the quit flag, a window to paint and a due timer, in that
 * order, and sleeps in WaitForWork if nothing turned up. Other threads find the queue in a
 * registry, add their entry under m_mutex and then call Wake to end that sleep. Window procedures
 * and lost-message handlers run with m_mutex released, so they can use the queue themselves.
 */
#include "platform/gui/window/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/gui/window/WindowInternals.h"
#include "platform/gui/window/WindowRecord.h"
#include "platform/gui/WindowSystem.h"

namespace platform::gui {

namespace {

std::mutex g_registryMutex;
// Callers hold g_registryMutex. The pointers are weak so that the registry does not keep a queue
// alive after its thread has let go of it.
std::map<DWORD, std::weak_ptr<MessageQueue>>& Registry()
{
    static std::map<DWORD, std::weak_ptr<MessageQueue>> registry;
    return registry;
}

thread_local std::shared_ptr<MessageQueue> t_queue;

// An interval of 0 would make a timer due again on every pass of Get, so SetTimer raises shorter
// ones to this.
constexpr UINT kMinTimerMs = 10;

bool InFilter(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

// A null filter takes everything, -1 takes only messages posted to no window, and any other handle
// must be equal.
bool WindowMatches(HWND msgWindow, HWND filter)
{
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return msgWindow == nullptr;
    return msgWindow == filter;
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP) || message == WM_MOUSELEAVE;
}

} // namespace

// Shared by the sender and the receiving queue, so it outlives whichever lets go first. Complete
// writes result and delivered before it sets finished; a sender that sees finished may therefore
// read both without the mutex.
struct MessageQueue::SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<MessageQueue> senderQueue;  // null for a thread without a queue
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<bool> finished{false};
    LRESULT result = 0;
    bool delivered = false;
};

MessageQueue::MessageQueue(DWORD threadId) : m_threadId(threadId) {}

MessageQueue::~MessageQueue()
{
    // Frees senders still waiting on this queue, which would otherwise block for good.
    Close();
}

std::shared_ptr<MessageQueue> MessageQueue::ForCurrentThread()
{
    if (!t_queue) {
        t_queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        std::lock_guard<std::mutex> lock(g_registryMutex);
        // Assignment, not insertion: it replaces the entry left by a queue this thread had before,
        // or by an ended thread whose id is in use again.
        Registry()[t_queue->ThreadId()] = t_queue;
    }
    return t_queue;
}

void MessageQueue::ReplaceCurrent()
{
    // The source is read first, as the new queue starts with none. Timers, the quit flag and key
    // states are not carried over.
    EventSource* source = t_queue ? t_queue->m_eventSource.load() : nullptr;
    if (t_queue) t_queue->Close();
    t_queue.reset();
    ForCurrentThread()->SetEventSource(source);
}

std::shared_ptr<MessageQueue> MessageQueue::Current()
{
    return t_queue;
}

std::shared_ptr<MessageQueue> MessageQueue::ForThread(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = Registry().find(threadId);
    if (it == Registry().end()) return nullptr;
    auto queue = it->second.lock();
    // Entries of queues that are gone are removed only here, when somebody asks for them.
    if (!queue) Registry().erase(it);
    return queue;
}

bool MessageQueue::Post(const MSG& msg)
{
    const bool fromOwner = GetCurrentThreadId() == m_threadId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed && !fromOwner) return false;
        m_posted.push_back(Posted{msg, nullptr});
    }
    // Wake locks m_mutex itself, so it must be called after the block above has released it.
    Wake();
    return true;
}

bool MessageQueue::PostInput(const MSG& msg, KeyStatesPtr keys)
{
    // Copied before keys is moved into the queue below. keys must not be null: the count goes up
    // for each call here but down only for entries that carry key states.
    m_latestKeys = keys;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back(Posted{msg, std::move(keys)});
        ++m_inputPosted;
    }
    Wake();
    return true;
}

void MessageQueue::InputWithoutMessage(KeyStatesPtr keys)
{
    m_latestKeys = std::move(keys);
    bool noInputLeft = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        noInputLeft = m_inputPosted == 0;
    }
    // While input messages still wait, these states wait too. With serial 5 queued and serial 6
    // arriving here, the thread keeps its old states until message 5 is taken; InputGone then
    // moves to 5 and on to 6.
    if (noInputLeft) AdvanceKeys(m_latestKeys);
}

void MessageQueue::AdvanceKeys(const KeyStatesPtr& keys)
{
    // Messages may be taken out of order (a filter): the states never go back to an earlier event.
    if (keys && (!m_takenKeys || keys->serial > m_takenKeys->serial)) m_takenKeys = keys;
}

// The caller works out noInputLeft while it holds m_mutex, in the same step that removes the
// message.
void MessageQueue::InputGone(const KeyStatesPtr& keys, bool noInputLeft)
{
    AdvanceKeys(keys);
    if (noInputLeft) AdvanceKeys(m_latestKeys);
}

void MessageQueue::Wake()
{
    {
        // Set under the lock, so an owner that has just tested its wait condition cannot fall
        // asleep and miss it. Both wake-ups below are needed: with an event source the owner
        // sleeps in WaitEvents, but inside Send it sleeps on m_changed.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    m_changed.notify_all();
    if (EventSource* source = m_eventSource) source->Wake();
}

bool MessageQueue::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // Current, not ForCurrentThread: a plain worker thread does not get a queue just by sending.
    sent->senderQueue = Current();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Tested under the same lock as the push. Either Close finds this message in m_sent and
        // completes it, or the send is refused here; no sender is left waiting.
        if (m_closed) return false;
        m_sent.push_back(sent);
    }
    Wake();

    if (auto own = sent->senderQueue) {
        // A user-interface thread waiting for another one keeps serving sends to itself, so that
        // two such threads sending to each other do not lock up.
        while (!sent->finished.load()) {
            own->DispatchIncomingSends();
            std::unique_lock<std::mutex> lock(own->m_mutex);
            // Only the answer or another incoming send ends this wait. Posted messages and timers
            // of the sending thread stay where they are until Send returns.
            own->m_changed.wait(lock, [&] { return sent->finished.load() || !own->m_sent.empty(); });
        }
    } else {
        std::unique_lock<std::mutex> lock(sent->mutex);
        sent->done.wait(lock, [&] { return sent->finished.load(); });
    }
    result = sent->result;
    return sent->delivered;
}

void MessageQueue::Complete(const std::shared_ptr<SentMessage>& sent, LRESULT result, bool delivered)
{
    {
        std::lock_guard<std::mutex> lock(sent->mutex);
        sent->result = result;
        sent->delivered = delivered;
        sent->finished = true;
    }
    sent->done.notify_all();
    // The sender tests finished under its own m_mutex. Locking that mutex once between setting
    // finished and notifying means the sender either sees the flag or is already asleep and gets
    // the notification.
    if (auto sender = sent->senderQueue) {
        { std::lock_guard<std::mutex> lock(sender->m_mutex); }
        sender->m_changed.notify_all();
    }
}

void MessageQueue::Close()
{
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<Posted> posted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        sent.swap(m_sent);
        // Whatever is still queued is lost with the loop.
        posted.swap(m_posted);
        m_inputPosted = 0;
    }
    // Done after the lock is released, because Complete locks the sender's queue. Two queues
    // completing each other's sends would deadlock if each held its own mutex here.
    for (auto& s : sent) Complete(s, 0, false);
    AdvanceKeys(m_latestKeys);
    for (const Posted& p : posted) NotifyLostMessage(p.msg);
}

bool MessageQueue::IsClosed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}

void MessageQueue::CancelSendsTo(HWND hwnd)
{
    // Collects only sends still queued. One that DispatchIncomingSends has already taken out is
    // completed there.
    std::vector<std::shared_ptr<SentMessage>> cancelled;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_sent.begin(); it != m_sent.end();) {
            if ((*it)->hwnd == hwnd) {
                cancelled.push_back(*it);
                it = m_sent.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& s : cancelled) Complete(s, 0, false);
}

void MessageQueue::DropMessagesOf(HWND hwnd)
{
    std::vector<Posted> dropped;
    bool noInputLeft = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_posted.begin(); it != m_posted.end();) {
            if (it->msg.hwnd == hwnd) {
                if (it->keys) --m_inputPosted;
                dropped.push_back(std::move(*it));
                it = m_posted.erase(it);
            } else {
                ++it;
            }
        }
        // Counted after the whole sweep, so input for other windows still holds back the latest
        // key states.
        noInputLeft = m_inputPosted == 0;
    }
    // The key changes of a window's lost input still count, or a key would stay down.
    for (const Posted& p : dropped)
        if (p.keys) InputGone(p.keys, noInputLeft);
    for (const Posted& p : dropped) NotifyLostMessage(p.msg);
}

void MessageQueue::DispatchIncomingSends()
{
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            // Takes one message per lock, since the window procedure may send, post or call this
            // method again.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_sent.empty()) return;
            sent = m_sent.front();
            m_sent.pop_front();
        }
        // Looked up at delivery, because the window may have been destroyed while the message
        // waited.
        WindowRecord* w = Lookup(sent->hwnd);
        if (!w) {
            Complete(sent, 0, false);
            continue;
        }
        // A counter rather than a flag: a window procedure that sends to another thread can serve
        // further sends inside this one.
        ++m_inSendDepth;
        LRESULT result = 0;
        try {
            result = CallWindowProc(w->proc, sent->hwnd, sent->message, sent->wParam, sent->lParam);
        } catch (...) {
            --m_inSendDepth;
            // The sender must be released before the exception leaves, or it would wait for an
            // answer that never comes.
            Complete(sent, 0, false);
            throw;
        }
        --m_inSendDepth;
        Complete(sent, result, true);
    }
}

void MessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A flag and not a queued message, so Get reports WM_QUIT only once no matching posted
        // message is left. A second call replaces the exit code.
        m_quit = true;
        m_quitCode = exitCode;
    }
    Wake();
}

UINT MessageQueue::Status()
{
    UINT status = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_posted.empty() || m_quit) status |= QS_POSTMESSAGE;
        if (!m_sent.empty()) status |= QS_SENDMESSAGE;
    }
    if (m_paintHint > 0) status |= QS_PAINT;
    const ULONGLONG now = NowMs();
    for (const Timer& t : m_timers)
        if (t.due <= now) status |= QS_TIMER;
    return status;
}

// Finds the first message that passes both filters. Messages for vanished windows are discarded on
// the way and the search starts again from the front.
bool MessageQueue::TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    for (;;) {
        Posted found{};
        bool have = false;
        bool noInputLeft = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
                if (!WindowMatches(it->msg.hwnd, filter) || !InFilter(it->msg.message, filterMin, filterMax)) continue;
                found = *it;
                have = true;
                if (remove) {
                    if (found.keys) --m_inputPosted;
                    m_posted.erase(it);
                }
                noInputLeft = m_inputPosted == 0;
                break;
            }
        }
        if (!have) return false;
        // Messages without a window belong to the thread and are never lost this way.
        const bool lost = found.msg.hwnd && !Lookup(found.msg.hwnd);
        if (lost && !remove) {
            // Posted to a window that has gone since: dropped even by a peek.
            std::lock_guard<std::mutex> lock(m_mutex);
            const MSG& f = found.msg;
            // The lock was released for the lookup, so the earlier iterator may no longer be valid
            // and the entry is found again by its contents. If two entries are equal in all these
            // fields, it does not matter which one goes.
            auto it = std::find_if(m_posted.begin(), m_posted.end(), [&](const Posted& p) {
                const MSG& m = p.msg;
                return m.hwnd == f.hwnd && m.message == f.message && m.wParam == f.wParam && m.lParam == f.lParam &&
                       m.time == f.time && p.keys == found.keys;
            });
            if (it != m_posted.end()) {
                if (it->keys) --m_inputPosted;
                m_posted.erase(it);
            }
            noInputLeft = m_inputPosted == 0;
        }
        // A peek at a live window's message leaves the key states alone; they change when it is
        // really taken.
        if ((remove || lost) && found.keys) InputGone(found.keys, noInputLeft);
        if (lost) {
            NotifyLostMessage(found.msg);
            continue;
        }
        *msg = found.msg;
        // Only on removal, so peeking at a message and then taking it tells the observers once.
        if (remove && IsMouseMessage(found.msg.message)) NotifyMouseObservers(found.msg);
        return true;
    }
}

bool MessageQueue::MakePaint(MSG* msg, HWND filter, UINT filterMin, UINT filterMax)
{
    if (m_paintHint <= 0 || !InFilter(WM_PAINT, filterMin, filterMax)) return false;
    HWND target = FindWindowToPaint(m_threadId, filter);
    if (!target) return false;
    *msg = MSG{target, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), CursorPosition()};
    return true;
}

bool MessageQueue::MakeTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    if (m_timers.empty() || !InFilter(WM_TIMER, filterMin, filterMax)) return false;
    const ULONGLONG now = NowMs();
    Timer* best = nullptr;
    // The timer overdue the longest wins, so one with a short interval cannot crowd out the
    // others.
    for (Timer& t : m_timers) {
        if (t.due > now || !WindowMatches(t.hwnd, filter)) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now),
               CursorPosition()};
    // Counted from now, not from the old due time, so missed ticks are not made up: a 100 ms timer
    // due at 1000 but taken at 1350 fires once and is next due at 1450.
    if (remove) best->due = now + best->elapse;
    return true;
}

void MessageQueue::WaitForWork(ULONGLONG deadline)
{
    int timeoutMs = -1;
    if (deadline != ~0ULL) {
        const ULONGLONG now = NowMs();
        // A deadline already past gives 0. The cap keeps the value within int, where a negative
        // number would mean no time limit.
        timeoutMs = deadline > now ? static_cast<int>(std::min<ULONGLONG>(deadline - now, 0x7FFFFFFF)) : 0;
    }
    if (EventSource* source = m_eventSource) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_woken || !m_sent.empty() || !m_posted.empty() || m_quit) {
                // Clearing the flag loses nothing: senders and posters add their entry before they
                // set it, and Get looks at everything again after this returns.
                m_woken = false;
                return;
            }
        }
        source->WaitEvents(timeoutMs);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = false;
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [&] { return m_woken || !m_sent.empty() || !m_posted.empty() || m_quit; };
    if (timeoutMs < 0) m_changed.wait(lock, ready);
    else m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    m_woken = false;
}

BOOL MessageQueue::Get(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags, bool wait)
{
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    for (;;) {
        DispatchIncomingSends();
        EventSource* source = m_eventSource;
        // Before TakePosted, so that input translated now can be returned in this same pass.
        if (source) source->PollEvents();
        if (TakePosted(msg, filter, filterMin, filterMax, remove)) {
            if (remove) m_last = *msg;
            return TRUE;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_quit && InFilter(WM_QUIT, filterMin, filterMax)) {
                *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, static_cast<DWORD>(NowMs()), {}};
                // A peek leaves the flag set, so WM_QUIT is reported again.
                if (remove) m_quit = false;
                return TRUE;
            }
        }
        if (MakePaint(msg, filter, filterMin, filterMax) || MakeTimer(msg, filter, filterMin, filterMax, remove)) {
            if (remove) m_last = *msg;
            return TRUE;
        }
        // Reached only when no message was found, so finished painting is shown before the thread
        // sleeps and also before a call that does not wait returns FALSE.
        if (source) source->Present();
        if (!wait) return FALSE;
        ULONGLONG deadline = ~0ULL;
        for (const Timer& t : m_timers) deadline = std::min(deadline, t.due);
        WaitForWork(deadline);
    }
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    const UINT elapse = std::max(elapseMs, kMinTimerMs);
    if (!hwnd) {
        if (id == 0) id = m_nextThreadTimerId++;
    }
    const ULONGLONG due = NowMs() + elapse;
    for (Timer& t : m_timers) {
        // Setting a timer with the same window and id restarts it with the new interval instead of
        // adding another.
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    // A window timer with id 0 is stored as 0 although 1 is returned; its WM_TIMER carries 0 and
    // KillTimer has to be given 0.
    m_timers.push_back(Timer{hwnd, id, elapse, proc, due});
    // Windows returns a non-zero value for a window timer, also for id 0.
    return hwnd ? (id ? id : 1) : id;
}

BOOL MessageQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end()) return FALSE;
    // No WM_TIMER can follow, as timer messages are made on demand and none waits in the queue.
    m_timers.erase(it);
    return TRUE;
}

void MessageQueue::KillTimersOf(HWND hwnd)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

} // namespace platform::gui
