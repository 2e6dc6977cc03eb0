// The Metro bar on the off-screen host: the strips' colours, labels and tooltips from the commands'
// strings, the layout, the mouse (press and release, disabled items), the drop-down request and
// the menu it opens, the bar's own geometry and background; metro-bar-sample.png in the build
// folder shows the bar in the dark touch look.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/DrawingHelpers.h"
#include "platform/gui/WinToolbar.h"
#include "platform/gui/window/Input.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/CWinApp.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/bars/CMetroBar.h"
#include "ui/bars/CMetroUI.h"
#include "ui/bars/MetroBarPage.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/DarkTheme.h"

namespace {

constexpr UINT kBack = 53262, kPrint = 53288, kPdf = 53290, kInfo = 53301, kMinimise = 53327, kExit = 53329;
constexpr UINT kOnline = 53318;      // "  Online  ", no line break
constexpr UINT kNoString = 53999;    // no string resource
constexpr UINT kMenu = 24640;        // a menu of the program's resources
constexpr COLORREF kDark = 0x303030;

// Keeps order and duplicates; the position in the array is later the item's index in the strip.
CUIntArray Array(std::initializer_list<UINT> values)
{
    CUIntArray array;
    for (UINT v : values) array.Add(v);
    return array;
}

struct Colors {
    const char* name;
    COLORREF background;
    COLORREF text, disabledText, hot, separator, pressedOutline;
};

// Up to luminance 220 the other colours are the background plus 70 (disabled text), plus 50 (hot
// and separator) and minus 10 (pressed outline): 48 gives 118, 98 and 38, or 0x76, 0x62 and 0x26.
// Above 220 the hot colour is the background minus 50, the disabled text is fixed, and separator
// and outline come from entry 2 of the look. Each channel stops at 0 and 255: in the blue case red
// 5 - 10 becomes 0 and blue 240 + 50 becomes 255.
TEST(MetroBarColorsTest, EveryColourFollowsTheBackgroundsLuminance)
{
    const COLORREF entry2 = GetUniColor(2);
    const Colors cases[] = {
        // luminance 48: dark, white text
        {"dark", 0x303030, 0xFFFFFF, 0x767676, 0x626262, 0x626262, 0x262626},
        // 150 is still dark for the text, 151 no longer
        {"luminance 150", 0x969696, 0xFFFFFF, 0xDCDCDC, 0xC8C8C8, 0xC8C8C8, 0x8C8C8C},
        {"luminance 151", 0x979797, 0x141414, 0xDDDDDD, 0xC9C9C9, 0xC9C9C9, 0x8D8D8D},
        // 220 is not light yet; 221 is
        {"luminance 220", 0xDCDCDC, 0x141414, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xD2D2D2},
        {"luminance 221", 0xDDDDDD, 0x141414, 0xBEBEBE, 0xABABAB, entry2, AdjustBrightness(entry2, -20)},
        {"white", 0xFFFFFF, 0x141414, 0xBEBEBE, 0xCDCDCD, entry2, AdjustBrightness(entry2, -20)},
        // channels clamp on their own
        {"blue", 0xF01E05, 0xFFFFFF, 0xFF644B, 0xFF5037, 0xFF5037, 0xE61400},
    };
    for (const Colors& c : cases) {
        SCOPED_TRACE(c.name);
        const MetroBarColors got = DeriveMetroBarColors(c.background);
        EXPECT_EQ(got.background, c.background);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.disabledText, c.disabledText);
        EXPECT_EQ(got.hot, c.hot);
        EXPECT_EQ(got.separator, c.separator);
        EXPECT_EQ(got.pressedOutline, c.pressedOutline);
    }
}

// The product is divided as an integer: 231 x 11 / 10 = 254.1 becomes 254, so 231 is the largest
// channel value that stays below 255. Black stays black, as a tenth of 0 is 0.
TEST(MetroBarColorsTest, LightenedByATenthPerChannelAtMost255)
{
    EXPECT_EQ(LightenByTenth(0x000000), 0x000000u);
    EXPECT_EQ(LightenByTenth(0x0A6432), 0x0B6E37u);  // 10, 100, 50 -> 11, 110, 55
    EXPECT_EQ(LightenByTenth(0xE8E9EA), 0xFFFFFFu);  // 232 x 11 / 10 = 255.2, 233, 234 above
    EXPECT_EQ(LightenByTenth(0xE7E7E7), 0xFEFEFEu);  // 231 -> 254
}

