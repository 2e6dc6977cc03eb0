#pragma once
// A clock for tests: time stands still until the test moves it. Sleep(ms) moves it by ms and
// lets other threads run, so loops that sleep until a deadline finish at once.
#include <atomic>
#include <thread>

#include "platform/Clock.h"

namespace platform {

class ManualClock final : public Clock {
public:
    explicit ManualClock(ULONGLONG startMs = 1000000) : m_now(startMs) {}

    ULONGLONG NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override
    {
        m_now += ms;
        std::this_thread::yield();
    }
    void Advance(ULONGLONG ms) { m_now += ms; }
    void Set(ULONGLONG ms) { m_now = ms; }

private:
    std::atomic<ULONGLONG> m_now;
};

} // namespace platform
