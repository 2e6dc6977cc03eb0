// The text window, the line and the group frame on the off-screen host: each picture compared
// with one the test composes (the image, text, line and frame drawn by hand where the control
// must put them), the text window's image strip and context menu, a line that takes no clicks and
// a group frame that lets them through to the controls inside it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/gui/CXFont.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "ui/controls/CGroupButtonCtrl.h"
#include "ui/controls/CLineCtrl.h"
#include "ui/controls/CTextWnd.h"
#include "ui/theme/UniTables.h"

namespace {

// Checks the text window, the line and the group frame in two ways. For looks, Attach puts the
// control on a button window, Drawn calls its DrawItem on a memory picture, PaintPicture composes
// the expected one at the same size, and FirstDifference returns an empty string when they match.
// For clicks, menus and what shows through, real windows run on the host and messages are pumped
// before the results are read. The parent records the commands it receives.
constexpr UINT kId = 1301;

class TextLineGroupTest : public uitest::UiTest {
protected:
    // Away from the screen's origin, so screen and parent coordinates differ: a control at (10,
    // 10) stands at (30, 40) on the screen.
    TextLineGroupTest() { parent.CreateTop(RECT{20, 30, 420, 330}); }

    // The control takes over an owner-drawn button at the rectangle (parent coordinates).
    void Attach(CWnd& control, const RECT& rect, const char* caption = "", CWnd* on = nullptr)
    {
        // A failed ASSERT leaves just this helper; the test is marked as failed, but its body runs
        // on.
        ASSERT_TRUE(uitest::TakeOverOwnerDrawnButton(control, on ? *on : parent, kId, rect, caption));
    }
    template <class Control>
    static std::vector<COLORREF> Drawn(Control& control, int width, int height)
    {
        // State 0 means not pressed, focused or disabled, so these pictures show the control at
        // rest.
        return uitest::DrawnEntry(control, ODT_BUTTON, 0, ODA_DRAWENTIRE, 0, 0, width, height);
    }

