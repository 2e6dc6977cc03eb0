// The dialog bar on the off-screen host: what its template's markers become (the group bar's
// place, the top area, the panels), the background with and without panels, the logo's place and
// size by alignment and room, the logo link and a click beside it, the group bar cut to the room
// above the lower area and told so, WM_PARENT_BACKGROUND, and the command update of its controls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/settings/ProductDescriptor.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/CCmdUI.h"
#include "platform/gui/window/CWinApp.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/bars/CNewDialogBar.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/HandCursor.h"
#include "ui/theme/ParentBackground.h"

namespace {

constexpr UINT kPanelled = 61410;   // placeholders 20480 and 49201, the top marker, "<GROUP>"
constexpr UINT kPlain = 61411;      // group buttons alone
constexpr UINT kNoGroup = 61412;    // no group buttons
constexpr UINT kEmpty = 61413;      // no controls
constexpr UINT kTestLogo = 61430;   // 60 x 40, one colour
constexpr COLORREF kLogoColor = RGB(200, 60, 40);
constexpr UINT kTallMenu = 61423;
// COLORREF keeps red in the low byte, so 0xC0D0E0 is red E0, green D0, blue C0. The five values
// differ from each other and from the logo's colour, so a single pixel tells which part of the bar
// painted it.
constexpr COLORREF kBackground = 0xC0D0E0, kLower = 0x405060, kTop = 0x80A0C0, kPanel = 0xF8F0E8, kLine = 0x303030;

class TestApp : public CWinApp {};

// The fixture sets the look and the control factory before a bar exists, then each test builds its
// bar with Make. The recording frame is both the bar's parent and the application's main window,
// so commands posted to either end up in one list.
class DialogBarTest : public uitest::UiTest {
protected:
    DialogBarTest()
    {
        InstallControlFactory();
        SetUniColor(61, kBackground);
        SetUniColor(62, kLower);
        SetUniColor(64, kTop);
        SetUniColor(7, kPanel);
        SetUniColor(9, kLine);
        frame.CreateTop(RECT{0, 0, 640, 480});
        app.m_pMainWnd = &frame;
    }
    // The bar goes first, while its parent window still exists; destroying the frame first would
    // take the bar's window along under a living object. The factory is global and is cleared so
    // that it does not reach the next test.
    ~DialogBarTest() override
    {
        bar.reset();
        frame.DestroyWindow();
        app.m_pMainWnd = nullptr;
        SetControlFactory(nullptr);
    }

