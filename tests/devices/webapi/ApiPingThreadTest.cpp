// The web API's reconnect thread against the simulated member service, on a test clock: the
// thread's idle steps take real time, its 30 s between tries only the clock's.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/ApiSession.h"
#include "devices/webapi/CloudOffline.h"
#include "platform/ManualClock.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/support/Eventually.h"

namespace {

class ApiPingThreadTest : public MemberServiceTest {
protected:
    static constexpr int kWaitMs = 10000;

    // Moves the test clock past the next try at every look until the condition holds.
    template <typename Condition>
    bool AdvanceUntil(Condition condition)
    {
        return Eventually([&] {
            clock.Advance(kApiPingIntervalMs + 1);
            return condition();
        }, kWaitMs);
    }

    int ReconnectedPosts()
    {
        auto lock = ui.Locked();
        int count = 0;
        for (const auto& message : ui.posted)
            count += message.message == WM_COMMAND && message.wParam == kApiReconnectedCommand && message.lParam == 0;
        return count;
    }

    // The next try's time outlives a run of the thread; a later start keeps tests in one process apart.
    static ULONGLONG NextStart()
    {
        static ULONGLONG start = 0;
        return start += 1000000000;
    }

    platform::ManualClock clock {NextStart()};
    platform::ScopedClock useClock {clock};
};

TEST_F(ApiPingThreadTest, PingsEveryThirtySecondsUntilTheServiceAnswers)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(service.Fail("ping.php", "status500", 2));  // the first ping: two failed HTTP tries
    ShowCloudOffline();
    EXPECT_EQ(offlineNotice.shown, 1);
    ASSERT_TRUE(Eventually([this] { return service.Requests("ping.php").size() == 2; }, kWaitMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // idle steps: no try before 30 s
    EXPECT_EQ(service.Requests("ping.php").size(), 2u);
    EXPECT_TRUE(IsApiPingThreadRunning());
    EXPECT_EQ(ReconnectedPosts(), 0);

    clock.Advance(kApiPingIntervalMs + 1);
    ASSERT_TRUE(Eventually([this] { return ReconnectedPosts() == 1; }, kWaitMs));
    EXPECT_TRUE(Eventually([] { return !IsApiPingThreadRunning(); }, kWaitMs));
    const auto pings = service.Requests("ping.php");
    ASSERT_EQ(pings.size(), 3u);
    EXPECT_EQ(pings[2].body, "ping");
    EXPECT_EQ(service.Requests("apilogin.php").size(), 1u);  // the session was kept

    // A new run does not try before the previous run's next try is due.
    ShowCloudOffline();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(service.Requests("ping.php").size(), 3u);
    EXPECT_TRUE(IsApiPingThreadRunning());
}

TEST_F(ApiPingThreadTest, WithoutSessionLogsInWithTheStoredAccount)
{
    // The terminal started while the network was down.
    StoreAccount();
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(LogIn());
    ShowCloudOffline();
    ASSERT_TRUE(IsApiPingThreadRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the first try, refused

    ASSERT_TRUE(service.Up());
    clock.Advance(kApiPingIntervalMs + 1);
    ASSERT_TRUE(Eventually([this] { return ReconnectedPosts() == 1; }, kWaitMs));
    EXPECT_EQ(GetApiSession().GetUserId(), kUserId);
    EXPECT_EQ(GetApiSession().GetFields().baseUrl, service.BaseUrl());
    EXPECT_TRUE(service.Requests("ping.php").empty());
    EXPECT_TRUE(Eventually([] { return !IsApiPingThreadRunning(); }, kWaitMs));
}

TEST_F(ApiPingThreadTest, KeepsTryingWhileTheLoginFailsAndStopsWhenAsked)
{
    StoreAccount(kUserName, "falsch");
    ShowCloudOffline();
    ASSERT_TRUE(Eventually([this] { return service.Requests("apilogin.php").size() == 1; }, kWaitMs));
    ASSERT_TRUE(AdvanceUntil([this] { return service.Requests("apilogin.php").size() >= 2; }));
    EXPECT_TRUE(IsApiPingThreadRunning());
    EXPECT_TRUE(GetApiSession().IsEmpty());

    const auto start = std::chrono::steady_clock::now();
    StopApiPingThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(IsApiPingThreadRunning());
    EXPECT_EQ(ReconnectedPosts(), 0);
}

TEST_F(ApiPingThreadTest, StopAbortsAPingTheServiceDoesNotAnswer)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(service.Fail("ping.php", "slow", -1, 20000));
    ShowCloudOffline();
    ASSERT_TRUE(Eventually([this] { return service.Requests("ping.php").size() == 1; }, kWaitMs));

    const auto start = std::chrono::steady_clock::now();
    StopApiPingThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(IsApiPingThreadRunning());
    EXPECT_EQ(service.Requests("ping.php").size(), 1u) << "the stopped thread tries no more";
    EXPECT_EQ(ReconnectedPosts(), 0);
}

} // namespace
