// The classic style's page toolbar on the main frame: the button width range by the screen's
// width, labels and tooltips from the commands' strings, images from the command strip (centred)
// or from a page bitmap, the drop-down menu opened owner-drawn below its button, the band and the
// toolbar going with their page, the bar background in colour 35; toolbar-sample.png in the
// build folder shows a classic page with its toolbar.
#include <cstring>
#include <functional>
#include <string>

#include "platform/CodePage.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/Input.h"
#include "platform/gui/WinControls.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/app/FrameworkCommandImages.h"
#include "ui/bars/CMyToolbar.h"
#include "ui/theme/CommandImageMap.h"

using namespace frametest;

namespace {

constexpr UINT kPrint = 53288;      // "Drucken\nDrucken"
constexpr UINT kHomePage = 53265;   // "ID_NUBILO", no line break
constexpr UINT kNoString = 33001;   // no string resource
constexpr UINT kLongPrompt = 29228; // 89 characters, an umlaut among them
constexpr UINT kPageBitmap = 61160; // three 22 x 20 images on magenta: red, green, blue squares
// Option number for SetUniOption. The tests set it before ShowClassicPage, because the toolbar is
// built while that call shows the page.
constexpr unsigned kLargeButtons = 4;
constexpr unsigned kCustomDrawnBars = 3;

// The frame's pages with drop-down menus and a page bitmap.
class ToolbarFrame : public TestFrame {
public:
    // CreatePage splits each pair over the page's two parallel arrays. A menu of 0 is allowed and
    // must leave the button a plain one.
    std::vector<std::pair<UINT, UINT>> dropDowns;  // command, menu
    UINT bitmap = 0;

    // Lets the base class build the page, then adds the drop-downs and the bitmap before handing
    // it back, so they are in place when the toolbar is made. A null page from the base is passed
    // on as it is.
    CMainChildDlg* CreatePage(int pageId) override
    {
        CMainChildDlg* page = TestFrame::CreatePage(pageId);
        if (!page) return nullptr;
        for (const auto& [command, menu] : dropDowns) {
            // The two arrays belong together by index, so every command needs its menu added in
            // the same pass. {{kHomePage, kPageMenu}, {kPrint, 0}} gives the commands 53265, 53288
            // and the menus kPageMenu, 0.
            page->m_dropDownCommands.Add(command);
            page->m_dropDownMenus.Add(menu);
        }
        page->m_toolbarBitmap = bitmap;
        return page;
    }
};

// Message boxes answered at once and remembered.
struct RecordingServices : TestServices {
    std::vector<std::string> texts;
    // Answers IDOK without opening a window, so a message box cannot block the test. The text is
    // kept for comparison; the flags and the help id are ignored.
    int MessageBox(const CString& text, UINT, int) override
    {
        texts.emplace_back(text.GetString());
        return IDOK;
    }
};

class MyToolbarTest : public FrameTest {
protected:
    // Every test starts from the default command images. The destructor resets them, so an entry
    // changed with SetCommandImage does not reach the next test.
    MyToolbarTest() { SetCommandImages(kDefaultCommandImages); }
    ~MyToolbarTest() override { ResetCommandImagesForTests(); }

