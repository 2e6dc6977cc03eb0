// The application's main loop: idle processing, the exit command (also from inside modal loops),
// and the queue closed after.
#include "tests/support/GuiTestSupport.h"
#include "platform/gui/WindowSystem.h"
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

// The exit command inside a message box inside a modal loop: each loop ends as cancelled while
// the main window is still there, a loop started afterwards ends at once, and the main loop
// then closes the main window.
TEST_F(AppLoopTest, TheExitCommandInsideModalLoopsEndsThemFirstAndClosesFromTheMainLoop)
{
    TestApp app;
    ProbeWnd outer;
    std::vector<std::string> events;
    const auto mainThere = [&] { return app.m_pMainWnd && ::IsWindow(app.m_pMainWnd->m_hWnd) ? " (main there)" : ""; };
    app.onIdle = [&](TestApp& a, LONG count) {
        if (count != 0 || !events.empty()) return;
        // The main window routes the command to the application, as a frame does.
        a.main->onMessage = [&a](UINT m, WPARAM w, LPARAM, LRESULT&) {
            if (m != WM_COMMAND || LOWORD(w) != ID_APP_EXIT) return false;
            a.OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr);
            return true;
        };
        outer.CreateTop(RECT{10, 10, 90, 90}, WS_POPUP | WS_VISIBLE, a.main);
        outer.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m != kTick) return false;
            a.main->PostMessage(WM_COMMAND, ID_APP_EXIT);
            const int box = ::MessageBox(outer.m_hWnd, "Weiter?", "Frage", MB_YESNO);
            events.push_back("box " + std::to_string(box) + mainThere());
            events.push_back("later box " + std::to_string(::MessageBox(outer.m_hWnd, "Noch?", "Frage", MB_OK)));
            return true;
        };
        outer.PostMessage(kTick);
        const int result = outer.RunModalLoop(MLF_NOIDLEMSG);
        events.push_back("outer ended" + std::string(mainThere()));
        EXPECT_NE(result, IDOK);
        EXPECT_TRUE(a.IsExitRequested());
    };
    EXPECT_EQ(AfxWinMain(app), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"box 2 (main there)", "later box 2", "outer ended (main there)"}));
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "closed by the main loop";
    EXPECT_TRUE(app.exited);
    EXPECT_EQ(platform::gui::ModalLoopDepth(), 0);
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
