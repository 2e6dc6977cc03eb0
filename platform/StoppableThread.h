#pragma once
// A worker thread that can be told to stop and waited for with a bound.
//
// The owner (any one thread) calls Start, RequestStop, Stop, Wait and the destructor; the body
// runs on the new thread and reads the stop flag through the object it is given.
// No exception leaves the body: one that escapes is caught, written to stderr and ends it.
// The destructor asks the body to stop and waits for it without bound, so the thread never
// outlives the objects it uses; owners that must not block call Stop(ms) first.
// Waits here run on real time, whatever clock is installed (see Clock.h).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/WinTypes.h"

namespace platform {

class StoppableThread {
public:
    using Body = std::function<void(StoppableThread& self)>;

    StoppableThread() = default;
    ~StoppableThread();
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;

    // Starts body on a new thread with the stop flag clear. False when a body still runs or
    // the thread cannot be created.
    bool Start(Body body);
    void RequestStop();
    bool IsStopRequested() const;
    // True from Start until the body has returned.
    bool IsRunning() const;
    // Waits at most ms (INFINITE: no bound) for the body to end; true when it has ended.
    bool Wait(DWORD ms);
    // RequestStop, then Wait(ms).
    bool Stop(DWORD ms);

    // For the body: sleeps up to ms, waking early when a stop is requested.
    // True when a stop is requested.
    bool WaitForStop(DWORD ms);

private:
    void Run(Body body);
    void JoinIfEnded();

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_running { false };
    bool m_stop { false };
    std::thread m_thread;
};

} // namespace platform
