/*
 * Drives a WebSocket client against a simulated live service and checks handshake, frames,
 * keep-alive, closing and reconnecting. The client works on its own connection thread and reports
 * through virtual callbacks, which a recording subclass turns into counters and a message list.
 * The simulator keeps a timed list of events, and the tests compare the gaps between them with the
 * configured pauses. Because both sides run concurrently, the tests wait for an event or a state
 * before they check what follows from it.
 */
#include "devices/live/WebSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/devices/LiveServiceSimulator.h"
#include "tests/devices/Within.h"
#include "tests/support/UnusedPort.h"

namespace {

using namespace std::chrono;

// Records what the connection thread reports.
class RecordingSocket : public WebSocket {
public:
    RecordingSocket()
    {
        // Short pauses let a test see several attempts quickly. Once the list is used up, its last
        // value repeats.
        SetReconnectPauses({100, 300, 600});
        SetConnectTimeout(2000);
    }
    // The connection thread calls the overrides below and fills m_messages, so it has to end while
    // this part of the object still exists. Some tests have closed the socket already, so Close
    // must also work a second time.
    ~RecordingSocket() override { Close(); }

    bool Start(const CString& host)
    {
        // Close empties the URL, so it is parsed anew for every start.
        m_url.Parse("ws://" + host + "/wss");
        return m_connectionThread.Start(&WebSocket::ConnectionThread, this);
    }

    std::vector<std::string> Messages()
    {
        // Returns a copy made under the lock, since the connection thread may append at the same
        // moment.
        std::lock_guard lock(m_lock);
        return m_messages;
    }
    // Counted on the connection thread and read by the test thread, hence atomic.
    std::atomic<int> connects { 0 };
    std::atomic<int> closings { 0 };
    std::atomic<int> closes { 0 };
    std::atomic<bool> refuseConnection { false };

protected:
    bool OnConnected() override
    {
        ++connects;
        // False turns down a connection whose handshake has succeeded. It has been counted in
        // connects by then.
        return !refuseConnection;
    }
    void OnMessage(const WebSocketFrame& message) override
    {
        std::lock_guard lock(m_lock);
        m_messages.emplace_back(message.payload.GetData(), message.payload.GetData() + message.payload.GetSize());
    }
    void OnClosing() override { ++closings; }
    void OnClosed() override { ++closes; }

private:
    std::mutex m_lock;
    std::vector<std::string> m_messages;
};

class WebSocketTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.Start()); }

    void Connect()
    {
        ASSERT_TRUE(m_socket.Start(m_service.Host()));
        // The simulator can record the opening before the client has processed the answer, so the
        // client's own state is awaited as well.
        ASSERT_TRUE(m_service.WaitFor("open"));
        ASSERT_TRUE(Within(seconds(2), [this] { return m_socket.GetState() == WebSocket::kOpen; }));
    }

    // Gaps between consecutive events of the kind.
    std::vector<long> Gaps(const std::string& kind)
    {
        // Events at 0, 100 and 400 ms give the gaps 100 and 300. Fewer than two events give an
        // empty list, so callers that index it first make sure of enough events.
        std::vector<long> gaps;
        const auto events = m_service.EventsOf(kind);
        for (size_t i = 1; i < events.size(); ++i)
            gaps.push_back(events[i].ms - events[i - 1].ms);
        return gaps;
    }

    LiveServiceSimulator m_service;
    // Declared after the service and therefore destroyed first: the client closes while the
    // simulator still runs.
    RecordingSocket m_socket;
};

TEST_F(WebSocketTest, OpensWithTheHandshakeAndExchangesMaskedText)
{
    Connect();
    const auto attempts = m_service.EventsOf("attempt");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].payload, "GET /wss HTTP/1.1|" + std::string(m_service.Host()));
    EXPECT_EQ(m_socket.connects, 1);

    // The simulator refuses frames that are not masked, so this also checks the mask.
    ASSERT_TRUE(m_socket.SendText("{\"hello\":1}"));
    ASSERT_TRUE(m_service.WaitFor("text"));
    EXPECT_EQ(m_service.EventsOf("text")[0].payload, "{\"hello\":1}");
    EXPECT_TRUE(m_service.EventsOf("error").empty());

    // Longer than 65535 bytes, so the frame needs the 64-bit form of the payload length.
    const std::string large(70000, 'z');
    ASSERT_TRUE(m_service.SendText("first"));
    ASSERT_TRUE(m_service.SendText(large));
    ASSERT_TRUE(Within(seconds(3), [this] { return m_socket.Messages().size() == 2; }));
    EXPECT_EQ(m_socket.Messages()[0], "first");
    EXPECT_EQ(m_socket.Messages()[1], large);
}