    // A classic frame showing page 1 with these toolbar commands.
    CMyToolbar& ShowClassicPage(std::vector<UINT> commands)
    {
        // The style has to be chosen before the frame is created.
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_CLASSIC);
        toolbarFrame = new ToolbarFrame;
        frame = toolbarFrame;
        // The function returns a reference, so gtest's ASSERT macros, which return without a
        // value, cannot be used here. Without a window there is nothing to refer to, hence the
        // abort.
        if (!frame->Create(nullptr, "Vek", WS_POPUP | WS_VISIBLE, RECT{0, 0, 640, 480})) std::abort();
        services.SetMainWindow(frame->m_hWnd);
        toolbarFrame->pageCommands = std::move(commands);
        // The fixture's dropDowns and bitmap are copied here, before ShowPage reaches CreatePage.
        // A test must therefore fill them before it calls ShowClassicPage; a later change has no
        // effect on the page.
        toolbarFrame->dropDowns = dropDowns;
        toolbarFrame->bitmap = bitmap;
        EXPECT_TRUE(frame->ShowPage(1, false));
        Pump();
        CMyToolbar* toolbar = Child().GetToolbar();
        if (!toolbar) {
            ADD_FAILURE() << "no toolbar";
            std::abort();
        }
        return *toolbar;
    }
    // Dereferences without a check, so it may be called only while a frame with its child frame
    // exists, that is after ShowClassicPage and before DestroyFrame.
    CMainChildFrame& Child() const { return *frame->GetChildFrame(); }
    void Pump()
    {
        // Several rounds, so that messages posted while one round is handled can still be handled
        // in a later one.
        for (int i = 0; i < 3; ++i) host.Pump();
    }
    RECT ButtonOnScreen(const CMyToolbar& toolbar, int index) const
    {
        RECT r{};
        // The rectangle comes in the toolbar's client coordinates. It is then mapped as two
        // points, top left and bottom right, to the screen, which is what the injected mouse input
        // and the menu's window rectangle use.
        toolbar.GetItemRect(index, &r);
        ::MapWindowPoints(toolbar.m_hWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The toolbar's image at that index drawn on white.
    static COLORREF ImagePixel(CMyToolbar& toolbar, int image, int x, int y)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap canvas;
        // A new memory DC holds only a 1 x 1 monochrome bitmap, so a 32-bit canvas is needed to
        // read real colours. 32 x 32 leaves room for the largest image tested, 24 x 24.
        canvas.CreateBitmap(32, 32, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&canvas);
        // White shows through wherever the mask leaves a pixel out, so a result of 0xFFFFFF means
        // transparent in the tests' comparisons.
        dc.FillSolidRect(0, 0, 32, 32, 0xFFFFFF);
        toolbar.m_images.Draw(&dc, image, POINT{0, 0}, ILD_TRANSPARENT);
        const COLORREF pixel = dc.GetPixel(x, y);
        // The canvas is destroyed before the DC, being declared after it, and a bitmap still
        // selected into a DC cannot be deleted.
        dc.SelectObject(old);
        return pixel;
    }

    ToolbarFrame* toolbarFrame = nullptr;
    std::vector<std::pair<UINT, UINT>> dropDowns;
    UINT bitmap = 0;
};

TEST_F(MyToolbarTest, TheWidestButtonFollowsTheScreenWidth)
{
    struct Case {
        int screen, buttons, separators;
        bool large;
        int minimum, maximum;
        const char* what;
    };
    // For plain buttons the maximum is (screen - 8 per separator - 8) / buttons, held within 50 to
    // 100. With 640, 7 and 3 this is 608 / 7 = 86. No buttons count as one, which gives 608 and so
    // 100; a screen of 0 gives a negative width, raised to 50.
    for (const Case& c : {Case{1920, 7, 3, false, 50, 100, "(1920 - 24 - 8) / 7 = 269, limited to 100"},
                          Case{1920, 40, 0, false, 50, 50, "(1920 - 8) / 40 = 47, raised to 50"},
                          Case{640, 7, 3, false, 50, 86, "(640 - 24 - 8) / 7"},
                          Case{1920, 7, 3, true, 60, 180, "large buttons, whatever W is"},
                          Case{640, 0, 3, false, 50, 100, "only separators: as for one button"},
                          Case{0, 7, 3, false, 50, 50, "the screen's width cannot be read"}}) {
        const CMyToolbar::WidthRange range = CMyToolbar::ButtonWidthRange(c.screen, c.buttons, c.separators, c.large);
        EXPECT_EQ(range.minimum, c.minimum) << c.what;
        EXPECT_EQ(range.maximum, c.maximum) << c.what;
    }
}

TEST_F(MyToolbarTest, ButtonsCarryTheirLabelsAndTheBarItsStyles)
{
    // A command of 0 becomes a separator and takes up an item index of its own, so kHomePage is
    // item 2 and kNoString item 3.
    CMyToolbar& toolbar = ShowClassicPage({kPrint, 0, kHomePage, kNoString});
    ASSERT_EQ(toolbar.GetCount(), 4);
    EXPECT_EQ(toolbar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
    EXPECT_EQ(toolbar.GetButtonText(0), "Drucken");
    EXPECT_EQ(toolbar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(toolbar.GetButtonText(2), "ID_NUBILO") << "no line break: the whole text";
    // A command without a string resource still gets a button, labelled with this fixed text.
    EXPECT_EQ(toolbar.GetButtonText(3), "NO TEXT");
    RECT separator{};
    toolbar.GetItemRect(1, &separator);
    EXPECT_EQ(separator.right - separator.left, 8);
    RECT first{};
    RECT third{};
    toolbar.GetItemRect(0, &first);
    toolbar.GetItemRect(3, &third);
    // With one separator the formula gives (640 - 8 - 8) / 3 = 208, which is limited to 100.
    EXPECT_GE(first.right - first.left, 50) << "640 pixels and 3 buttons: 50..100";
    EXPECT_LE(first.right - first.left, 100);
    EXPECT_EQ(third.right - third.left, first.right - first.left) << "one width for plain buttons";
    // Comparing the masked value with the whole mask demands all three flags; a plain truth test
    // would pass with one of them.
    EXPECT_EQ(toolbar.GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED), CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    const DWORD style = toolbar.GetStyle();
    EXPECT_EQ(style & (TBSTYLE_FLAT | TBSTYLE_TRANSPARENT), TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    EXPECT_FALSE(style & TBSTYLE_LIST);
    EXPECT_EQ(toolbar.GetButtonStyle(0) & TBBS_AUTOSIZE, 0u);
}

TEST_F(MyToolbarTest, LargeButtonsAreAutoSizedWithTheLabelBesideTheImage)
{
    // Large buttons drop the common width: each button sizes itself to its label between 60 and
    // 180 pixels. The short and the long label below test both ends.
    SetUniOption(kLargeButtons, 1);
    CMyToolbar& toolbar = ShowClassicPage({kPrint, kLongPrompt});
    EXPECT_TRUE(toolbar.GetStyle() & TBSTYLE_LIST);
    EXPECT_EQ(toolbar.GetButtonStyle(0) & TBBS_AUTOSIZE, TBBS_AUTOSIZE);
    RECT shortLabel{};
    RECT longLabel{};
    toolbar.GetItemRect(0, &shortLabel);
    toolbar.GetItemRect(1, &longLabel);
    EXPECT_GE(shortLabel.right - shortLabel.left, 60);
    EXPECT_LT(shortLabel.right - shortLabel.left, 180) << "as wide as its own label";
    EXPECT_EQ(longLabel.right - longLabel.left, 180) << "at most 180 pixels";
}

TEST_F(MyToolbarTest, TheTooltipIsTheLongTextCutTo79Characters)
{
    CMyToolbar& toolbar = ShowClassicPage({kPrint, kHomePage, kLongPrompt});
    CString longText;
    ASSERT_TRUE(longText.LoadString(kLongPrompt));
    // Guards the test itself: with a shorter string Left(79) would be the whole text and the cut
    // would go untested.
    ASSERT_GT(longText.GetLength(), 79);
    struct Case {
        UINT command;
        CString expected;
    };
    for (const Case& c : {Case{kPrint, "Drucken"}, Case{kHomePage, "ID_NUBILO"}, Case{kLongPrompt, longText.Left(79)}}) {
        // The tooltip control asks in an ANSI or a wide form, and both are sent by hand here.
        // szText holds 80 characters in either structure, so 79 remain beside the terminating
        // null.
        NMTTDISPINFOA ansi;
        ansi.hdr.hwndFrom = toolbar.m_hWnd;
        ansi.hdr.idFrom = c.command;
        ansi.hdr.code = TTN_GETDISPINFOA;
        // A value other than null, so the check below proves that the handler clears it. With an
        // instance set, a tooltip would take lpszText for a string resource of that module.
        ansi.hinst = reinterpret_cast<HINSTANCE>(1);
        toolbar.SendMessage(WM_NOTIFY, c.command, reinterpret_cast<LPARAM>(&ansi));
        EXPECT_STREQ(ansi.lpszText, c.expected.GetString());
        // The text must lie in the structure's own buffer and not in memory of the toolbar that
        // could change after the call.
        EXPECT_EQ(ansi.lpszText, ansi.szText);
        EXPECT_EQ(ansi.hinst, nullptr);

        NMTTDISPINFOW wide;
        wide.hdr = ansi.hdr;
        wide.hdr.code = TTN_GETDISPINFOW;
        toolbar.SendMessage(WM_NOTIFY, c.command, reinterpret_cast<LPARAM>(&wide));
        // Stops the test before the string is built, since lpszText is read up to its terminator
        // in the next step.
        ASSERT_EQ(wide.lpszText, wide.szText);
        EXPECT_EQ(std::u16string(wide.lpszText), platform::AnsiToUtf16(c.expected.GetString()));
    }
    // The last case asked for kLongPrompt, so the member holds that text in full although only 79
    // characters were handed out.
    EXPECT_EQ(toolbar.m_tooltipText, longText) << "kept whole";
}

TEST_F(MyToolbarTest, TheStatusBarShowsThePromptOfTheButtonUnderThePointer)
{
    CMyToolbar& toolbar = ShowClassicPage({kHomePage, 53256});
    const RECT exit = ButtonOnScreen(toolbar, 1);
    platform::gui::InjectMouseMove(POINT{(exit.left + exit.right) / 2, (exit.top + exit.bottom) / 2});
    Pump();
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(0), "Programm beenden") << "the text before the line break";
    // A point over the page and off the toolbar: leaving the button must clear the prompt.
    platform::gui::InjectMouseMove(POINT{600, 300});
    Pump();
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(0), "");
}

TEST_F(MyToolbarTest, StripImagesAreCentredInTheButtonImages)
{
    struct Case {
        bool large;
        int side;
        int margin;
    };
    // The margin is (24 - side) / 2: the strip for large buttons has images of 18 pixels, so 3 +
    // 18 + 3 = 24, and the other strip fills the 24 pixels.
    for (const Case& c : {Case{false, 24, 0}, Case{true, 18, 3}}) {
        SetUniOption(kLargeButtons, c.large ? 1 : 0);
        // The mapping must be set before the page is shown, because the toolbar's image list is
        // filled then.
        SetCommandImage(kPrint, 5);
        // The separator takes no image, so kNoString is item 2 of the toolbar but image 1 of the
        // list.
        CMyToolbar& toolbar = ShowClassicPage({kPrint, 0, kNoString});
        EXPECT_EQ(toolbar.m_images.GetImageCount(), 2) << "one image per button";
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(toolbar.m_images, &cx, &cy);
        EXPECT_EQ(cx, 24);
        EXPECT_EQ(cy, 24);

        CBitmap strip;
        // The strip is loaded a second time, apart from the toolbar, to serve as the reference for
        // the pixel comparison.
        ASSERT_TRUE(strip.LoadBitmap(static_cast<UINT>(GetUniResourceId(c.large ? 12 : 7))));
        CDC source;
        source.CreateCompatibleDC(nullptr);
        CBitmap* old = source.SelectObject(&strip);
        // Button 0 shows strip image 5; button 1, whose command has no image, strip image 0.
        for (const auto& [button, image] : {std::pair{0, 5}, std::pair{1, 0}}) {
            int compared = 0;
            for (int y = 0; y < c.side; ++y)
                for (int x = 0; x < c.side; ++x) {
                    // The images lie side by side in the strip: image 5 starts at x = 120 with a
                    // side of 24 and at x = 90 with a side of 18.
                    const COLORREF expected = source.GetPixel(image * c.side + x, y);
                    // This colour marks the strip's transparent pixels. They come out white in
                    // ImagePixel, so comparing them with the strip would fail.
                    if (expected == 0x800080) continue;
                    ASSERT_EQ(ImagePixel(toolbar, button, c.margin + x, c.margin + y), expected)
                        << "button " << button << " at " << x << "," << y << ", strip " << c.side;
                    ++compared;
                }
            // Makes sure that the loop compared real image pixels and did not skip nearly all of
            // them as transparent.
            EXPECT_GT(compared, 20);
        }
        source.SelectObject(old);
        if (c.margin > 0) {
            // Row 2 and column 2 lie just outside the image, which begins at 3, so they must let
            // the white canvas through.
            for (int i = 0; i < 24; ++i) {
                EXPECT_EQ(ImagePixel(toolbar, 0, i, c.margin - 1), 0xFFFFFFu) << "the margin is masked";
                EXPECT_EQ(ImagePixel(toolbar, 0, c.margin - 1, i), 0xFFFFFFu);
            }
        }
        // The next pass creates a frame of its own with the other option. The toolbar reference is
        // dead from here on.
        DestroyFrame();
    }
}

TEST_F(MyToolbarTest, APageBitmapGivesImagesOf22By20)
{
    bitmap = kPageBitmap;
    CMyToolbar& toolbar = ShowClassicPage({kPrint, kHomePage, kNoString});
    EXPECT_EQ(toolbar.m_images.GetImageCount(), 3);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(toolbar.m_images, &cx, &cy);
    EXPECT_EQ(cx, 22);
    EXPECT_EQ(cy, 20);
    // (11, 10) is the middle of a 22 x 20 image and falls into the square; (1, 1) below lies in
    // the corner, outside it.
    EXPECT_EQ(ImagePixel(toolbar, 1, 11, 10), RGB(0x20, 0xA0, 0x20)) << "the second image's square";
    EXPECT_EQ(ImagePixel(toolbar, 1, 1, 1), 0xFFFFFFu) << "magenta is transparent";
}

TEST_F(MyToolbarTest, AListOfOnlySeparatorsGetsOneImageSlot)
{
    CMyToolbar& toolbar = ShowClassicPage({0, 0, 0});
    EXPECT_EQ(toolbar.GetCount(), 3);
    // No buttons are treated as one here too, as in ButtonWidthRange, so the image list is never
    // created empty.
    EXPECT_EQ(toolbar.m_images.GetImageCount(), 1);
}

TEST_F(MyToolbarTest, ShowDropDownFailsWithoutMenuOrButton)
{
    RecordingServices boxes;
    CMyToolbar& toolbar = ShowClassicPage({kPrint, kHomePage});
    // Installed after ShowClassicPage, which gives the main window to the fixture's own services.
    // The recording ones therefore need the window set separately.
    platform::InstallUiServices(&boxes);
    boxes.SetMainWindow(frame->m_hWnd);
    // Setting menu 0 directly still turns the button into a drop-down, so ShowDropDown gets as far
    // as the missing menu id. The page's own list behaves differently and leaves such a button
    // plain.
    toolbar.SetDropDownMenu(kHomePage, 0);
    toolbar.SetDropDownMenu(kNoString, kPageMenu);  // no button of that command
    EXPECT_TRUE(toolbar.GetButtonStyle(1) & TBBS_DROPDOWN);
    // A command without a drop-down entry or without a button is refused silently. Only a
    // drop-down button whose menu id is 0 leads to a message box, which the check of the texts in
    // between separates.
    EXPECT_FALSE(toolbar.ShowDropDown(kPrint, &Child(), Child().m_trackedMenu)) << "not a drop-down command";
    EXPECT_FALSE(toolbar.ShowDropDown(kNoString, &Child(), Child().m_trackedMenu)) << "no button";
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(toolbar.ShowDropDown(kHomePage, &Child(), Child().m_trackedMenu)) << "menu id 0";
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"no menu id (mytoolbar)"});
    EXPECT_EQ(platform::gui::TrackedMenu(), nullptr);
    // The recording services die with this test body while the teardown still runs, so the
    // fixture's services must be back in place first.
    platform::InstallUiServices(&services);
}