    // A second call replaces the bar, so references from an earlier call must not be used
    // afterwards. A width of 0 leaves the size Create gave, and the height is then ignored.
    CNewDialogBar& Make(UINT templateId, int width = 0, int height = 0)
    {
        bar = std::make_unique<CNewDialogBar>();
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns a reference.
        EXPECT_TRUE(bar->Create(&frame, templateId, CBRS_ALIGN_LEFT, CNewDialogBar::kBarId));
        bar->ShowWindow(SW_SHOWNA);
        if (width > 0) Resize(width, height);
        Pump();
        return *bar;
    }
    void Resize(int width, int height)
    {
        bar->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
    // Three rounds, so that messages posted while one round is handled still get their turn before
    // a test reads windows or pixels.
    void Pump()
    {
        for (int i = 0; i < 3; ++i) host.Pump();
    }
    COLORREF Pixel(int x, int y) const { return platform::gui::WindowPixel(bar->m_hWnd, x, y); }
    // A control's rectangle in the bar's client coordinates, the same ones the bar's own
    // rectangles are compared in. The control must exist. A negative id survives the trip: -16216
    // cast to UINT and back to int is -16216 again.
    CRect ItemRect(UINT id) const
    {
        CRect r;
        ::GetWindowRect(bar->GetDlgItem(static_cast<int>(id))->m_hWnd, &r);
        bar->ScreenToClient(&r);
        return r;
    }
    POINT OnScreen(int x, int y) const
    {
        POINT p{x, y};
        bar->ClientToScreen(&p);
        return p;
    }
    // Keeps the commands whose lParam is 0, as a menu command has it; a notification from a
    // control carries the control's window handle there and is left out.
    std::vector<WPARAM> Posted() const
    {
        std::vector<WPARAM> posted;
        for (const auto& c : frame.commands)
            if (c.lParam == 0) posted.push_back(c.wParam);
        return posted;
    }

    TestApp app;
    uitest::CommandRecorder frame;
    std::unique_ptr<CNewDialogBar> bar;
};

TEST_F(DialogBarTest, TheTemplatesMarkersGiveTheGroupBarsPlaceTheTopAreaAndThePanels)
{
    CNewDialogBar& side = Make(CNewDialogBar::kTemplateId);
    EXPECT_EQ(side.GetDlgCtrlID(), 59397);
    EXPECT_EQ(side.m_groupControlId, 49200u);
    // The same window handle on both sides means that the group bar attached itself to the
    // template's button and no second window was made.
    EXPECT_EQ(side.GetGroupCtrl().m_hWnd, side.GetDlgItem(49200)->m_hWnd) << "the group bar took the button over";
    EXPECT_EQ(side.GetGroupCtrl().m_background, kPanel);
    CString caption;
    side.GetGroupCtrl().GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    const CRect group = ItemRect(49200);
    // Corner and width only: the height is left out because the bar cuts it to the room it has, as
    // the group bar test further down checks.
    EXPECT_EQ(side.m_groupRect.TopLeft(), group.TopLeft());
    EXPECT_EQ(side.m_groupRect.Width(), group.Width());
    HWND marker = ::GetDlgItem(side.m_hWnd, -16216);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(::IsWindowVisible(marker));
    // The hidden marker still has a position, and its top edge is the height of the top area. It
    // is compared with the control's real place, since the template's units become pixels only
    // when the window is created.
    EXPECT_EQ(side.m_topAreaHeight, ItemRect(static_cast<UINT>(-16216)).top);
    EXPECT_GT(side.m_topAreaHeight, 0);
    EXPECT_EQ(side.m_panelRects.GetCount(), 0);
    // FromHandlePermanent returns only an object that was attached to the window for good, so the
    // cast cannot succeed on a temporary CWnd wrapper.
    EXPECT_NE(dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(side.GetDlgItem(49170)->m_hWnd)), nullptr)
        << "the control factory ran over the bar";

    CNewDialogBar& panelled = Make(kPanelled);
    // An ASSERT, since the GetAt calls below would read outside the array if a panel were missing.
    // The order counts too: 20480 is the first panel, 49201 the second.
    ASSERT_EQ(panelled.m_panelRects.GetCount(), 2);
    EXPECT_EQ(CRect(panelled.m_panelRects.GetAt(0)), ItemRect(20480));
    EXPECT_EQ(CRect(panelled.m_panelRects.GetAt(1)), ItemRect(49201));
    EXPECT_FALSE(panelled.GetDlgItem(20480)->IsWindowVisible());
    EXPECT_FALSE(panelled.GetDlgItem(49201)->IsWindowVisible());
    EXPECT_EQ(panelled.m_groupControlId, 49200u) << "\"<GROUP>\" in capitals";
}

TEST_F(DialogBarTest, WithoutPanelsTheWholeBarIsThePanelColour)
{
    // Entry 0 means no logo, so no bitmap can add colours of its own to the probed pixels. The
    // lower area and the right line are switched off below for the same reason.
    SetUniResourceId(CNewDialogBar::kLogoEntry, 0);
    CNewDialogBar& side = Make(kPlain, 200, 400);
    side.m_lowerArea = FALSE;
    side.m_rightLine = FALSE;
    // Setting the two members repaints nothing by itself. RDW_ALLCHILDREN includes the group bar,
    // whose window covers part of the probed area.
    side.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    CRect client;
    side.GetClientRect(&client);
    // Wrong pixels are counted and reported once. On a 200 x 400 client the steps of 5 and 7 give
    // 40 x 58 = 2320 probes.
    int other = 0;
    for (int y = 0; y < client.bottom; y += 7)
        for (int x = 0; x < client.right; x += 5)
            if (Pixel(x, y) != kPanel) ++other;
    EXPECT_EQ(other, 0) << "the empty group bar on the panel colour too";
}

TEST_F(DialogBarTest, PanelsLinesAndAreasArePaintedInTheirColours)
{
    SetUniResourceId(CNewDialogBar::kLogoEntry, 0);
    CNewDialogBar& side = Make(kPanelled, 200, 460);
    const CRect first(side.m_panelRects.GetAt(0));
    const CRect second(side.m_panelRects.GetAt(1));
    const int top = side.m_topAreaHeight;
    // The probe at top + 1 needs a free row between the top area and the second panel; without
    // this gap it could land on the panel and fail for the wrong reason.
    ASSERT_GT(second.top, top + 2);
    struct Probe {
        const char* name;
        int x, y;
        COLORREF color;
    };
    // The bar is 200 x 460, so the right line is column 199 and the lower area, 60 high, starts
    // with its line at row 400. The first probe shows that the top area is painted over a panel,
    // the last that the right line is painted over the lower area.
    const Probe probes[] = {
        {"the top area over the first panel", first.CenterPoint().x, 2, kTop},
        {"the top area's lower edge", 20, top - 1, kLine},
        {"the background between the areas", 2, top + 1, kBackground},
        {"the second panel's top outline", second.CenterPoint().x, second.top, kLine},
        {"the second panel's fill", second.left + 2, second.CenterPoint().y, kPanel},
        {"the background beside it", second.left - 2, second.CenterPoint().y, kBackground},
        {"the right line", 199, 200, kLine},
        {"the lower area's top line", 20, 460 - 60, kLine},
        {"the lower area", 20, 460 - 30, kLower},
        {"the right line through the lower area", 199, 460 - 30, kLine},
    };
    for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.color) << p.name;
}

