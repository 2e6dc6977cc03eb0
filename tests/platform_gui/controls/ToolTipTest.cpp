// The tooltip control: a tip shows once the pointer rested in a tool for the initial delay, below
// the pointer, with that tool's text; it goes when the pointer leaves the tool, a button goes down
// (and stays away until the tool is left) or the pop delay ends. Without TTS_ALWAYSTIP it shows
// only while the tool window's top-level window is active.
#include "tests/platform_gui/ControlTestSupport.h"

#include "platform/gui/controls/CToolTipCtrl.h"
#include "platform/gui/WinControls.h"

using namespace guitest;

namespace {

// Runs a tooltip against a test clock, so delays are exact and nothing really waits. Make builds
// the window, the tip and two tools and must come first in each test, as the style differs between
// them. The window relays its mouse messages to the tip, Wait moves the clock and pumps, and Shown
// and Text read the outcome.
class ToolTipTest : public ControlTest {
protected:
    void Make(DWORD style)
    {
        window.CreateTop(RECT{100, 100, 400, 300});
        ::SetActiveWindow(window);
        ASSERT_TRUE(tip.Create(&window, style));
        // In client coordinates, with a gap of 10 pixels between the tools and free space around
        // them.
        const RECT first{0, 0, 50, 50};
        const RECT second{60, 0, 110, 50};
        ASSERT_TRUE(tip.AddTool(&window, "Erster", &first, 1));
        ASSERT_TRUE(tip.AddTool(&window, "Zweiter", &second, 2));
        window.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            // The tip learns of the pointer only through these relayed messages; a button release
            // is not passed on.
            if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN) {
                MSG msg{window.m_hWnd, message, wParam, lParam};
                tip.RelayEvent(&msg);
            }
            return false;
        };
    }
    void TearDown() override
    {
        // The tip goes before the window it was created for. The handles are tested because Make
        // may have stopped early.
        if (tip.m_hWnd) tip.DestroyWindow();
        if (window.m_hWnd) window.DestroyWindow();
    }
    void Wait(ULONGLONG ms)
    {
        // Moving the clock alone shows nothing: the timers now due take effect while messages are
        // pumped.
        clock.Advance(ms);
        Pump();
    }
    bool Shown() const { return tip.IsWindowVisible() != FALSE; }
    CString Text() const
    {
        CString text;
        tip.GetWindowText(text);
        return text;
    }

    ProbeWnd window;
    CToolTipCtrl tip;
};

TEST_F(ToolTipTest, ATipShowsWhereThePointerRestsAndFollowsTheTools)
{
    Make(TTS_ALWAYSTIP);
    EXPECT_EQ(tip.GetToolCount(), 2);
    MouseMove(At(window, 20, 20));
    // The delay is 500 ms. The move after 499 ms starts it over, so the tip is due 500 ms after
    // that move, 999 ms after the first is too early by the same rule only if the pointer moved
    // again.
    Wait(499);
    EXPECT_FALSE(Shown()) << "not before the initial delay";
    MouseMove(At(window, 22, 20));
    Wait(499);
    EXPECT_FALSE(Shown()) << "a move starts the delay again";
    Wait(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(), "Erster");
    RECT r{};
    tip.GetWindowRect(&r);
    // The window starts at 100 and the pointer is at 22 inside it, so the tip's left edge is at
    // the pointer.
    EXPECT_EQ(r.left, 122);
    EXPECT_GT(r.top, 120) << "below the pointer";

    MouseMove(At(window, 80, 20));
    // No Wait in between: the tip is hidden while the move itself is handled.
    EXPECT_FALSE(Shown()) << "another tool: the tip goes";
    Wait(500);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Zweiter");

    MouseMove(At(window, 200, 150));
    Wait(100);
    EXPECT_FALSE(Shown()) << "off every tool";
    Wait(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, AButtonPressHidesTheTipUntilTheToolIsLeft)
{
    Make(TTS_ALWAYSTIP);
    MouseMove(At(window, 20, 20));
    Wait(500);
    ASSERT_TRUE(Shown());
    MouseDown(At(window, 20, 20));
    EXPECT_FALSE(Shown());
    MouseUp(At(window, 20, 20));
    // Still inside the pressed tool, so this move must not start the delay again, even with twice
    // the time given.
    MouseMove(At(window, 21, 20));
    Wait(1000);
    EXPECT_FALSE(Shown());
    MouseMove(At(window, 80, 20));
    Wait(500);
    EXPECT_TRUE(Shown()) << "a new tool shows again";
}

TEST_F(ToolTipTest, ATipGoesAfterThePopDelay)
{
    Make(TTS_ALWAYSTIP);
    MouseMove(At(window, 20, 20));
    Wait(500);
    ASSERT_TRUE(Shown());
    // 4900 and 100 make the pop delay of 5000 ms, counted from when the tip appeared.
    Wait(4900);
    EXPECT_TRUE(Shown());
    Wait(100);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, WithoutAlwaysTipAnInactiveWindowShowsNone)
{
    Make(0);
    ProbeWnd other;
    // Placed to the right of the tool window, so that it takes the activation without covering the
    // tools.
    other.CreateTop(RECT{450, 100, 600, 200});
    ::SetActiveWindow(other);
    MouseMove(At(window, 20, 20));
    Wait(600);
    EXPECT_FALSE(Shown());
    ::SetActiveWindow(window);
    // A new move starts the delay once more, now with the window active.
    MouseMove(At(window, 21, 20));
    Wait(500);
    EXPECT_TRUE(Shown());
    // Removes the tool whose tip is showing, so the tip has to go at once.
    tip.DelTool(&window, 1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tip.GetToolCount(), 1);
    other.DestroyWindow();
}

} // namespace
