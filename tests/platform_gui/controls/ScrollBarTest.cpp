// Scroll bars: the control's requests to its parent, dragging the thumb, and the bars of a
// window coming and going with their range.
#include <vector>

#include "tests/platform_gui/ControlTestSupport.h"

using namespace guitest;

namespace {

// Checks scroll bars from both sides: what a bar control asks of its parent, and how a window's
// own bar follows its range. The parent records each WM_VSCROLL in `requests` and moves nothing,
// so the tests see the requests alone. Mouse input has to be queued completely, release included,
// before Pump hands it to the bar.
class ScrollBarTest : public ControlTest {
protected:
    ProbeWnd parent;
    struct Request {
        UINT code;
        int pos;
        HWND from;
    };
    std::vector<Request> requests;

    void SetUp() override
    {
        parent.CreateTop(RECT{0, 0, 400, 300});
        parent.onMessage = [this](UINT m, WPARAM w, LPARAM l, LRESULT&) {
            // The position travels in the upper 16 bits of wParam and is read as signed. For a
            // control, lParam is its window handle.
            if (m == WM_VSCROLL) requests.push_back(Request{LOWORD(w), static_cast<short>(HIWORD(w)), reinterpret_cast<HWND>(l)});
            return false;
        };
    }
};

TEST_F(ScrollBarTest, ArrowsAndTheThumbSendTheirRequestsToTheParent)
{
    HWND bar = CreateWindowEx(0, WC_SCROLLBAR, "", WS_CHILD | WS_VISIBLE | SBS_VERT, 20, 20, 20, 220, parent.m_hWnd,
                              reinterpret_cast<HMENU>(4), nullptr, nullptr);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    // With a page of 10 on 0 to 99 the highest reachable position is 99 - 10 + 1 = 90, the one the
    // drag past the end must stop at.
    info.nPage = 10;
    info.nPos = 0;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    Pump();

    // A bar tracks the mouse in a loop of its own until the release: inject it all first.
    const POINT arrow = At(bar, 10, 215);  // the down arrow
    platform::gui::InjectMouseMove(arrow);
    platform::gui::InjectMouseButton(arrow, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(arrow, platform::gui::MouseButton::Left, false);
    Pump();
    // Exactly one step and the end: the release is already queued when the press is handled.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, SB_LINEDOWN);
    EXPECT_EQ(requests[0].from, bar);
    EXPECT_EQ(requests[1].code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the owner moves the position, not the bar";

    requests.clear();
    clock.Advance(1000);
    const POINT thumb = At(bar, 10, 25);  // the thumb, at the top of the track
    platform::gui::InjectMouseMove(thumb);
    platform::gui::InjectMouseButton(thumb, platform::gui::MouseButton::Left, true);
    // 90 pixels down a bar 220 high is about the middle of the thumb's way. The bounds of 30 and
    // 60 leave room for the size of arrows and thumb.
    platform::gui::InjectMouseMove(At(bar, 10, 115));
    platform::gui::InjectMouseMove(At(bar, 10, 260));  // beyond the end
    // The point lies below the bar, so the drag has to go on outside its window and still end
    // there.
    platform::gui::InjectMouseButton(At(bar, 10, 260), platform::gui::MouseButton::Left, false);
    Pump();
    // The number of SB_THUMBTRACK requests may vary, so the closing two are counted from the back.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].code, SB_THUMBTRACK);
    EXPECT_GT(requests[0].pos, 30);
    EXPECT_LT(requests[0].pos, 60);
    EXPECT_EQ(requests[requests.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(requests[requests.size() - 2].pos, 90) << "the last position that shows a whole page";
    EXPECT_EQ(requests.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, AWindowsBarComesAndGoesWithItsRange)
{
    HWND child = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 20, 20, 200, 200, parent.m_hWnd, nullptr,
                                nullptr, nullptr);
    // Read afresh at each call, as the scroll functions change the style of the window.
    auto style = [&] { return static_cast<DWORD>(GetWindowLongPtr(child, GWL_STYLE)); };
    RECT before{};
    GetClientRect(child, &before);
    SetScrollRange(child, SB_VERT, 0, 50, TRUE);
    EXPECT_TRUE(style() & WS_VSCROLL);
    RECT with{};
    GetClientRect(child, &with);
    EXPECT_EQ(with.right, before.right - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes its room from the client area";
    // Returns the position before, 0. No page has been set, so 80 is cut to the range's own end,
    // 50.
    EXPECT_EQ(SetScrollPos(child, SB_VERT, 80, TRUE), 0);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 50) << "kept inside the range";

    // Positions 0 to 9 are ten lines and the page shows ten, so the highest position is 0 and the
    // bar has no use.
    SCROLLINFO fits;
    fits.fMask = SIF_RANGE | SIF_PAGE;
    fits.nMin = 0;
    fits.nMax = 9;
    fits.nPage = 10;
    SetScrollInfo(child, SB_VERT, &fits, TRUE);
    EXPECT_FALSE(style() & WS_VSCROLL) << "nothing to scroll";
    fits.fMask |= SIF_DISABLENOSCROLL;
    // The call before took the bar away, so it is brought back first; the same values with the
    // flag must then leave it in place.
    ShowScrollBar(child, SB_VERT, TRUE);
    SetScrollInfo(child, SB_VERT, &fits, TRUE);
    EXPECT_TRUE(style() & WS_VSCROLL) << "SIF_DISABLENOSCROLL keeps it, disabled";
}

} // namespace
