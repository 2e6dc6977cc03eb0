// How a framework dialog paints: its background in the touch and the classic style, the colours
// of the focused control, its owner-drawn labels, the background it paints for a control, and a
// sample in the terminal's look (dialog-sample.png in the build folder).
#include <string>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/CanvasSupport.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/DialogDataExchange.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/ParentBackground.h"

namespace {

using uitest::InkIn;
using uitest::TestDialog;

// The three colours differ from each other, so one pixel tells which area was painted. A COLORREF
// holds blue, green and red from high to low: 0xF0E0D0 is red 0xD0, green 0xE0, blue 0xF0.
constexpr COLORREF kOuter = 0xF0E0D0;
constexpr COLORREF kPanel = 0xFCFCFC;
constexpr COLORREF kBorder = 0x909090;

// Two ways of looking at a dialog: Background lets it draw straight into a canvas and works
// without showing it, while ClientPixel and ScreenInk read what is on the screen, so the dialog
// must have been shown and its paint messages pumped first.
class DialogPaintTest : public uitest::UiTest {
protected:
    // Colours the dialogs made afterwards take, told apart by the probes.
    static void DistinctColours()
    {
        SetUniColor(3, kOuter);
        SetUniColor(4, kPanel);
        SetUniColor(6, kBorder);
    }
    // The background as the dialog paints it, on a canvas of its client size.
    static std::unique_ptr<guitest::Canvas> Background(TestDialog& dialog)
    {
        RECT client{};
        dialog.GetClientRect(&client);
        auto canvas = std::make_unique<guitest::Canvas>(client.right, client.bottom);
        // The tests probe points all over the client area after this call, so the empty rectangle
        // passed here must not limit what is painted.
        dialog.DrawBackground(&canvas->dc, RECT{});
        return canvas;
    }
    // A pixel of the dialog on the screen, in client coordinates.
    static COLORREF ClientPixel(const CWnd& dialog, int x, int y)
    {
        RECT window{};
        dialog.GetWindowRect(&window);
        POINT origin{0, 0};
        dialog.ClientToScreen(&origin);
        // WindowPixel counts from the window's corner, caption and border included, so the offset
        // of the client area is added. With the window at (100, 100) and its client area at (103,
        // 125), client point (10, 10) is read at (13, 35).
        return platform::gui::WindowPixel(dialog.m_hWnd, x + origin.x - window.left, y + origin.y - window.top);
    }
    // The ink on the screen in part of the dialog's client area.
    static uitest::Ink ScreenInk(const CWnd& dialog, const RECT& r, COLORREF ground)
    {
        // InkIn works on a device context, so the part is copied pixel by pixel to a canvas of its
        // size, with the corner of r moved to (0, 0). The right and bottom edges are not part of
        // it.
        guitest::Canvas copy(r.right - r.left, r.bottom - r.top);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) copy.dc.SetPixel(x - r.left, y - r.top, ClientPixel(dialog, x, y));
        return InkIn(copy.dc, RECT{0, 0, r.right - r.left, r.bottom - r.top}, ground);
    }
    static COLORREF BrushColour(LRESULT brush)
    {
        // The answer to a WM_CTLCOLOR message is a brush handle packed in an LRESULT; for a solid
        // brush, lbColor is the colour it fills with.
        LOGBRUSH info{};
        GetObject(reinterpret_cast<HBRUSH>(brush), sizeof info, &info);
        return info.lbColor;
    }
};

TEST_F(DialogPaintTest, TouchBackgroundRoundsThePanelsAndLinesTheLowerArea)
{
    ApplyDarkTheme();
    // The probe colours are set after the theme, to have the last word, and before the dialog,
    // which takes them up when it is made.
    DistinctColours();
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    const auto canvas = Background(dialog);
    const RECT panel = dialog.m_panelRects.GetAt(0);
    // Half height keeps clear of the rounded corners: there the panel's left edge shows the
    // border, while the corner pixel itself still shows the outer colour.
    const int middle = (panel.top + panel.bottom) / 2;
    EXPECT_EQ(canvas->dc.GetPixel(2, 2), kOuter);
    EXPECT_EQ(canvas->dc.GetPixel((panel.left + panel.right) / 2, middle), kPanel);
    EXPECT_EQ(canvas->dc.GetPixel(panel.left, middle), kBorder);
    EXPECT_EQ(canvas->dc.GetPixel(panel.left, panel.top), kOuter) << "a rounded corner";
    // The lower area begins with a line in the border colour; four pixels further down the outer
    // colour is back.
    EXPECT_EQ(canvas->dc.GetPixel(5, dialog.m_lowerRect.top), kBorder);
    EXPECT_EQ(canvas->dc.GetPixel(5, dialog.m_lowerRect.top + 4), kOuter);

    TestDialog plain(61002);
    ASSERT_TRUE(plain.Create(61002));
    EXPECT_EQ(Background(plain)->dc.GetPixel(2, 2), kPanel) << "no panels: the panel colour all over";
}

