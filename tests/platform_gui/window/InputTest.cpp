// Routing of synthetic input: mouse to the window under it or the capture, keys to the focus,
// text in the ANSI code page, double clicks, leaving, modal owners.
#include "tests/support/GuiTestSupport.h"
#include "platform/CodePage.h"

using namespace guitest;

namespace {

// Without CS_DBLCLKS a window gets a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK. The hand
// cursor lets the click test recognise the class cursor.
LPCSTR DoubleClickClass()
{
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_HAND));
}

class InputTest : public GuiTest {
protected:
    // In screen coordinates the child's client area starts at (110, 110), that is top's origin 100
    // plus 10, and ends before 160. The tests derive their points from that.
    ProbeWnd top, child;
    std::vector<MSG> mouse;  // client-area mouse messages of child
    void SetUp() override
    {
        top.CreateTop(RECT{100, 100, 300, 300});
        child.CreateEx(0, DoubleClickClass(), "c", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &top, 1);
        // Returning false after recording leaves the message to default handling, on which
        // activation depends. Tests that install their own child.onMessage replace this recorder,
        // and mouse then stays empty.
        child.onMessage = [&](UINT m, WPARAM w, LPARAM l, LRESULT&) {
            if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) mouse.push_back(MSG{child.m_hWnd, m, w, l, 0, {}});
            return false;
        };
    }
};

TEST_F(InputTest, AClickReachesTheChildUnderItInClientCoordinatesAndActivatesItsWindow)
{
    // Screen point (115, 117) minus the child's origin (110, 110) gives the client point (5, 7)
    // checked below.
    host.Click(POINT{100 + 10 + 5, 100 + 10 + 7});
    // One mouse message comes ahead of the press, so the press is at index 1 and the release at
    // index 2.
    ASSERT_GE(mouse.size(), 3u);
    EXPECT_EQ(mouse[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(mouse[1].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(mouse[1].lParam), 7);
    EXPECT_EQ(mouse[1].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(mouse[2].message, WM_LBUTTONUP);
    EXPECT_EQ(::GetActiveWindow(), top.m_hWnd);
    EXPECT_EQ(::GetFocus(), top.m_hWnd) << "activation gives the focus to the window";
    EXPECT_EQ(host.CursorShape(), LoadCursor(nullptr, IDC_HAND)) << "the class cursor over the child";
}

TEST_F(InputTest, CaptureTakesTheMouseEvenOutsideTheWindow)
{
    child.SetCapture();
    host.MoveMouse(POINT{5, 5});
    ASSERT_FALSE(mouse.empty());
    EXPECT_EQ(mouse.back().message, WM_MOUSEMOVE);
    // The point lies left of the child, so x is -105. GET_X_LPARAM keeps the sign, where LOWORD
    // would give 65431.
    EXPECT_EQ(GET_X_LPARAM(mouse.back().lParam), 5 - 110);
    ::ReleaseCapture();
    // Emptied so that the last check speaks only of the move made after the capture was released.
    mouse.clear();
    host.MoveMouse(POINT{6, 6});
    EXPECT_TRUE(mouse.empty());
}

TEST_F(InputTest, TwoClicksMakeADoubleClickOnlyWithinTheDoubleClickTime)
{
    const POINT p{120, 120};
    host.Click(p);
    clock.Advance(200);
    host.Click(p);
    // The fake clock stands 1 ms past the limit counted from the second click, so the third click
    // starts afresh as a plain press.
    clock.Advance(GetDoubleClickTime() + 1);
    host.Click(p);
    std::vector<UINT> downs;
    // Moves and releases are filtered out, since only the kind of each press matters.
    for (const MSG& m : mouse)
        if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK) downs.push_back(m.message);
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, LeavingATrackedWindowPostsMouseLeaveAndObserversSeeEveryMove)
{
    std::vector<POINT> observed;
    const int id = platform::gui::AddMouseObserver([&](const MSG& m) {
        if (m.message == WM_MOUSEMOVE) observed.push_back(m.pt);
    });
    // The pointer has to be over the child before tracking starts, because a request for a window
    // the pointer is not over is answered with a leave at once.
    host.MoveMouse(POINT{120, 120});
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = child.m_hWnd;
    ::TrackMouseEvent(&track);
    // (125, 121) is still within the child's 110 to 160, so no leave is due. (250, 250) lies in
    // top but outside the child and ends the tracking.
    host.MoveMouse(POINT{125, 121});
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 0);
    host.MoveMouse(POINT{250, 250});
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 1);
    host.MoveMouse(POINT{251, 250});
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 1) << "once per tracking";
    // Removed ahead of the ASSERT, which returns from the test on failure: the callback refers to
    // the local vector and must not outlive it.
    platform::gui::RemoveMouseObserver(id);
    ASSERT_EQ(observed.size(), 4u);
    // Index 2 is the third of the four moves, the one to (250, 250). In top's client coordinates x
    // would be 150.
    EXPECT_EQ(observed[2].x, 250) << "screen coordinates";
}

