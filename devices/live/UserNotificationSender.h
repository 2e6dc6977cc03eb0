#pragma once
// Sends push notifications on a thread of its own, so that the user interface never waits for
// the notification function (which may take as long as the HTTP time-outs when it cannot be
// reached). Messages go out one after the other, in the order they were queued.
//
// Threads: Queue, Stop and the destructor belong to one thread (the user-interface thread);
// the messages are sent on the sender's own thread, which starts with the first message.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "data/net/WorkerThread.h"
#include "platform/WinTypes.h"

class JsonValue;

class UserNotificationSender {
public:
    // Messages waiting beyond this are dropped: a notification that late helps nobody.
    static constexpr size_t kMaxQueued = 32;
    static constexpr DWORD kStopWaitMs = 5000;

    UserNotificationSender() = default;
    ~UserNotificationSender();
    UserNotificationSender(const UserNotificationSender&) = delete;
    UserNotificationSender& operator=(const UserNotificationSender&) = delete;

    // Queues a copy of the message; false when the queue is full or the thread cannot start.
    bool Queue(const JsonValue& message);
    // Ends the thread, waiting at most waitMs; the message being sent is aborted (it counts as
    // failed) and what is still queued is dropped.
    void Stop(DWORD waitMs = kStopWaitMs);
    // Waits at most ms until nothing is queued or being sent; true when that is so.
    bool WaitUntilIdle(DWORD ms);
    // How many messages the function took, and how many it refused or could not be reached for.
    int GetSentCount() const { return m_sent.load(); }
    int GetFailedCount() const { return m_failed.load(); }

private:
    static int32_t SendLoop(void* sender, std::atomic<bool>* stop);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<JsonValue>> m_queue;
    bool m_sending { false };
    std::atomic<int> m_sent { 0 };
    std::atomic<int> m_failed { 0 };
    WorkerThread m_thread;
};

// The process's sender.
UserNotificationSender& GetUserNotificationSender();