TEST_F(WebSocketTest, FragmentsAreJoinedAndPingsBetweenThemAnswered)
{
    Connect();
    ASSERT_TRUE(m_service.SendText("one-two-three", 3, true));
    ASSERT_TRUE(Within(seconds(3), [this] { return !m_socket.Messages().empty(); }));
    // One message, not three: the pieces are handed on only when joined, and the ping between them
    // does not end up in the text.
    EXPECT_EQ(m_socket.Messages(), std::vector<std::string> {"one-two-three"});
    ASSERT_TRUE(m_service.WaitFor("pong"));
    EXPECT_EQ(m_service.EventsOf("pong")[0].payload, "between");

    ASSERT_TRUE(m_service.Control("ping", "{\"payload\":\"abc\"}"));
    // The number is the total recorded so far, so 2 means one more pong than the first part
    // produced.
    ASSERT_TRUE(m_service.WaitFor("pong", 2));
    EXPECT_EQ(m_service.EventsOf("pong")[1].payload, "abc");
}

TEST_F(WebSocketTest, KeepAlivePingsGoOutAtTheInterval)
{
    m_socket.SetKeepAliveInterval(150);
    Connect();
    ASSERT_TRUE(m_service.WaitFor("ping", 3));
    for (const auto& ping : m_service.EventsOf("ping"))
        EXPECT_EQ(ping.payload, "dalvexm1");
    for (long gap : Gaps("ping")) {
        // The interval is 150 ms. The bounds leave 20 ms for timer inaccuracy below and much more
        // above for a busy machine.
        EXPECT_GE(gap, 130);
        EXPECT_LE(gap, 600);
    }
}

TEST_F(WebSocketTest, APingWithoutItsPongEndsTheConnectionAndTheNextFollowsAtOnce)
{
    m_socket.SetKeepAliveInterval(400);
    m_socket.SetPongWait(200);
    // Far longer than the 2 s allowed for the second opening below, so an opening in time proves
    // that no pause was made.
    m_socket.SetReconnectPauses({5000});
    Connect();
    // Answered pings keep the connection, however long.
    ASSERT_TRUE(m_service.WaitFor("ping", 4));
    EXPECT_EQ(m_service.EventsOf("end").size(), 0u);

    // The peer stops answering but keeps the TCP connection.
    ASSERT_TRUE(m_service.Control("mute"));
    ASSERT_TRUE(m_service.WaitFor("end", 1, 3000));
    // Muted just before a ping, the connection lasts about 200 ms more; muted just after one,
    // about 400 + 200 = 600 ms. The upper bound adds 900 ms of slack.
    const long silentFor = m_service.EventsOf("end")[0].ms - m_service.EventsOf("muted")[0].ms;
    EXPECT_GE(silentFor, 180);  // the pong wait after the next ping, which comes within one interval
    EXPECT_LE(silentFor, 1500);
    ASSERT_TRUE(m_service.WaitFor("open", 2, 2000)) << "not after the reconnect pause of 5 s";
    EXPECT_TRUE(Within(seconds(2), [this] { return m_socket.connects == 2; }));
}