class TestApp : public CWinApp {};

// A main frame with the Metro bar docked at the top; it records WM_COMMAND and the drop-down
// requests, and answers one by opening the strip's menu when asked to.
class MetroBarTest : public uitest::UiTest {
protected:
    MetroBarTest()
    {
        // Style and colour are set before MakeBar at the end, because a strip takes its colours
        // when it is built.
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH);
        SetUniColor(CMetroBarCtrl::kTouchColorEntry, kDark);
        frame.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            // TrackPopupMenu runs its own message loop and would keep the test waiting. The
            // message posted here is dispatched by that loop, so it arrives while the menu is
            // open.
            if (message == WM_ENTERMENULOOP) {
                ++menusOpened;
                frame.PostMessage(kWhileMenuOpen);
            }
            if (message == kWhileMenuOpen) {
                // The test's callback runs before EndMenu and therefore still sees the strip in
                // the state it has with an open menu.
                if (whileMenuOpen) whileMenuOpen();
                ::EndMenu();
                return true;
            }
            if (message != WM_NOTIFY) return false;
            const auto* request = reinterpret_cast<const NMTOOLBAR*>(lParam);
            if (request->hdr.code != TBN_DROPDOWN) return false;
            // A copy, because the structure behind lParam belongs to the sender and is valid only
            // during the notification.
            dropDowns.push_back(*request);
            dropDownWParams.push_back(wParam);
            // The menu opens and closes inside the notification, so a simulated press returns only
            // when the menu is gone again.
            if (openMenus) Strip().ShowItemMenu(static_cast<UINT>(request->iItem), &frame);
            result = 0;
            return true;
        };
        frame.CreateTop(RECT{0, 0, 600, 200});
        app.m_pMainWnd = &frame;
        MakeBar();
    }
    ~MetroBarTest() override
    {
        bar.reset();
        frame.DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    // The strips take their colours from the look when they are built, as with the frame.
    void MakeBar()
    {
        // Replaces the bar together with its items: after a second call a test has to Fill again,
        // and references to the earlier strip or its items are no longer valid.
        bar = std::make_unique<CMetroBar>();
        EXPECT_TRUE(bar->Create(&frame, CMetroBar::kTemplateId, CBRS_ALIGN_TOP, CMetroBar::kBarId));
        bar->ShowWindow(SW_SHOWNA);
        host.Pump();
    }

    CMetroBarCtrl& Strip() { return bar->GetCommandStrip(); }
    // The three lists run in parallel by index, and the last two may be left out: an item then has
    // no flags and keeps its label. A command of 0 makes a separator. SetItems replaces the former
    // items, so item references do not outlive a call.
    void Fill(std::initializer_list<UINT> commands, std::initializer_list<UINT> flags = {},
              std::initializer_list<UINT> noLabels = {})
    {
        Strip().SetItems(Array(commands), Array(flags), Array(noLabels));
        host.Pump();
    }
    // An item's centre in screen coordinates.
    POINT Centre(int index)
    {
        // The rectangle is copied before ClientToScreen changes it, so the item keeps its own in
        // the strip's client coordinates.
        CRect r = Strip().GetItem(index).rect;
        Strip().ClientToScreen(&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Reads from the picture of the whole frame, so x and y, counted from the strip's corner, are
    // moved by the strip's offset from the frame's window corner. The pixel is thus seen as it
    // shows in the frame.
    COLORREF StripPixel(int x, int y)
    {
        CRect r;
        Strip().GetWindowRect(&r);
        CRect frameRect;
        frame.GetWindowRect(&frameRect);
        return platform::gui::WindowPixel(frame.m_hWnd, r.left - frameRect.left + x, r.top - frameRect.top + y);
    }
    // Takes the commands without looking at lParam; the click test checks that one separately.
    std::vector<WPARAM> Commands() const
    {
        std::vector<WPARAM> got;
        for (const auto& c : frame.commands) got.push_back(c.wParam);
        return got;
    }

    // In the WM_APP range, so it cannot collide with a message of the system.
    static constexpr UINT kWhileMenuOpen = WM_APP + 7;
    TestApp app;
    uitest::CommandRecorder frame;
    std::unique_ptr<CMetroBar> bar;
    // Filled together with dropDownWParams, so the same index in both means the same request.
    std::vector<NMTOOLBAR> dropDowns;
    std::vector<WPARAM> dropDownWParams;
    // While this is false a request is only recorded and no menu appears, which lets a test look
    // at the request alone.
    bool openMenus = false;
    int menusOpened = 0;
    std::function<void()> whileMenuOpen;
};

TEST_F(MetroBarTest, TheBarTakesTheFramesWidthAndTheStripsHeightAndHidesTheWindowButtons)
{
    CRect barRect, stripRect, frameClient;
    bar->GetWindowRect(&barRect);
    Strip().GetWindowRect(&stripRect);
    frame.GetClientRect(&frameClient);
    const int h = Strip().GetPreferredSize().cy;
    EXPECT_EQ(barRect.Width(), frameClient.Width());
    EXPECT_EQ(barRect.Height(), h + 1) << "h + t + 1 with t = 0";
    EXPECT_EQ(stripRect.top, barRect.top);
    EXPECT_EQ(stripRect.Width(), barRect.Width());
    EXPECT_EQ(stripRect.Height(), h);
    EXPECT_FALSE(bar->GetWindowStrip().IsWindowVisible());
    // The hidden strip is still filled: its three items exist, and the first has no label.
    EXPECT_EQ(bar->GetWindowStrip().GetItemCount(), 3);
    EXPECT_EQ(bar->GetWindowStrip().GetItem(0).command, static_cast<int>(kMinimise));
    EXPECT_TRUE(bar->GetWindowStrip().GetItem(0).label.IsEmpty());

    // With a given height the strip gets what the bottom line leaves: 60 - 1 = 59.
    bar->SetWindowPos(nullptr, 0, 0, 500, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    Strip().GetWindowRect(&stripRect);
    EXPECT_EQ(stripRect.Width(), 500);
    EXPECT_EQ(stripRect.Height(), 59) << "one line left for the bottom edge";
}

TEST_F(MetroBarTest, TheBackgroundIsAGradientWithTheBottomLine)
{
    Fill({kBack});
    const int h = Strip().GetPreferredSize().cy;
    // Column 590 lies right of the only item in a frame 600 wide, so plain background is read. The
    // top row is 48 x 11 / 10 = 52, or 0x343434, and the strip's last row is the plain colour
    // 0x303030.
    EXPECT_EQ(StripPixel(590, 0), LightenByTenth(kDark));
    EXPECT_EQ(StripPixel(590, h - 1), kDark);
    CRect barRect, frameRect;
    bar->GetWindowRect(&barRect);
    frame.GetWindowRect(&frameRect);
    EXPECT_EQ(platform::gui::WindowPixel(frame.m_hWnd, 300, barRect.bottom - 1 - frameRect.top), GetUniColor(2));
}

struct LabelCase {
    const char* name;
    UINT command;
    UINT noLabel;
    const char* label;
    const char* tip;  // nullptr: no tool
};

TEST_F(MetroBarTest, LabelAndTooltipComeFromThePromptAndTooltipString)
{
    // The part after the line break is the short text, the part before it the long one. An item
    // with a label shows the short text and has the long one as its tip; an image-only item has
    // the short text as its tip. Without a line break the whole string serves as label and tip,
    // but nothing is left for the tip of an image-only item.
    const LabelCase cases[] = {
        {"with label", kMinimise, 0, "Minimieren", "Minimiert das Fenster"},
        {"image only", kMinimise, 1, "", "Minimieren"},
        {"no line break", kOnline, 0, "  Online  ", "  Online  "},
        {"no line break, image only", kOnline, 1, "", nullptr},
        {"no string", kNoString, 0, "", nullptr},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({c.command}, {0}, {c.noLabel});
        EXPECT_EQ(Strip().GetItem(0).label, CString(c.label));
        if (!c.tip) {
            EXPECT_TRUE(Strip().GetTools().empty());
            continue;
        }
        ASSERT_EQ(Strip().GetTools().size(), 1u);
        EXPECT_EQ(Strip().GetTools()[0].text, CString(c.tip));
        // Tool ids do not start at 0: the item with index 0 has the tool with id 1.
        EXPECT_EQ(Strip().GetTools()[0].id, 1u);
        EXPECT_EQ(Strip().GetTools()[0].rect, Strip().GetItem(0).rect);
    }
}

TEST_F(MetroBarTest, TheTipShowsWhereThePointerRestsOnAnItem)
{
    Fill({kMinimise, kPdf}, {0, 0}, {1, 0});
    CToolTipCtrl& tip = Strip().GetToolTip();
    ASSERT_EQ(tip.GetToolCount(), 2);
    // The application's loop: every message passes PreTranslateMessage first.
    auto restAt = [&](POINT at) {
        // The move is injected without the host's own handling, so that the loop below can take
        // the messages out itself and offer them to PreTranslateMessage, where the tooltip gets to
        // see the mouse. A message consumed there is not dispatched.
        platform::gui::InjectMouseMove(at);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg)) ::DispatchMessage(&msg);
        // The tip appears only after the pointer has rested, so the test clock is moved on before
        // the host is pumped; no real time passes.
        clock.Advance(500);
        host.Pump();
    };
    auto text = [&] {
        CString shown;
        tip.GetWindowText(shown);
        return shown;
    };
    restAt(Centre(0));
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(text(), CString("Minimieren"));
    restAt(Centre(1));
    EXPECT_EQ(text(), CString("Pdf-Datei erstellen"));

    Fill({kPdf});
    EXPECT_EQ(tip.GetToolCount(), 1) << "the tools follow the items";
}

TEST_F(MetroBarTest, ItemsLeftInOrderAndRightAlignedAtTheRightEndInOrder)
{
    // The images are set before Fill, which looks them up. For kInfo the flag METRO_ITEM_NO_IMAGE
    // must win over the entry set here, so its image is -1 and not 2.
    SetCommandImage(kPrint, 9);
    SetCommandImage(kInfo, 2);
    Fill({kBack, 0, kExit, kPrint, kInfo}, {0, 0, METRO_ITEM_ALIGN_RIGHT, 0, METRO_ITEM_ALIGN_RIGHT | METRO_ITEM_NO_IMAGE});
    CRect client;
    Strip().GetClientRect(&client);
    const MetroBarItem &back = Strip().GetItem(0), &separator = Strip().GetItem(1), &exit = Strip().GetItem(2),
                       &print = Strip().GetItem(3), &info = Strip().GetItem(4);
    EXPECT_EQ(back.rect.left, 0);
    EXPECT_EQ(separator.rect.left, back.rect.right);
    TEXTMETRIC tm;
    GetFontMetrics(tm, 90, GetDefaultFontFace());
    EXPECT_EQ(separator.width, tm.tmAveCharWidth) << "a separator is one average character wide";
    EXPECT_EQ(print.rect.left, separator.rect.right) << "left-aligned items keep their order";
    // Exit comes before info in the list and so stands left of it: the right-aligned group ends at
    // the client's edge and keeps its order, without being turned round.
    EXPECT_EQ(exit.rect.left, client.right - exit.width - info.width);
    EXPECT_EQ(info.rect.left, exit.rect.right) << "the right-aligned ones too";
    EXPECT_EQ(info.rect.right, client.right);
    EXPECT_EQ(info.image, -1);
    EXPECT_EQ(print.image, 9);
    EXPECT_EQ(Strip().GetPreferredSize().cx, print.rect.right) << "the width of the left-aligned items";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Strip().GetItem(i).rect.Height(), Strip().GetPreferredSize().cy);

    // An item is as wide as its label, image, gap, paddings and margins; an arrow adds 20.
    const int expected = info.width + Strip().m_imageWidth + Strip().m_imageLabelGap;
    // The expected width is worked out before this call, because info refers to an item that Fill
    // replaces. Without the no-image flag the item grows by the image and its gap.
    Fill({kInfo, kInfo}, {0, METRO_ITEM_DROP_ARROW});
    EXPECT_EQ(Strip().GetItem(0).width, expected);
    EXPECT_EQ(Strip().GetItem(1).width, expected + 20);
    // Index 9 is beyond the two items; the call must still return a usable item, here one with
    // command 0.
    EXPECT_EQ(Strip().GetItem(9).command, 0) << "an index outside the items is a separator";
}