// No theme is applied here, which leaves the dialogs in the classic style. Three cases follow: a
// layout rectangle on a gradient, the same template as a page, and a lower area without a layout
// rectangle.
TEST_F(DialogPaintTest, ClassicBackgroundIsAGradientAroundTheLayoutOrALowerArea)
{
    DistinctColours();
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    const auto canvas = Background(dialog);
    RECT client{};
    dialog.GetClientRect(&client);
    const RECT layout = dialog.m_layoutRect;
    // At x = 2 both probes lie left of the layout rectangle, so they see the gradient's first and
    // last row: the outer colour at the top, white at the bottom.
    EXPECT_EQ(canvas->dc.GetPixel(2, 0), kOuter);
    EXPECT_EQ(canvas->dc.GetPixel(2, client.bottom - 1), 0xFFFFFFu) << "the gradient ends in white";
    EXPECT_EQ(canvas->dc.GetPixel((layout.left + layout.right) / 2, (layout.top + layout.bottom) / 2), kPanel);
    EXPECT_EQ(canvas->dc.GetPixel(layout.left, (layout.top + layout.bottom) / 2), kBorder);

    TestDialog page(61001);
    page.m_pageFlag = TRUE;
    ASSERT_TRUE(page.Create(61001));
    // client was measured on the first dialog; it serves here because both come from the same
    // template.
    EXPECT_EQ(Background(page)->dc.GetPixel(2, client.bottom - 1), kOuter) << "a page has no gradient";

    TestDialog lower(61003);
    ASSERT_TRUE(lower.Create(61003));
    const auto bottom = Background(lower);
    const int top = lower.m_lowerRect.top;
    EXPECT_EQ(bottom->dc.GetPixel(2, 2), kPanel);
    // The line and the area under it are fixed greys and do not follow the colours set above.
    EXPECT_EQ(bottom->dc.GetPixel(5, top), 0xDFDFDFu);
    EXPECT_EQ(bottom->dc.GetPixel(5, top + 5), 0xF0F0F0u);
}

TEST_F(DialogPaintTest, TheFocusedSingleLineControlTakesTheFocusColour)
{
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    // The canvas is never looked at; its context only carries the colours the dialog sets when
    // asked.
    guitest::Canvas canvas(4, 4);
    // Sends the question an edit asks its parent before painting and returns the background colour
    // set in the context along with the colour of the returned brush. 0x123456 goes in beforehand
    // and also stands for a null brush, so it shows where the dialog set nothing. Both halves
    // matter: one is painted behind the characters, the other over the rest of the edit.
    const auto colourOf = [&](int id) {
        canvas.dc.SetBkColor(0x123456);
        const LRESULT brush = dialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC),
                                                 reinterpret_cast<LPARAM>(dialog.Item(id)));
        return std::pair<COLORREF, COLORREF>(canvas.dc.GetBkColor(), brush ? BrushColour(brush) : 0x123456);
    };
    ::SetFocus(dialog.Item(1040));
    // 0xFFF0E1 is red 225, green 240, blue 255, a pale blue.
    EXPECT_EQ(colourOf(1040), std::make_pair(COLORREF(0xFFF0E1), COLORREF(0xFFF0E1)));
    EXPECT_NE(colourOf(1009).first, 0xFFF0E1u) << "only the focused control";
    ::SetFocus(dialog.Item(1041));
    EXPECT_NE(colourOf(1041).first, 0xFFF0E1u) << "not a multi-line edit";

    ::SetFocus(dialog.Item(1040));
    // The marked control takes precedence: 1040 still has the focus but now gets 0xD6D6FF, a pale
    // red.
    dialog.m_markedControlId = 1040;
    EXPECT_EQ(colourOf(1040), std::make_pair(COLORREF(0xD6D6FF), COLORREF(0xD6D6FF)));
    dialog.m_markedControlId = 0;
    // White in entry 63 switches the focus colour off. The dialog exists already, so the entry is
    // read when the question arrives and not at the start.
    SetUniColor(63, 0xFFFFFF);
    EXPECT_NE(colourOf(1040).first, 0xFFF0E1u) << "no focus colour";

    SetUniOption(14, 1);
    EXPECT_EQ(colourOf(1040).second, GetUniColor(4));
    // The context keeps what the latest colourOf call set, so each text colour check belongs to
    // the line before it and must stay there. The focused edit gets the darker text, the others
    // 0x3C3C3C.
    EXPECT_EQ(canvas.dc.GetTextColor(), 0x0A0A0Au);
    EXPECT_EQ(colourOf(1009).first, GetUniColor(4)) << "dark edit colours: every control";
    EXPECT_EQ(canvas.dc.GetTextColor(), 0x3C3C3Cu);
}