TEST_F(WebSocketTest, AHandshakeAnswerWithAWrongAcceptIsAFailedAttempt)
{
    ASSERT_TRUE(m_service.Control("handshake", "{\"mode\":\"badaccept\"}"));
    ASSERT_TRUE(m_socket.Start(m_service.Host()));
    ASSERT_TRUE(m_service.WaitFor("attempt", 3, 5000));
    EXPECT_EQ(m_socket.connects, 0);
    // Gap 1 lies between the second and third attempts and so holds the second pause, 300 ms, less
    // 20 ms of tolerance.
    EXPECT_GE(Gaps("attempt")[1], 300 - 20) << "the pauses grow as after any failure";

    ASSERT_TRUE(m_service.Control("handshake", "{\"mode\":\"accept\"}"));
    EXPECT_TRUE(Within(seconds(3), [this] { return m_socket.GetState() == WebSocket::kOpen; }));
    EXPECT_EQ(m_socket.connects, 1);
}

TEST_F(WebSocketTest, ACloseFromTheServerIsAnsweredAndTheClientComesBack)
{
    Connect();
    ASSERT_TRUE(m_service.Control("close", "{\"mode\":\"frame\"}"));
    ASSERT_TRUE(m_service.WaitFor("close"));
    ASSERT_TRUE(m_service.WaitFor("open", 2));
    // A connection that had been open starts the pauses again at the first one.
    const auto ends = m_service.EventsOf("end");
    const auto opens = m_service.EventsOf("open");
    ASSERT_FALSE(ends.empty());
    ASSERT_GE(opens.size(), 2u);
    // The first pause is 100 ms; 20 ms are allowed for inaccuracy.
    EXPECT_GE(opens[1].ms - ends[0].ms, 80);
    EXPECT_LE(opens[1].ms - ends[0].ms, 2000);
    EXPECT_EQ(m_socket.connects, 2);
    EXPECT_EQ(m_socket.closes, 1);

    // Dropping TCP: the same.
    ASSERT_TRUE(m_service.Control("close", "{\"mode\":\"tcp\"}"));
    ASSERT_TRUE(m_service.WaitFor("open", 3));
    // Nothing of the old connection (the close answer) opens the new one.
    EXPECT_EQ(m_service.EventsOf("close").size(), 1u);
}

TEST_F(WebSocketTest, AFrameBeyondTheLimitEndsTheConnection)
{
    Connect();
    ASSERT_TRUE(m_service.Control("raw", "{\"hex\":\"827f7fffffffffffffff\"}"));
    ASSERT_TRUE(m_service.WaitFor("end"));
    ASSERT_TRUE(m_service.WaitFor("open", 2));
    // The oversized frame must not reach OnMessage, not even in part.
    EXPECT_TRUE(m_socket.Messages().empty());
}

TEST_F(WebSocketTest, CloseSendsACloseFrameAndEndsTheThreadWithinItsBound)
{
    Connect();
    const auto started = steady_clock::now();
    m_socket.Close();
    EXPECT_LT(steady_clock::now() - started, milliseconds(1500));
    EXPECT_FALSE(m_socket.GetConnectionThread().IsRunning());
    EXPECT_EQ(m_socket.GetState(), WebSocket::kClosed);
    // One orderly close reports each callback exactly once.
    EXPECT_EQ(m_socket.closings, 1);
    EXPECT_EQ(m_socket.closes, 1);
    EXPECT_TRUE(m_socket.GetUrl().GetHost().IsEmpty());
    ASSERT_TRUE(m_service.WaitFor("end"));
    EXPECT_EQ(m_service.EventsOf("close").size(), 1u);
}

TEST_F(WebSocketTest, RefusedHandshakesAreRetriedWithGrowingPausesWithoutGivingUp)
{
    ASSERT_TRUE(m_service.Control("handshake", "{\"mode\":\"403\"}"));
    ASSERT_TRUE(m_socket.Start(m_service.Host()));
    ASSERT_TRUE(m_service.WaitFor("attempt", 6, 5000));
    const std::vector<long> gaps = Gaps("attempt");
    // Six attempts have five gaps between them, one for each expected pause.
    ASSERT_GE(gaps.size(), 5u);
    // The three configured pauses, then the last one again for every further attempt.
    const long pauses[] = {100, 300, 600, 600, 600};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_GE(gaps[i], pauses[i] - 20) << i;
        EXPECT_LE(gaps[i], pauses[i] + 1500) << i;
    }
    EXPECT_EQ(m_service.EventsOf("rejected")[0].payload, "403");
    EXPECT_EQ(m_socket.connects, 0);
    // The state tells of the last attempt only; the thread goes on trying, as the later opening
    // shows.
    EXPECT_EQ(m_socket.GetState(), WebSocket::kFailed);

    ASSERT_TRUE(m_service.Control("handshake", "{\"mode\":\"accept\"}"));
    ASSERT_TRUE(m_service.WaitFor("open", 1, 3000));
}