    uitest::CommandRecorder parent;
};

// ---- text window ----

TEST_F(TextLineGroupTest, TextWindowDrawsItsImageAndTextInsideItsMargins)
{
    constexpr int kWidth = 200, kHeight = 24;
    constexpr COLORREF kBackground = 0xE0F0FF, kText = 0x402000;
    CXFont windowFont;
    windowFont.CreatePointFontForLanguage(90, GetDefaultFontFace());
    CXFont boldFont;
    boldFont.CreateBoldPointFontForLanguage(90, GetDefaultFontFace());
    CXFont sized;
    sized.CreatePointFontForLanguage(120, GetDefaultFontFace());

    CTextWnd window;
    EXPECT_EQ(window.m_background, ::GetSysColor(COLOR_WINDOW)) << "the window system's colours, not the look's";
    EXPECT_EQ(window.m_textColor, ::GetSysColor(COLOR_WINDOWTEXT));
    Attach(window, RECT{10, 10, 10 + kWidth, 10 + kHeight});
    window.SetFont(&windowFont);
    window.m_background = kBackground;
    window.m_textColor = kText;
    // Fills the control's list directly, so the picture does not depend on a bitmap resource.
    uitest::MakeTestImages(window.m_imageList, CTextWnd::kImageSize);

    struct Case {
        const char* name;
        int image;  // -1: none
        BOOL bold;
        int pointSize;
        UINT alignment;
        BOOL wordWrap;
        const char* text;
        CFont* font;  // the font the text must be drawn in
    };
    const char* const kShort = "Sonnenbank";
    const char* const kLong = "Bitte melden Sie sich mit Ihrem Ausweis an";
    // The rows also fix which font wins: a point size of its own comes first, then bold, then the
    // window's font. That is why the row with size 120 and bold TRUE expects the regular font
    // sized.
    const Case cases[] = {
        {"image 1: at y 4 and the text 19 pixels further", 1, FALSE, 0, DT_LEFT, FALSE, kShort, &windowFont},
        {"image 0: its frame of the mask colour stays transparent", 0, FALSE, 0, DT_LEFT, FALSE, kShort, &windowFont},
        {"no image: the text at the margin", -1, FALSE, 0, DT_LEFT, FALSE, kShort, &windowFont},
        {"bold: the window's font made bold", -1, TRUE, 0, DT_RIGHT, FALSE, kShort, &boldFont},
        {"a point size of its own, where bold counts no more", 1, TRUE, 120, DT_CENTER, FALSE, kShort, &sized},
        {"one line cut at the margin", -1, FALSE, 0, DT_LEFT, FALSE, kLong, &windowFont},
        {"words wrapped from the top", 1, FALSE, 0, DT_LEFT, TRUE, kLong, &windowFont},
        {"a prefix character shown as it stands", -1, FALSE, 0, DT_LEFT, FALSE, "Sonne & Mond", &windowFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all the cases, so each pass sets all six properties; one left out
        // would carry over from the case before.
        window.m_imageIndex = c.image;
        window.m_bold = c.bold;
        window.m_pointSize = c.pointSize;
        window.m_alignment = c.alignment;
        window.m_wordWrap = c.wordWrap;
        window.SetWindowText(c.text);
        const auto expected = uitest::PaintPicture(kWidth, kHeight, [&](CDC& dc) {
            dc.FillSolidRect(0, 0, kWidth, kHeight, kBackground);
            // The margins are 3 pixels at the sides and 1 above and below, which leaves (3, 1) to
            // (197, 23), 22 pixels high.
            CRect text(3, 1, kWidth - 3, kHeight - 1);
            if (c.image >= 0) {
                uitest::DrawTestImage(dc, c.image, 3, 1 + (22 - 16) / 2, CTextWnd::kImageSize);
                // The image's 16 pixels and a gap of 3: the text then starts at x 22.
                text.left += 19;
            }
            dc.SelectObject(c.font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(kText);
            // DT_VCENTER works with a single line only, so wrapped text starts at the top margin.
            const UINT layout = c.wordWrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
            dc.DrawText(CString(c.text), &text, c.alignment | layout | DT_NOPREFIX);
        });
        EXPECT_EQ(uitest::FirstDifference(Drawn(window, kWidth, kHeight), expected, kWidth), "");
    }
}

TEST_F(TextLineGroupTest, TextWindowImagesComeFromA16PixelStripOrNotAtAll)
{
    CTextWnd window;
    window.SetImageBitmap(static_cast<UINT>(GetUniResourceId(3)));
    ASSERT_TRUE(window.m_imageList.GetSafeHandle());
    EXPECT_EQ(window.m_imageList.GetImageCount(), 64);
    EXPECT_EQ(window.m_imageList.GetImageSize(), CSize(16, 16));
    window.SetImageBitmap(0);
    EXPECT_FALSE(window.m_imageList.GetSafeHandle()) << "id 0: no images";
    // Loaded again so that the failing load has a list to remove; straight after id 0 the check
    // would hold even if the call did nothing.
    window.SetImageBitmap(static_cast<UINT>(GetUniResourceId(3)));
    window.SetImageBitmap(61999);  // no such bitmap
    EXPECT_FALSE(window.m_imageList.GetSafeHandle()) << "an unloadable bitmap leaves none";

    Attach(window, RECT{10, 10, 110, 34}, "");
    window.m_imageIndex = 2;
    window.m_background = 0x123456;
    host.Pump();
    // An image would cover x 3 to 18 and y 4 to 19, and the caption is empty, so this pixel would
    // show one if it were drawn.
    EXPECT_EQ(platform::gui::WindowPixel(window.m_hWnd, 10, 12), 0x123456u) << "an index without images draws none";
}

TEST_F(TextLineGroupTest, ARightClickOnATextWindowOpensTheFirstPopupOfItsMenuForTheFrame)
{
    constexpr UINT kMenu = 61150;  // its first pop-up: 33001, a separator, 53256
    uitest::RecordingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Rahmen", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400}));
    guitest::ProbeWnd pane;
    // A window between the text window and the frame, so that a command sent to the parent instead
    // of the frame would be counted here.
    pane.CreateChild(&frame, RECT{10, 10, 300, 200}, 7);
    CTextWnd window;
    Attach(window, RECT{20, 20, 220, 44}, "Mit Men\xFC", &pane);
    window.m_menuId = kMenu;
    int requests = 0, paneCommands = 0;
    pane.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        requests += message == WM_CONTEXTMENU;
        paneCommands += message == WM_COMMAND;
        return false;
    };
    host.Pump();

    bool opened = false;
    // An open menu runs its own message loop until it closes, so the keys have to come from this
    // callback, set before the click.
    frame.whileMenuWaits = [&] {
        opened = true;
        guitest::TapKey(VK_DOWN);  // the first item
        guitest::TapKey(VK_RETURN);
    };
    // The offsets of frame, pane and text window, then a point inside the 200 x 24 window: (160,
    // 142) on the screen.
    const POINT click{100 + 10 + 20 + 30, 100 + 10 + 20 + 12};
    host.Click(click, platform::gui::MouseButton::Right);
    host.Pump();
    EXPECT_TRUE(opened) << "a menu owned by the frame";
    EXPECT_EQ(frame.commands, std::vector<UINT>{33001}) << "the command went to the frame";
    EXPECT_EQ(paneCommands, 0);
    EXPECT_EQ(requests, 0) << "the text window answered the request itself";

    window.m_menuId = 0;
    // The callback is still in place and would set this again if a menu opened.
    opened = false;
    host.Click(click, platform::gui::MouseButton::Right);
    EXPECT_FALSE(opened);
    EXPECT_EQ(requests, 1) << "without a menu the request goes on to the parent";
    // Destroyed while the counters still exist: pane.onMessage refers to them, and as they are
    // declared after the windows they would go out of scope first.
    frame.DestroyWindow();
}

// ---- line ----

TEST_F(TextLineGroupTest, LineRunsThroughTheMiddleWithTheBackgroundOnBothSides)
{
    constexpr COLORREF kBackground = 0xFAFAFA, kLine = 0x3030C0;
    struct Case {
        const char* name;
        int width, height, lineWidth;
        RECT line;  // the pixels of the line
    };
    // The line starts at (side - line width) / 2 across its direction: (7 - 3) / 2 = 2 for three
    // pixels, (8 - 2) / 2 = 3 in the square. Width 0 is expected to look like width 1.
    const Case cases[] = {
        {"100 x 7: a row at y 3", 100, 7, 1, RECT{0, 3, 100, 4}},
        {"three pixels wide", 100, 7, 3, RECT{0, 2, 100, 5}},
        {"width 0: the thinnest", 100, 7, 0, RECT{0, 3, 100, 4}},
        {"narrower than high: a column at x 3", 7, 100, 1, RECT{3, 0, 4, 100}},
        {"square: horizontal", 8, 8, 2, RECT{0, 3, 8, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLineCtrl line;
        Attach(line, RECT{10, 10, 10 + c.width, 10 + c.height});
        line.m_background = kBackground;
        line.m_lineColor = kLine;
        line.m_lineWidth = c.lineWidth;
        const auto expected = uitest::PaintPicture(c.width, c.height, [&](CDC& dc) {
            dc.FillSolidRect(0, 0, c.width, c.height, kBackground);
            dc.FillSolidRect(&c.line, kLine);
        });
        EXPECT_EQ(uitest::FirstDifference(Drawn(line, c.width, c.height), expected, c.width), "");
        // Frees the id, which the next case's control uses again on the same parent.
        line.DestroyWindow();
    }
}

TEST_F(TextLineGroupTest, LineDefaultsToTheLookAndTakesNoClicks)
{
    // Both values must be set before the line is constructed, since its members are checked before
    // it has a window.
    SetUniOption(11, 4);
    SetUniColor(58, 0x010203);
    CLineCtrl line;
    EXPECT_EQ(line.m_lineWidth, 4);
    EXPECT_EQ(line.m_lineColor, 0x010203u);
    Attach(line, RECT{10, 10, 110, 17});
    host.Pump();
    // Screen (70, 43) is 40 pixels along and 3 down in the line's 100 x 7 window, so the click
    // does hit the control.
    host.Click(POINT{20 + 50, 30 + 13});
    host.Pump();
    EXPECT_TRUE(parent.commands.empty()) << "no BN_CLICKED";
    EXPECT_NE(::GetFocus(), line.m_hWnd);
}

// ---- group frame ----

struct GroupPicture {
    int pointSize;  // 0: logFont
    const LOGFONT* logFont;
    bool bold;
    bool filled;
    const char* caption;
};

TEST_F(TextLineGroupTest, GroupFrameMarkersAndFonts)
{
    constexpr int kWidth = 220, kHeight = 80;
    constexpr COLORREF kFill = 0xD0FFD0, kCaption = 0x102030, kFrame = 0x808080;
    LOGFONT dialogFont{};
    GetDefaultLogFont(dialogFont, 120);
    const int heading = GetUniOption(2);

    struct Case {
        const char* caption;
        bool withLogFont;
        GroupPicture expected;
    };
    // Without markers the font is m_logFont if set, else size 85. <h1> takes the heading size even
    // when a dialog font is there. Markers count in upper or lower case and anywhere in the text,
    // and none of them stays in the caption.
    const Case cases[] = {
        {"Rahmen", false, {85, nullptr, false, false, "Rahmen"}},
        {"Rahmen", true, {0, &dialogFont, false, false, "Rahmen"}},
        {"<fill><b>Wort", true, {0, &dialogFont, true, true, "Wort"}},
        {"<h1>Titel<H1>", true, {heading, nullptr, false, false, "Titel"}},  // both go
        {"Mit <B>Fett<fill>", false, {85, nullptr, true, true, "Mit Fett"}},
        {"", false, {85, nullptr, false, false, ""}},
    };
    CGroupButtonCtrl group;
    Attach(group, RECT{10, 10, 10 + kWidth, 10 + kHeight});
    group.m_fillColor = kFill;
    group.m_captionColor = kCaption;
    group.m_frameColor = kFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        group.SetWindowText(c.caption);
        // A zeroed LOGFONT stands for no dialog font; it also clears the one from the case before.
        group.m_logFont = c.withLogFont ? dialogFont : LOGFONT{};
        const GroupPicture& e = c.expected;
        const auto expected = uitest::PaintPicture(kWidth, kHeight, [&](CDC& dc) {
            CXFont font;
            if (e.logFont) {
                LOGFONT lf = *e.logFont;
                // Bold changes just the weight; face and size stay those of the dialog font.
                if (e.bold) lf.lfWeight = FW_BOLD;
                font.CreateFontIndirectForLanguage(&lf);
            } else if (e.bold) {
                font.CreateBoldPointFontForLanguage(e.pointSize, GetDefaultFontFace());
            } else {
                font.CreatePointFontForLanguage(e.pointSize, GetDefaultFontFace());
            }
            dc.SelectObject(&font);
            CPen pen(PS_SOLID, 1, kFrame);
            dc.SelectObject(&pen);
            CBrush fill(kFill);
            // RoundRect fills with the selected brush, so the hollow frame needs the null brush to
            // keep the white ground.
            if (e.filled) dc.SelectObject(&fill);
            else dc.SelectStockObject(NULL_BRUSH);
            // The frame's top edge runs at half the text height plus one, behind the caption: a
            // height of 14 puts it at y 8.
            const int h = dc.GetTextExtent("A", 1).cy;
            dc.RoundRect(0, h / 2 + 1, kWidth, kHeight, 5, 5);
            if (*e.caption) {
                CRect text(10, 0, kWidth, kHeight);
                dc.SetTextColor(kCaption);
                // The opaque background and the two spaces on either side interrupt the frame line
                // around the caption, in the fill colour even when the frame is hollow. An empty
                // caption leaves the line whole.
                dc.SetBkColor(kFill);
                dc.SetBkMode(OPAQUE);
                dc.DrawText(CString("  ") + e.caption + "  ", &text, DT_SINGLELINE | DT_NOPREFIX);
            }
        });
        EXPECT_EQ(uitest::FirstDifference(Drawn(group, kWidth, kHeight), expected, kWidth), "");
    }
}

TEST_F(TextLineGroupTest, GroupFrameLeavesItsInsideAndItsClicksToWhatLiesUnder)
{
    constexpr COLORREF kGround = 0x3060A0;
    uitest::SamplePage page([](CDC& dc) { dc.FillSolidRect(0, 0, 400, 300, kGround); });
    page.CreateTop(RECT{0, 0, 400, 300});
    CGroupButtonCtrl group;
    Attach(group, RECT{10, 10, 210, 110}, "Gruppe", &page);
    // A button inside the frame, below it in the Z order, as a dialog's template makes them.
    HWND inside = ::CreateWindowEx(0, "Button", "Innen", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 40, 80, 24,
                                   page.m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kId + 1)), nullptr, nullptr);
    ASSERT_NE(inside, nullptr);
    int clicks = 0;
    // The page's own handler is copied into the new one and still gets each message; without it
    // the page would not paint kGround, which the pixel check needs.
    page.onMessage = [&, painter = page.onMessage](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message == WM_COMMAND && wParam == MAKEWPARAM(kId + 1, BN_CLICKED)) ++clicks;
        return painter(message, wParam, lParam, result);
    };
    host.Pump();
    // Inside the frame but clear of its border and of the button, which covers x 20 to 100 and y
    // 30 to 54 in the group's coordinates.
    EXPECT_EQ(platform::gui::WindowPixel(group.m_hWnd, 150, 80), kGround) << "hollow without <fill>";
    // The middle of the button; the page stands at the screen's origin, so page and screen
    // coordinates agree.
    host.Click(POINT{30 + 40, 40 + 12});
    host.Pump();
    EXPECT_EQ(clicks, 1) << "the click reached the button inside";
}

} // namespace