TEST_F(InputTest, ARightClickAsksForAContextMenuThatTheParentsGetByDefault)
{
    // Keeps the window that received WM_CONTEXTMENU apart from the one named in wParam, as the two
    // differ once the message has been passed to the parent.
    struct Request {
        HWND at, from;
        POINT screen;
    };
    std::vector<Request> requests;
    auto record = [&](ProbeWnd& window) {
        // The handler must return false: the default handling of the child is what hands the
        // request on to top, giving the second entry.
        window.onMessage = [&requests, &window](UINT m, WPARAM w, LPARAM l, LRESULT&) {
            if (m == WM_CONTEXTMENU)
                requests.push_back(Request{window.m_hWnd, reinterpret_cast<HWND>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}});
            return false;
        };
    };
    record(top);
    record(child);
    host.Click(POINT{100 + 10 + 5, 100 + 10 + 7}, platform::gui::MouseButton::Right);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].at, child.m_hWnd);
    EXPECT_EQ(requests[0].from, child.m_hWnd);
    EXPECT_EQ(requests[0].screen.x, 115) << "screen coordinates";
    EXPECT_EQ(requests[0].screen.y, 117);
    EXPECT_EQ(requests[1].at, top.m_hWnd) << "passed on to the parent";
    EXPECT_EQ(requests[1].from, child.m_hWnd) << "naming the window clicked";

    requests.clear();
    // Returning true keeps WM_RBUTTONUP from default handling, where the context menu request
    // arises. The recorder of top is still in place, so an empty list covers both windows.
    child.onMessage = [](UINT m, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return m == WM_RBUTTONUP;
    };
    host.Click(POINT{115, 117}, platform::gui::MouseButton::Right);
    EXPECT_TRUE(requests.empty()) << "a window that handles the release itself asks for none";
}

TEST_F(InputTest, AWindowTransparentForHitsPassesTheClickToTheWindowUnderIt)
{
    // A group box made before the window inside it lies above it in the Z order, as in a dialog.
    HWND group = ::CreateWindowEx(0, "Button", "Gruppe", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 100, 10, 90, 90,
                                  top.m_hWnd, nullptr, nullptr, nullptr);
    ProbeWnd inside;
    inside.CreateChild(&top, RECT{120, 40, 170, 80}, 2);
    // Checks the Z order the test relies on: child first, then the group box, with the new window
    // below it. Were the group box lower, the first click would prove nothing.
    ASSERT_EQ(::GetWindow(top.m_hWnd, GW_CHILD), child.m_hWnd);
    ASSERT_EQ(::GetWindow(child.m_hWnd, GW_HWNDNEXT), group);
    // Client point (130, 50) of top is inside both the group box and the inner window, which spans
    // 120 to 170 by 40 to 80.
    host.Click(POINT{100 + 130, 100 + 50});
    EXPECT_EQ(inside.Count(WM_LBUTTONDOWN), 1) << "the window under the group box";
    // Client point (110, 90) is in the group box but outside the inner window, so the search ends
    // at top.
    host.Click(POINT{100 + 110, 100 + 90});
    EXPECT_EQ(top.Count(WM_LBUTTONDOWN), 1) << "nothing under it: the parent";
}

