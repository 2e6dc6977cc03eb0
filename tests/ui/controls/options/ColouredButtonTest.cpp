// The coloured button on the off-screen host: its face drawn into a picture and compared with one
// the test composes (colours by state, "<b>" anywhere, alignment, lines, the pressed edge, the
// image), its hover with the capture never taken from another window, and its click posted to the
// parent as WM_COMMAND with lParam 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "tests/ui/controls/options/OptionsFixture.h"
#include "ui/controls/options/CColoredButton.h"
#include "ui/theme/UniTables.h"

namespace {

using optionstest::kId;

// Lets the coloured button take over an owner-drawn button of the pane and checks the picture it
// draws, its hover with the capture, and its click. Make() has to come first, since it creates the
// window that the member button subclasses. After that the tests either set the button's fields
// and draw it into a picture, or move the host's pointer and read the fields back. Clicks arrive
// in pane.commands once the host has been pumped.
constexpr int kW = 180, kH = 32;
const RECT kRect{20, 20, 20 + kW, 20 + kH};

class ColouredButtonTest : public optionstest::OptionsTest {
protected:
    // A failed ASSERT_TRUE in here ends only this helper, not the test that called it.
    void Make(const char* caption, DWORD style = 0)
    {
        Button(kRect, caption, style);
        ASSERT_TRUE(button.SubclassDlgItem(kId, &pane));
        host.Pump();
    }
    // A standard BN_CLICKED carries the button's handle in lParam, so lParam 0 picks out the
    // commands the control posts itself. Compare with pane.commands.size() to see whether others
    // came besides.
    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> posted;
        for (const auto& c : pane.commands)
            if (c.lParam == 0) posted.push_back(c.wParam);
        return posted;
    }

    CColoredButton button;
};

