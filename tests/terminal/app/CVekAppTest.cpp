// The application object's start-up and shut-down on the off-screen host against the simulated
// member service: "/version" ends before any window; an incomplete account shows the options
// page and runs the account dialog, logs nothing in and shows the status bar; a start with the
// account logs in and ends with every service stopped; the terminal page shows before the login.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/http/HttpAbort.h"
#include "devices/Stammdaten.h"
#include "devices/relay/Relais.h"
#include "devices/serial/ComPortPaths.h"
#include "devices/webapi/ApiSession.h"
#include "platform/gui/host/OffscreenHost.h"
#include "foundation/settings/CUniStammdaten.h"
#include "terminal/app/CVekApp.h"
#include "terminal/app/StartupWiring.h"
#include "terminal/app/TerminalServices.h"
#include "terminal/dialogs/CloudAccountDialog.h"
#include "terminal/pages/CMainFrame.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/devices/PtyPeer.h"
#include "tests/platform/TempDir.h"
#include "tests/support/GuiTestSupport.h"

namespace {

class CVekAppTest : public MemberServiceTest {
protected:
    void SetUp() override
    {
        MemberServiceTest::SetUp();
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // Start-up takes the HTTP client's CA from the settings.
        CUniStammdaten().WriteGlobal(kHttpCaFileKey, service.CaFile().c_str());
    }
    void TearDown() override
    {
        SetCloudAccountDialog(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        MemberServiceTest::TearDown();
    }

    // The end of the message loop: the frame goes, then ExitInstance.
    void End()
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        host.Pump();
        app.ExitInstance();
    }

    guitest::FreshThread fresh;
    platform::gui::OffscreenHost host{SIZE{1024, 768}};
    platform::TempDir config;
    CVekApp app;
};

TEST_F(CVekAppTest, VersionEndsBeforeAnyWindow)
{
    app.SetCommandLine("--kiosk /VERSION");
    testing::internal::CaptureStdout();
    const BOOL started = app.InitInstance();
    End();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Version 132");
    EXPECT_FALSE(started);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(CVekAppTest, AnIncompleteAccountShowsTheOptionsPageAndTheStatusBar)
{
    Stammdaten().SetUser(kUserName);  // no password
    int dialogs = 0;
    bool captionAtDialog = false;
    SetCloudAccountDialog([&](CWnd* parent) {
        ++dialogs;
        EXPECT_EQ(parent, app.GetMainFrame());
        captionAtDialog = (parent->GetStyle() & WS_CAPTION) == WS_CAPTION;
        return false;  // cancelled
    });
    ASSERT_TRUE(app.InitInstance());
    host.Pump();
    const bool barShown = app.GetMainFrame()->GetStatusDlgBar().IsWindowVisible();
    const bool captionAfter = (app.GetMainFrame()->GetStyle() & WS_CAPTION) == WS_CAPTION;
    End();

    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(captionAtDialog) << "the options page stands behind the dialog";
    EXPECT_FALSE(captionAfter) << "then the terminal page";
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(service.Requests("apilogin.php").empty());
    EXPECT_FALSE(ServiceThreadsStillRunning());
}

TEST_F(CVekAppTest, AStartWithTheAccountLogsInAndTheEndStopsEveryService)
{
    StoreAccount();
    Stammdaten().WriteGlobalInt("CorvanUebertragen", 1);
    ASSERT_TRUE(app.InitInstance());
    host.Pump();
    const bool running = GetRelais().IsWorkerRunning();
    const bool barShown = app.GetMainFrame()->GetStatusDlgBar().IsWindowVisible();
    End();

    EXPECT_TRUE(running);
    EXPECT_FALSE(barShown);
    EXPECT_FALSE(GetApiSession().IsEmpty());
    ASSERT_FALSE(service.Requests().empty());
    EXPECT_EQ(service.Requests().front().script, "apilogin.php");
    EXPECT_TRUE(service.Requests("member.php").empty());
    EXPECT_FALSE(ServiceThreadsStillRunning());
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "bilder"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "bilder" / "vek_sky.jpg"));
}

