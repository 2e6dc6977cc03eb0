// The markup control as a window on the off-screen host: its notifications, the spin repeat on
// the test clock, the hand cursor, where the text block stands, the transparent paint, a resize
// and self-deletion.
#include <functional>

#include "tests/ui/text/HtmlTextSupport.h"

namespace {

using uitest::MarkupMetrics;

// Drives the markup control with the mouse of the off-screen host and with the test clock. The
// base class supplies the control, its parent and the list of notifications the parent received; a
// test sets the control's fields, creates it, acts, and then compares the list and the control's
// own state.
class MarkupInput : public uitest::MarkupWindowTest {
protected:
    void Advance(ULONGLONG ms)
    {
        // The clock moves first, then the pump delivers the timers that have become due. One call
        // makes one jump, so the tests of the repeat advance step by step to count each tick.
        clock.Advance(ms);
        host.Pump();
    }
    POINT ScreenOf(POINT client) const { return Screen(client.x, client.y); }
    int LineHeight()
    {
        // Measured with the control's own text size, so the expected heights follow the font and
        // need no fixed numbers.
        CClientDC dc(&ctrl);
        return MarkupMetrics(dc, ctrl.m_textSize).lineHeight;
    }
};

TEST_F(MarkupInput, APressAndReleaseOnOneLinkNotifiesOnceAndTellsWhichLink)
{
    Create("Tarif <link>ansehen</link> oder <link>buchen</link>");
    ASSERT_EQ(ctrl.m_linkRects.GetCount(), 2);
    Click(Centre(Link(1)));
    ASSERT_EQ(commands.size(), 1u);
    // Comparing the whole wParam also proves that the high word, the notification code, is 0.
    EXPECT_EQ(commands[0].wParam, WPARAM(kId)) << "the control's id, notification code 0";
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(ctrl.m_clickedLink, 1);

    // Press and release must hit the same link. The count therefore stays at 1 here, although both
    // ends lie on a link.
    host.MouseDown(ScreenOf(Centre(Link(0))));
    host.MouseUp(ScreenOf(Centre(Link(1))));
    host.Pump();
    EXPECT_EQ(commands.size(), 1u) << "pressed on one link, released on the other";
    Click(POINT{2, 2});
    EXPECT_EQ(commands.size(), 1u) << "beside the links";

    // A quick second click comes as a double click: one more notification, and no other.
    Click(Centre(Link(0)));
    // The clock does not move between the two clicks, which is what makes the second one a double
    // click. The total is then 1 + 2 = 3.
    Click(Centre(Link(0)));
    ASSERT_EQ(commands.size(), 3u);
    for (const Command& c : commands) {
        EXPECT_EQ(c.wParam, WPARAM(kId));
        EXPECT_EQ(c.lParam, 0);
    }
    EXPECT_EQ(ctrl.m_clickedLink, 0);
}

TEST_F(MarkupInput, ATextWithoutLinksNotifiesOnAClickAnywhere)
{
    Create("<h1>Sonnenbank 2 starten?");
    Click(POINT{290, 55});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM(kId));
    // There is no link to name, so the index is -1 although the click was reported.
    EXPECT_EQ(ctrl.m_clickedLink, -1);
    host.MouseDown(Screen(5, 5));
    host.MouseUp(Screen(5, 200));  // released below the control, on the parent
    host.Pump();
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(MarkupInput, AHeldSpinButtonRepeatsAfterTheKeyboardDelayAtTheKeyboardRate)
{
    ctrl.m_spin = TRUE;
    Create("<h1>12:30 Minuten");
    ASSERT_EQ(ctrl.m_spinRects.GetCount(), 2);
    const RECT minus = ctrl.m_spinRects.GetAt(0), plus = ctrl.m_spinRects.GetAt(1);
    EXPECT_EQ(minus.right, plus.left);

    // The first notification comes with the press itself, before the clock moves, and the delay
    // counts from there. The notifications are due at 0, 500, 528 and 556 ms; the steps of 499 + 1
    // and 27 + 1 test both sides of a limit.
    host.MouseDown(ScreenOf(Centre(plus)));
    ASSERT_EQ(commands.size(), 1u) << "at the press";
    EXPECT_EQ(ctrl.m_pressedSpin, 1);
    Advance(499);
    EXPECT_EQ(commands.size(), 1u);
    Advance(1);
    EXPECT_EQ(commands.size(), 2u) << "after 500 ms";
    Advance(27);
    EXPECT_EQ(commands.size(), 2u);
    Advance(1);
    EXPECT_EQ(commands.size(), 3u) << "then every 28 ms";
    Advance(28);
    EXPECT_EQ(commands.size(), 4u);

    host.MoveMouse(Screen(250, 20));
    // Three full periods pass without a notification, but the button is still held and the timer
    // keeps running. That is why one more period is enough once the mouse is over the other
    // button.
    for (int i = 0; i < 3; ++i) Advance(28);
    EXPECT_EQ(commands.size(), 4u) << "off the buttons: no notifications";
    EXPECT_EQ(ctrl.m_pressedSpin, -1);
    host.MoveMouse(ScreenOf(Centre(minus)));
    Advance(28);
    EXPECT_EQ(commands.size(), 5u) << "the timer ran on";
    EXPECT_EQ(ctrl.m_pressedSpin, 0);

    host.MouseUp(ScreenOf(Centre(minus)));
    // Far longer than the first delay, so a timer left running would show up in the count.
    Advance(1000);
    EXPECT_EQ(commands.size(), 5u) << "released: the repeat stops";
    EXPECT_EQ(::GetCapture(), nullptr);
    for (const Command& c : commands) EXPECT_EQ(c.wParam, WPARAM(kId));

    // Capture can also be lost without a release. The press is the sixth notification, and the
    // repeat must not add a seventh, or it would go on with no button release to end it.
    host.MouseDown(ScreenOf(Centre(plus)));
    ::ReleaseCapture();
    Advance(500);
    EXPECT_EQ(commands.size(), 6u) << "the press; losing the capture ends the repeat";
    Advance(500);
    EXPECT_EQ(commands.size(), 6u);
    // Ends the press that is still open on the host. It lies outside the control, so it is no
    // click and the count stays as it was.
    host.MouseUp(Screen(5, 200));

    // With the buttons disabled the press falls through to the text, which has no link and so
    // reports a click anywhere. That is the seventh notification, and it does not repeat.
    ctrl.m_spinEnabled = FALSE;
    host.Click(ScreenOf(Centre(plus)));
    Advance(1000);
    EXPECT_EQ(ctrl.m_pressedSpin, -1) << "disabled spin buttons do not react";
    EXPECT_EQ(commands.size(), 7u) << "the click counts as a click on the text";
}

TEST_F(MarkupInput, TheHandShowsOverLinksAndSpinButtons)
{
    ctrl.m_spin = TRUE;
    Create("<link>Tarif</link> ansehen");
    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND), arrow = ::LoadCursor(nullptr, IDC_ARROW);
    host.MoveMouse(ScreenOf(Centre(ctrl.m_spinRects.GetAt(0))));
    EXPECT_EQ(host.CursorShape(), hand);
    host.MoveMouse(Screen(290, 55));
    EXPECT_EQ(host.CursorShape(), arrow);
    host.MoveMouse(ScreenOf(Centre(Link(0))));
    EXPECT_EQ(host.CursorShape(), hand);
    // Only the buttons lose the hand when disabled. The cursor is chosen on a mouse move, so the
    // mouse has to move again before it is read.
    ctrl.m_spinEnabled = FALSE;
    host.MoveMouse(ScreenOf(Centre(ctrl.m_spinRects.GetAt(1))));
    EXPECT_EQ(host.CursorShape(), arrow);
}

