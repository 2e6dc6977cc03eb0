/*
 * Keeps trying in the background until the API answers, then posts one command to the main window
 * and ends. A try pings with the shared session or, while that is empty, logs in with the stored
 * account. Start and stop take the same lock, while the answer flag and the time of the next try
 * are atomics that outlive a single run.
 */
#include "devices/webapi/ApiPingThread.h"

#include <atomic>
#include <mutex>

#include "data/http/HttpAbort.h"
#include "data/http/HttpSettings.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiSession.h"
#include "foundation/system/Folders.h"
#include "platform/Clock.h"
#include "platform/StoppableThread.h"
#include "platform/UiServices.h"

namespace {

constexpr DWORD kIdleStepMs = 500;
constexpr DWORD kStopWaitMs = 1000;

struct PingState {
    // What the thread reaches through function-local statics is built first, so that at exit it
    // is destroyed only after the thread has been joined.
    PingState()
    {
        GetApiSession();
        GetHttpSettings();
        GetCurrentFolder();
    }
    ~PingState() { thread.Stop(kStopWaitMs); }

    std::mutex control;                     // serialises Start and Stop
    std::atomic<bool> answered {false};
    std::atomic<ULONGLONG> nextTryMs {0};  // kept between runs of the thread
    platform::StoppableThread thread;       // last: joined before the flags go
};

PingState& GetPingState()
{
    static PingState state;
    return state;
}

bool TryOnce()
{
    ApiSession& session = GetApiSession();
    if (!session.IsEmpty())
        return session.Ping();
    ApiSession fresh;
    if (!ApiLoginWithStoredAccount(fresh))
        return false;
    // The shared session is replaced only after a full login, so a failed one leaves it as it was.
    session = fresh;
    return true;
}

void RunPingThread(platform::StoppableThread& self)
{
    PingState& state = GetPingState();
    HttpAbortScope abortOnStop([&self] { return self.IsStopRequested(); });
    while (!self.IsStopRequested() && !state.answered) {
        if (GetTickCount64() <= state.nextTryMs) {
            self.WaitForStop(kIdleStepMs);
            continue;
        }
        state.answered = TryOnce();
        // Counted from the end of the try, so a slow one does not shorten the pause; a restarted
        // thread waits out the rest of it too.
        state.nextTryMs = GetTickCount64() + kApiPingIntervalMs;
    }
    // A stopped thread posts nothing, even if its last try was answered.
    if (!self.IsStopRequested())
        platform::PostToMainWindow(WM_COMMAND, kApiReconnectedCommand, 0);
}

} // namespace

void StartApiPingThread()
{
    PingState& state = GetPingState();
    std::lock_guard lock(state.control);
    if (state.thread.IsRunning())
        return;
    // Must precede Start: left true from an earlier run, it would end the loop before a single try
    // and report a reconnection.
    state.answered = false;
    state.thread.Start(RunPingThread);
}

void StopApiPingThread()
{
    PingState& state = GetPingState();
    std::lock_guard lock(state.control);
    if (state.thread.IsRunning())
        state.thread.Stop(kStopWaitMs);
}

bool IsApiPingThreadRunning() { return GetPingState().thread.IsRunning(); }
