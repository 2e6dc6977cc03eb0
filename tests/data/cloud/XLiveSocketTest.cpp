/*
 * Checks the socket that follows the changes of one cloud drive: how it subscribes, which messages
 * reach the main window, how it comes back after a lost connection and how the setting becomes an
 * address. The connection tests run against a simulated channel and a test clock, so minutes and
 * pauses pass without real waiting. StartAndSubscribe brings the connection up, and TakePosted
 * takes what the window was sent and empties the list for the next check. The socket knows its own
 * changes by the client id, whose making is tested last.
 */
#include "data/cloud/XLiveSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/cloud/CloudClientId.h"
#include "foundation/json/JsonMessages.h"
#include "foundation/json/XJsonValue.h"
#include "platform/Messages.h"
#include "tests/data/cloud/LiveChannelFixture.h"

namespace {

class XLiveSocketTest : public LiveChannelTest {
protected:
    void TearDown() override
    {
        // Stopped before the base fixture goes, because the service thread could otherwise still
        // post or log while that is being taken down.
        m_socket.Stop();
        LiveChannelTest::TearDown();
    }

    void StartAndSubscribe()
    {
        ASSERT_TRUE(m_socket.Start(42, "tok-7f3"));
        // The channel sees the request before the socket has handled the answer, so both are
        // waited for; IsSubscribed turns true only with the second.
        ASSERT_TRUE(m_channel.WaitFor("subscribe"));
        ASSERT_TRUE(Eventually([&] { return m_socket.IsSubscribed(); }));
    }

    // The changes posted to the main window so far, as JSON texts (taken: they are freed here).
    std::vector<std::string> TakePosted()
    {
        std::vector<std::string> changes;
        // The service thread may post at the same moment, so the list is read and cleared under
        // one lock and no message can slip in between.
        const auto lock = m_ui.Locked();
        for (const auto& message : m_ui.posted) {
            EXPECT_EQ(message.message, WM_JSON_REQUEST);
            EXPECT_EQ(message.wParam, JSON_CLOUD_CHANGE);
            const std::unique_ptr<XJsonValue> change = TakeJsonRequest(message.lParam);
            changes.push_back(change ? change->ToText().str() : "(taken before)");
        }
        m_ui.posted.clear();
        return changes;
    }

    // The extra members go in just before the closing brace and so have to start with a comma:
    // "other.1" with ",\"row\":7" gives {"from":"other.1","row":7}.
    static std::string Change(const std::string& from, const std::string& more = "")
    {
        return "{\"from\":" + WebSocketSimulator::Quote(from) + more + "}";
    }

