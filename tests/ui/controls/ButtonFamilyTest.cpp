// The other buttons of the family on the off-screen host: the design button's styles, hover
// and self-deletion; the image-list button's size, image and alignment; the button bar's
// caption, layout, hover, commands and menus.
#include <string>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CButtonBar.h"
#include "ui/controls/CImagelistButton.h"
#include "ui/controls/XDesignButton.h"
#include "ui/theme/MouseHook.h"

namespace {

// Three kinds of button sit as subclassed owner-drawn children on a parent that records commands;
// tests drive them with synthetic mouse input and judge them by painted pixels, public fields and
// recorded commands. The parent lies at the screen's origin, so a point in a control becomes a
// screen point by adding the control's corner. Make pumps messages after subclassing, so the first
// paint and the bar's layout are done before a test reads pixels or button areas. The mouse hook
// window that reports the pointer leaving is removed when the fixture goes.
constexpr UINT kId = 1002;
const RECT kRect{10, 10, 310, 40};  // 300 x 30 in the parent at the screen's origin

class ButtonFamilyTest : public uitest::UiTest {
protected:
    ButtonFamilyTest() { parent.CreateTop(RECT{0, 0, 400, 300}); }
    // Runs before the members are destroyed, so the hook window is gone before the parent is.
    ~ButtonFamilyTest() override { RemoveMouseHookWnd(); }
    template <class Button>
    void Make(Button& button, const char* caption, RECT rect = kRect)
    {
        // The control is found again by its id, so two controls on one parent need different ids;
        // the second bar in the layout test takes kId + 1.
        uitest::CreateOwnerDrawnButton(parent, kId, rect, caption);
        ASSERT_TRUE(button.SubclassDlgItem(kId, &parent));
        host.Pump();
    }
    static COLORREF Pixel(const CWnd& w, int x, int y) { return platform::gui::WindowPixel(w.m_hWnd, x, y); }
    // Holds only for a control placed at kRect: an area of (0, 0, 60, 30) has its centre at (30,
    // 15), which is (40, 25) on the screen.
    static POINT Screen(const RECT& r) { return POINT{kRect.left + (r.left + r.right) / 2, kRect.top + (r.top + r.bottom) / 2}; }
    int Commands(WPARAM wParam) const
    {
        int n = 0;
        // A control's own notification carries its window handle in lParam, so asking for 0 keeps
        // BN_ messages out of the count. The whole wParam is compared, so the high word must be 0
        // as well.
        for (const auto& c : parent.commands) n += c.wParam == wParam && c.lParam == 0;
        return n;
    }

    uitest::CommandRecorder parent;
};

TEST_F(ButtonFamilyTest, DesignButtonStylesAreHeldToTheTableAndHoverDarkensTheFace)
{
    // The index is clamped: 12 gives the colour of style 8, the last of the nine, and a negative
    // index still gives a valid colour.
    EXPECT_EQ(XDesignButton::StyleColor(12), XDesignButton::StyleColor(8));
    EXPECT_EQ(XDesignButton::StyleColor(-3), RGB(0, 128, 255));

    auto* button = new XDesignButton;  // it belongs to its window
    // Set before Make, whose pump paints the button for the first time.
    button->m_styleIndex = 2;
    Make(*button, "OK");
    const COLORREF green = RGB(40, 167, 69);
    EXPECT_EQ(Pixel(*button, 3, 15), green);
    EXPECT_EQ(Pixel(*button, 150, 0), 0xFFFFFFu) << "the outline in the background for a coloured style";
    // The screen point (20, 25) is (10, 15) inside the button. The later point (200, 200) is still
    // on the parent but below the button's bottom edge at 40.
    host.MoveMouse(POINT{20, 25});
    EXPECT_TRUE(button->m_hot);
    EXPECT_EQ(Pixel(*button, 3, 15), AdjustBrightness(green, -30));
    host.MoveMouse(POINT{200, 200});
    EXPECT_FALSE(button->m_hot) << "the mouse hook told it the pointer left";

    button->m_outlineMode = 1;
    // Writing the field does not repaint, so the button is invalidated and pumped before its
    // pixels are read. The two colours then change places: the style colour moves from the face to
    // the outline.
    button->Invalidate();
    host.Pump();
    EXPECT_EQ(Pixel(*button, 3, 15), 0xFFFFFFu) << "outline mode: the background inside";
    EXPECT_EQ(Pixel(*button, 150, 0), green);
    ::DestroyWindow(button->m_hWnd);  // deletes the object (the address sanitizer sees a leak otherwise)
}

TEST_F(ButtonFamilyTest, ImageButtonSizeIndexAndAlignment)
{
    CImagelistButton button;
    // The inked check below takes every pixel of another colour for part of the image.
    button.m_background = 0x123456;
    Make(button, "", RECT{kRect.left, kRect.top, kRect.left + 32, kRect.top + 32});
    ASSERT_TRUE(button.m_imageList.GetSafeHandle());
    button.SetImageSize(0);
    EXPECT_EQ(button.m_imageSize, 32);
    EXPECT_TRUE(button.m_imageList.GetSafeHandle()) << "a size of 0 keeps size and list";

    button.SetImageSize(48);
    // Must be checked before the pump: changing the size only drops the list and resizes the
    // window, and the next paint builds the list at the new size.
    EXPECT_FALSE(button.m_imageList.GetSafeHandle());
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(48, 48));
    host.Pump();
    ASSERT_TRUE(button.m_imageList.GetSafeHandle()) << "built again at the paint";
    EXPECT_EQ(button.m_imageList.GetImageSize(), CSize(48, 48));

