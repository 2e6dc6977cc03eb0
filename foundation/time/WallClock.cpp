#include "foundation/time/WallClock.h"

#include <atomic>

namespace {
std::atomic<std::time_t (*)()> g_clock{nullptr};
} // namespace

std::time_t WallClockNow()
{
    if (auto* clock = g_clock.load())
        return clock();
    return std::time(nullptr);
}

void SetWallClockForTesting(std::time_t (*clock)()) { g_clock.store(clock); }

bool ToLocalCalendar(std::time_t moment, std::tm& fields)
{
    // tzset each time so that a zone change (TZ, summer time rules) shows at once.
    tzset();
    return localtime_r(&moment, &fields) != nullptr;
}
