// The HTML control as a window on the off-screen host: the scroll bar and scrolling by arrow,
// page and wheel (one accumulator for all controls), the colours on a dark background, the
// back buffer's bound, the copy command and self-deletion.
#include <string>

#include "platform/gui/controls/CMenu.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/ui/text/NewHtmlSupport.h"
#include "ui/theme/UniTables.h"

namespace {

using uitest::NewHtmlMetrics;

// Drives real controls with scroll messages and synthetic mouse input, then checks their scroll
// members, word rectangles and pixels. Create has to come first: it subclasses the window, sets
// the text and pumps, and the layout results are read after that. Lines supplies a text taller
// than the control, Scroll sends one scroll request and pumps, and FirstInkRow and Inked search
// the painted client area. Some tests destroy the window and create another with the same control
// object.
std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Zeile " + std::to_string(i) + "<br>";
    return text;
}

class NewHtmlWindow : public uitest::NewHtmlWindowTest {
protected:
    void Scroll(UINT code, UINT pos = 0)
    {
        // The position travels in the high word, so it is limited to 16 bits. Pumping afterwards
        // gets the repaint done before a test reads pixels.
        ctrl.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0);
        host.Pump();
    }
    int ClientHeight() const
    {
        CRect client;
        ctrl.GetClientRect(&client);
        return client.Height();
    }
    // The first row of the client that holds anything but the background.
    int FirstInkRow(const CNewHtmlCtrl& control) const
    {
        CRect client;
        control.GetClientRect(&client);
        // Rows are searched from the top, so the first hit is the highest ink; -1 means the whole
        // client is background.
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                if (platform::gui::WindowPixel(control.m_hWnd, x, y) != control.m_background) return y;
        return -1;
    }
    // Whether a pixel of exactly the colour lies in the rectangle of the control's client.
    bool Inked(const CNewHtmlCtrl& control, COLORREF color, const RECT& r) const
    {
        // The right and bottom edges are exclusive. Blended pixels at the edge of a letter do not
        // match, so the colour must appear at full strength somewhere.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (platform::gui::WindowPixel(control.m_hWnd, x, y) == color) return true;
        return false;
    }
};