TEST_F(MarkupInput, TheTextBlockStandsWhereTheFlagsAndTheAlignmentStylePutIt)
{
    const int height = kControl.bottom - kControl.top, width = kControl.right - kControl.left;
    struct Case {
        const char* name;
        const char* text;
        std::function<void(CHtmlTextCtrl&)> set;
        DWORD style;
        // Worked out from the measured line height, width and margin of the control, so the cases
        // hold for any font.
        std::function<CRect(int lineHeight, int linkWidth, int margin)> expected;
    };
    // In a client 60 high, for example, a line of 16 stands from 43 to 59 with m_bottom and from
    // 22 to 38 with m_vCenter. A block higher than the client starts at 0 even with m_bottom, so
    // that its beginning stays visible.
    const Case cases[] = {
        {"plain", "<link>Preis</link>", [](CHtmlTextCtrl&) {}, 0,
         [](int lh, int w, int m) { return CRect(m, 0, m + w, lh); }},
        {"bottom: ends one pixel above", "<link>Preis</link>", [](CHtmlTextCtrl& c) { c.m_bottom = TRUE; }, 0,
         [&](int lh, int w, int m) { return CRect(m, height - 1 - lh, m + w, height - 1); }},
        {"centred", "<link>Preis</link>", [](CHtmlTextCtrl& c) { c.m_vCenter = TRUE; }, 0,
         [&](int lh, int w, int m) { return CRect(m, (height - lh) / 2, m + w, (height - lh) / 2 + lh); }},
        {"higher than the client: from the top", "<link>Preis</link><br>b<br>c<br>d<br>e",
         [](CHtmlTextCtrl& c) { c.m_bottom = TRUE; }, 0, [](int lh, int w, int m) { return CRect(m, 0, m + w, lh); }},
        {"BS_RIGHT", "<link>Preis</link>", [](CHtmlTextCtrl&) {}, BS_RIGHT,
         [&](int lh, int w, int m) { return CRect(width - m - w, 0, width - m, lh); }},
        {"centred across", "<link>Preis</link>", [](CHtmlTextCtrl& c) { c.m_hCenter = TRUE; }, 0,
         [&](int lh, int w, int m) { return CRect((width - w) / 2, 0, (width - w) / 2 + w, lh); }},
    };
    for (const Case& c : cases) {
        // A new control for each case, so no flag is carried over. The flags are set before
        // Create, and the window goes with the object at the end of the round.
        CHtmlTextCtrl other;
        c.set(other);
        ASSERT_TRUE(other.Create(c.text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | c.style, kControl, &parent, kId + 1));
        host.Pump();
        ASSERT_EQ(other.m_linkRects.GetCount(), 1) << c.name;
        RECT link{};
        other.GetLinkRect(0, &link);
        // The measured width can stand for the width of the link because the link fills its whole
        // line and no other line is wider.
        const CRect expected = c.expected(other.m_lineHeight, other.m_measuredWidth, other.m_margin);
        EXPECT_EQ(CRect(link), expected) << c.name;
    }
}

