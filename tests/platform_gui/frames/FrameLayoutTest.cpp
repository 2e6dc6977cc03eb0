// Frames: bars docked at the sides around the client window, bars toggled by id, the MDI child
// filling the client, the frame's menu set through the MDI client, the status bar's panes.
#include "tests/platform_gui/ControlTestSupport.h"

#include "platform/gui/controls/CMenu.h"
#include "platform/gui/frames/CMDIFrameWnd.h"
#include "platform/gui/frames/CReBar.h"
#include "platform/gui/frames/CStatusBar.h"
#include "platform/gui/window/CCmdUI.h"

using namespace guitest;

namespace {

// A bar of a fixed size docked where its style says.
class FixedBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD align, UINT id, SIZE size)
    {
        // The docking side and the size are in place before the window exists. The 1 by 1
        // rectangle is just a start, as the frame's layout moves the bar. The size counts across
        // the docking side: a top bar made with SIZE{0, 30} ends up 600 wide and 30 high.
        m_dwStyle = align;
        m_sizeDefault = CSize(size.cx, size.cy);
        return CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, parent, id);
    }
    // The bar has no items to enable or check.
    void OnUpdateCmdUI(CCmdTarget*, BOOL) override {}
};

class TestFrame : public CMDIFrameWnd {
public:
    // The frame is a fixture member or a local variable, so it must not delete itself when its
    // window goes.
    TestFrame() { m_bAutoDelete = FALSE; }
    std::vector<UINT> commands;

protected:
    // Returning TRUE ends the routing. The test reads the recorded ids to see which commands got
    // this far.
    BOOL OnFrameCommand(UINT id)
    {
        commands.push_back(id);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// The first range overlaps the child's, which lets a test see who gets a command first. The second
// takes in 301, the command of the F5 key in the loaded frame.
BEGIN_MESSAGE_MAP(TestFrame, CMDIFrameWnd)
    ON_COMMAND_EX_RANGE(33000, 33010, &TestFrame::OnFrameCommand)
    ON_COMMAND_EX_RANGE(300, 310, &TestFrame::OnFrameCommand)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
public:
    // The tests keep the child on the stack, so it must not delete itself either.
    TestChild() { m_bAutoDelete = FALSE; }
    std::vector<UINT> commands;

protected:
    BOOL OnChildCommand(UINT id)
    {
        // The id is recorded before the routing is decided, so the child's list also shows
        // commands it passes on.
        commands.push_back(id);
        return id == 33001;  // 33001 stays in the child; 33002 goes on to the frame
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
    ON_COMMAND_EX_RANGE(33000, 33010, &TestChild::OnChildCommand)
END_MESSAGE_MAP()

class PaneTarget : public CCmdTarget {
public:
    // These two handlers change different things, the enabled state and the text, so the pane test
    // can tell their effects apart.
    void OnUpdateCaps(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateNum(CCmdUI* ui) { ui->SetText("neu"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &PaneTarget::OnUpdateCaps)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &PaneTarget::OnUpdateNum)
END_MESSAGE_MAP()

RECT RectIn(HWND window, HWND parent)
{
    // MapWindowPoints treats the rectangle as two points, its upper left and lower right corner,
    // and a null source window means screen coordinates.
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ExpectRect(const RECT& r, int left, int top, int right, int bottom, const char* what)
{
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right, right) << what;
    EXPECT_EQ(r.bottom, bottom) << what;
}

class FrameLayoutTest : public ControlTest {
protected:
    void SetUp() override
    {
        // A pop-up without caption or border has a client area as large as the window. The
        // expected positions in the tests count on the full 600 by 400.
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400}));
        ASSERT_NE(frame.m_hWndMDIClient, nullptr);
    }
    void TearDown() override
    {
        // The handle is null if creation failed, and then there is nothing to destroy.
        if (frame.m_hWnd) frame.DestroyWindow();
    }
    TestFrame frame;
};

TEST_F(FrameLayoutTest, BarsDockAtTopBottomAndLeftAroundTheMaximisedChild)
{
    // The order of creation matters here, not the order of declaration: top1, bottom, left, top2
    // is the order in which the bars take their room.
    FixedBar top1, top2, bottom, left;
    ASSERT_TRUE(top1.Create(&frame, CBRS_ALIGN_TOP, 0xE800, SIZE{0, 30}));
    ASSERT_TRUE(bottom.Create(&frame, CBRS_ALIGN_BOTTOM, 0xE801, SIZE{0, 22}));
    ASSERT_TRUE(left.Create(&frame, CBRS_ALIGN_LEFT, 0xE805, SIZE{50, 0}));
    ASSERT_TRUE(top2.Create(&frame, CBRS_ALIGN_TOP, 0xE806, SIZE{0, 20}));
    TestChild child;
    // The child asks for 10 by 10 but is maximised, so its later size can come only from the MDI
    // client.
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE | WS_MAXIMIZE, RECT{0, 0, 10, 10}, &frame));
    frame.RecalcLayout();

