// Timers on the test clock.
#include "tests/support/GuiTestSupport.h"

using namespace guitest;

namespace {

class TimerTest : public GuiTest {
protected:
    ProbeWnd window;
    std::vector<UINT_PTR> ticks;
    void SetUp() override
    {
        window.CreateTop(RECT{0, 0, 50, 50});
        // The timer's id arrives in wParam and is logged. Returning true for WM_TIMER keeps it
        // from default handling, while other messages pass on.
        window.onMessage = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
            if (m == WM_TIMER) ticks.push_back(w);
            return m == WM_TIMER;
        };
    }
    // Moving the clock delivers nothing by itself; due ticks arrive during the pump.
    void Advance(ULONGLONG ms)
    {
        clock.Advance(ms);
        host.Pump();
    }
};

TEST_F(TimerTest, FiresWhenItsTimeHasComeAndMissedTicksCollapseIntoOne)
{
    ASSERT_EQ(window.SetTimer(7, 1000), 7u);
    Advance(999);
    EXPECT_TRUE(ticks.empty());
    Advance(1);
    EXPECT_EQ(ticks, (std::vector<UINT_PTR>{7}));
    // Five periods pass in one step, from 1000 to 6000, yet one tick arrives. The next is due at
    // 7000.
    Advance(5000);
    EXPECT_EQ(ticks.size(), 2u) << "a timer does not queue up the ticks it missed";
    Advance(999);
    EXPECT_EQ(ticks.size(), 2u) << "the next tick counts from the last one delivered";
    Advance(1);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, KillingOrResettingATimerAndDestroyingItsWindowStopIt)
{
    window.SetTimer(1, 100);
    window.SetTimer(2, 250);
    Advance(100);
    window.SetTimer(1, 1000);  // the same id again: a new period from now
    EXPECT_TRUE(window.KillTimer(2));
    EXPECT_FALSE(window.KillTimer(2));
    // Time is now 1000. The restarted timer is due at 1100, and the killed one would have fired at
    // 250.
    Advance(900);
    EXPECT_EQ(ticks, (std::vector<UINT_PTR>{1}));
    Advance(100);
    EXPECT_EQ(ticks, (std::vector<UINT_PTR>{1, 1}));
    window.DestroyWindow();
    Advance(5000);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(TimerTest, TimersComeInTheOrderTheyFallDue)
{
    window.SetTimer(30, 300);
    window.SetTimer(10, 100);
    window.SetTimer(20, 200);
    // One step makes all three due in the same pump, so their order must come from their due
    // times, not from the order of creation.
    clock.Advance(300);
    host.Pump();
    EXPECT_EQ(ticks, (std::vector<UINT_PTR>{10, 20, 30}));
}

} // namespace