    XLiveSocket m_socket;
};

TEST_F(XLiveSocketTest, SubscribesWithTheTokenThenPingsAtOnceAndEveryMinute)
{
    StartAndSubscribe();
    EXPECT_EQ(m_socket.GetUrl(), "wss://" + m_channel.Host());
    const auto attempts = m_channel.EventsOf("attempt");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].payload, "GET / HTTP/1.1|" + m_channel.Host().str());
    ASSERT_TRUE(m_channel.WaitFor("ping"));
    EXPECT_EQ(m_channel.EventsOf("ping").at(0).payload, "1");
    EXPECT_EQ(m_channel.EventsOf("subscribe").at(0).payload, "tok-7f3");
    EXPECT_LE(m_channel.EventsOf("subscribe")[0].ms, m_channel.EventsOf("ping")[0].ms);

    // Only the test clock moves. One millisecond past the interval makes the second ping due, and
    // its payload shows that the pings are counted up from 1.
    m_clock.Advance(XWebSocket::kPingIntervalMs + 1);
    ASSERT_TRUE(m_channel.WaitFor("ping", 2));
    EXPECT_EQ(m_channel.EventsOf("ping").at(1).payload, "2");

    const std::string log = Log();
    EXPECT_NE(log.find("<< {\"op\":\"subscribe\",\"token\":\"****\"}\n"), std::string::npos) << log;
    EXPECT_NE(log.find(">> {\"operation\": \"subscribe\"}\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("tok-7f3"), std::string::npos) << log;
}

TEST_F(XLiveSocketTest, PostsOnlyTheChangesOfItsDriveMadeByOtherClients)
{
    StartAndSubscribe();
    // This message and the three after it must each be dropped: a change made by this client, one
    // of drive 41, a binary message and a text that is no JSON.
    ASSERT_TRUE(m_channel.Publish("42", Change(GetCloudClientId().str())));
    ASSERT_TRUE(m_channel.Publish("41", Change("other.1")));
    ASSERT_TRUE(m_channel.Control("binary", "{\"hex\":\"7b7d\"}"));
    ASSERT_TRUE(m_channel.SendText("{not json"));
    // The last one in three frames with a ping between them, the channel as a text.
    ASSERT_TRUE(m_channel.SendText("{\"channelName\":\"42\",\"data\":" + Change("other.1", ",\"row\":7") + "}", 3, true));
    // Messages are handled in the order they were sent, so once the last one is posted the four
    // before it have been passed, and a wrongly accepted one would be in the list too.
    ASSERT_TRUE(Eventually([&] { return PostedCount() > 0; }));
    EXPECT_EQ(TakePosted(), std::vector<std::string>{"{\"from\":\"other.1\",\"row\":7}"});
}

TEST_F(XLiveSocketTest, HandlesChangesAndSubscriptionStates)
{
    SetLiveHost("");
    // Start fails without a live channel but still takes the drive number: the messages below are
    // matched against 42 although no thread runs.
    EXPECT_FALSE(m_socket.Start(42, "tok-7f3"));  // no live channel: nothing runs
    EXPECT_FALSE(m_socket.GetServiceThread().IsRunning());
    const std::string own = GetCloudClientId().str();
    // The cases run in order on one socket, so each starts with the subscription state the one
    // before left. A channel name is read by its leading number, so "42abc" counts as 42. An
    // unsubscribe for 41 changes nothing, while the one for 42 ends the subscription. A change
    // without a sender counts as another client's and is posted even then.
    const struct {
        std::string message;
        bool posted;
        bool subscribedAfter;
    } cases[] = {
        {"{\"operation\":\"subscribe\"}", false, true},
        {"{\"channelName\":42,\"data\":" + Change("other.1") + "}", true, true},
        {"{\"channelName\":\"42abc\",\"data\":" + Change("other.1") + "}", true, true},
        {"{\"channelName\":42,\"data\":" + Change(own) + "}", false, true},
        {"{\"channelName\":41,\"data\":" + Change("other.1") + ",\"operation\":\"unsubscribe\"}", false, true},
        {"{\"channelName\":42,\"operation\":\"unsubscribe\"}", false, false},
        {"{\"channelName\":42,\"data\":{}}", true, false},
        {"{\"operation\":\"error\"}", false, false},
    };
    for (const auto& c : cases) {
        XJsonValue message;
        ASSERT_TRUE(message.Parse(c.message.c_str())) << c.message;
        m_socket.HandleMessage(message);
        EXPECT_EQ(TakePosted().size(), c.posted ? 1u : 0u) << c.message;
        EXPECT_EQ(m_socket.IsSubscribed(), c.subscribedAfter) << c.message;
    }
}

TEST_F(XLiveSocketTest, ALostConnectionIsOpenedAgainAtOnceARefusedOneAfterTenSeconds)
{
    StartAndSubscribe();
    // A pause of the service shows up as time on the test clock, so an unchanged clock proves that
    // neither reconnection waited. The first loss comes with a close frame, the second without
    // one.
    const ULONGLONG start = m_clock.NowMs();
    ASSERT_TRUE(m_channel.Control("close", "{\"mode\":\"frame\"}"));
    ASSERT_TRUE(m_channel.WaitFor("subscribe", 2));
    ASSERT_TRUE(m_channel.Control("close", "{\"mode\":\"tcp\"}"));
    ASSERT_TRUE(m_channel.WaitFor("subscribe", 3));
    EXPECT_EQ(m_clock.NowMs(), start) << "a reconnection waited";
    EXPECT_EQ(m_channel.EventsOf("subscribe").at(2).payload, "tok-7f3");

    // The refusal applies to new handshakes only, so the open connection has to be cut before the
    // socket meets it.
    ASSERT_TRUE(m_channel.Control("handshake", "{\"mode\":\"403\"}"));
    ASSERT_TRUE(m_channel.Control("close", "{\"mode\":\"tcp\"}"));
    ASSERT_TRUE(m_channel.WaitFor("rejected", 3));
    EXPECT_TRUE(m_socket.Stop());
    EXPECT_FALSE(m_socket.IsSubscribed());
    // The first attempt after the loss at once, then one pause of ten seconds after each refusal
    // (the last one cut short by the stop).
    const ULONGLONG refusals = m_channel.EventsOf("rejected").size();
    const ULONGLONG waited = m_clock.NowMs() - start;
    // With three refusals, for example, the clock must have moved by 20 to 30 seconds: two full
    // pauses, and a third that the stop may have ended early.
    EXPECT_GE(waited, (refusals - 1) * XWebSocket::kRetryPauseMs);
    EXPECT_LE(waited, refusals * XWebSocket::kRetryPauseMs);
}

TEST_F(XLiveSocketTest, TheServiceAddressComesFromTheSetting)
{
    const struct {
        const char* setting;
        const char* url;
    } cases[] = {
        {"", ""},
        {"  ", ""},
        {"live.example", "wss://live.example"},
        {" live.example:8443 ", "wss://live.example:8443"},
        {"WSS://Live.Example", "WSS://Live.Example"},
        {"ws://127.0.0.1:9000", "ws://127.0.0.1:9000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XLiveSocket::MakeServiceUrl(c.setting), c.url) << c.setting;
}

TEST(CloudClientId, IsMadeOnceWhicheverThreadAsksFirst)
{
    // The vector has its full size before the threads start and each thread writes its own
    // element, so the elements need no lock.
    std::vector<std::string> ids(8);
    std::vector<std::thread> threads;
    for (std::string& id : ids)
        threads.emplace_back([&id] { id = GetCloudClientId().str(); });
    for (std::thread& thread : threads)
        thread.join();
    // Eight equal texts collapse to one entry in the set; a second id made in a race would give
    // two.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    EXPECT_EQ(GetCloudClientId().str(), ids[0]);
    EXPECT_TRUE(std::regex_match(ids[0], std::regex(R"(.*\.[0-9]{1,4})"))) << ids[0];
}

} // namespace