// Runs a step once while a menu loop owned by the window waits for input.
class MenuIdleSpy {
public:
    MenuIdleSpy(HWND owner, std::function<void()> step) : m_owner(owner), m_step(std::move(step))
    {
        // Set before the window procedure is replaced, because Proc uses this pointer from its
        // first message on.
        s_spy = this;
        m_previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~MenuIdleSpy()
    {
        // The window may already be gone when the spy ends. If it still exists, it must get its
        // old procedure back before the pointer is cleared, or its next message would go through a
        // null spy.
        if (::IsWindow(m_owner)) ::SetWindowLongPtr(m_owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
        s_spy = nullptr;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // A menu loop sends this message to its owner when its queue runs empty, with the menu's
        // window in lParam. At that moment the menu is open and waiting.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && s_spy->m_step) {
            // The step is taken out and cleared before it runs, since the menu loop can report
            // idle again during or after it. A moved-from std::function has no defined content, so
            // it is set to null explicitly.
            auto step = std::move(s_spy->m_step);
            s_spy->m_step = nullptr;
            // Stored before the step is called, because the step reads it to find the menu's
            // rectangle.
            s_spy->m_menuWindow = reinterpret_cast<HWND>(lParam);
            step();
            return 0;
        }
        return ::CallWindowProc(s_spy->m_previous, hwnd, message, wParam, lParam);
    }

    // A window procedure receives no pointer to an object, so the spy is found through this
    // static. Only one spy may exist at a time.
    static inline MenuIdleSpy* s_spy = nullptr;
    HWND m_owner;
    WNDPROC m_previous = nullptr;
    std::function<void()> m_step;

public:
    HWND m_menuWindow = nullptr;
};

TEST_F(MyToolbarTest, ADropDownButtonOpensItsOwnerDrawnMenuBelowItself)
{
    dropDowns = {{kHomePage, kPageMenu}, {kPrint, 0}};
    CMyToolbar& toolbar = ShowClassicPage({kPrint, 0, kHomePage});
    EXPECT_TRUE(toolbar.GetButtonStyle(2) & TBBS_DROPDOWN);
    EXPECT_FALSE(toolbar.GetButtonStyle(0) & TBBS_DROPDOWN) << "a drop-down whose menu is 0 is not set";
    const RECT button = ButtonOnScreen(toolbar, 2);

    // The menu runs its own loop inside Pump, so its state can be seen only from within the step.
    // The step stores it in these variables and the checks follow once the menu has closed.
    HMENU tracked = nullptr;
    bool checkedWhileOpen = false;
    bool ownerDrawn = false;
    CMenu* measuredWith = nullptr;
    RECT menuRect{};
    // The lambda needs the spy that is being constructed with it, so it goes through this pointer,
    // which is set before the first input.
    MenuIdleSpy* spy = nullptr;
    MenuIdleSpy watch(Child().m_hWnd, [&] {
        tracked = platform::gui::TrackedMenu();
        checkedWhileOpen = toolbar.SendMessage(TB_ISBUTTONCHECKED, kHomePage) != 0;
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfo(tracked, 0, TRUE, &info);
        ownerDrawn = (info.fType & MFT_OWNERDRAW) != 0;
        measuredWith = Child().m_trackedMenu;
        ::GetWindowRect(spy->m_menuWindow, &menuRect);
        // Down selects the first item and Return chooses it. This also ends the menu loop; without
        // it Pump would not come back.
        guitest::TapKey(VK_DOWN);
        guitest::TapKey(VK_RETURN);
    });
    spy = &watch;
    const POINT press{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    platform::gui::InjectMouseMove(press);
    platform::gui::InjectMouseButton(press, platform::gui::MouseButton::Left, true);
    platform::gui::InjectMouseButton(press, platform::gui::MouseButton::Left, false);
    Pump();

    ASSERT_NE(tracked, nullptr) << "TBN_DROPDOWN reached the frame, which opened the menu";
    HMENU expected = nullptr;
    EXPECT_TRUE(checkedWhileOpen);
    EXPECT_TRUE(ownerDrawn);
    ASSERT_NE(measuredWith, nullptr);
    expected = measuredWith->m_hMenu;
    EXPECT_EQ(tracked, expected) << "the child frame measures the tracked menu's items";
    EXPECT_EQ(menuRect.left, button.left);
    EXPECT_EQ(menuRect.top, button.bottom);
    EXPECT_EQ(frame->Page()->commands, std::vector<UINT>{kPageCommand}) << "the choice goes to the page";
    EXPECT_FALSE(toolbar.SendMessage(TB_ISBUTTONCHECKED, kHomePage)) << "unchecked after the menu";
    // The child frame keeps the pointer only while the menu is open.
    EXPECT_EQ(Child().m_trackedMenu, nullptr);
}

TEST_F(MyToolbarTest, APageSwitchRemovesTheBandAndTheToolbar)
{
    CMyToolbar& toolbar = ShowClassicPage({kPrint, kHomePage});
    CReBar& rebar = frame->GetReBar();
    EXPECT_EQ(rebar.GetBandCount(), 1u);
    EXPECT_EQ(::GetParent(toolbar), rebar.m_hWnd);
    const RECT bar = ClientRectOf(rebar);
    EXPECT_EQ(bar.top, 0);
    EXPECT_GT(bar.bottom, 40) << "as high as the toolbar's band";
    EXPECT_EQ(ClientRectOf(frame->m_hWndMDIClient).top, bar.bottom);
    EXPECT_EQ(ClientRectOf(frame->Page()->m_hWnd).top, bar.bottom) << "the page below the toolbar";

    // ShowPage reads the commands afresh for each page, so an empty list gives page 2 no toolbar.
    // The old toolbar reference must not be used after the switch.
    toolbarFrame->pageCommands.clear();
    ASSERT_TRUE(frame->ShowPage(2, false));
    EXPECT_EQ(rebar.GetBandCount(), 0u);
    EXPECT_EQ(Child().GetToolbar(), nullptr);
    // Both possible parents are searched, the rebar and the frame, so a toolbar window that was
    // merely moved from one to the other would be found.
    EXPECT_EQ(::GetDlgItem(rebar, static_cast<int>(AFX_IDW_TOOLBAR)), nullptr);
    EXPECT_EQ(::GetDlgItem(*frame, static_cast<int>(AFX_IDW_TOOLBAR)), nullptr) << "the toolbar's window is gone";
    EXPECT_EQ(ClientRectOf(frame->m_hWndMDIClient).top, 0);

    toolbarFrame->pageCommands = {kPrint};
    ASSERT_TRUE(frame->ShowPage(1, false));
    EXPECT_EQ(rebar.GetBandCount(), 1u) << "the next page's toolbar";
    ASSERT_NE(Child().GetToolbar(), nullptr);
    EXPECT_EQ(Child().GetToolbar()->GetCount(), 1);
}

TEST_F(MyToolbarTest, TheToolbarCommandHidesAndShowsTheToolbarWithItsBand)
{
    constexpr UINT kToolbarCommand = 53302;
    // Asks for the command's check mark the way MFC updates its menus: the frame gets a CCmdUI and
    // calls SetCheck on it. The start value -1 shows that no handler called it, as opposed to 0
    // for unchecked.
    auto check = [this] {
        struct Probe : CCmdUI {
            int check = -1;
            void SetCheck(int c) override { check = c; }
        } probe;
        probe.m_nID = kToolbarCommand;
        frame->OnCmdMsg(kToolbarCommand, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.check;
    };
    CMyToolbar& toolbar = ShowClassicPage({kPrint});
    const int height = ClientRectOf(frame->GetReBar()).bottom;
    EXPECT_EQ(check(), 1) << "the toolbar in the rebar is bar 0xE800";
    frame->SendMessage(WM_COMMAND, kToolbarCommand);
    Pump();
    // The toolbar is only hidden and not destroyed, so the reference stays valid and the second
    // command can show the same window again.
    EXPECT_FALSE(toolbar.IsWindowVisible());
    EXPECT_EQ(ClientRectOf(frame->m_hWndMDIClient).top, 0) << "its band takes no room";
    EXPECT_EQ(check(), 0);
    frame->SendMessage(WM_COMMAND, kToolbarCommand);
    Pump();
    EXPECT_TRUE(toolbar.IsWindowVisible());
    EXPECT_EQ(ClientRectOf(frame->m_hWndMDIClient).top, height);
    EXPECT_EQ(ClientRectOf(toolbar).top, 2);
}

TEST_F(MyToolbarTest, CustomDrawnBarsArePaintedInColour35)
{
    SetUniOption(kCustomDrawnBars, 1);
    SetUniColor(35, RGB(30, 160, 90));
    CMyToolbar& toolbar = ShowClassicPage({kPrint});
    toolbar.Invalidate();
    frame->GetReBar().Invalidate();
    Pump();
    RECT bar{};
    toolbar.GetWindowRect(&bar);
    // Ten pixels from the right edge the toolbar is bare, because its single button is at most 100
    // pixels wide.
    EXPECT_EQ(host.ScreenPixel(bar.right - 10, bar.top + 5), RGB(30, 160, 90)) << "the toolbar right of its button";
    // The frame starts at the top of the screen and the toolbar's band a little lower, so row 0
    // belongs to the rebar itself.
    EXPECT_EQ(host.ScreenPixel(bar.right - 10, 0), RGB(30, 160, 90)) << "the rebar above the band";
}

// A classic page as staff see it: the toolbar with back, print, PDF and info in the rebar, the
// page below; written as toolbar-sample.png in the build folder.
TEST_F(MyToolbarTest, TheClassicPageWithItsToolbarAsShown)
{
    CMyToolbar& toolbar = ShowClassicPage({53262, 0, kPrint, 53290, 0, 53301});
    RECT button{};
    toolbar.GetItemRect(0, &button);
    const RECT bar = ClientRectOf(frame->GetReBar());
    // The rebar's height follows from the toolbar's: the lower edge of a button plus 6 pixels in
    // all.
    EXPECT_EQ(bar.bottom - bar.top, button.bottom + 4 + 2);
    Pump();
    const std::string png = std::string(VEK_BINARY_DIR) + "/toolbar-sample.png";
    // Only the writing is checked; the picture is for looking at and is not compared with a stored
    // one.
    EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, png));
}

} // namespace