TEST_F(ColouredButtonTest, TheFaceIsTheComposedPicture)
{
    constexpr UINT kImage = 24581;  // 24 x 24: drawn unscaled
    Make("");
    // Three different grounds, so a colour taken for the wrong state shows up in the picture. The
    // normal and disabled text colours are not set here; the table expects the button's defaults
    // for them.
    button.m_background = 0xEAF4FF;
    button.m_hoverBackground = 0xAACCFF;
    button.m_hoverTextColor = 0x141414;
    button.m_disabledBackground = 0xF0F0F0;
    struct Case {
        const char* name;
        const char* caption;
        DWORD style;
        BOOL hot, pressed, bottomLine;
        // Goes into the draw call as the item state; the window itself stays enabled, so the
        // disabled look has to come from this value.
        UINT state;
        UINT image;
        const char* shown;
        bool bold;
        UINT alignment;
        COLORREF ground, text;
    };
    const Case cases[] = {
        {"<b> at the start: bold, without the tag", "<b>Fett", 0, FALSE, FALSE, FALSE, 0, 0, "Fett", true, DT_LEFT, 0xEAF4FF, RGB(30, 30, 30)},
        {"<b> anywhere, twice, centred", "Mitte<b> und <B>Ende", BS_CENTER, FALSE, FALSE, FALSE, 0, 0, "Mitte und Ende", true, DT_CENTER, 0xEAF4FF, RGB(30, 30, 30)},
        {"right-aligned, plain, with a bottom line", "Rechts", BS_RIGHT, FALSE, FALSE, TRUE, 0, 0, "Rechts", false, DT_RIGHT, 0xEAF4FF, RGB(30, 30, 30)},
        {"hot: the hover colours", "Hover", 0, TRUE, FALSE, FALSE, 0, 0, "Hover", false, DT_LEFT, 0xAACCFF, 0x141414},
        {"pressed: the edge, everything a pixel further", "Druck", 0, TRUE, TRUE, FALSE, 0, 0, "Druck", false, DT_LEFT, 0xAACCFF, 0x141414},
        {"disabled, even when hot", "Aus", 0, TRUE, FALSE, FALSE, ODS_DISABLED, 0, "Aus", false, DT_LEFT, 0xF0F0F0, RGB(160, 160, 160)},
        {"an image before the text", "Bild", 0, FALSE, FALSE, FALSE, 0, kImage, "Bild", false, DT_LEFT, 0xEAF4FF, RGB(30, 30, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.SetWindowText(c.caption);
        // BS_CENTER is BS_LEFT and BS_RIGHT together, so removing it clears whatever alignment the
        // case before left behind.
        button.ModifyStyle(BS_CENTER, c.style);
        button.m_hot = c.hot;
        button.m_pressed = c.pressed;
        button.m_bottomLine = c.bottomLine;
        button.m_image.DeleteObject();
        button.m_imageBitmapId = c.image;
        const auto drawn = uitest::DrawnEntry(button, ODT_BUTTON, 0, ODA_DRAWENTIRE, c.state, 0, kW, kH);
        const auto expected = uitest::PaintPicture(kW, kH, [&](CDC& dc) {
            // Measured before a font is selected below, so the margin is the width of "AB" in the
            // DC's initial font. Measuring later would shift the text.
            const int margin = dc.GetTextExtent("AB").cx;
            dc.FillSolidRect(0, 0, kW, kH, c.ground);
            dc.FillSolidRect(0, 0, kW, 1, GetUniColor(2));
            // The line on top takes row 0, so the content has rows 1 to 31; a bottom line takes
            // one more and leaves a height of 30.
            CRect r(0, 1, kW, kH);
            if (c.bottomLine) {
                dc.FillSolidRect(0, kH - 1, kW, 1, GetUniColor(2));
                r.bottom -= 1;
            }
            if (c.pressed) {
                dc.FillSolidRect(0, 1, 1, r.Height(), RGB(110, 110, 110));
                dc.FillSolidRect(0, 1, kW, 1, RGB(110, 110, 110));
                // Moves the whole rectangle without shrinking it: (0, 1, 180, 32) becomes (1, 2,
                // 181, 33), so text of any alignment and the image shift alike.
                r.OffsetRect(1, 1);
            }
            r.DeflateRect(margin, 0);
            if (c.image) {
                CNewBitmapX image;
                image.LoadBitmap(c.image);
                // Without a bottom line the height is 31, so the image starts at 1 + (31 - 24) / 2
                // = 4. The text then begins 24 + 8 = 32 pixels further right.
                image.Draw(&dc, 0x800080, r.left, r.top + (r.Height() - 24) / 2);
                r.left += 24 + 8;
            }
            CXFont font;
            // The size is in tenths of a point: 100 is 10 points.
            if (c.bold) font.CreateBoldPointFontForLanguage(100, GetDefaultFontFace());
            else font.CreatePointFontForLanguage(100, GetDefaultFontFace());
            dc.SelectObject(&font);
            dc.SetTextColor(c.text);
            dc.SetBkMode(TRANSPARENT);
            dc.DrawText(CString(c.shown), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | c.alignment);
        });
        EXPECT_EQ(uitest::FirstDifference(drawn, expected, kW), "");
    }

    // Drops the picture loaded for the last case, so that the next draw goes by the new id.
    button.m_image.DeleteObject();
    button.m_imageBitmapId = 310;  // 32 x 32
    // The drawn picture is not used; the draw is needed because the button loads and scales its
    // image in it.
    uitest::DrawnEntry(button, ODT_BUTTON, 0, ODA_DRAWENTIRE, 0, 0, kW, kH);
    EXPECT_EQ(button.m_image.GetSize(), CSize(24, 24)) << "a higher image is scaled to the image height";
}

TEST_F(ColouredButtonTest, HoverHoldsTheCaptureButNeverTakesItFromAnotherWindow)
{
    Make("Weiter");
    const POINT inside = OnScreen(button, POINT{50, 15}), outside = OnScreen(button, POINT{50, 200});
    host.MoveMouse(inside);
    EXPECT_TRUE(button.m_hot);
    EXPECT_EQ(::GetCapture(), button.m_hWnd) << "to hear the pointer leave";
    EXPECT_EQ(host.CursorShape(), ::LoadCursor(nullptr, IDC_HAND));
    host.MoveMouse(outside);
    EXPECT_FALSE(button.m_hot);
    EXPECT_EQ(::GetCapture(), nullptr);

    guitest::ProbeWnd other;
    other.CreateTop(RECT{300, 300, 400, 400});
    other.SetCapture();  // an open menu, a drag
    // Sent straight to the button, because the host's pointer would go to the window holding the
    // capture.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    EXPECT_EQ(::GetCapture(), other.m_hWnd) << "the other window keeps it";
    EXPECT_FALSE(button.m_hot);
    ::ReleaseCapture();

    host.MoveMouse(inside);
    ASSERT_TRUE(button.m_hot);
    other.SetCapture();
    // No mouse message has come in between: losing the capture alone must clear both flags, or the
    // button would stay hot with nobody to tell it that the pointer left.
    EXPECT_FALSE(button.m_hot) << "another window took the capture";
    EXPECT_FALSE(button.m_capture);
    ::ReleaseCapture();
    other.DestroyWindow();
}

TEST_F(ColouredButtonTest, AReleaseInsidePostsTheControlIdWithoutTheStandardClick)
{
    Make("<green>Los");
    host.MouseDown(OnScreen(button, POINT{50, 15}));
    EXPECT_TRUE(button.m_pressed);
    // Released at another point than pressed, but still inside, which is enough for a click.
    host.MouseUp(OnScreen(button, POINT{60, 20}));
    host.Pump();
    EXPECT_EQ(pane.commands.size(), 1u) << "no BN_CLICKED besides";
    EXPECT_EQ(Posted(), std::vector<WPARAM>{MAKEWPARAM(kId, 0)});
    EXPECT_FALSE(button.m_pressed);
    EXPECT_FALSE(button.m_hot);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Enough time that the next press at the same point does not count as a double click.
    clock.Advance(1000);
    pane.commands.clear();
    host.MouseDown(OnScreen(button, POINT{50, 15}));
    host.MoveMouse(OnScreen(button, POINT{50, 100}));
    // Unlike plain hovering, where leaving the button clears m_hot at once.
    EXPECT_TRUE(button.m_hot) << "hot while pressed, also outside";
    host.MouseUp(OnScreen(button, POINT{50, 100}));
    host.Pump();
    EXPECT_TRUE(pane.commands.empty()) << "released outside: no click";
    EXPECT_EQ(::GetCapture(), nullptr);
}

} // namespace
