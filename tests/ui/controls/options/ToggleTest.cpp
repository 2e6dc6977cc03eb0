// The toggle on the off-screen host: its labels from the caption, its state as the window text,
// dragging the knob across the middle, a click setting the side clicked, BN_CLICKED on release,
// and the track's colours on, off and disabled.
#include <gtest/gtest.h>

#include "tests/ui/controls/options/OptionsFixture.h"
#include "ui/controls/options/XToggleCtrl.h"

namespace {

using optionstest::kId;

// The control is 200 by 30 pixels. Tests that aim at it with client coordinates count from its own
// corner, so x = 190 is ten pixels short of its right edge.
const RECT kRect{20, 20, 220, 50};

class ToggleTest : public optionstest::OptionsTest {
protected:
    ToggleTest() { toggle.m_selfDelete = FALSE; }  // it lives here, not on the heap

    // ASSERT_TRUE in a void helper leaves only the helper, so a failed attach is reported but the
    // calling test runs on. The pump lets pending messages finish before a test reads m_trackRect.
    void Make(const char* caption)
    {
        Button(kRect, caption);
        ASSERT_TRUE(toggle.AttachDlgItem(kId, &pane));
        host.Pump();
    }
    CString Text() const
    {
        CString text;
        toggle.GetWindowText(text);
        return text;
    }
    // Points in the track: a few pixels from its left or right end, on its middle line.
    POINT LeftSide() const { return POINT{toggle.m_trackRect.left + 3, Middle()}; }
    POINT RightSide() const { return POINT{toggle.m_trackRect.right - 3, Middle()}; }
    int Middle() const { return (toggle.m_trackRect.top + toggle.m_trackRect.bottom) / 2; }
    // The whole wParam is compared, so both the control id and the notification code must match.
    // The count runs over everything the pane has recorded, and a test that wants only its latest
    // clicks clears pane.commands first.
    size_t Clicks() const
    {
        size_t clicks = 0;
        for (const auto& c : pane.commands) clicks += c.wParam == MAKEWPARAM(kId, BN_CLICKED);
        return clicks;
    }

    XToggleCtrl toggle;
};

TEST_F(ToggleTest, TheCaptionGivesBothLabelsOrOneForBoth)
{
    struct Case {
        const char* caption;
        const char* on;
        const char* off;
    };
    // Exactly one bar splits the caption. Two bars leave "a|b|c" whole for both labels, an empty
    // caption gives the defaults, and "|Aus" keeps an empty label for on.
    const Case cases[] = {
        {"An|Aus", "An", "Aus"},
        {"a|b|c", "a|b|c", "a|b|c"},
        {"Licht", "Licht", "Licht"},
        {"", "Ein", "Aus"},
        {"|Aus", "", "Aus"},
    };
    // Make uses kId, so the buttons here start one above it and take one id per case. After five
    // cases id is kId + 6, which no button has, and the last check relies on that.
    UINT id = kId + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        uitest::CreateOwnerDrawnButton(pane, id, kRect, c.caption);
        XToggleCtrl labelled;
        labelled.m_selfDelete = FALSE;
        ASSERT_TRUE(labelled.AttachDlgItem(id++, &pane));
        EXPECT_EQ(labelled.m_onLabel, c.on);
        EXPECT_EQ(labelled.m_offLabel, c.off);
        CString text;
        labelled.GetWindowText(text);
        EXPECT_EQ(text, "false") << "the state starts off";
        EXPECT_FALSE(labelled.IsOn());
    }
    XToggleCtrl missing;
    missing.m_selfDelete = FALSE;
    EXPECT_FALSE(missing.AttachDlgItem(id, &pane)) << "no such item";
}

TEST_F(ToggleTest, TheStateIsTheWindowText)
{
    Make("An|Aus");
    // The comma sets the text before IsOn is read. Only the word "true", in either case, counts as
    // on, so "1" and an empty text are off.
    for (const auto& [text, on] : {std::pair{"true", true}, std::pair{"TRUE", true}, std::pair{"false", false},
                                   std::pair{"1", false}, std::pair{"", false}})
        EXPECT_EQ((toggle.SetWindowText(text), toggle.IsOn()), on) << text;
}