    // Looks through the rows from top up to, but not including, bottom over the image's 48
    // columns.
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 48; ++x)
                if (Pixel(button, x, y) != 0x123456u) return true;
        return false;
    };
    EXPECT_TRUE(inked(0, 48));
    button.SetImageIndex(-1);
    EXPECT_FALSE(inked(0, 48)) << "no image";

    button.SetWindowPos(nullptr, 0, 0, 48, 100, SWP_NOMOVE | SWP_NOZORDER);
    button.m_alignment = CImagelistButton::kAlignBottom;
    button.SetImageIndex(0);
    // A 48-pixel image at the bottom of a 100-pixel window starts at row 100 - 48 = 52, so the
    // rows above must be empty and those from 52 on must not.
    EXPECT_FALSE(inked(0, 52));
    EXPECT_TRUE(inked(52, 100)) << "at the bottom";
}

TEST_F(ButtonFamilyTest, ButtonBarCaptionAndLayout)
{
    CButtonBar bar;
    std::string caption = "<b>Eins|Zwei";
    // Makes 2 + 20 = 22 parts; the bar keeps "Eins", "Zwei" and "0" to "17", and drops "18" and
    // "19".
    for (int i = 0; i < 20; ++i) caption += "|" + std::to_string(i);
    Make(bar, caption.c_str());
    ASSERT_EQ(bar.m_count, 20) << "parts beyond the twentieth are dropped";
    EXPECT_TRUE(bar.m_buttons[0].bold);
    EXPECT_EQ(bar.m_buttons[0].text, "Eins");
    EXPECT_FALSE(bar.m_buttons[1].bold);
    CString text;
    // The caption now lives in m_buttons only; the window text is emptied once it has been split.
    bar.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());

    CClientDC dc(&bar);
    CFont font;
    font.CreatePointFont(90, GetDefaultFontFace(), &dc);
    LOGFONT lf;
    font.GetLogFont(&lf);
    // The expected widths are measured with the same face and size in bold. Each button is its
    // text plus four widths of "A", and "Zwei" gets its bold width although it is not bold itself.
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    dc.SelectObject(&bold);
    const int a = dc.GetTextExtent("A", 1).cx;
    EXPECT_EQ(bar.m_buttons[0].area, CRect(0, 0, dc.GetTextExtent("Eins", 4).cx + 4 * a, 30));
    EXPECT_EQ(bar.m_buttons[1].area.left, bar.m_buttons[0].area.right + 1);
    EXPECT_EQ(bar.m_buttons[1].area.Width(), dc.GetTextExtent("Zwei", 4).cx + 4 * a) << "measured bold";
    EXPECT_EQ(bar.HitTest(bar.m_buttons[1].area.left, 5), 1);
    // The right edge is exclusive: if the first area ends at 60, column 60 is the gap and the
    // second button starts at 61.
    EXPECT_EQ(bar.HitTest(bar.m_buttons[0].area.right, 5), -1) << "the gap between buttons";

    CButtonBar right;
    right.m_alignment = 2;
    uitest::CreateOwnerDrawnButton(parent, kId + 1, RECT{10, 50, 310, 80}, "Eins|Zwei");
    ASSERT_TRUE(right.SubclassDlgItem(kId + 1, &parent));
    host.Pump();
    // The bar is 300 wide, so its last column stays free.
    EXPECT_EQ(right.m_buttons[1].area.right, 299) << "packed to the right edge";
}