    // In Z order: each bar takes its side of what the bars before it left.
    ExpectRect(RectIn(top1, frame), 0, 0, 600, 30, "first top bar");
    // The bottom bar takes 22 pixels from 400, so it starts at 378.
    ExpectRect(RectIn(bottom, frame), 0, 378, 600, 400, "bottom bar");
    ExpectRect(RectIn(left, frame), 0, 30, 50, 378, "left bar");
    // The left bar came earlier and already took 50 pixels, so this bar starts at x = 50. It lies
    // below the first top bar, from 30 to 30 + 20 = 50.
    ExpectRect(RectIn(top2, frame), 50, 30, 600, 50, "second top bar");
    ExpectRect(RectIn(frame.m_hWndMDIClient, frame), 50, 50, 600, 378, "client");
    // Relative to the client the child spans 600 - 50 = 550 by 378 - 50 = 328.
    ExpectRect(RectIn(child, frame.m_hWndMDIClient), 0, 0, 550, 328, "maximised child");

    // No RecalcLayout follows: the size change itself must lay out the bars and the maximised
    // child. The bottom bar moves to 500 - 22 = 478 and the child becomes 700 - 50 = 650 by 478 -
    // 50 = 428.
    frame.SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE);
    ExpectRect(RectIn(bottom, frame), 0, 478, 700, 500, "bottom bar after a resize");
    ExpectRect(RectIn(child, frame.m_hWndMDIClient), 0, 0, 650, 428, "child after a resize");
    EXPECT_EQ(frame.MDIGetActive(), &child);
    // The window goes while its object still exists. TearDown destroys the frame after the locals
    // of this function are gone.
    child.DestroyWindow();
}

TEST_F(FrameLayoutTest, ABarIsToggledByItsIdAndItsUpdateChecksIt)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    frame.RecalcLayout();
    RECT client = RectIn(frame.m_hWndMDIClient, frame);
    // The height is measured instead of written down, and the later steps compare against this
    // value.
    const int statusHeight = 400 - client.bottom;
    EXPECT_GT(statusHeight, 10);

    // The probe stands in for a menu item. The -1 tells "SetCheck was not called" apart from an
    // unchecked 0.
    struct CheckProbe : CCmdUI {
        int check = -1;
        void SetCheck(int c) override { check = c; }
    } probe;
    probe.m_nID = ID_VIEW_STATUS_BAR;
    EXPECT_TRUE(frame.OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.check, 1);

    // The same command hides a visible bar and, sent again below, shows it. The layout follows
    // both times without a call to RecalcLayout.
    frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(status.IsWindowVisible());
    EXPECT_EQ(RectIn(frame.m_hWndMDIClient, frame).bottom, 400) << "the client takes the bar's room";
    EXPECT_TRUE(frame.OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.check, 0);

    frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_EQ(RectIn(frame.m_hWndMDIClient, frame).bottom, 400 - statusHeight);

    // No bar 0xE800: the update lets the routing go on and the command is not taken.
    probe.check = -1;
    // The probe was left at 0 by the hidden status bar, so it is set back to -1 before this
    // question.
    probe.m_nID = ID_VIEW_TOOLBAR;
    EXPECT_FALSE(frame.OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.check, -1);
    EXPECT_FALSE(frame.OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
}

TEST_F(FrameLayoutTest, ARebarWithoutBandsTakesNoRoom)
{
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(&frame, RBS_AUTOSIZE, 0x56002800, AFX_IDW_REBAR));
    frame.RecalcLayout();
    // Without bands even the bottom border takes no height, so the client starts at 0.
    EXPECT_EQ(RectIn(frame.m_hWndMDIClient, frame).top, 0);
    EXPECT_EQ(rebar.GetBandCount(), 0u);
    EXPECT_FALSE(rebar.DeleteBand(0));
    // RBS_AUTOSIZE belongs to the control and does not appear among the bar's docking and border
    // styles.
    EXPECT_EQ(rebar.GetBarStyle(), CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM);
}

