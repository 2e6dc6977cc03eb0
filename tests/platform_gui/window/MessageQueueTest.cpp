// Posting and sending between a worker and the user-interface thread.
#include "tests/support/GuiTestSupport.h"

using namespace guitest;

namespace {

// kAsk is sent and expects an answer, kData is posted and has none.
constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kData = WM_USER + 2;

// The window belongs to the thread running the test, which acts as the user-interface thread.
// Nothing from a worker is handled until that thread pumps or waits in a way that serves sends.
class MessageQueueTest : public GuiTest {
protected:
    ProbeWnd window;
    void SetUp() override
    {
        window.CreateTop(RECT{0, 0, 100, 100});
        ASSERT_TRUE(::IsWindow(window.m_hWnd));
    }
};

TEST_F(MessageQueueTest, PostsFromAWorkerArriveInOrderOnTheUiThread)
{
    std::vector<WPARAM> received;
    std::vector<DWORD> threads;
    window.onMessage = [&](UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m != kData) return false;
        received.push_back(w);
        threads.push_back(GetCurrentThreadId());
        return true;
    };
    // Workers get the plain handle and stay away from the window object, which belongs to this
    // thread.
    HWND target = window.m_hWnd;
    std::thread worker([target] {
        for (WPARAM i = 0; i < 100; ++i) EXPECT_TRUE(::PostMessage(target, kData, i, 0));
    });
    // Joining before any pumping is possible because posting does not wait for the receiver; the
    // messages sit in the queue meanwhile.
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 100; }));
    for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(received[i], i);
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [](DWORD t) { return t == GetCurrentThreadId(); }));
}

TEST_F(MessageQueueTest, SendFromAWorkerWaitsForTheUiThreadAndGetsTheResult)
{
    window.onMessage = [&](UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != kAsk) return false;
        r = static_cast<LRESULT>(w + 1);
        return true;
    };
    // Read while the worker still runs, hence atomic. The plain result is read only after join,
    // which makes the worker's write visible.
    std::atomic<bool> returned{false};
    LRESULT result = 0;
    HWND target = window.m_hWnd;
    std::thread worker([&] {
        result = ::SendMessage(target, kAsk, 41, 0);
        returned = true;
    });
    // Makes sure the send is really pending before the test looks; otherwise returned could be
    // false merely because the worker had not started.
    ASSERT_TRUE(WaitForIncomingSend());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned) << "the send must wait until the user-interface thread handled it";
    ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
    worker.join();
    // 41 went out in wParam and the handler added 1.
    EXPECT_EQ(result, 42);
}

TEST_F(MessageQueueTest, SendToAWindowDestroyedWhileTheWorkerWaitsReturnsZero)
{
    bool handled = false;
    window.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != kAsk) return false;
        handled = true;
        r = 5;
        return true;
    };
    HWND target = window.m_hWnd;
    // Both start with values opposite to those expected, so the checks show that the call wrote
    // them.
    LRESULT result = -1;
    bool delivered = true;
    std::thread worker([&] { delivered = platform::gui::SendMessageDelivered(target, kAsk, 0, 0, &result); });
    ASSERT_TRUE(WaitForIncomingSend());
    // Nothing is pumped between the wait and this call, so the handler has had no chance to answer
    // and the worker must be released by the destruction itself.
    window.DestroyWindow();
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(handled);
    EXPECT_EQ(::SendMessage(target, kAsk, 0, 0), 0) << "a later send to the stale handle";
}

TEST_F(MessageQueueTest, AfterTheLoopEndsWorkersNeitherPostNorWaitOnSends)
{
    window.onMessage = [&](UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != kAsk) return false;
        r = 9;
        return true;
    };
    HWND target = window.m_hWnd;
    LRESULT pendingResult = -1;
    std::thread pending([&] { pendingResult = ::SendMessage(target, kAsk, 0, 0); });
    ASSERT_TRUE(WaitForIncomingSend());
    // The loop ends while the user-interface thread is busy: the worker must not stay blocked.
    platform::gui::CloseMessageQueue();
    // No messages are pumped here, so this join would hang if closing the queue did not release
    // the waiting send.
    pending.join();
    EXPECT_EQ(pendingResult, 0);

    LRESULT late = -1;
    bool delivered = true;
    BOOL posted = TRUE;
    std::thread after([&] {
        delivered = platform::gui::SendMessageDelivered(target, kAsk, 0, 0, &late);
        posted = ::PostMessage(target, kData, 0, 0);
    });
    after.join();
    EXPECT_FALSE(delivered);
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(posted);
    // A send within one thread calls the window procedure directly and needs no queue, so the
    // handler still answers 9.
    EXPECT_EQ(window.SendMessage(kAsk), 9) << "the window's own thread still reaches it";
}

TEST_F(MessageQueueTest, APostedMessageWhoseWindowWentAwayReachesTheLostMessageHandler)
{
    std::vector<MSG> lost;
    // A successful post hands the allocated int over to the message. When its window is gone the
    // normal receiver cannot free it, so this handler does.
    platform::gui::SetLostMessageHandler([&](const MSG& m) {
        lost.push_back(m);
        delete reinterpret_cast<int*>(m.lParam);
    });
    HWND target = window.m_hWnd;
    std::thread worker([target] { ::PostMessage(target, kData, 1, reinterpret_cast<LPARAM>(new int(7))); });
    // The post must be in the queue before the window is destroyed, or it would fail and nobody
    // would free the int.
    worker.join();
    window.DestroyWindow();
    host.Pump();
    // The handler refers to the local vector and must be unset before that goes away.
    platform::gui::SetLostMessageHandler(nullptr);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].message, kData);
    EXPECT_FALSE(::PostMessage(target, kData, 2, 0)) << "posting to a gone window fails, the caller keeps lParam";
}

TEST(MessageQueueThreads, TwoUiThreadsSendingToEachOtherDoNotLockUp)
{
    // Each thread's window answers by sending to the other's; a thread waiting in SendMessage
    // keeps serving sends to itself.
    std::atomic<HWND> windows[2] = {nullptr, nullptr};
    // Counts two stages: 2 means both windows exist, 4 means both sends have returned.
    std::atomic<int> ready{0};
    LRESULT results[2] = {0, 0};
    auto run = [&](int self) {
        ProbeWnd w;
        w.onMessage = [&, self](UINT m, WPARAM wParam, LPARAM, LRESULT& r) {
            if (m != kAsk) return false;
            // wParam 0 asks the other window once more with 1, and 1 is answered directly, which
            // ends the exchange. The result is 1 + 10 = 11.
            r = wParam == 0 ? ::SendMessage(windows[1 - self].load(), kAsk, 1, 0) + 10 : 1;
            return true;
        };
        w.CreateTop(RECT{0, 0, 10, 10}, WS_POPUP);
        // Stored before ready is raised, so a thread that sees 2 finds both handles set.
        windows[self] = w.m_hWnd;
        ++ready;
        while (ready < 2) platform::gui::PumpMessages();
        results[self] = ::SendMessage(windows[1 - self].load(), kAsk, 0, 0);
        ++ready;
        // Keeps serving until the other thread is done as well. Leaving earlier would destroy w
        // while the other side may still be sending to it.
        while (ready < 4) {
            platform::gui::PumpMessages();
            std::this_thread::yield();
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(results[0], 11);
    EXPECT_EQ(results[1], 11);
}

} // namespace
