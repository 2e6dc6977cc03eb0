/*
 * Passes messages from the queueing thread to one worker through a bounded queue. m_lock guards
 * the queue and m_sending, and m_changed signals both new work and finished work. The worker sends
 * outside the lock, so Queue never waits for a request.
 */
#include "devices/live/UserNotificationSender.h"

#include <chrono>

#include "data/http/HttpAbort.h"
#include "devices/live/UserNotification.h"
#include "foundation/json/JsonValue.h"

namespace {

// A stop request does not signal m_changed, so this bounds how long an idle worker takes to notice
// it.
constexpr auto kStopPoll = std::chrono::milliseconds(100);

} // namespace

UserNotificationSender::~UserNotificationSender()
{
    Stop();
    // The thread uses this object: it must have ended before the members go.
    if (m_thread.IsRunning())
        m_thread.Join();
}

bool UserNotificationSender::Queue(const JsonValue& message)
{
    std::unique_ptr<JsonValue> copy = JsonValue::NewValue();
    if (!copy)
        return false;
    copy->Assign(message);
    std::lock_guard lock(m_lock);
    // The message being sent has already left the queue, so 32 can wait besides it.
    if (m_queue.size() >= kMaxQueued)
        return false;
    if (!m_thread.IsRunning() && !m_thread.Start(&UserNotificationSender::SendLoop, this))
        return false;
    m_queue.push_back(std::move(copy));
    // The worker and WaitUntilIdle wait on the same condition, so waking just one could miss the
    // worker.
    m_changed.notify_all();
    return true;
}

void UserNotificationSender::Stop(DWORD waitMs)
{
    {
        // The lock is released before the thread is stopped, because the worker needs it to finish
        // its pass.
        std::lock_guard lock(m_lock);
        m_queue.clear();
    }
    m_thread.Stop(waitMs);
}

bool UserNotificationSender::WaitUntilIdle(DWORD ms)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_queue.empty() && !m_sending; });
}

int32_t UserNotificationSender::SendLoop(void* argument, std::atomic<bool>* stop)
{
    auto* self = static_cast<UserNotificationSender*>(argument);
    HttpAbortScope abortOnStop([stop] { return stop->load(); });
    while (!*stop) {
        std::unique_ptr<JsonValue> message;
        {
            std::unique_lock lock(self->m_lock);
            if (!self->m_changed.wait_for(lock, kStopPoll, [self] { return !self->m_queue.empty(); }))
                continue;
            message = std::move(self->m_queue.front());
            self->m_queue.pop_front();
            // Set under the same lock as the removal, so WaitUntilIdle cannot see an empty queue
            // and take the sender for idle while this message is in hand.
            self->m_sending = true;
        }
        bool sent = false;
        try {
            sent = SendUserNotification(*message);
        } catch (...) {
            // Out of memory, say: this message is lost, not the thread.
        }
        // Counted before m_sending is cleared, so the counts include this message once
        // WaitUntilIdle returns true.
        ++(sent ? self->m_sent : self->m_failed);
        std::lock_guard lock(self->m_lock);
        self->m_sending = false;
        self->m_changed.notify_all();
    }
    return 0;
}

UserNotificationSender& GetUserNotificationSender()
{
    static UserNotificationSender sender;
    return sender;
}