TEST_F(FrameLayoutTest, TheMdiClientSetsAndTakesOffTheFramesMenu)
{
    CMenu first, second;
    first.CreateMenu();
    first.AppendMenu(MF_STRING, 33000, "Eins");
    second.CreateMenu();
    // The call returns the menu that was set before, which is null the first time.
    EXPECT_EQ(frame.MDISetMenu(&first, nullptr), nullptr);
    EXPECT_EQ(::GetMenu(frame), first.m_hMenu);
    CMenu* previous = frame.MDISetMenu(&second, nullptr);
    ASSERT_NE(previous, nullptr);
    // The handles are compared, since the returned object need not be the CMenu passed in earlier.
    EXPECT_EQ(previous->m_hMenu, first.m_hMenu);
    // The menu is taken off before first and second go out of scope, so the frame is not left with
    // a destroyed one.
    frame.MDISetMenu(nullptr, nullptr);
    EXPECT_EQ(::GetMenu(frame), nullptr) << "a null menu takes the old one off the menu bar";
}

TEST_F(FrameLayoutTest, ACommandGoesToTheActiveChildFirstThenToTheFrame)
{
    TestChild child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE | WS_MAXIMIZE, RECT{}, &frame));
    // The child keeps 33001, so the frame never sees it. It declines 33002, which then reaches the
    // frame as well, so that id stands in both lists.
    frame.SendMessage(WM_COMMAND, 33001, 0);
    frame.SendMessage(WM_COMMAND, 33002, 0);
    EXPECT_EQ(child.commands, (std::vector<UINT>{33001, 33002}));
    EXPECT_EQ(frame.commands, (std::vector<UINT>{33002}));
    child.DestroyWindow();
}

TEST_F(FrameLayoutTest, AFrameLoadedFromItsResourceHasItsMenuAndKeys)
{
    TestFrame loaded;
    ASSERT_TRUE(loaded.LoadFrame(200, WS_POPUP | WS_VISIBLE));
    HMENU menu = ::GetMenu(loaded);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, loaded.m_hMenuDefault);
    char text[32] = {};
    ::GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Datei");
    ASSERT_NE(loaded.m_hAccelTable, nullptr);
    // The message is built by hand and not posted. PreTranslateMessage finds F5 in the accelerator
    // table and has delivered command 301 by the time it returns, so no message loop is needed.
    MSG key{loaded.m_hWnd, WM_KEYDOWN, VK_F5, 0};
    EXPECT_TRUE(loaded.PreTranslateMessage(&key));
    EXPECT_EQ(loaded.commands, (std::vector<UINT>{301}));
    // TearDown knows only the fixture's frame, so this one is destroyed here. The menu handle was
    // kept to ask about it afterwards.
    loaded.DestroyWindow();
    EXPECT_FALSE(::IsMenu(menu)) << "the frame's own menu goes with it";
}

TEST_F(FrameLayoutTest, StatusPanesFollowTheirUpdateHandlers)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, 0xBEEF};
    // The failure does not discard the panes: the count is 4 and the first ones have their texts.
    EXPECT_FALSE(status.SetIndicators(panes, 4)) << "0xBEEF has no text";
    EXPECT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_NUM), 2);
    EXPECT_EQ(status.CommandToIndex(12345), -1);
    EXPECT_EQ(status.GetPaneText(1), "CAPS");
    // The message goes to pane 0, the separator, which is also the one that stretches.
    frame.SetMessageText("Bereit");
    EXPECT_EQ(status.GetPaneText(0), "Bereit");
    EXPECT_TRUE(status.GetPaneStyle(0) & SBPS_STRETCH);

    frame.RecalcLayout();
    RECT prompt{}, num{};
    status.GetItemRect(0, &prompt);
    status.GetItemRect(2, &num);
    EXPECT_GT(prompt.right - prompt.left, 300) << "the prompt pane stretches";
    EXPECT_LT(num.right, 600);

    PaneTarget target;
    // FALSE means that a pane without a handler is not disabled. Pane 1 gets disabled, pane 2 gets
    // its new text, and pane 3, for which PaneTarget has no entry, keeps its state.
    status.OnUpdateCmdUI(&target, FALSE);
    EXPECT_TRUE(status.GetPaneStyle(1) & SBPS_DISABLED);
    EXPECT_EQ(status.GetPaneText(2), "neu");
    EXPECT_FALSE(status.GetPaneStyle(3) & SBPS_DISABLED) << "a pane without a handler stays";
}

} // namespace
