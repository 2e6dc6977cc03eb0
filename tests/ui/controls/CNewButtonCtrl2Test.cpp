// The restyled push button on the off-screen host: its caption prefixes, its faces in the touch
// looks (the gradient of the default colours, the dark scheme's flat faces) and the classic look
// by pixel probes, and its hover: the capture while hot, never taken from an open menu, and the
// hot look given up when another window takes the capture.
#include <cstdlib>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/controls/CMenu.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CNewButtonCtrl2.h"
#include "ui/theme/DarkTheme.h"

namespace {

constexpr UINT kId = 1001;
constexpr COLORREF kParent = 0x3C3C3C;
const RECT kRect{10, 10, 110, 40};  // 100 x 30 in the parent at the screen's origin
constexpr int kW = 100, kH = 30;
// Screen coordinates, both within the 400 x 300 parent. Inside the button the first is (50, 15).
const POINT kInside{60, 25}, kOutside{300, 150};

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // The channel values are promoted to int before the subtraction, so a difference may be
    // negative and abs gives the distance.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance
           && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class NewButtonTest : public uitest::UiTest {
protected:
    NewButtonTest() { parent.CreateTop(RECT{0, 0, 400, 300}); }
    void Make(const char* caption, int style, BOOL enabled = TRUE)
    {
        // The style is chosen before the button exists, so its first paint already uses it.
        SetUniOption(UNI_OPTION_STYLE, style);
        uitest::CreateOwnerDrawnButton(parent, kId, kRect, caption);
        ASSERT_TRUE(button.SubclassDlgItem(kId, &parent));
        button.EnableWindow(enabled);
        host.Pump();
    }
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(button.m_hWnd, x, y); }
    // The leftmost and rightmost columns holding the colour, -1 when none.
    std::pair<int, int> Columns(COLORREF color) const
    {
        // An exact match, which suits flat colours; blended text edges need the looser test of
        // TextColumns.
        return InkColumns([color](COLORREF pixel) { return pixel == color; });
    }
    // The same for the white text on the blue face, its anti-aliased edges included: the face's
    // red channel stays below 90.
    std::pair<int, int> TextColumns() const
    {
        return InkColumns([](COLORREF pixel) { return GetRValue(pixel) > 150; });
    }
    template <class IsInk>
    std::pair<int, int> InkColumns(IsInk isInk) const
    {
        int first = -1, last = -1;
        // One column at each side and two rows at top and bottom are left out, so the frame is not
        // taken for ink.
        for (int x = 1; x < kW - 1; ++x)
            for (int y = 2; y < kH - 2; ++y)
                if (isInk(Pixel(x, y))) {
                    if (first < 0) first = x;
                    last = x;
                    // One matching pixel settles a column. Since x only rises, first keeps the
                    // earliest column and last ends on the latest.
                    break;
                }
        return {first, last};
    }

    // The parent's ground shows in the rounded corners; its commands are kept.
    struct Parent : uitest::SamplePage {
        Parent() : SamplePage([](CDC& dc) { dc.FillSolidRect(0, 0, 400, 300, kParent); }) {}
        std::vector<WPARAM> commands;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The command is noted and then still handed to the base class, so its own handling
            // goes on as usual.
            if (message == WM_COMMAND) commands.push_back(wParam);
            return SamplePage::WindowProc(message, wParam, lParam);
        }
    } parent;
    // Declared after its parent and therefore destroyed before it.
    CNewButtonCtrl2 button;
};

// Prefixes are looked for in the order left, big, bold, each optional and in any case of letters.
// After "<b>" no other is sought, so "<b><left>Weiter" keeps "<left>" as text. Parsing needs no
// window, hence no fixture.
TEST(NewButtonCaption, PrefixesCountOnlyAtTheFrontInTheirOrder)
{
    const struct {
        const char* caption;
        const char* text;
        bool left, big, bold;
    } cases[] = {
        {"<left><b>Weiter", "Weiter", true, false, true},
        {"<b><left>Weiter", "<left>Weiter", false, false, true},
        {"<LEFT><Big><B>OK", "OK", true, true, true},
        {"<big>Start", "Start", false, true, false},
        {"Start <b>", "Start <b>", false, false, false},
    };
    for (const auto& c : cases) {
        const CNewButtonCtrl2::Caption caption = CNewButtonCtrl2::ParseCaption(c.caption);
        EXPECT_EQ(caption.text, c.text) << c.caption;
        EXPECT_EQ(caption.left, c.left) << c.caption;
        EXPECT_EQ(caption.big, c.big) << c.caption;
        EXPECT_EQ(caption.bold, c.bold) << c.caption;
    }
}

