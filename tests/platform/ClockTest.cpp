/*
 * Checks that both tick counts read the same clock, first with the real one and then with a manual
 * clock that the test sets. ScopedClock swaps the manual clock in and puts the former back when it
 * ends, so time-dependent code can be tested without waiting.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ManualClock.h"

TEST(Clock, SystemClockIsMonotonicAndSleeps)
{
    const ULONGLONG start = GetTickCount64();
    Sleep(20);
    const ULONGLONG end = GetTickCount64();
    // One millisecond less than the sleep, as both readings are cut to whole ticks.
    EXPECT_GE(end - start, 19u);
    EXPECT_LT(end - start, 5000u);
    // Subtracting as DWORD stays right even if the 32-bit count wraps between the readings.
    EXPECT_EQ(GetTickCount() - DWORD(start), DWORD(GetTickCount64() - start));
}

TEST(Clock, TickCountIsTheLowHalfOfTheClock)
{
    struct Case {
        ULONGLONG now;
        DWORD tick;
    } const cases[] = {
        { 0, 0 },
        { 0xFFFFFFFFull, 0xFFFFFFFFu },
        { 0x100000000ull, 0 },  // 49.7 days: the 32-bit count wraps, the 64-bit one does not
        { 0x100000005ull, 5 },
        { 0x7FFFFFFF00000001ull, 1 },
    };
    platform::ManualClock clock;
    // Declared after the clock, so it is uninstalled before the clock is destroyed.
    platform::ScopedClock installed(clock);
    for (const Case& c : cases) {
        clock.Set(c.now);
        EXPECT_EQ(GetTickCount64(), c.now);
        EXPECT_EQ(GetTickCount(), c.tick) << std::hex << c.now;
    }
}

TEST(Clock, ManualClockMovesOnlyWhenTold)
{
    platform::ManualClock clock(5000);
    {
        platform::ScopedClock installed(clock);
        EXPECT_EQ(GetTickCount64(), 5000u);
        // Moves the manual clock forward by 250 instead of waiting.
        Sleep(250);
        EXPECT_EQ(GetTickCount64(), 5250u);
        clock.Advance(750);
        EXPECT_EQ(GetTickCount64(), 6000u);
    }
    // The system clock is back once the scope ends.
    EXPECT_NE(&platform::GetClock(), static_cast<platform::Clock*>(&clock));
}
