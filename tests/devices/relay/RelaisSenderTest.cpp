/*
 * Checks the sender that passes relay states on from a thread of its own: retries after a failure,
 * replacement of waiting states by the newest one, and a quick stop in the middle of a request.
 * Submit returns a ticket, and WaitForAttempt reports with it how sending went for that state or a
 * newer one. In most tests a scripted relay records the masks and blocks or fails on demand; the
 * last one sends a real web request to a simulator process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/relay/RelaisSender.h"
#include "devices/relay/WebRelay.h"
#include "tests/devices/PortFixture.h"
#include "tests/support/SimulatorProcess.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// A relay that fails as often as told and can be held in the middle of a send.
class ScriptedRelay {
public:
    bool Send(const RelaisOutput& output)
    {
        std::unique_lock guard(m_lock);
        // The mask is recorded and announced before the hold, so WaitForSends can return while
        // this send is still in progress. Waiting gives up the lock, which lets the test call
        // Release and Masks meanwhile.
        m_masks.push_back(output.mask);
        m_changed.notify_all();
        m_changed.wait(guard, [&] { return !m_held; });
        if (m_failures > 0) {
            --m_failures;
            return false;
        }
        return true;
    }

    void FailNext(int count)
    {
        std::lock_guard guard(m_lock);
        // Replaces the remaining count, so FailNext(0) ends a running series of failures.
        m_failures = count;
    }
    void Hold()
    {
        std::lock_guard guard(m_lock);
        m_held = true;
    }
    void Release()
    {
        {
            // The flag changes under the lock, otherwise a Send that has just tested it could miss
            // the notification and stay blocked.
            std::lock_guard guard(m_lock);
            m_held = false;
        }
        m_changed.notify_all();
    }
    std::vector<BYTE> Masks()
    {
        std::lock_guard guard(m_lock);
        // Returns a copy, because the sender's thread may append to the list at the same time.
        return m_masks;
    }
    bool WaitForSends(size_t count)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(3), [&] { return m_masks.size() >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<BYTE> m_masks;
    int m_failures = 0;
    bool m_held = false;
};

RelaisOutput Mask(BYTE mask)
{
    RelaisOutput output;
    output.mask = mask;
    return output;
}

struct RelaisSenderTest : ::testing::Test {
    // Declared before the sender, whose function refers to it: members are destroyed in reverse
    // order, so the sender goes first.
    ScriptedRelay relay;
    RelaisSender sender {[this](const RelaisOutput& output) { return relay.Send(output); }, 20};
};

TEST_F(RelaisSenderTest, FailedStateIsSentAgainUntilItGoesThrough)
{
    relay.FailNext(3);
    const uint64_t ticket = sender.Submit(Mask(0x05));
    EXPECT_FALSE(sender.WaitForAttempt(ticket, 3000)) << "the first try failed";
    ASSERT_TRUE(relay.WaitForSends(4));
    // WaitForSends sees the start of the fourth send, not its end, so the test also waits until
    // the sender has nothing left to do.
    ASSERT_TRUE(Eventually([&] { return !sender.IsBusy(); }));
    EXPECT_EQ(relay.Masks(), (std::vector<BYTE>{5, 5, 5, 5}));
    // A time-out of 0 is enough here. The same ticket that reported the failed first try now
    // reports the later success.
    EXPECT_TRUE(sender.WaitForAttempt(ticket, 0));
}

TEST_F(RelaisSenderTest, NewestStateReplacesThoseNotSentYetWithoutWaitingForTheRelay)
{
    relay.Hold();
    sender.Submit(Mask(0x01));
    ASSERT_TRUE(relay.WaitForSends(1));
    const auto before = SteadyClock::now();
    sender.Submit(Mask(0x03));
    const uint64_t last = sender.Submit(Mask(0x07));
    EXPECT_LT(SteadyClock::now() - before, std::chrono::milliseconds(2000)) << "Submit waits for no send (the relay is held)";
    // The relay still holds mask 1, so the newest state has not been tried within the 50 ms. A
    // false result can thus mean "not tried yet" as well as "failed".
    EXPECT_FALSE(sender.WaitForAttempt(last, 50));
    relay.Release();
    EXPECT_TRUE(sender.WaitForAttempt(last, 3000));
    EXPECT_EQ(relay.Masks(), (std::vector<BYTE>{1, 7}));
}

TEST_F(RelaisSenderTest, FailedStateIsDroppedForANewerOne)
{
    relay.FailNext(1000);
    sender.Submit(Mask(0x01));
    ASSERT_TRUE(relay.WaitForSends(2));
    // From here until the next Submit, a retry of mask 1 may still go through. That is why only
    // the last mask is compared below, not the whole list.
    relay.FailNext(0);
    const uint64_t ticket = sender.Submit(Mask(0x00));
    EXPECT_TRUE(sender.WaitForAttempt(ticket, 3000));
    ASSERT_TRUE(Eventually([&] { return !sender.IsBusy(); }));
    const std::vector<BYTE> masks = relay.Masks();
    EXPECT_EQ(masks.back(), 0x00);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(relay.Masks().size(), masks.size()) << "nothing is retried once the newest state went through";
}

TEST(RelaisSenderStopTest, DestroyingTheSenderAbortsAWebRelayRequestUnderWay)
{
    SimulatorProcess relay;
    ASSERT_TRUE(relay.Start("web_relay.py", {"--silent"}));
    const CString url = WebRelayUrl(("127.0.0.1:" + std::to_string(relay.Port())).c_str(), 0x01);
    std::atomic<int> sends {0};
    auto sender = std::make_unique<RelaisSender>([&](const RelaisOutput&) {
        // Counted before the request begins, so a count of 1 does not yet mean that the relay has
        // been contacted. The pause further down gives the request time to get there.
        ++sends;
        CString reply;
        return WebRelayGet(url, reply, "pelzo");
    });
    sender->Submit(Mask(0x01));
    ASSERT_TRUE(Eventually([&] { return sends == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the request waits for its answer

    const auto start = SteadyClock::now();
    // The destructor has to break off the request and end the thread. The count staying at 1 shows
    // that the aborted send is not tried again.
    sender.reset();
    EXPECT_LT(SteadyClock::now() - start, std::chrono::milliseconds(1500)) << "not left to the relay's 3 s time-out";
    EXPECT_EQ(sends, 1);
}

} // namespace