TEST_F(NewButtonTest, TheTouchGradientOfTheDefaultFillRunsFromTheLightenedFillToTheFill)
{
    Make("Weiter", UNI_STYLE_TOUCH);
    // The expected colours below are worked out from this default, so another one would make them
    // pointless.
    ASSERT_EQ(button.m_fillColor, RGB(36, 112, 174));
    // The top is the fill with 50 added to each channel: 36 + 50, 112 + 50 and 174 + 50. Row 0 is
    // the frame, so the gradient is read from row 1, with a tolerance of 3 for its steps.
    EXPECT_TRUE(Near(Pixel(kW / 2, 1), RGB(86, 162, 224), 3)) << std::hex << Pixel(kW / 2, 1);
    // The last row inside the frame, where the gradient has arrived at the plain fill.
    EXPECT_TRUE(Near(Pixel(kW / 2, kH - 2), RGB(36, 112, 174), 3)) << std::hex << Pixel(kW / 2, kH - 2);
    EXPECT_EQ(Pixel(kW / 2, 0), button.m_frameColor);
    EXPECT_EQ(Pixel(0, 0), kParent) << "the corner shows the parent";
    EXPECT_GE(Columns(0xFFFFFF).first, 0) << "white text: the top colour's luminance is 150";
}

TEST_F(NewButtonTest, TheDarkSchemesFlatFacesByStateAndTheClassicLook)
{
    ApplyDarkTheme();
    const struct {
        const char* name;
        bool hot, enabled;
        COLORREF face, text;
    } cases[] = {
        {"normal", false, true, 0xFFFFFF, RGB(20, 20, 20)},
        {"hot", true, true, 0xD2D2D2, RGB(20, 20, 20)},
        {"disabled", false, false, 0xFFFFFF, RGB(225, 225, 225)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A button of its own for each state, with a different id, so the fixture's button stays
        // unused until the classic look.
        CNewButtonCtrl2 dark;
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
        uitest::CreateOwnerDrawnButton(parent, kId + 1, kRect, "Abbrechen");
        ASSERT_TRUE(dark.SubclassDlgItem(kId + 1, &parent));
        dark.EnableWindow(c.enabled);
        // The hot flag is set directly, without a pointer or a capture; the Invalidate after it
        // brings the new look onto the screen.
        dark.m_hot = c.hot;
        dark.Invalidate();
        host.Pump();
        auto pixel = [&](int x, int y) { return platform::gui::WindowPixel(dark.m_hWnd, x, y); };
        // Column 3 lies left of the centred text, so it shows the bare face. The next probe takes
        // the same column near the bottom, where a gradient would differ.
        EXPECT_EQ(pixel(3, kH / 2), c.face);
        EXPECT_EQ(pixel(3, kH - 3), c.face) << "flat, no gradient";
        EXPECT_EQ(pixel(kW / 2, 0), 0xD2D2D2u) << "the scheme's frame";
        bool text = false;
        // Edges of letters are blended with the face, so one pixel of the pure text colour is
        // enough; both loops stop at the first.
        for (int x = 0; x < kW && !text; ++x)
            for (int y = 0; y < kH && !text; ++y) text = pixel(x, y) == c.text;
        EXPECT_TRUE(text);
        // Clears the place, since the next button is made in the same rectangle.
        dark.DestroyWindow();
    }

    Make("Weiter", UNI_STYLE_CLASSIC);
    // The dark scheme is still in force, so the three colours are set by hand.
    button.m_fillColor = RGB(36, 112, 174);
    button.m_frameColor = RGB(4, 96, 169);
    button.m_highlightColor = RGB(126, 174, 214);
    button.m_hot = TRUE;
    button.Invalidate();
    host.Pump();
    EXPECT_EQ(Pixel(kW / 2, 0), RGB(4, 96, 169));
    EXPECT_EQ(Pixel(kW / 2, 1), RGB(126, 174, 214)) << "hot: the highlight inside the frame";
    // Halfway between highlight and fill: (126 + 36) / 2 = 81, (174 + 112) / 2 = 143 and (214 +
    // 174) / 2 = 194.
    EXPECT_EQ(Pixel(kW / 2, 2), RGB(81, 143, 194)) << "then the mid colour";
    EXPECT_EQ(Pixel(kW / 2, 4), RGB(36, 112, 174));
}

TEST_F(NewButtonTest, LeftAndBoldPrefixesShapeTheDrawnText)
{
    Make("Weiter", UNI_STYLE_TOUCH);
    // Redraws the same button with another caption and returns the columns its text covers, so the
    // four results differ by the prefixes alone.
    auto draw = [this](const char* caption) {
        button.SetWindowText(caption);
        button.Invalidate();
        host.Pump();
        return TextColumns();
    };
    const auto centred = draw("Weiter");
    const auto left = draw("<left>Weiter");
    const auto bold = draw("<left><b>Weiter");
    const auto literal = draw("<b><left>Weiter");

    // A range and not one value, because a letter may begin a little to the right of its origin.
    EXPECT_GE(left.first, 4);
    EXPECT_LE(left.first, 6) << "from 4 pixels in";
    // Text has 4 px of padding on both sides. The first term is the free room left of the ink, the
    // second the room right of it: ink from 30 to 69 gives 26 and 95 - 69 = 26.
    EXPECT_NEAR(centred.first - 4, kW - 4 - centred.second - 1, 2) << "as much room on either side";
    EXPECT_NEAR(bold.first, left.first, 1);
    EXPECT_GT(bold.second - bold.first, left.second - left.first) << "bold is wider";
    EXPECT_GT(literal.second - literal.first, bold.second - bold.first) << "\"<left>\" is drawn";
    EXPECT_NEAR(literal.first - 4, kW - 4 - literal.second - 1, 2) << "and centred";
}

TEST_F(NewButtonTest, AHotButtonHoldsTheCaptureUntilThePointerLeavesAndShowsTheHand)
{
    Make("Weiter", UNI_STYLE_TOUCH);
    host.MoveMouse(kInside);
    EXPECT_TRUE(button.m_hot);
    // With the capture the button also receives moves beyond its edges, which is how it learns
    // that the pointer has left.
    EXPECT_EQ(::GetCapture(), button.m_hWnd);
    EXPECT_EQ(host.CursorShape(), ::LoadCursor(nullptr, IDC_HAND));
    EXPECT_TRUE(Near(Pixel(kW / 2, 1), button.m_highlightColor, 3)) << "the hot face: the highlight at the top";

    host.MoveMouse(kOutside);
    EXPECT_FALSE(button.m_hot);
    EXPECT_EQ(::GetCapture(), nullptr);

    host.MoveMouse(kInside);
    host.Click(kInside);
    // The pointer is still over the button here, so the end of the hot look comes from the release
    // and not from leaving.
    EXPECT_FALSE(button.m_hot) << "a release ends the hot look";
    // The whole list is compared: the click gave exactly one command, and the hovering before it
    // gave none.
    EXPECT_EQ(parent.commands, std::vector<WPARAM>{MAKEWPARAM(kId, BN_CLICKED)});
}

TEST_F(NewButtonTest, AHotButtonLeavesTheCaptureToAnOpenMenuAndItsHotLook)
{
    Make("Weiter", UNI_STYLE_TOUCH);
    host.MoveMouse(kInside);
    ASSERT_TRUE(button.m_hot);

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(24640));
    constexpr UINT kWhileOpen = WM_APP + 1;
    // This and the next start value are the opposite of what is expected, so the checks fail if
    // the handler never runs.
    HWND captureWhileOpen = nullptr;
    BOOL hotWhileOpen = TRUE;
    parent.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        // Other messages are left to their normal handling; the menu needs them while it is open.
        if (message != kWhileOpen) return false;
        // Read before the move below, so it shows what opening the menu alone did to the hot look.
        hotWhileOpen = button.m_hot;
        // The pointer moves over the button while the menu is open.
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(kInside.x - kRect.left, kInside.y - kRect.top));
        // Has to be read before the menu is ended, because closing it gives up the capture.
        captureWhileOpen = ::GetCapture();
        ::EndMenu();
        return true;
    };
    // Posted and not sent: TrackPopupMenu returns only when the menu closes, so the message waits
    // and is handled by the menu's own loop. Sent, it would run before the menu is open.
    parent.PostMessage(kWhileOpen);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 200, 100, &parent);
    EXPECT_FALSE(hotWhileOpen) << "the menu took the capture";
    EXPECT_NE(captureWhileOpen, nullptr);
    EXPECT_NE(captureWhileOpen, button.m_hWnd) << "the button did not take it back";
    // The move made during the menu must not have left the button hot after it closed.
    EXPECT_FALSE(button.m_hot);
}

} // namespace
