// Nested modal loops: they serve workers' sends, end in order, and pass WM_QUIT outwards.
#include "tests/support/GuiTestSupport.h"

using namespace guitest;

namespace {

// These are messages private to the tests. They start at WM_USER + 10, so neither value can be
// mistaken for a standard window message.
constexpr UINT kStartInner = WM_USER + 10;
constexpr UINT kWorkerAsk = WM_USER + 11;

class ModalLoopTest : public GuiTest {};

TEST_F(ModalLoopTest, AModalLoopInsideAModalLoopServesAWorkersSendToTheOuterWindow)
{
    ProbeWnd outer, inner;
    outer.CreateTop(RECT{0, 0, 200, 200});
    inner.CreateTop(RECT{50, 50, 150, 150}, WS_POPUP | WS_VISIBLE, &outer);
    std::vector<std::string> events;
    std::thread worker;
    LRESULT workerResult = 0;

    outer.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == kStartInner) {
            events.push_back("inner starts");
            HWND target = outer.m_hWnd;
            // SendMessage holds the worker until the outer window's handler has answered. The
            // handler runs on the window's own thread, so the worker never touches events.
            worker = std::thread([&workerResult, target] { workerResult = ::SendMessage(target, kWorkerAsk, 0, 0); });
            // This call stays on the stack of the outer handler while kWorkerAsk enters that same
            // handler again.
            const int innerResult = inner.RunModalLoop(MLF_NOIDLEMSG);
            events.push_back("inner returned " + std::to_string(innerResult));
            outer.EndModalLoop(IDOK);
            return true;
        }
        if (m == kWorkerAsk) {
            events.push_back("worker served");
            // IDCANCEL is 2, hence the text "inner returned 2" in the log.
            inner.EndModalLoop(IDCANCEL);
            r = 77;
            return true;
        }
        return false;
    };
    // Posted rather than sent, so that the outer loop is already running when the inner one
    // starts.
    outer.PostMessage(kStartInner);
    const int outerResult = outer.RunModalLoop(MLF_NOIDLEMSG);
    // The join must come before workerResult is read, since the worker writes it.
    worker.join();

    EXPECT_EQ(outerResult, IDOK);
    EXPECT_EQ(workerResult, 77);
    EXPECT_EQ(events, (std::vector<std::string>{"inner starts", "worker served", "inner returned 2"}));
}

TEST_F(ModalLoopTest, QuitInsideNestedLoopsEndsEachAndReachesTheMainLoop)
{
    ProbeWnd outer, inner;
    outer.CreateTop(RECT{0, 0, 100, 100});
    inner.CreateTop(RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, &outer);
    int innerResult = 0;
    outer.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != kStartInner) return false;
        ::PostQuitMessage(4);
        // The quit is already pending when this loop starts, so it ends with -1 without any
        // EndModalLoop.
        innerResult = inner.RunModalLoop();
        return true;
    };
    outer.PostMessage(kStartInner);
    const int outerResult = outer.RunModalLoop();
    EXPECT_EQ(innerResult, -1);
    EXPECT_EQ(outerResult, -1);
    MSG msg;
    // GetMessage returns zero for WM_QUIT. Had a loop swallowed the quit, this call would wait for
    // a message instead.
    EXPECT_FALSE(::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u) << "the exit code survives the nested loops";
}

TEST_F(ModalLoopTest, TheLoopEndsWhenItsWindowIsDestroyedAndKicksIdleMeanwhile)
{
    ProbeWnd dialog;
    dialog.CreateTop(RECT{0, 0, 100, 100});
    int kicks = 0;
    dialog.onMessage = [&](UINT m, WPARAM, LPARAM lParam, LRESULT& r) {
        if (m != WM_KICKIDLE) return false;
        ++kicks;
        if (lParam == 0) dialog.PostMessage(WM_CLOSE);  // WM_CLOSE's default handling destroys the window
        // FALSE reports that there is no more idle work, so the loop can go on to wait for
        // messages.
        r = FALSE;
        return true;
    };
    // No MLF_NOIDLEMSG here, because the test depends on the idle kicks to post the close.
    EXPECT_EQ(dialog.RunModalLoop(), -1);
    EXPECT_FALSE(::IsWindow(dialog.m_hWnd));
    EXPECT_GE(kicks, 1);
}

} // namespace
