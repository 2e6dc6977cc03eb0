// The terminal's main frame on the off-screen host, loaded from resource 128 with test pages 0
// and 1: the caption by page, no dialog bar, the view commands, card ids to the page, live data freed, the
// status bar shown by the offline notice from any thread and hidden by command 32806.
#include <gtest/gtest.h>

#include <thread>

#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/CloudOffline.h"
#include "foundation/json/JsonValue.h"
#include "platform/Messages.h"
#include "platform/gui/host/Snapshot.h"
#include "terminal/app/TerminalLook.h"
#include "terminal/pages/CMainFrame.h"
#include "terminal/pages/ReconnectCommand.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/app/CMainChildDlg.h"
#include "ui/app/CMainChildFrame.h"

namespace {

constexpr UINT kTestPageTemplate = 61311;

// Stands in for the real pages: it counts the card ids that arrive and answers 1, which can be
// told from the 0 the frame gives when no page is shown.
class TestPage : public CMainChildDlg {
public:
    explicit TestPage(int& cardIds) : CMainChildDlg(kTestPageTemplate), m_cardIds(cardIds) { m_menuId = kNoMenu; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Answered here without the base class, so the result a test sees comes from this page
        // alone.
        if (message == WM_CARD_ID) {
            ++m_cardIds;
            return 1;
        }
        return CMainChildDlg::WindowProc(message, wParam, lParam);
    }

private:
    // Refers to the frame's counter, so the count survives a change of page. The page must not
    // outlive the frame.
    int& m_cardIds;
};

class TestFrame : public CMainFrame {
public:
    // Pages built so far, indexed by page id. There are two slots, so MakeTerminalPage may be
    // called with 0 or 1 and nothing else; ShowPage has to turn away ids such as 7, 100 and 101
    // before it gets here.
    int made[2] = {0, 0};
    int cardIds = 0;

protected:
    CMainChildDlg* MakeTerminalPage(int pageId) override
    {
        ++made[pageId];
        return new TestPage(cardIds);
    }
};

class CMainFrameTest : public uitest::UiTest {
protected:
    // Strings and look are set up before LoadFrame, because the frame is built with them. The menu
    // is taken off before the window gets its size, so the layout is the one without a menu.
    CMainFrameTest()
    {
        InstallStringResources();
        ApplyTerminalLook();  // the touch style: Metro bar, no rebar, status bar hidden
        frame = new TestFrame;
        if (!frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW)) {
            ADD_FAILURE() << "the frame was not made";  // and is gone with its window
            // A constructor cannot use ASSERT, and the frame pointer is dangling by now. Going on
            // would let every test work with a deleted object.
            std::abort();
        }
        frame->SetMenu(nullptr);  // as the application's start takes the frame's menu off
        frame->SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_SHOWWINDOW);
        host.Pump();
    }
    // A test that destroys the frame itself has to set the pointer to null, or the window would be
    // destroyed twice. The last Pump handles what the closing window left in the queue.
    ~CMainFrameTest() override
    {
        if (frame)
            frame->DestroyWindow();  // the frame deletes itself with its window
        host.Pump();
    }

    HWND hwnd() const { return frame->m_hWnd; }
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
    // keeps a frame with a mere border from counting as one with a caption.
    bool HasCaption() const { return (frame->GetStyle() & WS_CAPTION) == WS_CAPTION; }
    // Null as long as there is no child frame, as before the first page is shown.
    CWnd* Page() const { return frame->GetChildFrame() ? frame->GetChildFrame()->GetPage() : nullptr; }
    StatusDlgBar& Bar() { return frame->GetStatusDlgBar(); }

    TestFrame* frame;
};

TEST_F(CMainFrameTest, TheTerminalPageHasNoCaptionAndTheOptionsPageHasOne)
{
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kTerminalPage, false));
    EXPECT_FALSE(HasCaption());
    EXPECT_EQ(frame->GetCurrentPageId(), 1);
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kOptionsPage, false));
    EXPECT_TRUE(HasCaption());
    // Kept for comparing addresses further down and not used as a page, since the rebuild may have
    // removed it.
    const CWnd* options = Page();
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kOptionsPage, false)) << "the page shown is built again";
    EXPECT_TRUE(HasCaption());
    EXPECT_EQ(frame->made[0], 2);
    EXPECT_NE(Page(), options);

    for (int framework : {100, 101}) EXPECT_FALSE(frame->ShowPage(framework, false)) << "the framework's pages are not the terminal's";
    // An id that is refused must leave everything as it was: the options page, number 0, stays
    // current and keeps its caption and title.
    EXPECT_FALSE(frame->ShowPage(7, false));
    EXPECT_TRUE(HasCaption());
    EXPECT_EQ(frame->GetCurrentPageId(), 0);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Vek");
}

TEST_F(CMainFrameTest, TheTerminalShowsNoDialogBar)
{
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kTerminalPage, false));
    EXPECT_EQ(frame->GetDialogBar().m_hWnd, nullptr);
    EXPECT_EQ(frame->GetChildFrame()->GetDialogBar(), nullptr);
    RECT page{};
    Page()->GetWindowRect(&page);
    POINT origin{0, 0};
    // The page's rectangle is in screen coordinates, so the frame's client corner is converted to
    // them before the two are compared.
    frame->ClientToScreen(&origin);
    EXPECT_EQ(page.left, origin.x) << "the page from the left edge";
}

