// Pages by number: the history and "back", rebuilding the current page, failed switches (the page
// that could not be shown is deleted, the old one stays), routing of commands page first, and
// Enter and ESC on a page doing nothing.
#include "tests/ui/app/FrameTestSupport.h"

using namespace frametest;

namespace {

constexpr UINT kBack = 53262;

class PageSwitchTest : public FrameTest {};

TEST_F(PageSwitchTest, BackWithAnEmptyHistoryDoesNothing)
{
    TestFrame& f = MakeFrame();
    f.SendMessage(WM_COMMAND, kBack);
    EXPECT_EQ(f.GetCurrentPageId(), 0);
    EXPECT_TRUE(f.created.empty());
    ASSERT_TRUE(f.ShowPage(1, false));
    EXPECT_EQ(f.History(), (std::vector<DWORD>{0})) << "the first page puts id 0 into the history";
}

TEST_F(PageSwitchTest, BackWalksTheHistoryBackwards)
{
    TestFrame& f = MakeFrame();
    ASSERT_TRUE(f.ShowPage(1, false));
    ASSERT_TRUE(f.ShowPage(2, false));
    EXPECT_EQ(f.History(), (std::vector<DWORD>{0, 1}));

    struct EnableProbe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL on) override { enabled = on; }
    } probe;
    probe.m_nID = kBack;
    EXPECT_TRUE(f.OnCmdMsg(kBack, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_TRUE(probe.enabled);

    f.SendMessage(WM_COMMAND, kBack);
    EXPECT_EQ(f.GetCurrentPageId(), 1);
    EXPECT_EQ(f.History(), (std::vector<DWORD>{0}));
    EXPECT_EQ(f.Page()->m_templateId, kPageTemplate);

    f.SendMessage(WM_COMMAND, kBack);  // back to "no page": id 0 is no page, the switch fails
    EXPECT_EQ(f.GetCurrentPageId(), 1);
    EXPECT_TRUE(f.History().empty());
    f.OnCmdMsg(kBack, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_FALSE(probe.enabled);
    EXPECT_EQ(TestPage::Alive(), 1);
}

TEST_F(PageSwitchTest, ShowingTheCurrentPageRebuildsItWithoutGrowingTheHistory)
{
    TestFrame& f = MakeFrame();
    ASSERT_TRUE(f.ShowPage(1, false));
    TestPage* first = f.Page();
    HWND firstWindow = first->m_hWnd;
    ASSERT_TRUE(f.ShowPage(1, false));
    EXPECT_NE(f.Page(), nullptr);
    EXPECT_FALSE(::IsWindow(firstWindow)) << "the old page's window is gone";
    EXPECT_EQ(f.History(), (std::vector<DWORD>{0}));
    EXPECT_EQ(TestPage::Alive(), 1);
    CString title;
    f.GetWindowText(title);
    EXPECT_EQ(title, "Vek") << "string 57344";
}

TEST_F(PageSwitchTest, AFailedSwitchKeepsTheOldPageAndDeletesTheNewOne)
{
    TestFrame& f = MakeFrame();
    ASSERT_TRUE(f.ShowPage(1, false));
    TestPage* shown = f.Page();
    for (int id : {42, 9}) {
        EXPECT_FALSE(f.ShowPage(id, false)) << id;
        EXPECT_EQ(f.GetCurrentPageId(), 1) << id;
        EXPECT_EQ(f.Page(), shown) << id;
    }
    // Page 9's template is missing: the page object was made and, not shown, deleted at once.
    EXPECT_EQ(TestPage::Alive(), 1);
    EXPECT_EQ(shown->leaveCalls, 1) << "the old page hears of the leave before the new window exists";
    EXPECT_EQ(f.History(), (std::vector<DWORD>{0, 1, 1})) << "each attempt leaves its history entry";
}

TEST_F(PageSwitchTest, CommandsGoToThePageThenTheApplicationThenTheFrames)
{
    TestApp app;
    TestFrame& f = MakeFrame();
    ASSERT_TRUE(f.ShowPage(1, false));
    f.SendMessage(WM_COMMAND, kPageCommand);
    EXPECT_EQ(f.Page()->commands, (std::vector<UINT>{kPageCommand}));
    f.SendMessage(WM_COMMAND, kAppCommand);
    EXPECT_EQ(app.commands, (std::vector<UINT>{kAppCommand}));

    // The page's controls: a command without an update handler stays enabled.
    ::EnableWindow(f.Page()->GetDlgItem(1204)->m_hWnd, TRUE);
    f.GetChildFrame()->IdleUpdate();
    EXPECT_TRUE(f.Page()->GetDlgItem(1204)->IsWindowEnabled());
    // 53250 ("Ausführen") is the child frame's: always enabled.
    struct EnableProbe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL on) override { enabled = on; }
    } probe;
    probe.m_nID = 53250;
    EXPECT_TRUE(f.OnCmdMsg(53250, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_TRUE(probe.enabled);
}

TEST_F(PageSwitchTest, EnterAndEscapeOnAPageDoNothing)
{
    TestFrame& f = MakeFrame();
    ASSERT_TRUE(f.ShowPage(1, false));
    HWND page = f.Page()->m_hWnd;
    f.Page()->SendMessage(WM_COMMAND, IDOK);
    f.Page()->SendMessage(WM_COMMAND, IDCANCEL);
    host.Pump();
    EXPECT_TRUE(::IsWindow(page));
    EXPECT_TRUE(::IsWindowVisible(page));
}

} // namespace
