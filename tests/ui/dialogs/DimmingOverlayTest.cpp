// The dimming overlay with option entry 7 switched on for the test: the stack of overlays, the
// dialogs that push and pop them (modeless, modal and nested), what the screen shows through
// them (dimmed-dialogs.png in the build folder), the input that passes through, the pages that
// never dim, and the frame's and the application's end.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/window/CWinApp.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/CDarkWnd.h"

namespace {

using uitest::Near;
using uitest::TestDialog;

constexpr unsigned kDimOption = 7;
constexpr UINT kOuterTemplate = 61001;
constexpr UINT kInnerTemplate = 61003;
// Leaves a strip of 10 pixels of desktop at the left and top, where the tests can see that nothing
// beside the main window is dimmed.
constexpr RECT kMainRect{10, 10, 630, 470};

// The visible top-level windows of the layered kind: the overlays on the screen.
std::vector<HWND> LayeredWindowsShown()
{
    // EnumWindows takes a plain function, so the lambda captures nothing and gets the vector
    // through the LPARAM. Returning TRUE carries the search on to the next window.
    std::vector<HWND> shown;
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (::IsWindowVisible(hwnd) && (::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Null stands for two cases: no overlay at this index, or an overlay that has no window.
HWND OverlayAt(int index)
{
    CDarkWnd* overlay = DarkWndStack::GetAt(index);
    return overlay ? overlay->m_hWnd : nullptr;
}

// True when a lies above b among the top-level windows.
bool Above(HWND a, HWND b)
{
    // Walks down the z-order from a. The search starts below a, so a window does not lie above
    // itself.
    for (HWND below = ::GetWindow(a, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
        if (below == b) return true;
    return false;
}

RECT WindowRect(HWND hwnd)
{
    // Stays all zero when the window no longer exists.
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What the layer makes of a colour under the overlay: 0x020202 laid over it at alpha 160.
COLORREF Dimmed(COLORREF c)
{
    // For white, each channel gives (255 * 95 + 2 * 160) / 255 = 96, or 0x60: this is the 0x606060
    // expected of the main window below. Black comes out as 1.
    const auto channel = [](int v) { return (v * (255 - CDarkWnd::kAlpha) + 2 * CDarkWnd::kAlpha) / 255; };
    return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

// A test dialog that runs one step while a dialog it owns waits for input (its modal loop's
// WM_ENTERIDLE comes to its owner).
class OwnerDialog : public TestDialog {
public:
    using TestDialog::TestDialog;
    std::function<void(HWND owned)> whileOwnedWaits;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A modal dialog sends this message to its owner when its queue has run empty, with its
        // own window in lParam. The test can thus act at a moment when the dialog is fully up and
        // waiting.
        if (message == WM_ENTERIDLE && whileOwnedWaits) {
            // The step is moved out and the member cleared before it runs, so it runs once even if
            // it lets in another idle message. The explicit null is needed because a moved-from
            // std::function may still hold something.
            auto step = std::move(whileOwnedWaits);
            whileOwnedWaits = nullptr;
            // The step may end the dialog; the empty message posted afterwards wakes its loop,
            // which would otherwise go on waiting for input.
            step(reinterpret_cast<HWND>(lParam));
            ::PostMessage(reinterpret_cast<HWND>(lParam), WM_NULL, 0, 0);
            return 0;
        }
        return TestDialog::WindowProc(message, wParam, lParam);
    }
};

// A white main window, smaller than the screen, as the application's main window.
class DimmingOverlayTest : public uitest::UiTest {
protected:
    // Switches the option on before any dialog is made and puts up the main window that the
    // overlays take their place from.
    DimmingOverlayTest()
    {
        SetUniOption(kDimOption, 1);
        main.onMessage = [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            // The window paints itself white so that dimming can be calculated. Returning false
            // leaves other messages to the usual handling; true together with result = TRUE
            // reports the background as erased.
            if (message != WM_ERASEBKGND) return false;
            RECT client{};
            main.GetClientRect(&client);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&client, 0xFFFFFF);
            result = TRUE;
            return true;
        };
        main.CreateTop(kMainRect);
        app.m_pMainWnd = &main;
    }
    ~DimmingOverlayTest() override
    {
        // The overlays go while their main window still exists; the members are destroyed only
        // after this body.
        DarkWndStack::Clear();
        app.m_pMainWnd = nullptr;
    }

    CWinApp app;
    guitest::ProbeWnd main;
};

// Walks the stack through its whole life without dialogs: pop on empty, two pushes, a pop that
// brings back the lower overlay, and Clear with two on the stack.
TEST_F(DimmingOverlayTest, OnlyTheTopOverlayOfTheStackIsShown)
{
    EXPECT_FALSE(DarkWndStack::Pop()) << "an empty stack";

    ASSERT_TRUE(DarkWndStack::Push(nullptr));
    ASSERT_TRUE(DarkWndStack::Push(nullptr));
    ASSERT_EQ(DarkWndStack::GetCount(), 2);
    const HWND a = OverlayAt(0), b = OverlayAt(1);
    EXPECT_EQ(LayeredWindowsShown(), std::vector<HWND>{b});
    EXPECT_TRUE(SameRect(WindowRect(b), kMainRect));
    EXPECT_EQ(::GetWindow(b, GW_OWNER), main.m_hWnd) << "no owner given: the main window";
    BYTE alpha = 0;
    // Starts at 1 so that the 0 expected below must have come from the call.
    COLORREF key = 1;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(b, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 160);
    EXPECT_EQ(key, 0u);
    // Both flags together: pixels in the key colour, black, are not shown at all, and the others
    // are blended at alpha 160. The overlay's own 0x020202 is close to black but not equal to it,
    // so it does dim.
    EXPECT_EQ(flags, DWORD{LWA_COLORKEY | LWA_ALPHA});
    // On a layered window this style lets mouse input through to what lies below.
    EXPECT_TRUE(::GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_FALSE(::GetWindowLong(b, GWL_STYLE) & WS_BORDER);
    EXPECT_NE(::GetActiveWindow(), b) << "an overlay never takes the activation";

    EXPECT_TRUE(DarkWndStack::Pop());
    EXPECT_FALSE(::IsWindow(b));
    EXPECT_EQ(LayeredWindowsShown(), std::vector<HWND>{a}) << "the one below is shown again";

    ASSERT_TRUE(DarkWndStack::Push(nullptr));
    DarkWndStack::Clear();
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
    EXPECT_TRUE(LayeredWindowsShown().empty());
    EXPECT_FALSE(DarkWndStack::Pop());
}

// Owner and covered area are separate matters: the owner sets the place in the z-order, the main
// window the size. The small window is 120 by 80 pixels, yet its overlay spans the whole of
// kMainRect.
TEST_F(DimmingOverlayTest, TheOverlayCoversTheMainWindowAlsoForASmallOwner)
{
    guitest::ProbeWnd small;
    small.CreateTop(RECT{200, 150, 320, 230}, WS_POPUP | WS_VISIBLE, &main);
    ASSERT_TRUE(DarkWndStack::Push(&small));
    const HWND overlay = OverlayAt(0);
    EXPECT_TRUE(SameRect(WindowRect(overlay), kMainRect));
    EXPECT_EQ(::GetWindow(overlay, GW_OWNER), small.m_hWnd);

    // The owner goes first, and its overlay with it: the stack then only frees the object.
    small.DestroyWindow();
    EXPECT_FALSE(::IsWindow(overlay));
    // Pop still reports success, as the entry was on the stack although its window had gone.
    EXPECT_TRUE(DarkWndStack::Pop());
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
}

TEST_F(DimmingOverlayTest, WithoutAMainWindowTheOverlayHasNoWindowAndIsStillPopped)
{
    app.m_pMainWnd = nullptr;
    TestDialog dialog(kInnerTemplate);
    ASSERT_TRUE(dialog.Create(kInnerTemplate));
    // The entry counts even without a window. The dialog's end can therefore pop what its start
    // pushed, and the two stay balanced.
    ASSERT_EQ(DarkWndStack::GetCount(), 1);
    EXPECT_EQ(OverlayAt(0), nullptr);
    dialog.DestroyWindow();
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
}

TEST_F(DimmingOverlayTest, WithTheOptionOffNoDialogDimsOrPops)
{
    // Overrides the fixture's setting. The push below still succeeds, so it is the dialogs that
    // heed the option and not the stack.
    SetUniOption(kDimOption, 0);
    ASSERT_TRUE(DarkWndStack::Push(nullptr));  // someone else's
    {
        TestDialog dialog(kInnerTemplate, &main);
        ASSERT_TRUE(dialog.Create(kInnerTemplate, &main));
        dialog.ShowWindow(SW_SHOW);
        EXPECT_EQ(DarkWndStack::GetCount(), 1);
    }
    // Checked after the block, when the dialog has been destroyed and would have popped.
    EXPECT_EQ(DarkWndStack::GetCount(), 1) << "a dialog that pushed nothing pops nothing";
}

TEST_F(DimmingOverlayTest, NestedDialogsDimEverythingBelowTheNewestOnce)
{
    host.Pump();
    // Near the lower left corner of the main window, away from both dialogs; the other point lies
    // on the desktop strip outside kMainRect.
    const POINT onMain{20, 460};
    const POINT offMain{5, 5};
    const COLORREF desktop = host.ScreenPixel(offMain.x, offMain.y);
    ASSERT_EQ(host.ScreenPixel(onMain.x, onMain.y), 0xFFFFFFu);

    TestDialog outer(kOuterTemplate, &main);
    ASSERT_TRUE(outer.Create(kOuterTemplate, &main));
    // Fixed positions keep the dialogs away from the probed points. Size, z-order and activation
    // are left alone.
    outer.SetWindowPos(nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    outer.ShowWindow(SW_SHOW);
    host.Pump();
    const RECT outerRect = WindowRect(outer.m_hWnd);
    // 40 pixels down from the window's corner gets below the caption.
    const POINT onOuter{outerRect.left + 20, outerRect.top + 40};
    const COLORREF outerColour = host.ScreenPixel(onOuter.x, onOuter.y);
    EXPECT_TRUE(Near(host.ScreenPixel(onMain.x, onMain.y), 0x606060, 2)) << std::hex << host.ScreenPixel(onMain.x, onMain.y);
    EXPECT_EQ(host.ScreenPixel(offMain.x, offMain.y), desktop) << "only the main window is covered";
    EXPECT_NE(outerColour, Dimmed(outerColour)) << "the dialog lies above its overlay";

    TestDialog inner(kInnerTemplate, &outer);
    ASSERT_TRUE(inner.Create(kInnerTemplate, &outer));
    inner.SetWindowPos(nullptr, 260, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    inner.ShowWindow(SW_SHOW);
    ASSERT_EQ(DarkWndStack::GetCount(), 2);
    CDarkWnd* top = DarkWndStack::GetAt(1);
    // Cut-outs are given in screen coordinates. The point onMain, (20, 460), lies within this
    // rectangle only when read that way: counted from the overlay's corner at (10, 10) it would be
    // (10, 450), left of 12.
    top->CutOuts().Add(RECT{12, 440, 40, 468});
    // Asks for a repaint with the new cut-out; Pump then carries it out before the screen is read.
    top->Invalidate();
    host.Pump();
    EXPECT_TRUE(host.WriteScreenPng(std::string(VEK_BINARY_DIR) + "/dimmed-dialogs.png"));

    EXPECT_EQ(LayeredWindowsShown(), std::vector<HWND>{top->m_hWnd});
    EXPECT_TRUE(Near(host.ScreenPixel(onOuter.x, onOuter.y), Dimmed(outerColour), 2)) << "the outer dialog is dimmed";
    // 30 pixels to the right is outside the cut-out. Two overlays on top of each other would turn
    // 0x60 into (96 * 95 + 320) / 255 = 37, or 0x25, far beyond the tolerance of 2.
    EXPECT_TRUE(Near(host.ScreenPixel(onMain.x + 30, onMain.y), 0x606060, 2)) << "once, not twice";
    EXPECT_EQ(host.ScreenPixel(onMain.x, onMain.y), 0xFFFFFFu) << "under the cut-out";
    const RECT innerRect = WindowRect(inner.m_hWnd);
    const POINT onInner{innerRect.left + 20, innerRect.top + 40};
    EXPECT_EQ(host.ScreenPixel(onInner.x, onInner.y), 0xFFFFFFu) << "the newest dialog is clear";

    // The dialogs end in reverse order, and each end takes one overlay off: first the outer dialog
    // is clear again with the main window still dimmed, then the main window is white.
    inner.DestroyWindow();
    host.Pump();
    EXPECT_EQ(host.ScreenPixel(onOuter.x, onOuter.y), outerColour);
    EXPECT_TRUE(Near(host.ScreenPixel(onMain.x, onMain.y), 0x606060, 2)) << "the outer dialog's overlay again";
    outer.DestroyWindow();
    host.Pump();
    EXPECT_EQ(host.ScreenPixel(onMain.x, onMain.y), 0xFFFFFFu);
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
}

TEST_F(DimmingOverlayTest, AClickOnTheOverlayReachesTheWindowBelow)
{
    TestDialog dialog(kInnerTemplate, &main);
    ASSERT_TRUE(dialog.Create(kInnerTemplate, &main));
    // Moves the dialog away from the point clicked below, so that only the overlay lies between
    // the click and the main window.
    dialog.SetWindowPos(nullptr, 320, 290, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog.ShowWindow(SW_SHOW);
    host.Pump();
    // Drops the messages from the set-up, so the counts belong to this one click.
    main.seen.clear();
    host.Click(POINT{40, 40});
    EXPECT_EQ(main.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(main.Count(WM_LBUTTONUP), 1);
}

// Control passes inwards and back: outer.DoModal waits, the script's step runs and calls
// inner.DoModal, whose idle message reaches outer and runs whileOwnedWaits. That ends the inner
// dialog, the script's step goes on after its DoModal and at last ends the outer one.
TEST_F(DimmingOverlayTest, NestedModalDialogsStackAndUnstackTheirOverlays)
{
    OwnerDialog outer(kOuterTemplate, &main);
    TestDialog inner(kInnerTemplate, &outer);
    bool innerChecked = false;
    outer.whileOwnedWaits = [&](HWND innerHwnd) {
        ASSERT_EQ(DarkWndStack::GetCount(), 2);
        const HWND outerOverlay = OverlayAt(0), innerOverlay = OverlayAt(1);
        EXPECT_EQ(LayeredWindowsShown(), std::vector<HWND>{innerOverlay});
        EXPECT_EQ(::GetWindow(innerOverlay, GW_OWNER), outer.m_hWnd) << "the inner one dims the outer dialog";
        // From top to bottom the order must be inner dialog, its overlay, outer dialog, its
        // overlay, main window. Each neighbouring pair is checked.
        EXPECT_TRUE(Above(innerHwnd, innerOverlay));
        EXPECT_TRUE(Above(innerOverlay, outer.m_hWnd));
        EXPECT_TRUE(Above(outer.m_hWnd, outerOverlay));
        EXPECT_TRUE(Above(outerOverlay, main.m_hWnd));
        EXPECT_EQ(::GetActiveWindow(), innerHwnd);
        innerChecked = true;
        inner.EndDialog(IDOK);
    };
    guitest::ModalScript script(main, {[&](HWND outerHwnd) {
        EXPECT_EQ(DarkWndStack::GetCount(), 1);
        EXPECT_TRUE(Above(outerHwnd, OverlayAt(0)));
        EXPECT_EQ(::GetActiveWindow(), outerHwnd);
        EXPECT_EQ(inner.DoModal(), IDOK);
        ASSERT_EQ(DarkWndStack::GetCount(), 1);
        EXPECT_EQ(LayeredWindowsShown(), std::vector<HWND>{OverlayAt(0)}) << "the outer overlay again";
        EXPECT_TRUE(Above(outerHwnd, OverlayAt(0)));
        EXPECT_EQ(::GetActiveWindow(), outerHwnd);
        outer.EndDialog(IDOK);
    }});
    EXPECT_EQ(outer.DoModal(), IDOK);
    // Without this, a step that was never run would let its checks go missing unnoticed.
    EXPECT_TRUE(innerChecked);
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
    EXPECT_TRUE(LayeredWindowsShown().empty());
}

// The framework's own main frame as the main window.
class DimmingFrameTest : public frametest::FrameTest {
protected:
    // Set before the frame and its dialogs are made, as they find the option already on.
    DimmingFrameTest() { SetUniOption(kDimOption, 1); }
    ~DimmingFrameTest() override
    {
        DarkWndStack::Clear();
        app.m_pMainWnd = nullptr;
    }
    // The overlays take their place from the application's main window, so the frame has to be
    // registered there once MakeFrame has created it.
    frametest::TestFrame& MakeMainFrame()
    {
        MakeFrame();
        app.m_pMainWnd = frame;
        return *frame;
    }

    frametest::TestApp app;
};

// The option is on, so the empty stack shows that a page is exempt.
TEST_F(DimmingFrameTest, APageNeverDims)
{
    ASSERT_TRUE(MakeMainFrame().ShowPage(1, false));
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
    EXPECT_TRUE(LayeredWindowsShown().empty());
}

TEST_F(DimmingFrameTest, TheFramesEndTakesEveryOverlayAway)
{
    MakeMainFrame();
    TestDialog dialog(kInnerTemplate, frame);
    ASSERT_TRUE(dialog.Create(kInnerTemplate, frame));
    // Puts an overlay on the stack that belongs to no dialog; the frame's end has to remove this
    // one too.
    ASSERT_TRUE(DarkWndStack::Push(nullptr));
    ASSERT_EQ(DarkWndStack::GetCount(), 2);
    // The handles are noted beforehand, because an emptied stack can no longer supply them.
    const HWND overlays[] = {OverlayAt(0), OverlayAt(1)};
    DestroyFrame();
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
    for (HWND overlay : overlays) EXPECT_FALSE(::IsWindow(overlay));
}

// The frame owns outer, and outer owns inner, so the idle messages chain: the frame's handler
// starts inner, and outer's step then sends the exit command with both loops running. Each DoModal
// must return IDCANCEL, and each overlay must be gone.
TEST_F(DimmingFrameTest, AnExitRequestInNestedModalDialogsLeavesNoOverlay)
{
    MakeMainFrame();
    // Kept as a handle, since it is still needed after the frame's window has been destroyed.
    const HWND frameHwnd = frame->m_hWnd;
    OwnerDialog outer(kOuterTemplate, frame);
    TestDialog inner(kInnerTemplate, &outer);
    outer.whileOwnedWaits = [&](HWND) {
        ASSERT_EQ(DarkWndStack::GetCount(), 2);
        ::SendMessage(frameHwnd, WM_COMMAND, ID_APP_EXIT, 0);
    };
    bool innerRan = false;
    frame->onDialogIdle = [&](HWND) {
        // More idle messages may reach the frame while outer waits; the exchange lets only the
        // first one start inner.
        if (std::exchange(innerRan, true)) return;
        EXPECT_EQ(inner.DoModal(), IDCANCEL);
    };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(DarkWndStack::GetCount(), 0);
    EXPECT_TRUE(LayeredWindowsShown().empty());

    host.Pump();  // the application's end, carried out outside the loops
    EXPECT_FALSE(::IsWindow(frameHwnd));
    frame = nullptr;  // gone with its window
}

} // namespace