// The login waits for the member service: the terminal page is painted and on the screen before
// its request leaves, and a login that fails still brings the status bar afterwards.
TEST_F(CVekAppTest, TheTerminalPageIsOnTheScreenBeforeTheLoginAndTheBarFollowsAFailedOne)
{
    StoreAccount();
    Stammdaten().WriteGlobalInt("CorvanUebertragen", 1);
    ASSERT_TRUE(service.Fail("apilogin.php", "status500", -1));
    const POINT picture{512, 400};
    int framesAtLogin = -1;
    bool pageAtLogin = false;
    COLORREF pixelAtLogin = 0;
    // Looked at as each request of this thread starts: the login is the first.
    HttpAbortScope watch([&] {
        if (framesAtLogin < 0) {
            framesAtLogin = host.FramesShown();
            pageAtLogin = app.GetMainFrame()->ShowsPage(CMainFrame::kTerminalPage);
            pixelAtLogin = host.ScreenPixel(picture.x, picture.y);
            host.WriteScreenPng(std::string(VEK_BINARY_DIR) + "/vek-before-login.png");
        }
        return false;
    });
    ASSERT_TRUE(app.InitInstance());
    host.Pump();
    CMainFrame& frame = *app.GetMainFrame();
    const bool pageAfter = frame.ShowsPage(CMainFrame::kTerminalPage);
    const bool barShown = frame.GetStatusDlgBar().IsWindowVisible();
    RECT bar{};
    frame.GetStatusDlgBar().GetWindowRect(&bar);
    const COLORREF barPixel = host.ScreenPixel(bar.left + 2, bar.bottom - 2);
    const COLORREF pagePixel = host.ScreenPixel(picture.x, picture.y);
    host.WriteScreenPng(std::string(VEK_BINARY_DIR) + "/vek-login-failed.png");
    End();

    ASSERT_GE(service.Requests("apilogin.php").size(), 2u) << "the login and its one retry";
    EXPECT_GT(framesAtLogin, 0) << "a frame was on the screen before the login";
    EXPECT_TRUE(pageAtLogin);
    EXPECT_NE(pixelAtLogin, GetSysColor(COLOR_DESKTOP));
    EXPECT_TRUE(pageAfter);
    EXPECT_TRUE(GetApiSession().IsEmpty());
    EXPECT_TRUE(barShown);
    EXPECT_NE(barPixel, pagePixel) << "the bar is painted on the screen below the page";
}

// SIGTERM (ID_APP_EXIT) while the account dialog of the start-up waits: the dialog ends as
// cancelled with the frame still there, start-up ends, and the whole shut-down runs: the relay
// board gets the all-off state at the start and again at the end.
TEST_F(CVekAppTest, AnExitDuringAStartUpQuestionEndsTheStartAndSwitchesTheRelaysOff)
{
    constexpr int kRelayPort = 6;
    PtyPeer board((m_folder / "relais").string());
    ComPortPaths::Get().SetOverride([&](int port) { return port == kRelayPort ? CString(board.Link().c_str()) : CString(); });
    Stammdaten settings;
    settings.SetUser(kUserName);  // no password: the account dialog opens
    settings.SetRelais(kRelayPort);
    int answer = -1;
    bool frameDuringDialog = false;
    SetCloudAccountDialog([&](CWnd* parent) {
        ::PostMessage(parent->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);  // what the exit signal posts
        answer = ::MessageBox(parent->m_hWnd, "Konto?", "Clouddrive", MB_OKCANCEL);
        frameDuringDialog = ::IsWindow(parent->m_hWnd) != FALSE;
        return answer == IDOK;
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(frameDuringDialog) << "the frame goes only after the dialog's loop";
    EXPECT_TRUE(app.IsExitRequested());
    End();
    const std::string allOff{char(0x01), char(0x00), char(0x00), char(0x01)};
    EXPECT_TRUE(board.WaitReceived(allOff + allOff, 5000)) << "the all-off frame at the start and at the end";
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(service.Requests("apilogin.php").empty());
    ComPortPaths::Get().SetOverride(nullptr);
}

} // namespace
