// The text windows, lines, group frames and a column strip as staff see them on a settings page,
// in the terminal's touch look with the dark scheme: a plain and a filled group frame, the three
// kinds of text window with an image, lines across and down, and a column strip with marked-up
// captions and a column of its own colours. Written to text-line-group-sample.png in the build
// folder for a person to look at; the test checks what one would notice first.
#include <string>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/CGroupButtonCtrl.h"
#include "ui/controls/CLineCtrl.h"
#include "ui/controls/CTextWnd.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/theme/DarkTheme.h"

namespace {

constexpr int kWidth = 600, kHeight = 260;
constexpr COLORREF kPanel = 0xFFFFFF;

class TextLineGroupSample : public uitest::UiTest {
protected:
    void Item(CWnd& control, UINT id, RECT r, const char* caption)
    {
        EXPECT_TRUE(uitest::TakeOverOwnerDrawnButton(control, page, id, r, caption));
    }

    uitest::SamplePage page{[](CDC& dc) { dc.FillSolidRect(0, 0, kWidth, kHeight, kPanel); }};
};

TEST_F(TextLineGroupSample, TextWindowsLinesGroupFramesAndAColumnStripInTheDarkTouchLook)
{
    ApplyDarkTheme();
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    page.CreateTop(RECT{0, 0, kWidth, kHeight});

    CGroupButtonCtrl devices, prices;
    Item(devices, 3001, RECT{10, 10, 290, 160}, "Ger\xE4te");
    Item(prices, 3002, RECT{310, 10, 590, 160}, "<fill><b>Preise");
    devices.m_fillColor = prices.m_fillColor = GetUniColor(69);

    CXFont dialogFont;  // what a dialog gives its controls
    dialogFont.CreatePointFontForLanguage(90, GetDefaultFontFace());
    CTextWnd head, device, note;
    Item(head, 3010, RECT{20, 35, 280, 59}, "Einstellungen");
    head.m_background = GetUniColor(50);
    head.m_textColor = GetUniColor(59);
    head.m_bold = TRUE;
    head.SetImageBitmap(static_cast<UINT>(GetUniResourceId(3)));
    head.m_imageIndex = 4;
    Item(device, 3011, RECT{20, 65, 280, 89}, "Sonnenbank 1");
    device.SetImageBitmap(static_cast<UINT>(GetUniResourceId(3)));
    device.m_imageIndex = 9;
    Item(note, 3012, RECT{20, 95, 280, 150}, "Hinweis: die Wartezeit vor dem Start gilt f\xFCr jede Sonnenbank.");
    note.m_background = RGB(192, 220, 255);
    note.m_textColor = RGB(0, 0, 0);
    note.m_wordWrap = TRUE;
    note.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    for (CTextWnd* window : {&head, &device, &note}) window->SetFont(&dialogFont);

    CLineCtrl across, gray, down;
    Item(across, 3020, RECT{320, 40, 580, 47}, "");
    across.m_background = GetUniColor(69);
    across.m_lineWidth = 3;
    Item(gray, 3021, RECT{320, 60, 580, 63}, "");
    gray.m_background = GetUniColor(69);
    gray.m_lineColor = RGB(220, 220, 220);
    Item(down, 3022, RECT{445, 75, 452, 150}, "");
    down.m_background = GetUniColor(69);

    CColumnWnd strip;
    Item(strip, 3030, RECT{10, 180, 590, 206}, "");
    const char* const captions[] = {"<b>Kanal", "<big>Preis", "<h1>Dauer", "<red>Gesperrt", "<green>Frei", "Gruppen"};
    const int widths[] = {90, 90, 100, 90, 80, 120};
    strip.SetColumnCount(6);
    for (int i = 0; i < 6; ++i) {
        strip.SetColumnText(i, captions[i]);
        strip.SetColumnWidth(i, widths[i]);
    }
    strip.SetColumnFormat(1, DT_RIGHT);
    strip.SetColumnColors(5, RGB(255, 255, 255), RGB(0, 120, 215));
    CColumnWnd scrolled;
    Item(scrolled, 3031, RECT{10, 220, 590, 246}, "");
    scrolled.SetColumnCount(6);
    for (int i = 0; i < 6; ++i) {
        scrolled.SetColumnText(i, captions[i]);
        scrolled.SetColumnWidth(i, widths[i]);
    }
    scrolled.m_scrollOffset = 120;
    scrolled.m_ruleAtBottom = TRUE;

    host.Pump();
    const auto pixel = [](const CWnd& w, int x, int y) { return platform::gui::WindowPixel(w.m_hWnd, x, y); };
    EXPECT_EQ(pixel(prices, 140, 100), GetUniColor(69)) << "the filled frame";
    EXPECT_EQ(pixel(devices, 140, 140), kPanel) << "the plain frame is hollow";
    EXPECT_EQ(pixel(across, 100, 3), across.m_lineColor);
    EXPECT_EQ(pixel(down, 3, 30), down.m_lineColor);
    EXPECT_EQ(pixel(strip, 200, 0), strip.m_lineColor) << "the rule on top";
    EXPECT_EQ(pixel(scrolled, 200, 25), scrolled.m_lineColor) << "the rule at the bottom";
    EXPECT_EQ(pixel(strip, 90 + 1 + 90 + 1 + 100 + 1 + 90 + 1 + 80 + 1 + 3, 20), RGB(0, 120, 215)) << "own colours";

    const std::string png = std::string(VEK_BINARY_DIR) + "/text-line-group-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
    page.DestroyWindow();
}

} // namespace