TEST_F(MetroBarTest, AClickPostsTheCommandToTheFrameAndAPressReleasedOnAnotherItemPostsNothing)
{
    Fill({kBack, kPdf, kInfo});
    host.Click(Centre(1));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kPdf});
    EXPECT_EQ(frame.commands[0].lParam, 0);

    // The press goes down on item 0 and comes up on item 2. The command needs both on the same
    // item, so the list must still hold only the first click, while the hover follows the pointer
    // to item 2.
    host.MoveMouse(Centre(0));
    host.MouseDown(Centre(0));
    EXPECT_EQ(Strip().GetPressedIndex(), 0);
    host.MoveMouse(Centre(2));
    host.MouseUp(Centre(2));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kPdf}) << "nothing for the press on 53262 released on 53301";
    EXPECT_EQ(Strip().GetPressedIndex(), -1);
    EXPECT_EQ(Strip().GetHoverIndex(), 2);

    // This point is inside the frame but below the bar. The strip holds the mouse capture while an
    // item is hovered and must release it here, or other windows would get no mouse messages.
    host.MoveMouse(POINT{300, 150});
    EXPECT_EQ(Strip().GetHoverIndex(), -1);
    EXPECT_EQ(::GetCapture(), nullptr) << "off the items the strip lets the mouse go";
}

