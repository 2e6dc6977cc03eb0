// The application's main loop: idle processing, the exit command, and the queue closed after.
#include "tests/support/GuiTestSupport.h"
#include "platform/gui/window/CWinApp.h"

using namespace guitest;

namespace {

constexpr UINT kTick = WM_USER + 30;

class TestApp : public CWinApp {
public:
    std::vector<LONG> idleCounts;
    bool exited = false;
    ProbeWnd* main = nullptr;
    std::function<void(TestApp&, LONG)> onIdle;

    BOOL InitInstance() override
    {
        main = new ProbeWnd;
        main->CreateTop(RECT{0, 0, 100, 100});
        m_pMainWnd = main;
        return TRUE;
    }
    BOOL OnIdle(LONG count) override
    {
        idleCounts.push_back(count);
        if (onIdle) onIdle(*this, count);
        return CWinApp::OnIdle(count);
    }
    int ExitInstance() override
    {
        exited = true;
        return CWinApp::ExitInstance();
    }
    ~TestApp() override { delete main; }
};

class AppLoopTest : public GuiTest {};

TEST_F(AppLoopTest, IdleRunsUntilDoneAndTheExitCommandClosesTheMainWindowAndTheLoop)
{
    TestApp app;
    app.onIdle = [](TestApp& a, LONG count) {
        if (count == 1 && a.main->Count(kTick) == 0) a.main->PostMessage(kTick);
        else if (count == 0 && a.main->Count(kTick) == 1) a.OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr);
    };
    const int code = AfxWinMain(app);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(app.exited);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The first round runs with counts 0 and 1, the posted message starts a new one at 0.
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 0}));
}

TEST_F(AppLoopTest, AfterTheMainLoopAWorkersSendReturnsAtOnce)
{
    TestApp app;
    HWND target = nullptr;
    app.onIdle = [&](TestApp& a, LONG) {
        target = a.main->m_hWnd;
        ::PostQuitMessage(5);
    };
    // ExitInstance runs after the loop closed the queue; the window still exists until then.
    EXPECT_EQ(AfxWinMain(app), 5);
    LRESULT result = -1;
    std::thread worker([&] { result = ::SendMessage(target, kTick, 0, 0); });
    worker.join();
    EXPECT_EQ(result, 0);
}

TEST_F(AppLoopTest, AFailedStartRunsOnlyExitInstance)
{
    class FailingApp : public TestApp {
        BOOL InitInstance() override { return FALSE; }
    } app;
    EXPECT_EQ(AfxWinMain(app), 0);
    EXPECT_TRUE(app.exited);
    EXPECT_TRUE(app.idleCounts.empty());
}

} // namespace
