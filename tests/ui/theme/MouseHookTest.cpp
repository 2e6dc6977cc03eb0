// The mouse hook and the button base: one posted move with a point outside when the cursor
// leaves a registered window, driven by synthetic pointer moves on the off-screen host.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/gui/WinControls.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/theme/HookButton.h"
#include "ui/theme/MouseHook.h"

namespace {

// Moves a synthetic pointer over a parent with one button and looks at the moves the button
// receives. Subclassing the button registers it with the hook; when the pointer then leaves it,
// the hook posts a move, which reaches WindowProc and the list only when the host pumps. The list
// therefore mixes ordinary moves with posted ones, and MovesOutside tells them apart by their
// point. The hook's records and its last position outlive a test, so the fixture sets a known
// position and removes the records at the end.
constexpr UINT kButtonId = 1001;
const RECT kButton{40, 30, 140, 80};  // in the parent's client area; the parent stands at (0, 0)

// A button base that keeps the points of the moves it gets.
class RecordingButton : public HookButton {
public:
    std::vector<POINT> moves;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class handles the message, which then gets it unchanged.
        if (message == WM_MOUSEMOVE) moves.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return HookButton::WindowProc(message, wParam, lParam);
    }
};

class MouseHookTest : public uitest::UiTest {
protected:
    MouseHookTest()
    {
        parent.CreateTop(RECT{0, 0, 300, 200});
        ::CreateWindowEx(0, "Button", "hover", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kButton.left, kButton.top,
                         kButton.right - kButton.left, kButton.bottom - kButton.top, parent.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kButtonId)), nullptr, nullptr);
        // Start from a point the hook has not seen last, whatever an earlier test left.
        host.MoveMouse(POINT{299, 199});
        // Two different points, so at least one is a change wherever the pointer was. The final
        // one lies outside the button, which ends at (140, 80).
        host.MoveMouse(POINT{250, 150});
    }
    // Without an argument this drops all records and the hook with them, so the next test starts
    // with none.
    ~MouseHookTest() override { RemoveMouseHookWnd(); }

    int MovesOutside() const
    {
        int outside = 0;
        // The button's client is 100 x 50, and its right and bottom edges already count as
        // outside.
        for (POINT p : button.moves)
            if (!::PtInRect(&kClient, p)) ++outside;
        return outside;
    }

    guitest::ProbeWnd parent;
    RecordingButton button;
    const RECT kClient{0, 0, kButton.right - kButton.left, kButton.bottom - kButton.top};
};

TEST_F(MouseHookTest, LeavingTheButtonOntoItsParentPostsOneMoveOutsideIt)
{
    ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &parent));
    EXPECT_TRUE(IsMouseHookInstalled());
    host.MoveMouse(POINT{60, 40});
    host.MoveMouse(POINT{61, 41});
    EXPECT_EQ(MovesOutside(), 0) << "moves within the button get nothing from the hook";
    const size_t inside = button.moves.size();
    EXPECT_EQ(inside, 2u);

    host.MoveMouse(POINT{200, 150});
    // The move is posted, not sent, so it waits in the queue until this call.
    host.Pump();
    ASSERT_EQ(button.moves.size(), inside + 1);
    // The screen point (200, 150) becomes (160, 120) in the button, beyond its 100 x 50.
    EXPECT_EQ(button.moves.back().x, 200 - kButton.left) << "the point in the button's client coordinates";
    EXPECT_EQ(button.moves.back().y, 150 - kButton.top);

    host.MoveMouse(POINT{200, 150});
    host.MoveMouse(POINT{210, 160});
    host.Pump();
    EXPECT_EQ(button.moves.size(), inside + 1) << "left once; the same position again does nothing";
}

TEST_F(MouseHookTest, AMoveToThePositionLastSeenDoesNothing)
{
    ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &parent));
    host.MoveMouse(POINT{60, 40});
    // Moves the window away from under a resting pointer. The position is compared before the
    // windows are looked at, so the repeated move finds nothing to do.
    button.MoveWindow(200, 120, 50, 50);  // the cursor is now outside, but has not moved
    host.MoveMouse(POINT{60, 40});
    host.Pump();
    EXPECT_EQ(MovesOutside(), 0);
    host.MoveMouse(POINT{61, 40});
    host.Pump();
    EXPECT_EQ(MovesOutside(), 1) << "the next position is looked at";
}

TEST_F(MouseHookTest, LeavingToTheLeftKeepsTheNegativeCoordinate)
{
    ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &parent));
    host.MoveMouse(POINT{50, 50});
    host.MoveMouse(POINT{10, 50});
    host.Pump();
    ASSERT_EQ(MovesOutside(), 1);
    // 10 - 40 is -30. The coordinate travels in 16 bits and has to be read with its sign; unsigned
    // it would be 65506.
    EXPECT_EQ(button.moves.back().x, 10 - kButton.left);
}

TEST_F(MouseHookTest, TheHookGoesWithTheLastWindowAndComesBackWithTheNext)
{
    ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &parent));
    // With the button there are now three records. The first removal leaves two, the button's
    // destruction one, and the last removal none, which takes the hook away.
    EXPECT_TRUE(AddMouseHookWnd(&parent));
    EXPECT_TRUE(AddMouseHookWnd(&parent)) << "twice: two records";
    RemoveMouseHookWnd(&parent);
    button.DestroyWindow();
    EXPECT_TRUE(IsMouseHookInstalled()) << "one record of the parent is left";
    RemoveMouseHookWnd(&parent);
    EXPECT_FALSE(IsMouseHookInstalled()) << "the last record took the hook with it";

    EXPECT_TRUE(AddMouseHookWnd(&parent));
    EXPECT_TRUE(IsMouseHookInstalled());
    RemoveMouseHookWnd();
    EXPECT_FALSE(IsMouseHookInstalled());
    // A hook installed this way has no record to go with, so the fixture's call without an
    // argument removes it.
    EXPECT_TRUE(AddMouseHookWnd()) << "the hook alone, without a window";
    EXPECT_TRUE(IsMouseHookInstalled());
}

TEST_F(MouseHookTest, AWindowThatIsGoneIsSkippedAndOtherThreadsAreRefused)
{
    guitest::ProbeWnd child;
    child.CreateChild(&parent, RECT{150, 100, 200, 150}, 7);
    ASSERT_TRUE(AddMouseHookWnd(&child));
    host.MoveMouse(POINT{160, 110});
    // Kept because the handle in the object is cleared when its window is destroyed.
    const HWND gone = child.m_hWnd;
    ::DestroyWindow(gone);
    // Here the hook meets the dead handle. There is no value to compare: the test has to get
    // through this move and the pump.
    host.MoveMouse(POINT{20, 20});  // leaves the record of a window that is no more
    host.Pump();

    // Starts as true, so the false below can only come from the call. The join makes sure the
    // worker is done before the value is read.
    bool fromWorker = true;
    std::thread([&] { fromWorker = AddMouseHookWnd(); }).join();
    EXPECT_FALSE(fromWorker) << "the hook belongs to the thread that installed it";
}

} // namespace
