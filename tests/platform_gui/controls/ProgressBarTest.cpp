// The progress bar: its range and position as they read back, messages sent from a worker, and
// how much of it is filled.
#include <atomic>
#include <thread>
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"

using namespace guitest;

namespace {

// Sends a progress bar its messages and checks the answers, then reads pixels to see how much is
// filled. The bar is a child of `parent`, made anew by MakeBar in each test; Range and Pos read
// its state back through messages. Painting needs a Pump before pixels are read, and messages from
// another thread need the test's thread to pump while they wait.
class ProgressBarTest : public ControlTest {
protected:
    void SetUp() override { parent.CreateTop(RECT{0, 0, 400, 300}); }

    HWND MakeBar(int width = 202, int height = 14)
    {
        return CreateWindowEx(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 20, 20, width, height,
                              parent.m_hWnd, reinterpret_cast<HMENU>(49175), nullptr, nullptr);
    }
    static PBRANGE Range(HWND bar)
    {
        // Values no test expects, so a field the control failed to fill in shows up.
        PBRANGE range{-7, -7};
        SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    static int Pos(HWND bar) { return static_cast<int>(SendMessage(bar, PBM_GETPOS, 0, 0)); }

    ProbeWnd parent;
};

TEST_F(ProgressBarTest, ThePositionStaysInsideTheRangeAndReadsBack)
{
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Range(bar).iLow, 0);
    EXPECT_EQ(Range(bar).iHigh, 100) << "a new bar counts to 100";

    // The old limits come back packed as two 16-bit halves, which is why ranges like 70000 are
    // read with PBM_GETRANGE instead.
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE32, 0, 70000), MAKELONG(0, 100)) << "the range before";
    EXPECT_EQ(Range(bar).iHigh, 70000) << "a range beyond 16 bits";
    // With FALSE the message returns the high limit; with TRUE, as in Range, the low one.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, 0), 70000);
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 41000, 0), 0) << "the position before";
    EXPECT_EQ(Pos(bar), 41000);

    const struct {
        int set;
        int stays;
    } positions[] = {{70001, 70000}, {-5, 0}, {70000, 70000}};
    for (const auto& p : positions) {
        SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(p.set), 0);
        EXPECT_EQ(Pos(bar), p.stays) << p.set;
    }

    // The loop left the position at 70000, so it has to come down to the new limit without a
    // PBM_SETPOS.
    SendMessage(bar, PBM_SETRANGE32, 0, 300);
    EXPECT_EQ(Pos(bar), 300) << "a smaller range moves the position in";
    SendMessage(bar, PBM_SETRANGE32, 0, 0);
    SendMessage(bar, PBM_SETPOS, 12, 0);
    EXPECT_EQ(Pos(bar), 0) << "an empty range, as a version reply without a size gives";
    SendMessage(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(-5));
    SendMessage(bar, PBM_SETPOS, 3, 0);
    EXPECT_EQ(Pos(bar), 0) << "an inverted range holds the position at its low end";
}

TEST_F(ProgressBarTest, AWorkersSentMessagesMoveTheBar)
{
    HWND bar = MakeBar();
    std::vector<LRESULT> before;
    // Written last by the worker, so a value of 0 or more means every message was answered and
    // `before` is complete.
    std::atomic<int> readBack{-1};
    std::thread worker([&] {
        SendMessage(bar, PBM_SETRANGE32, 0, 40);
        // Sets 4, 16, 28 and 40; each call returns the position it replaces, so the list starts
        // with 0 and ends with 28.
        for (int kib = 4; kib <= 40; kib += 12) before.push_back(SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(kib), 0));
        readBack = static_cast<int>(SendMessage(bar, PBM_GETPOS, 0, 0));
    });
    // A message sent across threads blocks the sender until this thread handles it. Joining before
    // pumping would leave both waiting for each other.
    ASSERT_TRUE(PumpUntil([&] { return readBack >= 0; }));
    worker.join();
    EXPECT_EQ(before, (std::vector<LRESULT> {0, 4, 16, 28}));
    EXPECT_EQ(readBack, 40);
    EXPECT_EQ(Pos(bar), 40);
    EXPECT_EQ(Range(bar).iHigh, 40);
}

TEST_F(ProgressBarTest, TheFilledPartFollowsThePosition)
{
    HWND bar = MakeBar(202, 14);  // 200 pixels inside the border
    SendMessage(bar, PBM_SETRANGE32, 0, 8);
    // 2 of 8 is a quarter: 50 of the 200 inner pixels. Column 0 is the border, so columns 1 to 50
    // are filled and 51 is the first empty one.
    SendMessage(bar, PBM_SETPOS, 2, 0);
    Pump();
    const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
    // Row 7 is half way down the 14 pixels, clear of the upper and lower border.
    const auto pixel = [&](int x) { return platform::gui::WindowPixel(bar, x, 7); };
    EXPECT_EQ(pixel(1), fill);
    EXPECT_EQ(pixel(50), fill) << "a quarter of 200 pixels";
    EXPECT_NE(pixel(51), fill);
    EXPECT_EQ(pixel(51), pixel(199)) << "the rest is the empty trough";
    EXPECT_NE(pixel(0), pixel(51)) << "a border";

    SendMessage(bar, PBM_SETPOS, 8, 0);
    Pump();
    // The last column inside the border; 201 is the border itself.
    EXPECT_EQ(pixel(200), fill) << "full";
    SendMessage(bar, PBM_SETRANGE32, 5, 5);
    Pump();
    EXPECT_NE(pixel(1), fill) << "no range: nothing filled";
}

} // namespace