TEST_F(CMainFrameTest, TheViewCommandsSwitchPages)
{
    // SendMessage returns when the command has been handled, so the page can be checked without
    // pumping. This first command also has to work with no page shown yet.
    frame->SendMessage(WM_COMMAND, CMainFrame::kTerminalCommand, 0);
    EXPECT_EQ(frame->GetCurrentPageId(), 1);
    EXPECT_FALSE(HasCaption());
    frame->SendMessage(WM_COMMAND, CMainFrame::kOptionsCommand, 0);
    EXPECT_EQ(frame->GetCurrentPageId(), 0);
    EXPECT_TRUE(HasCaption());
}

TEST_F(CMainFrameTest, ACardIdReachesThePageOnceAndWithoutPageGivesZero)
{
    EXPECT_EQ(frame->SendMessage(WM_CARD_ID, 5, 1234), 0) << "no page yet";
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kTerminalPage, false));
    ::SetActiveWindow(hwnd());
    // The frame is the active window here. It must not count as a second receiver, so the page
    // sees the id once and its own 1 comes back.
    EXPECT_EQ(frame->SendMessage(WM_CARD_ID, 5, 1234), 1);
    EXPECT_EQ(frame->cardIds, 1);
}

TEST_F(CMainFrameTest, LiveDataIsHandledAndFreedANullEventGivesZero)
{
    EXPECT_EQ(frame->SendMessage(WM_LIVE_DATA, 0, 0), 0);
    auto event = JsonValue::NewValue();
    ASSERT_TRUE(event->Parse(R"({"channelName":"1","data":{"class":"nfc","op":"OTHER-TAG","ids":["x"]}})"));
    // release() gives the event away with the message: the handler frees it, and a pointer still
    // owned here would free it a second time. The parse is asserted first, while the event still
    // belongs to this test.
    EXPECT_EQ(frame->SendMessage(WM_LIVE_DATA, 0, reinterpret_cast<LPARAM>(event.release())), 0);
}

TEST_F(CMainFrameTest, TheOfflineNoticeShowsTheBarAtTheBottomAndTheReconnectHidesIt)
{
    // The bar's window exists from the start and is merely hidden, so the notice has nothing to
    // create.
    ASSERT_NE(Bar().m_hWnd, nullptr);
    EXPECT_EQ(Bar().GetDlgCtrlID(), int(CMainFrame::kStatusBarId));
    // The mask leaves the alignment bits, so other style bits of the bar do not disturb the
    // comparison.
    EXPECT_EQ(Bar().GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(Bar().IsWindowVisible());

    MainFrameOfflineNotice notice;
    notice.Attach(hwnd());
    InstallCloudOfflineNotice(&notice);
    std::thread worker([] { ShowCloudOffline(); });  // as a request that could not reach the service
    // This thread handles no messages while it waits. A notice that waited for the frame's answer
    // would block the join, so the worker has to leave its message behind and return.
    worker.join();
    // Ends the pinging before the checks go on, so that no reconnect from it can hide the bar in
    // between.
    StopApiPingThread();
    InstallCloudOfflineNotice(nullptr);
    EXPECT_FALSE(Bar().IsWindowVisible()) << "another thread's notice arrives as a message";
    host.Pump();
    ASSERT_TRUE(Bar().IsWindowVisible());
    CRect client, bar;
    frame->GetClientRect(&client);
    Bar().GetWindowRect(&bar);
    // GetWindowRect gave screen coordinates; they are turned into the frame's own so that the
    // edges can be compared with the client area.
    frame->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.Width(), client.Width());
    // Paints the frame and its children at once, so that the picture and the pixel below show the
    // bar as finished.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    host.Pump();
    platform::gui::WriteWindowPng(hwnd(), std::string(VEK_BINARY_DIR) + "/main-frame-offline.png");
    // A point three pixels in from the lower left corner, which lies on the bar's background and
    // not on its text.
    EXPECT_EQ(platform::gui::WindowPixel(hwnd(), 3, client.bottom - 3), RGB(70, 10, 10));

    notice.Show();
    EXPECT_TRUE(Bar().IsWindowVisible()) << "on the frame's thread at once; showing again changes nothing";

    // With the flag set, the command goes through its first-reconnect branch, which clears the
    // flag and hides the bar. The second command then runs with the flag already cleared.
    FirstReconnectFlag() = true;  // no account stored: nothing to log in with
    frame->SendMessage(WM_COMMAND, kApiReconnectedCommand, 0);
    EXPECT_FALSE(Bar().IsWindowVisible());
    EXPECT_FALSE(FirstReconnectFlag());
    frame->SendMessage(WM_COMMAND, kApiReconnectedCommand, 0);
    EXPECT_FALSE(Bar().IsWindowVisible()) << "hidden already: nothing changes";

    frame->DestroyWindow();
    frame = nullptr;
    host.Pump();
    // The notice still holds the handle of the destroyed window, and showing it must do no harm.
    // The thread is joined before the notice leaves scope, so capturing it by reference is sound.
    std::thread late([&notice] { notice.Show(); });  // a thread that outlived the frame
    late.join();
    host.Pump();
}

// Maximised as the application shows it, the terminal page fills the screen to its edges: no
// border is left around it, so that an 800 x 600 screen keeps the large layout.
TEST_F(CMainFrameTest, TheTerminalPageFillsTheMaximisedFrameToTheScreensEdges)
{
    // Maximised before the page is shown, so the page is laid out in the full 640 x 480 screen
    // from the beginning.
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kTerminalPage, false));
    host.Pump();
    RECT page{};
    Page()->GetWindowRect(&page);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.right, 640) << "the off-screen host's screen";
    EXPECT_EQ(page.bottom, 480);
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kOptionsPage, false));
    RECT client{};
    frame->GetClientRect(&client);
    EXPECT_EQ(client.right, 640) << "the options page under the caption, edge to edge too";
}

} // namespace
