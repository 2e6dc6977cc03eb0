// A running cycle's share and remaining time on the 64-bit tick count, also long after the
// 32-bit count would have wrapped and in cycles longer than 32-bit per-mille arithmetic holds.
#include <gtest/gtest.h>

#include "terminal/tiles/TileProgress.h"

namespace {

constexpr ULONGLONG kAfterWrap = (1ULL << 32) + 5000;  // 49.7 days and 5 seconds after the start

TEST(TileProgress, CycleProgressIsNeverZeroWhileACycleRuns)
{
    const struct {
        const char* what;
        bool running;
        ULONGLONG start, cycleSeconds, now;
        int perMille;
    } cases[] = {
        {"off", false, 1000, 60, 31000, 0},
        {"no start tick", true, 0, 60, 31000, 0},
        {"the first millisecond", true, 1000, 60, 1000, 1},
        {"half way", true, 1000, 60, 31000, 500},
        {"40 minutes of an hour", true, 1000, 3600, 1000 + 2400000, 666},
        {"past the end", true, 1000, 60, 100000, 1000},
        {"a cycle of no length", true, 1000, 0, 1000, 1000},
        {"across the 32-bit wrap", true, (1ULL << 32) - 10000, 60, kAfterWrap, 250},
        {"the longest cycle", true, 1000, 3ULL * 0x7FFFFFFF, 1000 + 3ULL * 0x7FFFFFFF * 500, 500},
        {"a clock behind the start", true, 5000, 60, 4000, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CycleProgress(c.running, c.start, c.cycleSeconds, c.now), c.perMille) << c.what;
}

TEST(TileProgress, RemainingSecondsCountDownToOneThenZero)
{
    const struct {
        ULONGLONG deadline, now;
        int seconds;
    } cases[] = {
        {300000, 500, 299},  // 4:59
        {1200, 1000, 1},     // less than a second left still shows 0:01
        {1000, 1000, 0},
        {0, 1000, 0},        // no deadline
        {kAfterWrap + 60000, kAfterWrap, 60},
    };
    for (const auto& c : cases) EXPECT_EQ(RemainingSeconds(c.deadline, c.now), c.seconds) << c.deadline << " at " << c.now;
}

} // namespace