TEST_F(WebSocketTest, AHandshakeWithoutAnswerFailsAfterTheConnectTimeout)
{
    ASSERT_TRUE(m_service.Control("handshake", "{\"mode\":\"silent\"}"));
    // Replaces the 2000 ms set by the constructor.
    m_socket.SetConnectTimeout(300);
    ASSERT_TRUE(m_socket.Start(m_service.Host()));
    ASSERT_TRUE(m_service.WaitFor("attempt", 2, 3000));
    // The connect time-out, then the first pause.
    ASSERT_FALSE(Gaps("attempt").empty());
    const long gap = Gaps("attempt")[0];
    // 300 ms of time-out and 100 ms of pause make 400, less 20 ms of tolerance.
    EXPECT_GE(gap, 380);
    EXPECT_LE(gap, 2500);
    EXPECT_EQ(m_socket.connects, 0);

    // A stop is seen while the answer is awaited. The time-out is a setting of a stopped client.
    m_socket.Close();
    m_socket.SetConnectTimeout(5000);
    ASSERT_TRUE(m_service.Control("handshake", "{\"mode\":\"silent\"}"));
    // The client kept retrying until Close, so the number of earlier attempts is not fixed and has
    // to be read before the new start.
    const size_t attempts = m_service.EventsOf("attempt").size();
    ASSERT_TRUE(m_socket.Start(m_service.Host()));
    ASSERT_TRUE(m_service.WaitFor("attempt", attempts + 1, 3000));
    const auto started = steady_clock::now();
    m_socket.Close();
    // With a time-out of 5 s, a close within 1 s shows that it interrupts the wait for the answer.
    EXPECT_LT(steady_clock::now() - started, milliseconds(1000));
    EXPECT_FALSE(m_socket.GetConnectionThread().IsRunning());
}

TEST_F(WebSocketTest, AConnectionItsOwnerRefusesCountsAsAFailedAttempt)
{
    // The handshake itself succeeds here, so the simulator records an opening for each attempt
    // although the client counts it as failed.
    m_socket.refuseConnection = true;
    ASSERT_TRUE(m_socket.Start(m_service.Host()));
    ASSERT_TRUE(m_service.WaitFor("open", 3, 5000));
    // Closed in order, and the pauses grow as for any other failure.
    EXPECT_GE(m_service.EventsOf("close").size(), 2u);
    const auto opens = m_service.EventsOf("open");
    ASSERT_GE(opens.size(), 3u);
    // About 300 ms against about 100 ms.
    EXPECT_GT(opens[2].ms - opens[1].ms, opens[1].ms - opens[0].ms);
    m_socket.refuseConnection = false;
    ASSERT_TRUE(m_service.WaitFor("open", 4, 3000));
    EXPECT_TRUE(Within(seconds(2), [this] { return m_socket.GetState() == WebSocket::kOpen; }));
}

TEST(WebSocket, ReachesAServiceThatComesUpLater)
{
    const int port = UnusedPort();
    RecordingSocket socket;
    ASSERT_TRUE(socket.Start(("127.0.0.1:" + std::to_string(port)).c_str()));
    // Refused at once, the attempts fall at about 0, 100 and 400 ms and the next at about 1000.
    // The check thus lands in the 600 ms pause, when the state is kFailed.
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(socket.GetConnectionThread().IsRunning());
    EXPECT_EQ(socket.GetState(), WebSocket::kFailed);

    SimulatorProcess service;
    ASSERT_TRUE(service.Start("live_service.py", {"--port", std::to_string(port)}));
    // No pause exceeds 600 ms, so 3 s leave room for several attempts after the service is up.
    EXPECT_TRUE(Within(seconds(3), [&socket] { return socket.GetState() == WebSocket::kOpen; }));
}

} // namespace
