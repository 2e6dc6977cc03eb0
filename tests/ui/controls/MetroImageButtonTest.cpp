// The image button as the start confirmation uses it: its face, frame and glyph colours in the
// touch and the faint look, probed on the off-screen host; the pressed look; BN_CLICKED; the
// caption below the glyph; a bitmap that does not load.
#include <utility>
#include <vector>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/MetroImageButton.h"

namespace {

constexpr UINT kId = 1005;
constexpr UINT kStart = 314, kPlus = 317;
constexpr COLORREF kOuter = 0x123456;
constexpr COLORREF kDarkGround = 0x282828;
const RECT kRect{40, 30, 120, 110};  // 80 x 80, in the parent at (0, 0)
constexpr int kSide = 80;
const POINT kCentreOnScreen{80, 70};

class MetroImageButtonTest : public uitest::UiTest {
protected:
    MetroImageButtonTest() { parent.CreateTop(RECT{0, 0, 400, 200}); }

    BOOL Make(COLORREF face, BOOL touch, UINT bitmap = kPlus, const char* caption = "")
    {
        uitest::CreateOwnerDrawnButton(parent, kId, kRect, caption);
        EXPECT_TRUE(button.SubclassDlgItem(kId, &parent));
        button.m_buttonColor = face;
        button.m_outerBackground = kOuter;
        button.m_touchLook = touch;
        const BOOL loaded = button.SetImage(bitmap);
        host.Pump();
        return loaded;
    }
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(button.m_hWnd, x, y); }
    int Clicks() const
    {
        int clicks = 0;
        for (const auto& c : parent.commands)
            if (c.wParam == MAKEWPARAM(kId, BN_CLICKED) && c.lParam == reinterpret_cast<LPARAM>(button.m_hWnd))
                ++clicks;
        return clicks;
    }

    uitest::CommandRecorder parent;
    MetroImageButton button;
};

struct LookCase {
    const char* name;
    COLORREF face;
    BOOL touch;
    COLORREF frame, glyph;
    COLORREF pressedFace, pressedGlyph;  // shown while pressed
};

// The start button's green, a white face (darker shades above luminance 230), and the faint
// look of minus and plus on the terminal's dark ground (lighter shades, no pressed look).
const LookCase kLooks[] = {
    {"start green, touch", 0x328C50, TRUE, 0x6EC88C, 0xFFFFFF, 0x50AA6E, 0xFFFFFF},
    {"white, touch", 0xFFFFFF, TRUE, 0xC3C3C3, 0x141414, 0xE1E1E1, 0x141414},
    {"dark, faint", kDarkGround, FALSE, 0x3C3C3C, 0x3C3C3C, 0x282828, 0x3C3C3C},
};

TEST_F(MetroImageButtonTest, FaceFrameAndGlyphByLookAndTheirPressedLook)
{
    for (const LookCase& look : kLooks) {
        SCOPED_TRACE(look.name);
        clock.Advance(1000);  // no double click with the last case's press
        parent.commands.clear();
        ASSERT_TRUE(Make(look.face, look.touch));
        EXPECT_EQ(Pixel(0, 0), kOuter) << "outside the rounded corner";
        EXPECT_EQ(Pixel(kSide / 2, 0), look.frame);
        EXPECT_EQ(Pixel(kSide / 2, kSide - 1), look.frame);
        EXPECT_EQ(Pixel(2, kSide / 2), look.face);
        EXPECT_EQ(Pixel(kSide / 2, kSide / 2), look.glyph) << "the middle of the plus";

        host.MouseDown(kCentreOnScreen);
        EXPECT_EQ(Pixel(2, kSide / 2), look.pressedFace);
        EXPECT_EQ(Pixel(kSide / 2, kSide / 2), look.pressedGlyph);
        EXPECT_EQ(Pixel(kSide / 2, 0), look.frame);
        EXPECT_EQ(Clicks(), 0);

        host.MouseUp(kCentreOnScreen);
        EXPECT_EQ(Clicks(), 1) << "BN_CLICKED in either look";
        EXPECT_EQ(Pixel(2, kSide / 2), look.face);
        button.DestroyWindow();
    }
}

TEST_F(MetroImageButtonTest, APressReleasedOutsideSendsNothingAndTheLookComesBack)
{
    ASSERT_TRUE(Make(0x328C50, TRUE));
    host.MouseDown(kCentreOnScreen);
    host.MouseUp(POINT{300, 150});
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(Pixel(2, kSide / 2), 0x328C50u);
}

// Rows of the face's inner part that hold anything but the face colour, as runs [top, bottom).
std::vector<std::pair<int, int>> InkRuns(HWND button, COLORREF face)
{
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int y = 3; y < kSide - 3; ++y) {
        bool ink = false;
        for (int x = 3; x < kSide - 3 && !ink; ++x) ink = platform::gui::WindowPixel(button, x, y) != face;
        if (ink && !inRun) runs.push_back({y, y + 1});
        if (ink) runs.back().second = y + 1;
        inRun = ink;
    }
    return runs;
}

TEST_F(MetroImageButtonTest, TheCaptionStandsBelowTheGlyph)
{
    ASSERT_TRUE(Make(0x328C50, TRUE, kStart, "Starten"));
    const auto runs = InkRuns(button.m_hWnd, 0x328C50);
    ASSERT_EQ(runs.size(), 2u) << "the glyph, a gap of face, the caption";
    EXPECT_GT(runs[1].first, kSide / 2) << "the caption in the lower half";
    EXPECT_EQ(Pixel(kSide / 2, (runs[0].first + runs[0].second) / 2), 0xFFFFFFu) << "the glyph in white";
}

TEST_F(MetroImageButtonTest, ABitmapThatDoesNotLoadLeavesAPlainButton)
{
    EXPECT_FALSE(Make(0x328C50, TRUE, 9999));
    EXPECT_EQ(button.m_imageWidth, 0);
    EXPECT_EQ(Pixel(kSide / 2, kSide / 2), 0x328C50u);
    EXPECT_EQ(Pixel(kSide / 2, 0), 0x6EC88Cu);
    host.Click(kCentreOnScreen);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(MetroImageButtonTest, TwoQuickTapsAreTwoClicks)
{
    ASSERT_TRUE(Make(kDarkGround, TRUE));
    host.Click(kCentreOnScreen);
    host.MouseDown(kCentreOnScreen);  // within the double-click time
    EXPECT_EQ(Pixel(2, kSide / 2), AdjustBrightness(kDarkGround, 30)) << "pressed";
    host.MouseUp(kCentreOnScreen);
    EXPECT_EQ(Clicks(), 2);
}

} // namespace