TEST_F(InputTest, KeysGoToTheFocusAndTextArrivesInTheAnsiCodePage)
{
    std::vector<WPARAM> chars;
    child.onMessage = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_CHAR) chars.push_back(w);
        return false;
    };
    child.SetFocus();
    host.PressKey(VK_RETURN);
    // Typed text makes WM_CHAR without WM_KEYDOWN, so the count below stays at the one from
    // Return. In the Western page ä is 0xE4 and € is 0x80, one byte each.
    host.Type("aä€");
    EXPECT_EQ(child.Count(WM_KEYDOWN), 1);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'\r', 'a', 0xE4, 0x80}));
    chars.clear();
    // The Western page has no ą, while the Central European one has it at 0xB9. The setting is put
    // back right after typing so that the rest runs with the Western page.
    platform::SetAnsiCodePage(platform::kCodePageCentralEurope);
    host.Type("ą");
    platform::SetAnsiCodePage(platform::kCodePageWestern);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xB9}));
    chars.clear();
    host.KeyDown(VK_CONTROL);
    // Control makes no character of its own. 'C' is 0x43, and its low five bits give 3.
    host.PressKey('C');
    host.KeyUp(VK_CONTROL);
    EXPECT_EQ(chars, (std::vector<WPARAM>{3})) << "Ctrl+C makes its control character";
}

// GetKeyState follows the input messages as the thread takes them, whatever came in since.
class KeyStateTest : public InputTest {
protected:
    // A message together with the key states read while it was being handled. For button messages
    // key is 0, since their wParam holds flags and not a key.
    struct Seen {
        UINT message;
        WPARAM key;
        bool shift, up, button;
    };
    std::vector<Seen> seen;
    void SetUp() override
    {
        // The base creates the windows and installs its recorder first; the handler set below then
        // replaces that recorder, so mouse is not filled in these tests.
        InputTest::SetUp();
        child.onMessage = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
            if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP)
                seen.push_back(Seen{m, m == WM_KEYDOWN || m == WM_KEYUP ? w : 0, ::GetKeyState(VK_SHIFT) < 0,
                                    ::GetKeyState(VK_UP) < 0, ::GetKeyState(VK_LBUTTON) < 0});
            return false;
        };
        child.SetFocus();
    }
    // GetKeyState returns a signed 16-bit value whose top bit means down, hence the test for a
    // negative number.
    static bool Down(int key) { return ::GetKeyState(key) < 0; }
};

TEST_F(KeyStateTest, EachMessageOfABatchSeesTheKeysAsOfItsOwnEvent)
{
    using platform::gui::InjectKey;
    // InjectKey only queues the event, whereas host.KeyDown also has it taken. That gap is what
    // separates GetKeyState from GetAsyncKeyState here.
    InjectKey(VK_SHIFT, true);
    EXPECT_FALSE(Down(VK_SHIFT)) << "not taken yet";
    EXPECT_LT(::GetAsyncKeyState(VK_SHIFT), 0) << "the state at this moment";
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_FALSE(Down(VK_SHIFT)) << "a peek that leaves the message takes nothing";
    InjectKey(VK_UP, true);
    InjectKey(VK_UP, false);
    InjectKey(VK_SHIFT, false);
    const POINT p{120, 120};
    platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(p, platform::gui::MouseButton::Left, false);
    // Six messages are waiting by now, and all the keys and the button are already up again. Each
    // handler call must nevertheless see the state of its own moment, as the table lists.
    host.Pump();

    ASSERT_EQ(seen.size(), 6u);
    const bool expected[][3] = {  // shift, up, left button
        {true, false, false}, {true, true, false}, {true, false, false},
        {false, false, false}, {false, false, true}, {false, false, false}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].shift, expected[i][0]);
        EXPECT_EQ(seen[i].up, expected[i][1]);
        EXPECT_EQ(seen[i].button, expected[i][2]);
    }
    EXPECT_FALSE(Down(VK_SHIFT) || Down(VK_UP) || Down(VK_LBUTTON)) << "all taken: as the events left them";
}