TEST_F(MarkupInput, ADisabledControlShowsItsLinksGreyAndItsBlueMuted)
{
    // Four clearly different colours, so a single matching pixel tells which field was used to
    // paint.
    ctrl.m_linkColor = RGB(0, 0, 255);
    ctrl.m_gray = RGB(0, 255, 0);
    ctrl.m_blue = RGB(255, 0, 0);
    ctrl.m_disabledBlue = RGB(255, 0, 255);
    // The pixels are compared exactly, and smoothed edges have mixed colours. Large bold letters
    // have strokes wide enough to contain pixels of the pure colour.
    ctrl.m_bigSize = 240;
    Create("<big><b><link>MMM</link></b></big>");
    auto inked = [&](COLORREF color) {
        for (int y = kControl.top; y < kControl.bottom; ++y)
            for (int x = kControl.left; x < kControl.right; ++x)
                if (host.ScreenPixel(x, y) == color) return true;
        return false;
    };
    EXPECT_TRUE(inked(ctrl.m_linkColor));
    ctrl.EnableWindow(FALSE);
    host.Pump();
    EXPECT_TRUE(inked(ctrl.m_gray)) << "a disabled control's link";
    EXPECT_FALSE(inked(ctrl.m_linkColor));

    // The control stays disabled from here on. With no link in the text the blue is replaced by
    // the muted one; the last text has a link, and there only the link shows that the control is
    // disabled.
    ctrl.SetWindowText("<big><b><blue>MMM");
    host.Pump();
    EXPECT_TRUE(inked(ctrl.m_disabledBlue)) << "blue in a disabled control without links";
    ctrl.SetWindowText("<big><b><blue>MMM</blue> <link>x</link>");
    host.Pump();
    EXPECT_TRUE(inked(ctrl.m_blue)) << "a text with a link keeps its blue";
}

