/*
 * Sends the tick and sleep functions through a process-wide atomic clock pointer; while it is null
 * they use the steady system clock. ScopedClock swaps the pointer and later puts the old one back,
 * so nested scopes must end in reverse order.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    ULONGLONG NowMs() override
    {
        // steady_clock keeps intervals right when the wall time is changed.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return ULONGLONG(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void SleepMs(DWORD ms) override
    {
        // INFINITE has no deadline, so this never returns; as a plain number it would end after
        // about 49.7 days.
        if (ms == INFINITE)
            for (;;)
                std::this_thread::sleep_for(std::chrono::hours(24));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock { nullptr };

} // namespace

void SetClock(Clock* clock) { g_clock.store(clock); }

Clock& GetClock()
{
    Clock* clock = g_clock.load();
    return clock ? *clock : g_systemClock;
}

ScopedClock::ScopedClock(Clock& clock) : m_previous(g_clock.exchange(&clock)) {}

ScopedClock::~ScopedClock() { g_clock.store(m_previous); }

} // namespace platform

ULONGLONG GetTickCount64() { return platform::GetClock().NowMs(); }

DWORD GetTickCount() { return DWORD(GetTickCount64()); }

void Sleep(DWORD ms) { platform::GetClock().SleepMs(ms); }