TEST_F(DialogPaintTest, OwnerDrawnLabelsTakeTheColoursOfTheirArea)
{
    ApplyDarkTheme();
    DistinctColours();
    SetUniColor(5, 0x202080);   // text in the panels
    SetUniColor(60, 0x208020);  // text outside
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    ::EnableWindow(dialog.Item(1103), FALSE);
    dialog.ShowWindow(SW_SHOW);
    // Delivers the pending paint messages; the probes below read the screen.
    host.Pump();

    // The text colours are darker than both grounds, so the darkest ink is the text itself and not
    // a smoothed edge.
    const auto inkOf = [&](int id, COLORREF ground) { return ScreenInk(dialog, dialog.ItemRect(id), ground); };
    EXPECT_EQ(inkOf(1101, kPanel).darkest, 0x202080u) << "inside a panel";
    EXPECT_EQ(inkOf(1103, kPanel).darkest, GetSysColor(COLOR_GRAYTEXT)) << "disabled";
    const uitest::Ink outside = inkOf(1105, kOuter);
    EXPECT_EQ(outside.darkest, 0x208020u) << "outside: the outer text colour on the dialog's own background";
    // More than a few pixels are required, so a stray one cannot pass for a drawn label.
    EXPECT_GT(outside.count, 10);
}

TEST_F(DialogPaintTest, AControlWithoutBackgroundGetsTheDialogsPaintedUnderIt)
{
    ApplyDarkTheme();
    DistinctColours();
    TestDialog dialog(61001);
    ASSERT_TRUE(dialog.Create(61001));
    dialog.ShowWindow(SW_SHOW);
    host.Pump();
    // Close to the client corner and therefore outside the panels, where the outer colour is
    // expected.
    RECT spot{4, 4, 30, 20};
    CDC* dc = dialog.GetDC();
    // Red painted over the dialog plays the part of old contents that the message has to replace.
    dc->FillSolidRect(&spot, 0x0000FF);
    dialog.ReleaseDC(dc);
    EXPECT_EQ(ClientPixel(dialog, 10, 10), 0x0000FFu);
    // The control passes the area to fill in lParam, in the dialog's client coordinates. The next
    // check follows without a Pump, so the dialog must paint during the call and not merely
    // invalidate.
    EXPECT_EQ(dialog.SendMessage(WM_PARENT_BACKGROUND, 0, reinterpret_cast<LPARAM>(&spot)), 0);
    EXPECT_EQ(ClientPixel(dialog, 10, 10), kOuter);
}

TEST_F(DialogPaintTest, ASettingsDialogInTheTerminalsLook)
{
    ApplyDarkTheme();
    // The style is set before Create so that the dialog starts with it.
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    TestDialog dialog(61001);
    unsigned minutes = 12;
    int cents = 150;
    dialog.exchange = [&](CDataExchange* dx) {
        DDX_NumberWithUnit(dx, 1040, minutes, "min");
        DDX_Money(dx, cents, "EUR");
    };
    ASSERT_TRUE(dialog.Create(61001));
    dialog.ShowWindow(SW_SHOW);
    ::SetFocus(dialog.Item(1040));
    // Showing the dialog and moving the focus lead to painting, which has to be done before the
    // picture is written.
    host.Pump();
    const std::string png = std::string(VEK_BINARY_DIR) + "/dialog-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(dialog.m_hWnd, png));

    const RECT help = dialog.ItemRect(CNewDialog::kHelpPanelId);
    EXPECT_EQ(ClientPixel(dialog, help.left, (help.top + help.bottom) / 2), GetUniColor(6)) << "the help panel's edge";
    // The area starts 14 pixels in from the left and 4 from the top, clear of the panel's edge, so
    // the ink counted on white is text and not border.
    EXPECT_GT(ScreenInk(dialog, RECT{help.left + 14, help.top + 4, help.right - 4, help.top + 40}, 0xFFFFFF).count, 30)
        << "the help text of the focused edit";
}

} // namespace