TEST_F(MarkupInput, TheMenuPointIsFourPixelsBelowTheFirstLinkOnTheScreen)
{
    Create("Gruppe: <link>Flatrate</link>");
    POINT point{};
    // The function fills the caller's point and returns a reference to that same point, not to a
    // copy.
    EXPECT_EQ(&ctrl.GetMenuPoint(point), &point);
    EXPECT_EQ(point.x, kControl.left + Link(0).left);
    EXPECT_EQ(point.y, kControl.top + Link(0).bottom + 4);
    // Without a link there is nothing to stand below, so the point is the upper left corner of the
    // control, without the four pixels.
    ctrl.SetWindowText("ohne");
    host.Pump();
    ctrl.GetMenuPoint(point);
    EXPECT_EQ(point.x, kControl.left);
    EXPECT_EQ(point.y, kControl.top);
}

TEST_F(MarkupInput, OnNoColourTheParentPaintsUnderTheText)
{
    constexpr COLORREF kGround = RGB(200, 40, 40);
    // Returning true marks the message as handled with the given result. The rectangle is copied,
    // and the ground is drawn in a colour of its own, so that the pixel check below can recognise
    // it.
    parent.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_PARENT_BACKGROUND) return false;
        backgrounds.push_back(*reinterpret_cast<const RECT*>(lParam));
        CClientDC dc(&parent);
        dc.FillSolidRect(reinterpret_cast<const RECT*>(lParam), kGround);
        result = 0;
        return true;
    };
    // Set before Create, so that already the first paint asks the parent for its ground.
    ctrl.m_background = NO_COLOR;
    Create("<iview> Preis");
    ASSERT_FALSE(backgrounds.empty());
    EXPECT_EQ(CRect(backgrounds.back()), CRect(kControl)) << "the client rectangle in the parent's coordinates";
    EXPECT_EQ(host.ScreenPixel(kControl.right - 3, kControl.bottom - 3), kGround) << "nothing filled over it";
    EXPECT_FALSE(ctrl.m_pictureList.GetSafeHandle()) << "no picture list without an opaque paint";
}

TEST_F(MarkupInput, AResizeMeasuresTheTextAgain)
{
    Create("Bitte w\xE4hlen Sie Ihr Ger\xE4t");
    const int lh = LineHeight();
    EXPECT_EQ(ctrl.m_cachedHeight, lh);
    ctrl.MoveWindow(kControl.left, kControl.top, 80, 80);
    // A height of 0 means "not measured yet": the resize only drops the old value, and the next
    // paint, brought on by the pump, measures anew.
    EXPECT_EQ(ctrl.m_cachedHeight, 0);
    host.Pump();
    EXPECT_GT(ctrl.m_cachedHeight, 2 * lh) << "the same text in a narrow control";
}

TEST_F(MarkupInput, ASelfDeletingControlGoesWithItsWindow)
{
    // Reports its own destruction through a flag that lives outside the object, as the object
    // cannot be asked once it is gone.
    struct Watched : CHtmlTextCtrl {
        bool* deleted;
        explicit Watched(bool* flag) : deleted(flag) {}
        ~Watched() override { *deleted = true; }
    };
    bool deleted = false;
    // Created with new and not deleted here: with m_selfDelete set, the control deletes itself
    // when its window is destroyed. A second delete would be an error.
    auto* watched = new Watched(&deleted);
    watched->m_selfDelete = TRUE;
    ASSERT_TRUE(watched->Create("<link>weg</link>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kControl, &parent, kId + 2));
    host.Pump();
    // The handle is copied beforehand, because the object must not be touched after the parent has
    // taken it along.
    const HWND window = watched->m_hWnd;
    parent.DestroyWindow();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(window));

    // Declared outside the block, since the destructor still writes to it when the block ends.
    bool kept = false;
    {
        // An object on the stack belongs to its block, so the flag must stay unset; deleting
        // itself would destroy it twice.
        Watched stays(&kept);
        guitest::ProbeWnd other;
        other.CreateTop(RECT{0, 0, 100, 100});
        ASSERT_TRUE(stays.Create("bleibt", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 50, 20}, &other, 1));
        stays.DestroyWindow();
        EXPECT_FALSE(kept) << "without the flag the owner deletes it";
    }
    EXPECT_TRUE(kept);
}

} // namespace