TEST_F(NewHtmlWindow, AShortTextHasNoScrollBarAndALongOneScrollsByPixelPageAndWheelNotch)
{
    Create("Nur eine Zeile<br>und noch eine");
    EXPECT_FALSE(ctrl.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(ctrl.m_maxScroll, 0);
    EXPECT_EQ(ctrl.GetContentHeight(), 2 + 2 * ctrl.m_scrollStep) << "the height a message box asks for";
    // Frees the control object for the second Create, which subclasses a new window with it.
    ctrl.DestroyWindow();

    Create(Lines(12).c_str());
    ASSERT_TRUE(ctrl.GetStyle() & WS_VSCROLL);
    const int step = ctrl.m_scrollStep;
    // Measured on the control's own DC, so that the expected line height comes from the same
    // device as the control's.
    CClientDC dc(&ctrl);
    EXPECT_EQ(step, NewHtmlMetrics(dc).defaultHeight);
    EXPECT_EQ(ctrl.m_maxScroll, ctrl.m_contentRect.Height() - ClientHeight());
    // The steps below need this room: in a shorter range the page and wheel positions would be cut
    // off at the bottom.
    ASSERT_GT(ctrl.m_maxScroll, 2 * step);
    const int top = FirstInkRow(ctrl);

    Scroll(SB_LINEUP);
    EXPECT_EQ(ctrl.m_scrollPos, 0);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(ctrl.m_scrollPos, 1);
    EXPECT_EQ(ctrl.GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(FirstInkRow(ctrl), top - 1) << "the content moved up by one pixel";
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(ctrl.m_scrollPos, 1 + step);
    // From 1 + step the first page leads back to 1, and the second would lead to 1 - step, which
    // is below zero.
    Scroll(SB_PAGEUP);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(ctrl.m_scrollPos, 0) << "held at the top";
    Scroll(SB_THUMBTRACK, 30);
    EXPECT_EQ(ctrl.m_scrollPos, 30);
    for (int i = 0; i < 20; ++i) Scroll(SB_PAGEDOWN);
    EXPECT_EQ(ctrl.m_scrollPos, ctrl.m_maxScroll) << "held at the bottom";
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(ctrl.m_scrollPos, ctrl.m_maxScroll);

    // Back to the top, so that the wheel positions below are whole multiples of the step.
    Scroll(SB_THUMBPOSITION, 0);
    const POINT over = Screen(50, 50);
    host.Wheel(over, -WHEEL_DELTA);
    EXPECT_EQ(ctrl.m_scrollPos, step);
    host.Wheel(over, -3 * WHEEL_DELTA);
    EXPECT_EQ(ctrl.m_scrollPos, 2 * step) << "one notch's step, however far the wheel went";
    host.Wheel(over, WHEEL_DELTA);
    EXPECT_EQ(ctrl.m_scrollPos, step);
}

TEST_F(NewHtmlWindow, HalfNotchesOnTwoControlsAddUpInTheOneAccumulator)
{
    Create(Lines(12).c_str());
    CNewHtmlCtrl other;
    // The first control ends at y = 130, so the wheel points (70, 80) and (70, 200) each hit a
    // different control.
    const RECT below{kControl.left, 150, kControl.right, 250};
    Create(Lines(12).c_str(), other, kId + 1, below);

    host.Wheel(Screen(50, 50), -WHEEL_DELTA / 2);
    EXPECT_EQ(ctrl.m_scrollPos, 0);
    // Two half notches of -60 make the full -120, and the control under the cursor at that moment
    // scrolls, though half of the turn was made over the other.
    host.Wheel(POINT{below.left + 50, below.top + 50}, -WHEEL_DELTA / 2);
    EXPECT_EQ(ctrl.m_scrollPos, 0);
    EXPECT_EQ(other.m_scrollPos, other.m_scrollStep) << "the second half notch completes the first";
    // The sum went back to zero with the completed notch, so this -60 does nothing until the next
    // one follows.
    host.Wheel(Screen(50, 50), -WHEEL_DELTA / 2);
    EXPECT_EQ(ctrl.m_scrollPos, 0) << "the accumulator started again";
    host.Wheel(Screen(50, 50), -WHEEL_DELTA / 2);
    EXPECT_EQ(ctrl.m_scrollPos, ctrl.m_scrollStep);
}

TEST_F(NewHtmlWindow, OnADarkBackgroundTheTouchStyleLightensRedAndLinksAndHeadingsTakeTheTextColour)
{
    // This gives four word rectangles: "Rot" is 0, the blank after "</red>" is a token of its own
    // at 1, the link is 2 and "Titel" is 3. The tags get none.
    const char* text = "<red>Rot</red> www.example.org <h1>Titel";
    const struct {
        const char* name;
        int style;
        COLORREF background, textColor;
        COLORREF red, link, heading;
    } cases[] = {
        {"touch, dark", UNI_STYLE_TOUCH, 0x282828, 0xFFFFFF, RGB(255, 200, 200), RGB(200, 200, 255), 0xFFFFFF},
        {"touch, light", UNI_STYLE_TOUCH, 0xF0F0F0, 0x000000, RGB(200, 10, 0), RGB(0, 51, 153), RGB(0, 51, 153)},
        {"classic, dark", UNI_STYLE_CLASSIC, 0x282828, 0xFFFFFF, RGB(200, 10, 0), RGB(0, 51, 153), RGB(0, 51, 153)},
    };
    UINT id = kId;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Style and colours are set before Create, because Create already paints the control.
        SetUniOption(UNI_OPTION_STYLE, c.style);
        CNewHtmlCtrl control;
        control.m_background = c.background;
        control.m_textColor = c.textColor;
        Create(text, control, ++id);
        ASSERT_EQ(control.m_wordRects.GetCount(), 4);
        EXPECT_TRUE(Inked(control, c.red, control.m_wordRects.GetAt(0)));
        EXPECT_TRUE(Inked(control, c.link, control.m_wordRects.GetAt(2)));
        EXPECT_TRUE(Inked(control, c.heading, control.m_wordRects.GetAt(3)));
        EXPECT_EQ(platform::gui::WindowPixel(control.m_hWnd, 1, 1), c.background);
        control.DestroyWindow();
    }
}

TEST_F(NewHtmlWindow, TheBackBufferEndsAtTheLargestBitmapHeightAndWithoutOneTheBackgroundShows)
{
    Create("Anfang<newline40000>Ende");
    EXPECT_EQ(ctrl.m_contentRect.Height(), CNewHtmlCtrl::kMaxContentHeight);
    EXPECT_EQ(ctrl.m_maxScroll, CNewHtmlCtrl::kMaxContentHeight - ClientHeight());
    // 40000 fits the 16 bits of the message but lies above 32767. Read as a signed number it would
    // be -25536 and end at the top instead of the bottom.
    Scroll(SB_THUMBPOSITION, 40000);
    EXPECT_EQ(ctrl.m_scrollPos, ctrl.m_maxScroll);
    EXPECT_EQ(Pixel(5, ClientHeight() - 1), ctrl.m_background);
    ctrl.DestroyWindow();

    // A control wider than any bitmap gets no buffer: the band of the text is not drawn.
    ctrl.m_background = 0x123456;
    Create("<yellowline>Text", ctrl, kId, RECT{kControl.left, kControl.top, kControl.left + 33000, kControl.bottom});
    EXPECT_FALSE(ctrl.m_backBuffer.GetSafeHandle());
    EXPECT_EQ(Pixel(2, 6), 0x123456u);
    ctrl.DestroyWindow();
    CNewHtmlCtrl normal;
    // The counter-check: the same text at the same pixel does show the band here, so the
    // background seen above comes from the missing buffer and not from a badly chosen point.
    normal.m_background = 0x123456;
    Create("<yellowline>Text", normal, kId + 1);
    EXPECT_EQ(platform::gui::WindowPixel(normal.m_hWnd, 2, 6), RGB(255, 255, 192)) << "in a control of normal width";
}

TEST_F(NewHtmlWindow, InSelectionModeADragSelectsWordsAndTheMenuCommandCopiesThem)
{
    // Ties the number sent as a command below to the menu resource: it must be the first entry of
    // the first submenu.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(24640));
    ASSERT_TRUE(menu.GetSubMenu(0));
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), 53286u);

    // Has to exist before the copy command, whose text is read from its clipboard.
    platform::ScopedFakeUi ui;
    ctrl.m_selectionMode = TRUE;
    Create("Hallo Welt und mehr");
    const CRect hallo = ctrl.m_wordRects.GetAt(0), welt = ctrl.m_wordRects.GetAt(1);
    // The press lies in the first word and the release in the second, so both ends of the drag
    // count as selected.
    host.MouseDown(Screen(hallo.left + 2, hallo.top + 2));
    host.MoveMouse(Screen(welt.left + 2, welt.bottom - 2));
    host.MouseUp(Screen(welt.left + 2, welt.bottom - 2));
    EXPECT_EQ(ctrl.m_selectedWords.GetSize(), 2);
    EXPECT_TRUE(Inked(ctrl, ctrl.m_selectionBackground, hallo));
    ctrl.SendMessage(WM_COMMAND, 53286, 0);
    EXPECT_EQ(ui.clipboard, "Hallo  Welt ") << "each word with its blank, joined by one more";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(NewHtmlWindow, AControlOwnedByItsWindowGoesWithIt)
{
    // The flag lives in the test and not in the object, because the object no longer exists when
    // the flag is read.
    struct Counted : CNewHtmlCtrl {
        bool* gone = nullptr;
        ~Counted() override { *gone = true; }
    };
    bool gone = false;
    auto* owned = new Counted;
    owned->gone = &gone;
    // The control must come from new, since it deletes itself with its window. After the window is
    // destroyed the pointer is dangling, so the test goes by the window's id.
    owned->m_selfDelete = TRUE;
    Create("<b>Meldung</b>", *owned);
    ::DestroyWindow(::GetDlgItem(parent.m_hWnd, kId));
    EXPECT_TRUE(gone);
}

} // namespace