TEST_F(KeyStateTest, TakingALaterMessageFirstDoesNotUndoItsStatesLater)
{
    platform::gui::InjectKey('A', true);
    platform::gui::InjectMouseButton(POINT{120, 120}, platform::gui::MouseButton::Left, true);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    platform::gui::InjectKey('B', true);
    // Taking the button's message also brings in the earlier press of 'A', although that key's own
    // message is still queued.
    EXPECT_TRUE(Down(VK_LBUTTON) && Down('A'));
    // The filter finds the older WM_KEYDOWN, that of 'A'. Its state was recorded before the button
    // went down and must not overwrite the newer one; 'B' stays untaken.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 'A');
    EXPECT_TRUE(Down(VK_LBUTTON)) << "the key's message, taken after the button's";
    EXPECT_FALSE(Down('B'));
}

TEST_F(KeyStateTest, TheToggleOfALockKeyComesWithItsMessage)
{
    platform::gui::InjectKey(VK_CAPITAL, true);
    platform::gui::InjectKey(VK_CAPITAL, false);
    // The low bit is the toggle. It flips on the press alone, so the press and release together
    // turn it from 0 to 1, and the later PressKey back to 0.
    EXPECT_EQ(::GetKeyState(VK_CAPITAL) & 1, 0);
    host.Pump();
    EXPECT_EQ(::GetKeyState(VK_CAPITAL) & 1, 1);
    host.PressKey(VK_CAPITAL);
    EXPECT_EQ(::GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(KeyStateTest, AKeyReleasedWhoseMessageIsNeverTakenDoesNotStayDown)
{
    host.KeyDown(VK_SHIFT);
    ASSERT_TRUE(Down(VK_SHIFT));
    // Queued for the focused child and deliberately not pumped, so destroying the child takes the
    // release away unseen.
    platform::gui::InjectKey(VK_SHIFT, false);
    child.DestroyWindow();  // its queued messages go with it
    host.Pump();
    EXPECT_FALSE(Down(VK_SHIFT)) << "lost with the window";

    host.KeyDown(VK_CONTROL);
    ASSERT_TRUE(Down(VK_CONTROL));
    top.EnableWindow(FALSE);
    host.KeyUp(VK_CONTROL);
    EXPECT_FALSE(Down(VK_CONTROL)) << "a release that no window gets";

    top.EnableWindow(TRUE);
    host.KeyDown(VK_SHIFT);
    ASSERT_TRUE(Down(VK_SHIFT));
    platform::gui::InjectKey(VK_SHIFT, false);
    // Closing drops the queued release, yet the key must end up as up, not stuck at the last
    // message taken.
    platform::gui::CloseMessageQueue();
    EXPECT_FALSE(Down(VK_SHIFT)) << "left in a closed queue";
}

TEST_F(InputTest, TheDisabledOwnerOfAModalWindowTakesNoClicks)
{
    ProbeWnd modal;
    modal.CreateTop(RECT{400, 100, 500, 200}, WS_POPUP | WS_VISIBLE, &top);
    // Creating an owned window does not disable its owner, so the test does it by hand. The child
    // is itself enabled, but a disabled parent keeps clicks from it too.
    top.EnableWindow(FALSE);
    host.Click(POINT{120, 120});
    EXPECT_TRUE(mouse.empty());
    host.Click(POINT{450, 150});
    EXPECT_EQ(modal.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, TheCloseBoxOfACaptionClosesTheWindow)
{
    ProbeWnd framed;
    framed.CreateTop(RECT{300, 300, 500, 400}, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    host.MoveMouse(POINT{400, 300 + caption / 2});
    EXPECT_EQ(framed.Count(WM_NCMOUSEMOVE), 1);
    // Five pixels in from the right edge, at half the caption's height, lies on the close box.
    host.Click(POINT{500 - 5, 300 + caption / 2});
    EXPECT_EQ(framed.Count(WM_CLOSE), 1);
    // Passes both when the object has cleared its handle and when the handle it keeps no longer
    // names a window.
    EXPECT_FALSE(::IsWindow(framed.m_hWnd) && framed.m_hWnd);
}

} // namespace
