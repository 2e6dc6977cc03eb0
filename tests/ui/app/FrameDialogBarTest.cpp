// The framework frame's dialog bar: docked at the left in both styles while its option is on and
// absent without it; the child frame showing a page's group menu in it, keeping it for a page
// that names none, and updating its group buttons through the frame in idle time.
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/bars/CNewDialogBar.h"

using namespace frametest;

namespace {

class FrameDialogBarTest : public FrameTest {
protected:
    void Pump()
    {
        for (int i = 0; i < 3; ++i) host.Pump();
    }
    CNewDialogBar& Bar() { return frame->GetDialogBar(); }
    CGroupCtrl2& Group() { return Bar().GetGroupCtrl(); }
};

TEST_F(FrameDialogBarTest, TheDialogBarDocksAtTheLeftInBothStyles)
{
    for (int style : {UNI_STYLE_CLASSIC, UNI_STYLE_TOUCH}) {
        SCOPED_TRACE(style);
        MakeFrame(style);
        frame->pageCommands = {53262};
        ASSERT_TRUE(frame->ShowPage(1, false));
        Pump();
        ASSERT_TRUE(Bar().m_hWnd);
        EXPECT_EQ(Bar().GetDlgCtrlID(), 59397);
        EXPECT_EQ(Bar().GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
        EXPECT_TRUE(Bar().IsWindowVisible());
        EXPECT_EQ(frame->GetChildFrame()->GetDialogBar(), &Bar());
        const RECT bar = ClientRectOf(Bar());
        const RECT client = ClientRectOf(frame->m_hWndMDIClient);
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.right - bar.left, Bar().m_sizeDefault.cx) << "as wide as its template";
        EXPECT_EQ(client.left, bar.right) << "the pages beside it";
        EXPECT_EQ(ClientRectOf(frame->Page()->m_hWnd).left, bar.right);
        DestroyFrame();
    }
}

TEST_F(FrameDialogBarTest, WithoutItsOptionTheFrameHasNoDialogBar)
{
    MakeFrame(UNI_STYLE_TOUCH, false);
    frame->groupMenu = kGroupMenu;
    ASSERT_TRUE(frame->ShowPage(1, false));
    frame->GetChildFrame()->IdleUpdate();
    EXPECT_EQ(Bar().m_hWnd, nullptr);
    EXPECT_EQ(frame->GetChildFrame()->GetDialogBar(), nullptr);
    EXPECT_EQ(ClientRectOf(frame->m_hWndMDIClient).left, 0);
}

TEST_F(FrameDialogBarTest, AShownPageFillsTheGroupButtonsWithItsGroupMenu)
{
    MakeFrame();
    ASSERT_TRUE(frame->ShowPage(1, false));
    EXPECT_EQ(Bar().GetGroupMenuId(), 0u) << "a page without a group menu";
    EXPECT_EQ(Group().GetItemCount(), 0);

    frame->groupMenu = kGroupMenu;
    ASSERT_TRUE(frame->ShowPage(2, false));
    EXPECT_EQ(Bar().GetGroupMenuId(), kGroupMenu);
    ASSERT_EQ(Group().GetItemCount(), 5);
    EXPECT_EQ(Group().GetItem(2)->command, static_cast<int>(kGroupCommand));

    // The same menu again is not loaded again (the hover stays); a page without one keeps it.
    Group().m_hoverIndex = 2;
    ASSERT_TRUE(frame->ShowPage(1, false));
    EXPECT_EQ(Group().GetHoverIndex(), 2);
    frame->groupMenu = 0;
    ASSERT_TRUE(frame->ShowPage(2, false));
    EXPECT_EQ(Bar().GetGroupMenuId(), kGroupMenu);
    EXPECT_EQ(Group().GetItemCount(), 5);
}

TEST_F(FrameDialogBarTest, TheIdleUpdateAsksTheFrameForTheGroupButtons)
{
    MakeFrame();
    frame->groupMenu = kGroupMenu;
    ASSERT_TRUE(frame->ShowPage(1, false));
    frame->Page()->groupCommandEnabled = FALSE;
    frame->GetChildFrame()->IdleUpdate();
    EXPECT_EQ(Group().GetItem(2)->enabled, 0) << "the page's handler, reached through the frame";
    EXPECT_EQ(Group().GetItem(1)->enabled, 1) << "no handler: enabled";
    frame->Page()->groupCommandEnabled = TRUE;
    frame->GetChildFrame()->IdleUpdate();
    EXPECT_EQ(Group().GetItem(2)->enabled, 1);
}

} // namespace
