// The tab strip and the spin buttons on the off-screen host: where the tabs stand by the layout
// flags, 31 parts giving 30 tabs, a click selecting a tab and reaching the parent, the classic and
// flat pictures; the spin pair placed by its alignment flags, its glyph colours enabled and
// disabled, the held half repeating on the test clock, the capture while the pointer is over a
// half, a quick second press, and the repeat ending when another window takes the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "ui/controls/input/CMyTabCtrl.h"
#include "ui/controls/input/CNewSpinCtrl.h"
#include "ui/theme/HandCursor.h"

namespace {

// Puts a tab strip or a spin into a parent window that records commands, then checks its fields,
// its pixels and the commands it sent. Attach gives the control its window and runs the first
// paint, which computes the tab areas or spin halves; flags and colours are therefore set before
// it, and areas are read after it. Mouse input goes in as screen points, which Screen derives from
// the control's own coordinates. Time moves only when a test advances the clock, so the repeat
// steps are exact.
constexpr UINT kId = 1401;
constexpr POINT kParentAt{20, 30};
// 300 by 30 pixels. Screen adds this corner, so a control that gets mouse input has to be attached
// at this rectangle.
constexpr RECT kControl{10, 10, 310, 40};  // parent coordinates

class TabAndSpinTest : public uitest::UiTest {
protected:
    TabAndSpinTest() { parent.CreateTop(RECT{kParentAt.x, kParentAt.y, kParentAt.x + 400, kParentAt.y + 300}); }

    void Attach(CWnd& control, const RECT& rect, const char* caption = "")
    {
        ASSERT_TRUE(uitest::TakeOverOwnerDrawnButton(control, parent, kId, rect, caption));
        host.Pump();  // the first paint lays the control out
    }
    // A point of the control (client coordinates, the control at kControl) on the screen.
    static POINT Screen(POINT p) { return POINT{kParentAt.x + kControl.left + p.x, kParentAt.y + kControl.top + p.y}; }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The clock moves first and the pump follows, so that timers which have become due are
    // delivered before the test looks at the result.
    void Advance(ULONGLONG ms)
    {
        clock.Advance(ms);
        host.Pump();
    }
    // Counts from the start of the test and is not reset, so later checks expect running totals or
    // compare with an earlier count.
    int Commands() const { return static_cast<int>(parent.commands.size()); }
    // Past the double-click time, so that the next press is a press of its own.
    void Pause() { Advance(1000); }