TEST_F(DialogBarTest, TheLogoIsSqueezedIntoTheRoomAndPlacedByItsAlignment)
{
    SetUniResourceId(CNewDialogBar::kLogoEntry, kTestLogo);
    struct Case {
        const char* name;
        int alignment;
        int width, height;  // of the bar
        CRect logo;
    };
    // The logo is 60 x 40 with a margin of 15. Centred in 200 it starts at (200 - 60) / 2 = 70,
    // right-aligned at 200 - 15 - 60 = 125, and it ends at 300 - 15 = 285. A bar 80 wide leaves 80
    // - 30 = 50, a bar 50 high leaves 35. Only the side that lacks room shrinks; the proportions
    // are not kept.
    const Case cases[] = {
        {"centred", 1, 200, 300, CRect(70, 245, 130, 285)},
        {"left", 0, 200, 300, CRect(15, 245, 75, 285)},
        {"right", 2, 200, 300, CRect(125, 245, 185, 285)},
        {"wider than the bar less 30: squeezed", 1, 80, 300, CRect(15, 245, 65, 285)},
        {"squeezed and right-aligned: from the left margin on", 2, 80, 300, CRect(15, 245, 65, 285)},
        {"lower than the logo and its margin: squeezed", 1, 200, 50, CRect(70, 0, 130, 35)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewDialogBar& side = Make(kEmpty);
        // The alignment is set before the resize, because the size change is what lays the logo
        // out again.
        side.m_logoAlignment = c.alignment;
        Resize(c.width, c.height);
        EXPECT_EQ(side.m_logoBottomMargin, 15);
        EXPECT_EQ(side.m_logoRect, c.logo);
        // The right and bottom edges of a CRect lie outside it: right - 2 is still logo, while the
        // column at right must already show something else. With left - 1 this pins both vertical
        // edges.
        EXPECT_EQ(Pixel(c.logo.left + 1, c.logo.CenterPoint().y), kLogoColor);
        EXPECT_EQ(Pixel(c.logo.right - 2, c.logo.bottom - 2), kLogoColor);
        EXPECT_NE(Pixel(c.logo.left - 1, c.logo.CenterPoint().y), kLogoColor);
        EXPECT_NE(Pixel(c.logo.right, c.logo.CenterPoint().y), kLogoColor);
    }
}

TEST_F(DialogBarTest, TheLogoBitmapComesFromTheLookAndTheEdition)
{
    // The edition belongs to a descriptor shared beyond this fixture, so it is remembered here and
    // put back after the loop.
    const DWORD edition = GetProductDescriptor().edition;
    struct Case {
        const char* name;
        int entry;
        DWORD edition;
        COLORREF mark;  // the colour of the logo's square at its left, CLR_INVALID: no logo
    };
    // Only the portal's logo gives way to another bitmap in edition 2. Entry 0 and an id without a
    // bitmap both end in an empty logo rectangle, which the bar must accept without failing to be
    // created.
    const Case cases[] = {
        {"the portal's logo", CNewDialogBar::kPortalLogo, 0, RGB(66, 150, 230)},
        {"the maker's in its editions", CNewDialogBar::kPortalLogo, 2, RGB(36, 112, 196)},
        {"another bitmap stays in every edition", static_cast<int>(kTestLogo), 2, kLogoColor},
        {"no bitmap", 0, 0, CLR_INVALID},
        {"a bitmap that does not exist", 61499, 0, CLR_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Look and edition are both in place before Make, so the new bar chooses its bitmap from
        // them.
        SetUniResourceId(CNewDialogBar::kLogoEntry, c.entry);
        GetProductDescriptor().edition = c.edition;
        CNewDialogBar& side = Make(kEmpty, 200, 300);
        if (c.mark == CLR_INVALID) {
            EXPECT_TRUE(side.m_logoRect.IsRectEmpty());
            continue;
        }
        ASSERT_FALSE(side.m_logoRect.IsRectEmpty());
        EXPECT_EQ(Pixel(side.m_logoRect.left + 5, side.m_logoRect.CenterPoint().y), c.mark);
    }
    GetProductDescriptor().edition = edition;
}

TEST_F(DialogBarTest, AClickOnTheLogoPostsItsCommandAndOneBesideItNothing)
{
    SetUniResourceId(CNewDialogBar::kLogoEntry, kTestLogo);
    CNewDialogBar& side = Make(kEmpty, 200, 300);
    const POINT logo = OnScreen(side.m_logoRect.CenterPoint().x, side.m_logoRect.CenterPoint().y);
    // The move comes before the click so that the cursor is already the hand when it is compared.
    host.MoveMouse(logo);
    EXPECT_EQ(::GetCursor(), LoadHandCursor());
    host.Click(logo);
    Pump();
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{53265})) << "without a command of the look, the home page";

    // With the logo at 70 to 130 these clicks hit column 67, just left of it, and a point well
    // above it. The list of commands must stay as it was.
    host.Click(OnScreen(side.m_logoRect.left - 3, side.m_logoRect.CenterPoint().y));
    host.Click(OnScreen(100, 150));
    Pump();
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{53265}));

    // The bar already exists when the entry changes, yet the next click posts the new command: it
    // is looked up at the click and not kept from creation.
    SetUniResourceId(CNewDialogBar::kLogoCommandEntry, 33333);
    host.Click(logo);
    Pump();
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{53265, 33333}));
}

