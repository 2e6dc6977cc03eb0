#pragma once
// A test clock that stands still but for the sleeps of the code under test: each moves it at once
// by its length and gives other threads a real millisecond, so that a loop that sleeps until a
// deadline ends at once without running hot. The test may move it too.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Clock.h"

class SteppingClock final : public platform::Clock {
public:
    ULONGLONG NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override
    {
        m_now += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Advance(ULONGLONG ms) { m_now += ms; }

private:
    std::atomic<ULONGLONG> m_now { 1000000 };
};