    // A fixture member, so it outlives the controls, which are locals of the tests.
    uitest::CommandRecorder parent;
};

// ---- tabs ----

TEST_F(TabAndSpinTest, TabsStandWhereTheLayoutFlagsPutThem)
{
    // The captions are measured in the tabs' bold font, so the expected edges follow the real text
    // width instead of fixed numbers.
    CXFont bold;
    bold.CreateBoldPointFontForLanguage(90, GetDefaultFontFace());
    CClientDC screen(nullptr);
    CFont* old = screen.SelectObject(&bold);
    const CSize eins = screen.GetTextExtent("Eins"), zwei = screen.GetTextExtent("Zwei");
    screen.SelectObject(old);
    const int h = kControl.bottom - kControl.top, w = kControl.right - kControl.left;
    // With a text height of 14, for example, the tab runs from 30 - 14 - 8 = 8 down to 29.
    const int top = h - eins.cy - 8;  // standing on the bottom edge
    const int first = eins.cx + 20, second = zwei.cx + 20;

    struct Case {
        const char* name;
        UINT flags;
        BOOL flat;
        BOOL secondHidden;
        CRect tab0;
        int tab2Edge;  // the third tab's left edge, its right one from right to left
    };
    // Framed tabs begin 20 pixels from the edge and flat ones at 0. From right to left the first
    // tab ends at 300 - 20 = 280 and the others follow leftwards, which is why the third is
    // checked by its right edge. At the top, a text height of 14 gives min(30, 23) = 23 as the
    // bottom.
    const Case cases[] = {
        {"on the bottom edge, as constructed", 8, FALSE, FALSE, CRect(20, top, 20 + first, h - 1), 20 + first + second},
        {"at the top", 0, FALSE, FALSE, CRect(20, 0, 20 + first, std::min(h, eins.cy + 9)), 20 + first + second},
        {"right to left", 2 | 8, FALSE, FALSE, CRect(w - 20 - first, top, w - 20, h - 1), w - 20 - first - second},
        {"flat, from the left edge down to the bottom", 8, TRUE, FALSE, CRect(0, top, first, h), first + second},
        {"a hidden tab takes no room", 8, FALSE, TRUE, CRect(20, top, 20 + first, h - 1), 20 + first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyTabCtrl tabs;
        tabs.m_layoutFlags = c.flags;
        tabs.m_flatStyle = c.flat;
        // Hidden before the caption is split into tabs: the layout fills in the text and leaves
        // this choice alone.
        tabs.m_tabs[1].visible = !c.secondHidden;
        Attach(tabs, kControl, "Eins|Zwei|Drei");
        ASSERT_FALSE(tabs.m_layoutPending);
        ASSERT_EQ(tabs.m_count, 3);
        EXPECT_EQ(tabs.m_tabs[0].area, c.tab0);
        const bool rightToLeft = c.flags & CMyTabCtrl::kLayoutRightToLeft;
        EXPECT_EQ(rightToLeft ? tabs.m_tabs[2].area.right : tabs.m_tabs[2].area.left, c.tab2Edge);
        // A hidden tab keeps its index but has an empty area, so the third tab is still number 2.
        EXPECT_EQ(tabs.m_tabs[1].area.IsRectEmpty(), c.secondHidden != FALSE);
        EXPECT_EQ(tabs.m_rightToLeft != FALSE, rightToLeft);
        EXPECT_EQ(tabs.HitTest(Centre(tabs.m_tabs[0].area).x, Centre(tabs.m_tabs[0].area).y), 0);
        // Row 0 belongs to a tab only in the layout at the top; the other layouts leave a strip
        // above the tabs that hits nothing.
        EXPECT_EQ(tabs.HitTest(Centre(c.tab0).x, 0), c.tab0.top == 0 ? 0 : -1) << "above a tab";
        tabs.DestroyWindow();
    }
}

TEST_F(TabAndSpinTest, ACaptionOf31PartsShows30Tabs)
{
    std::string caption;
    // Builds "1|2|...|31", one part more than the control takes.
    for (int i = 1; i <= 31; ++i) caption += (i > 1 ? "|" : "") + std::to_string(i);
    CMyTabCtrl tabs;
    EXPECT_EQ(tabs.HitTest(0, 0), -1) << "nothing before the layout";
    Attach(tabs, kControl, caption.c_str());
    ASSERT_EQ(tabs.m_count, 30);
    EXPECT_EQ(tabs.m_tabs[29].text, "30");
    EXPECT_EQ(tabs.m_tabs[29].area.left, tabs.m_tabs[28].area.right);
    // Thirty tabs of more than 20 pixels each reach far beyond the 300 pixel window. The hit test
    // works on the stored areas, so it finds the last tab even there.
    EXPECT_EQ(tabs.HitTest(Centre(tabs.m_tabs[29].area).x, Centre(tabs.m_tabs[29].area).y), 29);
    EXPECT_EQ(tabs.HitTest(tabs.m_tabs[29].area.right + 1, Centre(tabs.m_tabs[29].area).y), -1) << "no 31st";

    tabs.SetWindowText("Eins|Zwei");
    // The new width makes the layout pending, and until the next paint the hit test answers -1.
    // That paint also reads the caption again, so the count falls from 30 to 2.
    tabs.SetWindowPos(nullptr, 0, 0, 320, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(tabs.HitTest(Centre(tabs.m_tabs[0].area).x, Centre(tabs.m_tabs[0].area).y), -1) << "pending after a size change";
    host.Pump();
    EXPECT_EQ(tabs.m_count, 2) << "the texts taken again";
}

TEST_F(TabAndSpinTest, AClickSelectsAnotherTabAndEveryClickReachesTheParent)
{
    // Three distinct colours, so that one pixel tells the outline, an unselected tab and the
    // selected tab apart.
    constexpr COLORREF kOutline = 0x2020C0, kInactiveFill = 0xE0E0E0, kBackground = 0xFFF8F0;
    SetUniColor(54, kOutline);
    SetUniColor(56, kInactiveFill);
    SetUniColor(0, kBackground);
    CMyTabCtrl tabs;
    Attach(tabs, kControl, "Eins|Zwei|Drei");
    const auto pixel = [&](int x, int y) { return platform::gui::WindowPixel(tabs.m_hWnd, x, y); };
    // The selected tab rises above its area: its outline is found 2 pixels over the top edge, and
    // its inside has the background colour in place of the inactive fill.
    const auto outlined = [&](int i) {
        const CRect& a = tabs.m_tabs[i].area;
        return pixel(a.left + 4, a.top - 2) == kOutline && pixel(a.left + 2, a.top + 2) == kBackground;
    };
    EXPECT_TRUE(outlined(0));
    EXPECT_EQ(pixel(tabs.m_tabs[2].area.left + 2, tabs.m_tabs[2].area.top + 2), kInactiveFill);

    struct Case {
        const char* name;
        int tab;  // -1: beside the tabs
        int selected;
    };
    // The rows run in order on one control, each starting from the selection the row before left.
    // Rows two and three change nothing in the selection, yet each must add a command.
    const Case cases[] = {
        {"another tab", 2, 2},
        {"the selected tab", 2, 2},
        {"beside the tabs", -1, 2},
        {"the first tab again", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Commands();
        const POINT at = c.tab >= 0 ? Centre(tabs.m_tabs[c.tab].area) : POINT{290, 25};
        host.Click(Screen(at));
        EXPECT_EQ(tabs.m_selected, c.selected);
        EXPECT_TRUE(outlined(c.selected)) << "drawn at once";
        ASSERT_EQ(Commands(), before + 1);
        EXPECT_EQ(parent.commands.back().wParam, MAKEWPARAM(kId, BN_CLICKED));
        EXPECT_EQ(parent.commands.back().lParam, reinterpret_cast<LPARAM>(tabs.m_hWnd));
        // Without the pause, the next press at the same place could arrive as a double click.
        Pause();
    }

    // The first tab is selected after the last row, so the second is one that a click would
    // choose.
    host.MoveMouse(Screen(Centre(tabs.m_tabs[1].area)));
    EXPECT_EQ(host.CursorShape(), LoadHandCursor()) << "over a tab to choose";
}

TEST_F(TabAndSpinTest, FlatTilesFillTheSelectedAndTheHotTab)
{
    constexpr COLORREF kTile = 0xB06020, kBackground = 0xFFFFFF, kOwn = 0x30C030;
    SetUniColor(0, kBackground);
    CMyTabCtrl tabs;
    tabs.m_flatStyle = TRUE;
    tabs.m_hotTracking = TRUE;
    tabs.m_tileColor = kTile;
    // Only the third tab has a colour of its own; the other two fall back to the tile colour.
    tabs.m_tabs[2].color = kOwn;
    Attach(tabs, kControl, "Eins|Zwei|Drei");
    const auto corner = [&](int i) {
        const CRect& a = tabs.m_tabs[i].area;
        return platform::gui::WindowPixel(tabs.m_hWnd, a.left + 1, a.top + 1);
    };
    EXPECT_EQ(corner(0), kTile) << "selected: the tile colour";
    EXPECT_EQ(corner(1), kBackground) << "neither selected nor hot";
    EXPECT_EQ(corner(2), kBackground);
    host.MoveMouse(Screen(Centre(tabs.m_tabs[2].area)));
    EXPECT_EQ(tabs.m_hot, 2);
    EXPECT_EQ(corner(2), AdjustBrightness(kOwn, 40)) << "hot: its own colour, brighter";
    // Leaving the third tab has to repaint it as well as the new hot one, or its bright tile would
    // stay.
    host.MoveMouse(Screen(Centre(tabs.m_tabs[1].area)));
    EXPECT_EQ(corner(1), AdjustBrightness(kTile, 40));
    EXPECT_EQ(corner(2), kBackground);
}

// ---- spin ----

std::vector<COLORREF> DrawnSpin(CNewSpinCtrl& spin, int width, int height)
{
    // The pixels come row by row: index i stands for x = i % width and y = i / width.
    return uitest::DrawnEntry(spin, ODT_BUTTON, 0, ODA_DRAWENTIRE, 0, 0, width, height);
}

TEST_F(TabAndSpinTest, TheSpinPairStandsByItsAlignmentFlags)
{
    struct Case {
        const char* name;
        int width, height;
        UINT flags;
        int x, y;
    };
    // The pair measures 64 by 32. At the right edge of 100 it starts at 100 - 64 = 36, and centred
    // at (100 - 64) / 2 = 18 and (40 - 32) / 2 = 4. In a window 50 wide the result would be
    // negative and is held at 0, so the left half stays in view.
    const Case cases[] = {
        {"as constructed: top left", 100, 40, 4, 0, 0},
        {"at the right edge", 100, 40, 2, 36, 0},
        {"narrower than the pair at the right edge: from x = 0", 50, 40, 2, 0, 0},
        {"centred", 100, 40, 1, 18, 4},
        {"centred in a smaller window: at the corner", 50, 20, 1, 0, 0},
        {"at the bottom", 100, 40, 8, 0, 8},
        {"bottom right", 100, 40, 2 | 8, 36, 8},
    };
    constexpr COLORREF kGround = 0xF4F4F4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewSpinCtrl spin;
        spin.m_alignment = c.flags;
        spin.m_background = kGround;
        Attach(spin, RECT{10, 10, 10 + c.width, 10 + c.height});
        const std::vector<COLORREF> drawn = DrawnSpin(spin, c.width, c.height);
        ASSERT_EQ(spin.m_halves.GetCount(), 2);
        EXPECT_EQ(CRect(spin.m_halves.GetAt(0)), CRect(c.x, c.y, c.x + 32, c.y + 32));
        EXPECT_EQ(CRect(spin.m_halves.GetAt(1)), CRect(c.x + 32, c.y, c.x + 64, c.y + 32));
        // Grows to the smallest rectangle around the pixels that differ from the ground colour,
        // which is where the glyphs were drawn.
        CRect ink;
        for (int i = 0; i < static_cast<int>(drawn.size()); ++i)
            if (drawn[static_cast<size_t>(i)] != kGround) ink.UnionRect(ink, CRect(i % c.width, i / c.width, i % c.width + 1, i / c.width + 1));
        EXPECT_FALSE(ink.IsRectEmpty());
        EXPECT_GE(ink.left, c.x) << "the glyphs inside the pair";
        EXPECT_GE(ink.top, c.y);
        EXPECT_LE(ink.right, c.x + 64);
        spin.DestroyWindow();
    }
}

TEST_F(TabAndSpinTest, DisabledSpinGlyphsAreGreyByTheGlyphsLuminance)
{
    SetUniColor(4, 0xFFFFFF);
    SetUniColor(76, RGB(140, 180, 220));
    struct Case {
        const char* name;
        BOOL enabled;
        COLORREF glyph;
    };
    const Case cases[] = {
        {"enabled", TRUE, RGB(140, 180, 220)},
        {"disabled", FALSE, RGB(174, 174, 174)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewSpinCtrl spin;
        Attach(spin, RECT{10, 10, 74, 42});
        // Both rows draw with the same arguments, so the grey can only come from the window's
        // enabled state.
        spin.EnableWindow(c.enabled);
        const std::vector<COLORREF> drawn = DrawnSpin(spin, 64, 32);
        // On the white ground a glyph's blended edge pixels are lighter than its solid ones, so
        // the darkest pixel shows the pure glyph colour.
        const COLORREF darkest = *std::min_element(drawn.begin(), drawn.end(), [](COLORREF a, COLORREF b) {
            return ColorLuminance(a) < ColorLuminance(b);
        });
        EXPECT_EQ(darkest, c.glyph);
        spin.DestroyWindow();
    }
}

TEST_F(TabAndSpinTest, AHeldSpinHalfFiresAtOnceAfter500MsThenEvery28MsUntilReleased)
{
    CNewSpinCtrl spin;
    Attach(spin, kControl);
    const POINT plus = Centre(spin.m_halves.GetAt(1));
    host.MouseDown(Screen(plus));
    ASSERT_EQ(Commands(), 1) << "at the press";
    EXPECT_EQ(spin.m_current, 1) << "the right half";
    struct Step {
        ULONGLONG ms;
        int commands;
    };
    // The steps add up: the second command comes at 500 ms, the third at 528, then 556 and 584.
    // The checks at 499 and 527 show that none comes a millisecond early.
    const Step steps[] = {{499, 1}, {1, 2}, {27, 2}, {1, 3}, {28, 4}, {28, 5}};
    for (const Step& s : steps) {
        Advance(s.ms);
        EXPECT_EQ(Commands(), s.commands) << "at " << clock.NowMs();
    }
    host.MouseUp(Screen(plus));
    Advance(1000);
    EXPECT_EQ(Commands(), 5) << "released: the repeat stops";
    EXPECT_EQ(spin.m_repeatPhase, 0);
    // Unlike the tabs, the spin sends no window handle in lParam. The command does not name the
    // half; m_current does.
    for (const auto& c : parent.commands) {
        EXPECT_EQ(c.wParam, WPARAM(kId));
        EXPECT_EQ(c.lParam, 0);
    }

    // The press makes the sixth command and the 500 ms delay the seventh: a new hold starts with
    // the long delay again.
    host.MouseDown(Screen(Centre(spin.m_halves.GetAt(0))));
    Advance(500);
    EXPECT_EQ(Commands(), 7);
    EXPECT_EQ(spin.m_current, 0) << "the left half";
    // This point lies below the 30 pixel high control, so the release reaches the spin only
    // through the capture it holds.
    host.MouseUp(Screen(POINT{200, 100}));
    EXPECT_EQ(::GetCapture(), nullptr) << "released outside: the mouse is free";
}

TEST_F(TabAndSpinTest, TheSpinHoldsTheMouseOverAHalfAndTakesEveryPress)
{
    CNewSpinCtrl spin;
    Attach(spin, kControl);
    const POINT minus = Centre(spin.m_halves.GetAt(0));
    // Moving is enough to take the capture, without a press. It lets the spin notice the pointer
    // leaving.
    host.MoveMouse(Screen(minus));
    EXPECT_EQ(::GetCapture(), spin.m_hWnd) << "over a half";
    EXPECT_EQ(host.CursorShape(), LoadHandCursor());
    // Still inside the control, but right of the 64 pixel wide pair: the halves decide about the
    // capture, not the window.
    host.MoveMouse(Screen(POINT{200, 15}));
    EXPECT_EQ(::GetCapture(), nullptr) << "beside the halves";
    EXPECT_EQ(spin.m_current, -1);
    EXPECT_EQ(host.CursorShape(), ::LoadCursor(nullptr, IDC_ARROW));

    // No pause between the clicks, so the second falls within the double-click time and must still
    // count as a press.
    host.Click(Screen(minus));
    host.Click(Screen(minus));
    EXPECT_EQ(Commands(), 2) << "a quick second press counts too";

    host.MouseDown(Screen(minus));
    ASSERT_EQ(Commands(), 3);
    ::ReleaseCapture();  // as when the command opens a box that takes the mouse
    // A repeat still running would have fired after 500 ms, so a count that stays at 3 shows that
    // losing the capture ended it.
    Advance(1000);
    EXPECT_EQ(Commands(), 3) << "the repeat ends with the capture";
    // The button comes up after the capture has gone; this late release must neither send a
    // command nor start the repeat again.
    host.MouseUp(Screen(minus));
    Advance(1000);
    EXPECT_EQ(Commands(), 3);
}

} // namespace