TEST_F(ToggleTest, DraggingTheKnobAcrossTheMiddleFlipsTheTextDuringTheDrag)
{
    Make("An|Aus");
    host.MouseDown(OnScreen(toggle, LeftSide()));
    EXPECT_EQ(Text(), "false");
    host.MoveMouse(OnScreen(toggle, RightSide()));
    EXPECT_EQ(Text(), "true") << "on while still held";
    // The y value is 50 + 40 = 90 in a control 30 pixels high, so this move arrives only while the
    // toggle holds the mouse capture.
    host.MoveMouse(OnScreen(toggle, POINT{LeftSide().x, kRect.bottom + 40}));
    EXPECT_EQ(Text(), "false") << "left of the middle, even off the control";
    host.MoveMouse(OnScreen(toggle, RightSide()));
    EXPECT_EQ(Clicks(), 0u);
    host.MouseUp(OnScreen(toggle, RightSide()));
    EXPECT_EQ(Text(), "true");
    EXPECT_EQ(Clicks(), 1u) << "the parent hears of it on release";
    EXPECT_FALSE(toggle.m_dragging);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ToggleTest, AClickSetsTheSideClickedRatherThanFlipping)
{
    Make("An|Aus");
    struct Case {
        const char* name;
        const char* before;
        bool rightSide;
        const char* after;
    };
    const Case cases[] = {
        {"on, clicked on its right side: stays on", "true", true, "true"},
        {"on, clicked on its left side: off", "true", false, "false"},
        {"off, clicked on its left side: stays off", "false", false, "false"},
        {"off, clicked on its right side: on", "false", true, "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggle.SetWindowText(c.before);
        pane.commands.clear();
        // The state is set and the recorded commands are cleared before the tap, so the count of 1
        // belongs to this tap alone.
        Tap(toggle, c.rightSide ? RightSide() : LeftSide());
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(Clicks(), 1u);
    }
    pane.commands.clear();
    // The expected "true" is what the last case left behind, so that case must go on ending with
    // the toggle on.
    Tap(toggle, POINT{kRect.right - kRect.left - 10, Middle()});
    EXPECT_EQ(Text(), "true") << "a click on the label leaves the state";
    EXPECT_EQ(Clicks(), 1u) << "but is a click";
}

TEST_F(ToggleTest, TheTrackInTheAccentOrBorderColourAndGreyWhenDisabled)
{
    Make("An|Aus");
    struct Case {
        const char* name;
        const char* state;
        BOOL enabled;
        COLORREF inside;  // the track's fill away from the knob
        COLORREF knob;
    };
    const Case cases[] = {
        {"on", "true", TRUE, RGB(40, 167, 69), RGB(255, 255, 255)},
        {"off", "false", TRUE, RGB(255, 255, 255), RGB(140, 140, 140)},
        {"on, disabled: 220 less 30", "true", FALSE, RGB(190, 190, 190), RGB(255, 255, 255)},
        {"off, disabled", "false", FALSE, RGB(255, 255, 255), RGB(220, 220, 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggle.EnableWindow(c.enabled);
        toggle.SetWindowText(c.state);
        host.Pump();
        const RECT& track = toggle.m_trackRect;
        const int width = track.right - track.left, mid = Middle();
        const bool on = c.state[0] == 't';
        // The free half of the track, and the knob's centre a character width from its end.
        const int free = on ? track.left + width / 4 : track.right - width / 4;
        EXPECT_EQ(Pixel(toggle, free, mid), c.inside);
        // Half a line is 3/8 of the track's height: a track 20 pixels high gives 20 * 3 / 8 = 7.
        const int knobSize = (track.bottom - track.top) * 3 / 8;  // half a line of a track 4/3 lines high
        // The knob sits at the right when on and at the left when off. With a track 60 wide and a
        // knob of 7, its centre is 10 + 3 = 13 pixels in from that end.
        const int knob = on ? track.right - width / 6 - knobSize / 2 : track.left + width / 6 + knobSize / 2;
        EXPECT_TRUE(uitest::Near(Pixel(toggle, knob, mid), c.knob, 2)) << std::hex << Pixel(toggle, knob, mid);
    }
    EXPECT_EQ(Pixel(toggle, 1, 1), 0xFFFFFFu) << "the background";
}

} // namespace