TEST_F(MetroBarTest, ADisabledItemOrASeparatorIsNeverHoveredAndAClickOnItDoesNothing)
{
    Fill({kBack, 0, kPdf});
    Strip().EnableItem(kPdf, FALSE);
    host.MoveMouse(Centre(2));
    EXPECT_EQ(Strip().GetHoverIndex(), -1);
    host.Click(Centre(2));
    host.MoveMouse(Centre(1));
    EXPECT_EQ(Strip().GetHoverIndex(), -1);
    host.Click(Centre(1));
    EXPECT_TRUE(frame.commands.empty());

    // An item disabled under the pointer loses its highlight.
    host.MoveMouse(Centre(0));
    EXPECT_EQ(Strip().GetHoverIndex(), 0);
    // No mouse message follows this call, so EnableItem itself has to drop the highlight.
    Strip().EnableItem(kBack, FALSE);
    EXPECT_EQ(Strip().GetHoverIndex(), -1);
}

// Has handlers for kPrint and kInfo only; kBack is left without one to show the default.
class Handlers : public CWnd {
public:
    BOOL printEnabled = FALSE;
    CString infoText = "Über";

protected:
    void OnUpdatePrint(CCmdUI* update) { update->Enable(printEnabled); }
    void OnUpdateInfo(CCmdUI* update)
    {
        update->SetCheck(1);
        update->SetText(infoText);
        // FALSE comes after SetCheck(1), and the item is still expected to be checked: a radio
        // state passed on as a check state would clear it.
        update->SetRadio(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Handlers, CWnd)
    ON_UPDATE_COMMAND_UI(kPrint, &Handlers::OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(kInfo, &Handlers::OnUpdateInfo)
END_MESSAGE_MAP()

TEST_F(MetroBarTest, TheCommandUpdateReachesTheItemsAndACommandWithoutHandlerStaysEnabled)
{
    SetCommandImage(kInfo, 1);
    Fill({kBack, kPrint, kInfo});
    Handlers handlers;
    // Changed after Fill, so the item still holds image 1 until the command update takes it from
    // the map again.
    SetCommandImage(kInfo, 2);
    bar->OnUpdateCmdUI(&handlers, TRUE);
    EXPECT_EQ(Strip().GetItem(0).enabled, 1) << "no handler";
    EXPECT_EQ(Strip().GetItem(1).enabled, 0);
    EXPECT_EQ(Strip().GetItem(2).checked, 1);
    EXPECT_EQ(Strip().GetItem(2).label, CString("Über"));
    EXPECT_EQ(Strip().GetItem(2).image, 2) << "the image taken from the map again";
    // The items before this one do not change, so its left edge stays; the longer label has to
    // show as a right edge further out.
    const int left = Strip().GetItem(2).rect.left;
    handlers.infoText = "Programminformationen";
    bar->OnUpdateCmdUI(&handlers, TRUE);
    EXPECT_GT(Strip().GetItem(2).rect.right - left, Strip().GetItem(1).rect.Width()) << "laid out again";
    handlers.printEnabled = TRUE;
    bar->OnUpdateCmdUI(&handlers, TRUE);
    EXPECT_EQ(Strip().GetItem(1).enabled, 1);
}

TEST_F(MetroBarTest, PressingAnItemWithAMenuAsksTheMainWindowWithTbnDropDown)
{
    Fill({kBack, kPdf});
    Strip().SetItemMenu(kPdf, kMenu);
    host.Click(Centre(1));
    ASSERT_EQ(dropDowns.size(), 1u);
    const NMTOOLBAR& request = dropDowns[0];
    // The strip's control id stands in wParam and in idFrom, as in other toolbar notifications.
    // Apart from the header only iItem is filled: the button rectangle is empty, so a receiver has
    // to get the item's place from the strip.
    EXPECT_EQ(dropDownWParams[0], 49353u);
    EXPECT_EQ(request.hdr.hwndFrom, Strip().m_hWnd);
    EXPECT_EQ(request.hdr.idFrom, 49353u);
    // The code is unsigned in the header, and -710 is the value of TBN_DROPDOWN.
    EXPECT_EQ(request.hdr.code, static_cast<UINT>(-710));
    EXPECT_EQ(request.iItem, static_cast<int>(kPdf));
    EXPECT_EQ(request.tbButton.idCommand, 0);
    EXPECT_EQ(request.cchText, 0);
    EXPECT_EQ(request.pszText, nullptr);
    EXPECT_TRUE(CRect(request.rcButton).IsRectNull());
    EXPECT_TRUE(frame.commands.empty()) << "an item with a menu posts no command";
    EXPECT_EQ(menusOpened, 0) << "the frame did not open it";
}

TEST_F(MetroBarTest, TheClickThatClosesTheMenuDoesNotOpenItAgain)
{
    openMenus = true;
    Fill({kBack, kPdf});
    Strip().SetItemMenu(kPdf, kMenu);
    // The state has to be caught from inside the menu's loop, as the check mark is gone again when
    // MouseDown returns.
    bool checkedWhileOpen = false;
    whileMenuOpen = [&] { checkedWhileOpen = Strip().GetItem(1).checked == 1; };

    host.MoveMouse(Centre(1));
    host.MouseDown(Centre(1));
    EXPECT_EQ(menusOpened, 1);
    EXPECT_TRUE(checkedWhileOpen) << "drawn pressed while the menu is open";
    EXPECT_EQ(Strip().GetItem(1).checked, 0);
    // Although the menu is closed, its command is remembered. This is what lets the strip
    // recognise the press that closed the menu and ignore it; the release then clears it.
    EXPECT_EQ(Strip().GetOpenMenuCommand(), kPdf) << "closed with the pointer still over the item";

    // The press that closed the menu reaches the strip: it opens nothing until the release.
    CRect r = Strip().GetItem(1).rect;
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Sent straight to the strip in its client coordinates, which leaves the pointer where it is.
    Strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(dropDowns.size(), 1u);
    Strip().SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(Strip().GetOpenMenuCommand(), 0u);
    EXPECT_TRUE(frame.commands.empty());

    host.MouseDown(Centre(1));
    EXPECT_EQ(menusOpened, 2) << "the next press opens it";
    host.MouseUp(Centre(1));

    // Closed with the pointer elsewhere, the next press opens it at once.
    whileMenuOpen = [] { ::SetCursorPos(300, 150); };
    // The callback moves the pointer off the item before the menu closes, so no command is
    // remembered. This is the third menu, and the press sent to the strip below opens the fourth
    // without a release in between.
    host.MouseDown(Centre(1));
    EXPECT_EQ(Strip().GetOpenMenuCommand(), 0u);
    Strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(menusOpened, 4);
}

// A page that draws the image of page-drawn items in one colour and records its menu requests.
class PageHooks : public MetroBarPageHooks {
public:
    static constexpr COLORREF kInk = 0x00FF00;
    std::vector<CRect> drawn;
    std::vector<POINT> menus;
    std::vector<int> menuItems;
    // Returning true reports the image as drawn. The rectangle is kept so that the test can look
    // for the ink at that place.
    bool DrawBarImage(CDC* dc, const CRect& image, COLORREF, const MetroBarItem&) override
    {
        drawn.push_back(image);
        dc->FillSolidRect(&image, kInk);
        return true;
    }
    void ShowBarMenu(int x, int y, CWnd*, const MetroBarItem& item) override
    {
        menus.push_back(POINT{x, y});
        menuItems.push_back(item.command);
    }
};

TEST_F(MetroBarTest, ThePageDrawsPageDrawnImagesAndShowsItsOwnMenusAtTheItemsLowerCorner)
{
    PageHooks page;
    // The hooks are reached through a global pointer while page lives on this test's stack, so the
    // pointer is set back to null before the checks that could end the test early.
    SetMetroBarPageHooks(&page);
    openMenus = true;
    // The first item has both image flags: METRO_ITEM_NO_IMAGE keeps the strip's own image away,
    // yet the page is still asked to draw and the room for an image is kept.
    Fill({kBack, kPdf, kExit}, {METRO_ITEM_PAGE_IMAGE | METRO_ITEM_NO_IMAGE, 0, METRO_ITEM_ALIGN_RIGHT});
    Strip().SetItemMenu(kPdf, METRO_PAGE_MENU);
    Strip().SetItemMenu(kExit, METRO_PAGE_MENU);
    Strip().Invalidate();
    host.Pump();
    ASSERT_FALSE(page.drawn.empty());
    const CRect image = page.drawn.back();
    EXPECT_EQ(image.Width(), Strip().m_imageWidth);
    EXPECT_EQ(StripPixel(image.left + 2, image.top + 2), PageHooks::kInk);

    // These requests take the same way through the frame as those for resource menus, but
    // METRO_PAGE_MENU makes ShowItemMenu call the page, so no menu loop starts.
    host.Click(Centre(1));
    host.Click(Centre(2));
    SetMetroBarPageHooks(nullptr);
    CRect pdf = Strip().GetItem(1).rect, exit = Strip().GetItem(2).rect;
    Strip().ClientToScreen(&pdf);
    Strip().ClientToScreen(&exit);
    ASSERT_EQ(page.menus.size(), 2u);
    EXPECT_EQ(page.menuItems, (std::vector<int>{static_cast<int>(kPdf), static_cast<int>(kExit)}));
    EXPECT_EQ(page.menus[0].x, pdf.left);
    EXPECT_EQ(page.menus[0].y, pdf.bottom);
    EXPECT_EQ(page.menus[1].x, exit.right) << "a right-aligned item's menu ends at its right edge";
    EXPECT_EQ(page.menus[1].y, exit.bottom);
}

TEST_F(MetroBarTest, ALightBackgroundTakesTheColouredImagesADarkOneTheMonochrome)
{
    SetCommandImage(kInfo, 2);  // a blue disc in the coloured strips
    for (COLORREF background : {COLORREF(0xDDDDDD), COLORREF(0xDCDCDC), kDark}) {
        SCOPED_TRACE(background);
        SetUniColor(CMetroBarCtrl::kTouchColorEntry, background);
        // The new colour reaches a strip only when it is built, so each background needs its own
        // bar, and the items have to be filled in again.
        MakeBar();
        Fill({kInfo}, {0}, {1});
        const MetroBarItem& info = Strip().GetItem(0);
        // Padding and outer margin lead to the image's left edge; 4 pixels further, at half
        // height, the probe is inside the disc. Blue must exceed red by more than 60, which a grey
        // pixel cannot do. The backgrounds 221 and 220 stand on either side of the limit.
        const int x = info.rect.left + Strip().m_hPadding + Strip().m_outerMargin + 4;
        const int y = (info.rect.Height() - Strip().m_imageHeight) / 2 + Strip().m_imageHeight / 2;
        const COLORREF pixel = StripPixel(x, y);
        const bool blue = GetBValue(pixel) > GetRValue(pixel) + 60;
        EXPECT_EQ(blue, ColorLuminance(background) > 220) << std::hex << pixel;
    }
}

// The image lists are built when an item first draws from them: a strip recoloured after its
// normal, hot and disabled images have shown must draw exactly as one built in the new colour.
TEST_F(MetroBarTest, AStripRecolouredAfterItsImagesShowedDrawsAsOneBuiltInThatColour)
{
    SetCommandImage(kBack, 25);
    SetCommandImage(kPrint, 9);
    SetCommandImage(kInfo, 2);
    constexpr COLORREF kLight = 0xDDDDDD;
    // Brings out all three kinds of image: print disabled, back hot and then normal again, info
    // hot at the end. Both bars end with the pointer on the same item, or their pixels could not
    // be compared.
    auto show = [this] {
        Fill({kBack, kPrint, kInfo}, {0, 0, 0});
        Strip().EnableItem(kPrint, FALSE);
        host.MoveMouse(Centre(0));
        host.MoveMouse(Centre(2));
        host.Pump();
    };
    auto pixels = [this] {
        CRect r;
        Strip().GetClientRect(&r);
        std::vector<COLORREF> all;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) all.push_back(StripPixel(x, y));
        return all;
    };
    SetUniColor(CMetroBarCtrl::kTouchColorEntry, kDark);
    MakeBar();
    show();
    const std::vector<COLORREF> dark = pixels();
    // This recolours the living strip, in contrast to the MakeBar below, so image lists built for
    // the dark colour must not be used any longer.
    Strip().SetBackgroundColor(kLight);
    Strip().Invalidate(FALSE);
    host.Pump();
    const std::vector<COLORREF> recoloured = pixels();

    SetUniColor(CMetroBarCtrl::kTouchColorEntry, kLight);
    MakeBar();
    show();
    // Shows that the recolouring reached the pixels at all, before the two light pictures are
    // compared.
    EXPECT_NE(recoloured, dark);
    // A plain comparison inside EXPECT_TRUE keeps the long pixel lists out of the failure message.
    EXPECT_TRUE(recoloured == pixels()) << "the recoloured strip differs from one built light";
}

TEST_F(MetroBarTest, SampleOfTheBarInTheDarkTouchLook)
{
    ApplyDarkTheme();
    // The fixture's bar was built before the theme was applied, so it is built anew to take the
    // theme's colours.
    MakeBar();
    SetCommandImage(kBack, 25);
    SetCommandImage(kPrint, 9);
    SetCommandImage(kPdf, 14);
    SetCommandImage(kInfo, 2);
    SetCommandImage(kExit, 3);
    Fill({kBack, 0, kPrint, kPdf, kInfo, kExit}, {0, 0, 0, METRO_ITEM_DROP_ARROW, 0, METRO_ITEM_ALIGN_RIGHT});
    Strip().EnableItem(kPrint, FALSE);
    Strip().CheckItem(kInfo, TRUE);
    host.MoveMouse(Centre(0));
    const COLORREF hot = Strip().GetColors().hot;
    const MetroBarItem& back = Strip().GetItem(0);
    // Two pixels inside the padding the probe is in the item's box but still left of its image.
    // The checked item is probed near its right end and has the same fill; the drop-down item,
    // neither hovered nor checked, must not have it.
    EXPECT_EQ(StripPixel(back.rect.left + Strip().m_hPadding + 2, back.rect.Height() / 2), hot) << "the hovered box";
    const MetroBarItem& info = Strip().GetItem(4);
    EXPECT_EQ(StripPixel(info.rect.right - Strip().m_hPadding - 3, info.rect.Height() / 2), hot) << "checked";
    const MetroBarItem& pdf = Strip().GetItem(3);
    EXPECT_NE(StripPixel(pdf.rect.left + Strip().m_hPadding + 2, pdf.rect.Height() / 2), hot);

    const std::string png = std::string(VEK_BINARY_DIR) + "/metro-bar-sample.png";
    EXPECT_TRUE(platform::gui::WriteWindowPng(frame.m_hWnd, png));
}

} // namespace