TEST_F(ButtonFamilyTest, ButtonBarPostsACommandOnlyForAReleaseOnThePressedButton)
{
    CButtonBar bar;
    Make(bar, "Eins|Zwei|Drei");
    // The ids can only be set after Make, because the entries come from splitting the caption.
    bar.m_buttons[0].commandId = 32001;
    bar.m_buttons[1].commandId = 32002;
    bar.m_buttons[2].commandId = 32003;
    bar.m_buttons[2].disabled = TRUE;

    host.MoveMouse(Screen(bar.m_buttons[1].area));
    EXPECT_EQ(bar.m_hot, 1);
    EXPECT_EQ(Pixel(bar, bar.m_buttons[1].area.left + 2, 5), bar.m_hotBackground);
    EXPECT_EQ(Pixel(bar, bar.m_buttons[0].area.left + 2, 5), bar.m_background);

    host.Click(Screen(bar.m_buttons[1].area));
    EXPECT_EQ(Commands(32002), 1);
    host.MouseDown(Screen(bar.m_buttons[0].area));
    // Read while the button is still held, as the frame belongs to the pressed state.
    EXPECT_EQ(Pixel(bar, bar.m_buttons[0].area.left, 5), bar.m_pressedFrame) << "the pressed button's frame";
    host.MouseUp(Screen(bar.m_buttons[1].area));
    // The sum stays at the 1 from the earlier click: neither the pressed button nor the one under
    // the release posts.
    EXPECT_EQ(Commands(32001) + Commands(32002), 1) << "released on another button";
    host.Click(Screen(bar.m_buttons[2].area));
    EXPECT_EQ(Commands(32003), 0) << "disabled";
    EXPECT_EQ(bar.m_pressed, -1);

}

TEST_F(ButtonFamilyTest, ARoutedButtonBarPostsToTheFrameAroundItsPage)
{
    // The frame takes over the same screen area, so the fixture's parent goes first.
    parent.DestroyWindow();
    guitest::ProbeWnd frame;
    frame.CreateTop(RECT{0, 0, 400, 300});
    uitest::CommandRecorder page;
    page.CreateChild(&frame, RECT{0, 0, 400, 300}, 100);
    uitest::CreateOwnerDrawnButton(page, kId, kRect, "Eins");
    CButtonBar bar;
    ASSERT_TRUE(bar.SubclassDlgItem(kId, &page));
    bar.m_routeToFrame = TRUE;
    host.Pump();
    bar.m_buttons[0].commandId = 32001;
    EXPECT_EQ(bar.CommandOwner(), CWnd::FromHandle(frame.m_hWnd));
    host.Click(Screen(bar.m_buttons[0].area));
    EXPECT_EQ(frame.Count(WM_COMMAND), 1);
    for (const auto& c : page.commands) EXPECT_NE(c.wParam, 32001u) << "not to the page";
}

TEST_F(ButtonFamilyTest, AButtonBarMenuOpensAtThePressAndLeavesNoCaptureBehind)
{
    CButtonBar bar;
    Make(bar, "Text|Mehr");
    bar.m_buttons[1].menuId = 24640;
    bar.m_layoutPending = TRUE;
    bar.Invalidate();
    host.Pump();

    constexpr UINT kWhileOpen = WM_APP + 2;
    bool menuOpen = false;
    parent.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        // Opening the menu runs a modal loop inside the mouse press. Posting defers the check
        // until that loop dispatches messages, when the menu is up and holds the capture. Without
        // the EndMenu call there, MouseDown would not return.
        if (message == WM_ENTERMENULOOP) parent.PostMessage(kWhileOpen);  // the bar's menu, owned by the parent
        if (message != kWhileOpen) return false;
        menuOpen = ::GetCapture() != nullptr && ::GetCapture() != bar.m_hWnd;
        ::EndMenu();
        return true;
    };
    host.MouseDown(Screen(bar.m_buttons[1].area));
    EXPECT_TRUE(menuOpen);
    EXPECT_EQ(bar.m_pressed, -1);
    EXPECT_EQ(::GetCapture(), nullptr) << "the bar holds no capture after the menu";
    host.MouseUp(Screen(bar.m_buttons[1].area));
    // The press was used up by the menu, so the late release finds no pressed button and posts
    // nothing.
    EXPECT_TRUE(parent.commands.empty());
}

} // namespace