TEST_F(DialogBarTest, AGroupBarTallerThanTheRoomBelowItsPlaceIsCutAndCompact)
{
    CNewDialogBar& side = Make(kPlain, 200, 300);
    EXPECT_EQ(side.SetGroupMenu(kTallMenu), 1);
    CGroupCtrl2& group = side.GetGroupCtrl();
    const int content = group.GetContentHeight();
    const int top = side.m_groupRect.top;
    auto height = [&] {
        CRect r;
        group.GetWindowRect(&r);
        return r.Height();
    };
    // The room ends 70 pixels above the bar's bottom, 10 above the lower area's line. No resize
    // has happened since SetGroupMenu, so that call alone must have cut the group bar.
    EXPECT_EQ(height(), 300 - 70 - top) << "cut as soon as the menu is shown";
    EXPECT_TRUE(group.m_compact);

    struct Case {
        const char* name;
        int barHeight;
        BOOL lowerArea;
        int height;  // -1: the content's
        BOOL compact;
    };
    // In the first case the room is (content + top + 70) - 70 - top = content, an exact fit, which
    // is not compact; one pixel less is. The expected flag changes from case to case, so a flag
    // that is set but never taken back would be noticed.
    const Case cases[] = {
        {"room for all of it", content + top + 70, TRUE, -1, FALSE},
        {"one pixel less", content + top + 69, TRUE, content - 1, TRUE},
        {"without the lower area the room goes to the bottom", content + top, FALSE, -1, FALSE},
        {"short", 200, TRUE, 200 - 70 - top, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side.m_lowerArea = c.lowerArea;
        Resize(200, c.barHeight);
        EXPECT_EQ(height(), c.height < 0 ? content : c.height);
        EXPECT_EQ(group.m_compact, c.compact);
        CRect r;
        group.GetWindowRect(&r);
        side.ScreenToClient(&r);
        // The cut takes height only; corner and width stay those of the button's place.
        EXPECT_EQ(r.TopLeft(), side.m_groupRect.TopLeft());
        EXPECT_EQ(r.Width(), side.m_groupRect.Width());
    }
}

TEST_F(DialogBarTest, WithoutGroupButtonsTheMenuIsKeptButShownNowhere)
{
    CNewDialogBar& side = Make(kNoGroup, 200, 300);
    // The result 0 says that no group bar shows the menu, against 1 in the test above, but the id
    // is still remembered.
    EXPECT_EQ(side.SetGroupMenu(kTallMenu), 0);
    EXPECT_EQ(side.GetGroupMenuId(), kTallMenu);
    EXPECT_EQ(side.m_groupControlId, 0u);
}

TEST_F(DialogBarTest, ParentBackgroundPaintsTheBarUnderTheRectangleOnly)
{
    SetUniResourceId(CNewDialogBar::kLogoEntry, 0);
    CNewDialogBar& side = Make(kPlain, 200, 300);
    CDC* dc = side.GetDC();
    // Black is none of the look's colours. Drawing through GetDC invalidates nothing, so the black
    // stays until the bar itself paints over it.
    dc->FillSolidRect(0, 0, 200, 300, 0x000000);
    side.ReleaseDC(dc);
    // The right and bottom edges are exclusive: 59, 189 is the last pixel to be painted, and
    // columns 9 and 60 must stay black. The message carries the rectangle's address, which works
    // because SendMessage returns only after it was handled.
    RECT area{10, 150, 60, 190};
    EXPECT_EQ(side.SendMessage(WM_PARENT_BACKGROUND, 0, reinterpret_cast<LPARAM>(&area)), 0);
    EXPECT_EQ(side.SendMessage(WM_PARENT_BACKGROUND, 0, 0), 0) << "no rectangle, nothing";
    host.Pump();
    EXPECT_EQ(Pixel(10, 150), kPanel);
    EXPECT_EQ(Pixel(59, 189), kPanel);
    EXPECT_EQ(Pixel(9, 150), 0x000000u);
    EXPECT_EQ(Pixel(60, 189), 0x000000u);
}

// A command target with a handler for 49170 alone, so the bar's other controls take the path
// without a handler.
class Handlers : public CWnd {
public:
    std::vector<UINT> asked;

protected:
    void OnUpdateText(CCmdUI* update)
    {
        asked.push_back(update->m_nID);
        update->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Handlers, CWnd)
    ON_UPDATE_COMMAND_UI(49170, &Handlers::OnUpdateText)
END_MESSAGE_MAP()

TEST_F(DialogBarTest, TheBarsControlsAskTheTargetAndStayEnabledWithoutAHandler)
{
    CNewDialogBar& side = Make(CNewDialogBar::kTemplateId);
    Handlers handlers;
    // TRUE asks for controls without a handler to be disabled. The bar is expected not to pass
    // that on, or the group bar would be greyed.
    side.OnUpdateCmdUI(&handlers, TRUE);
    EXPECT_EQ(handlers.asked, (std::vector<UINT>{49170}));
    EXPECT_FALSE(side.GetDlgItem(49170)->IsWindowEnabled());
    EXPECT_TRUE(side.GetGroupCtrl().IsWindowEnabled()) << "no handler: enabled, whatever the caller asked";
}

} // namespace
