/*
 * Drives the web-socket service against simulated servers and checks it from both ends: by the
 * events a server saw, and by the log and the messages on this side. The service runs in its own
 * thread, so the tests wait for a condition instead of looking once, and they move the test clock
 * along where a time-out or a pause has to run out. RecordingSocket collects the handed-over texts
 * under a lock. The cases cover failed attempts and their repetition, certificates, changing the
 * server, dropped messages, stopping and the log file's life.
 */
#include "data/cloud/XWebSocket.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/SyncObjects.h"
#include "tests/data/cloud/LiveChannelFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/UnusedPort.h"

namespace {

// Keeps the texts it is handed.
class RecordingSocket : public XWebSocket {
public:
    // The thread calls OnMessage, which uses the members of this class, so it has to end here. By
    // the time the base destructor runs, the list and its lock are already gone.
    ~RecordingSocket() override { Stop(); }

    std::vector<std::string> Messages()
    {
        // A copy is handed out under the lock, since the service thread may add a message at any
        // moment.
        std::lock_guard lock(m_lock);
        return m_messages;
    }
    // Holding this lock keeps the service thread from taking anything out of the send queue.
    CMutex& QueueLock() { return GetSendQueue().GetMutex(); }

protected:
    void OnMessage(const CString& text) override
    {
        std::lock_guard lock(m_lock);
        m_messages.push_back(text.str());
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_messages;
};

class XWebSocketTest : public LiveChannelTest {
protected:
    // The number of opens is the channel's total so far, not the new ones. The socket's own flag
    // is waited for as well, because the server can see the connection before the service thread
    // has set it.
    void ConnectAndWaitOpen(XWebSocket& socket, LiveChannelSimulator& channel, const CString& url, size_t opens = 1)
    {
        ASSERT_TRUE(socket.Connect(url));
        ASSERT_TRUE(channel.WaitFor("open", opens));
        ASSERT_TRUE(Eventually([&] { return socket.IsConnected(); }));
    }
    // Moves the test clock along while waiting, so that time-outs and pauses run out.
    bool WaitForLogAdvancing(const std::string& text, size_t count, size_t from)
    {
        return Eventually(
            [&] {
                // Every look moves the clock by 250 ms, so a time-out of 5000 ms has run out after
                // 20 looks.
                m_clock.Advance(250);
                // The start is held within the log's length, because substr throws for a position
                // past the end.
                return Count(Log().substr(std::min(from, Log().size())), text) >= count;
            },
            10000);
    }
};

TEST_F(XWebSocketTest, EveryKindOfFailedAttemptIsLoggedAndTriedAgain)
{
    // Nobody listens on this port, so the system refuses the connection at once.
    const std::string refused = "ws://127.0.0.1:" + std::to_string(UnusedPort());
    const struct {
        const char* mode;  // the channel's handshake; nullptr: nobody listens
        std::string entry;
    } cases[] = {
        {nullptr, "-- Connect failed: " + refused + "\nConnection refused"},
        {"403", "-- invalid response statuscode 403\nForbidden"},
        {"badaccept", "-- Handshake failed\nthe answer does not carry the accept value of the key sent"},
        {"close", "-- Get '' failed\nthe connection was closed without an answer"},
        {"garbage", "-- Get '' failed\nthe answer is no HTTP answer"},
        {"silent", "-- Get '' failed\nno answer within 5000 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "refused");
        if (c.mode) {
            ASSERT_TRUE(m_channel.Control("handshake", ("{\"mode\":\"" + std::string(c.mode) + "\"}").c_str()));
        }
        // The search starts at the log's present end, so entries of the cases before cannot be
        // counted for this one.
        const size_t from = Log().size();
        XWebSocket socket;
        ASSERT_TRUE(socket.Connect(c.mode ? ChannelUrl() : CString(refused.c_str())));
        // The second entry is the proof of the repetition: it can come only after the pause that
        // follows the first failure.
        EXPECT_TRUE(WaitForLogAdvancing(c.entry, 2, from)) << Log().substr(from);
        EXPECT_TRUE(socket.Stop());
        EXPECT_FALSE(socket.IsConnected());
        const std::string run = Log().substr(from);
        EXPECT_EQ(run.find("-- WebSocket connected"), std::string::npos);
        // A stop while the attempts still fail ends the log with this entry; after an open
        // connection it is "-- WebSocket-Service stopped" instead.
        EXPECT_NE(run.find("-- WebSocket-Service abortet\n"), std::string::npos);
    }
}

TEST_F(XWebSocketTest, CertificatesAreCheckedAndPlainWebSocketsOnlyWhenNamed)
{
    // Three servers stand beside the fixture's own channel: one without TLS, one whose certificate
    // is not trusted, and one whose certificate is for another host name.
    LiveChannelSimulator plain;
    ASSERT_TRUE(plain.Start());
    LiveChannelSimulator untrusted;
    ASSERT_TRUE(untrusted.Start(m_certs.untrustedCert, m_certs.untrustedKey));
    LiveChannelSimulator wrongName;
    ASSERT_TRUE(wrongName.Start(m_certs.wrongNameCert, m_certs.wrongNameKey));
    const std::string port = std::to_string(m_channel.Port());
    // The first case reaches the fixture's channel as "localhost" rather than by the address the
    // simulator gives, so the certificate has to hold for that name too. The last asks for TLS
    // where none is spoken, which must fail and not fall back to a plain connection.
    const struct {
        const char* what;
        LiveChannelSimulator& channel;
        CString url;
        const char* error;  // nullptr: the connection opens
    } cases[] = {
        {"host name checked", m_channel, CString("wss://localhost:") + port.c_str(), nullptr},
        {"plain when named", plain, "ws://" + plain.Host(), nullptr},
        {"untrusted", untrusted, "wss://" + untrusted.Host(), "certificate is not accepted"},
        {"another host's", wrongName, "wss://" + wrongName.Host(), "certificate is not accepted"},
        {"TLS to a plain server", plain, "wss://" + plain.Host(), "TLS handshake"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t from = Log().size();
        // The plain server takes part in two cases, so its opens are counted from here and not
        // from zero.
        const size_t opens = c.channel.EventsOf("open").size();
        XWebSocket socket;
        ASSERT_TRUE(socket.Connect(c.url));
        if (!c.error) {
            EXPECT_TRUE(c.channel.WaitFor("open", opens + 1));
            EXPECT_TRUE(Eventually([&] { return socket.IsConnected(); }));
        } else {
            EXPECT_TRUE(WaitForLogAdvancing("-- Connect failed: " + c.url.str() + "\n", 2, from));
            EXPECT_NE(Log().find(c.error, from), std::string::npos) << Log().substr(from);
            // The attempt ended before a web socket was opened, so nothing could be sent to a
            // server that failed the check.
            EXPECT_EQ(c.channel.EventsOf("open").size(), opens);
        }
        EXPECT_TRUE(socket.Stop());
    }
}

TEST_F(XWebSocketTest, ConnectWhileConnectedStopsFirstAndDropsWhatWasQueued)
{
    LiveChannelSimulator other;
    ASSERT_TRUE(other.Start(m_certs.serverCert, m_certs.serverKey));
    RecordingSocket socket;
    ConnectAndWaitOpen(socket, m_channel, ChannelUrl());
    {
        // Held, the queue keeps what is sent until the new connection starts.
        CSingleLock hold(&socket.QueueLock());
        // This thread holds the lock, so Send and Connect below still get through, while the
        // service thread cannot take "old" from the queue before the first connection ends.
        ASSERT_TRUE(hold.Lock(1000));
        ASSERT_TRUE(socket.Send("old"));
        ASSERT_TRUE(socket.Connect("wss://" + other.Host()));
    }
    EXPECT_EQ(socket.GetUrl(), "wss://" + other.Host());
    ASSERT_TRUE(m_channel.WaitFor("end"));
    // The first server is left with a regular close frame, code 1000 with a reason, and not by a
    // cut connection.
    EXPECT_EQ(m_channel.EventsOf("close").at(0).payload, "1000 Closing this websocket");
    ASSERT_TRUE(other.WaitFor("open"));
    ASSERT_TRUE(socket.Send("new"));
    ASSERT_TRUE(other.WaitFor("text"));
    EXPECT_EQ(other.EventsOf("text").at(0).payload, "new");
    // The second server's first text is "new" and the first server got none, so "old" was dropped
    // and not carried over.
    EXPECT_TRUE(m_channel.EventsOf("text").empty());
    EXPECT_EQ(Count(Log(), "-- WebSocket-Service stopped\n"), 1u);
    EXPECT_EQ(Count(Log(), "-- WebSocket-Service startet\n"), 2u);
    // The log marks a sent text with "<<". A single one shows that "old" did not go out before the
    // change of server either.
    EXPECT_EQ(Count(Log(), "<< "), 1u);
}

TEST_F(XWebSocketTest, WhileDisabledMessagesAreNeitherLoggedNorHandled)
{
    RecordingSocket socket;
    ConnectAndWaitOpen(socket, m_channel, ChannelUrl());
    // Disabling does not close the connection: the thread goes on reading and answering pings, and
    // only the texts are thrown away.
    socket.SetDisabled(true);
    ASSERT_TRUE(m_channel.SendText("while disabled"));
    // The pong comes once everything before the ping has been read.
    ASSERT_TRUE(m_channel.Control("ping", "{\"payload\":\"sync\"}"));
    ASSERT_TRUE(m_channel.WaitFor("pong"));
    EXPECT_EQ(m_channel.EventsOf("pong").at(0).payload, "sync");
    socket.SetDisabled(false);
    ASSERT_TRUE(m_channel.SendText("in three parts", 3, true));
    ASSERT_TRUE(Eventually([&] { return !socket.Messages().empty(); }));
    // The three frames arrive as one text in spite of the ping between them, and the text sent
    // while disabled is not delivered afterwards.
    EXPECT_EQ(socket.Messages(), std::vector<std::string>{"in three parts"});
    EXPECT_EQ(Log().find(">> while disabled"), std::string::npos);
    EXPECT_NE(Log().find(">> in three parts\n"), std::string::npos);
}

TEST_F(XWebSocketTest, BinaryAndOversizedMessagesAreDropped)
{
    RecordingSocket socket;
    ConnectAndWaitOpen(socket, m_channel, ChannelUrl());
    ASSERT_TRUE(m_channel.Control("binary", "{\"hex\":\"7b7d\"}"));
    ASSERT_TRUE(m_channel.SendText("text"));
    // The binary message was sent first, so once the text is here it has been passed without
    // reaching OnMessage.
    ASSERT_TRUE(Eventually([&] { return !socket.Messages().empty(); }));
    EXPECT_EQ(socket.Messages(), std::vector<std::string>{"text"});

    // A frame that announces more than 16 MiB ends the connection; the next one opens at once.
    ASSERT_TRUE(m_channel.Control("raw", "{\"hex\":\"827f0000000001000001\"}"));
    // The length field of that frame, 0000000001000001, is 16777217, one byte more than 16 MiB.
    // The header alone ends the connection, with no content sent, and the test clock needs no push
    // before the second open.
    ASSERT_TRUE(m_channel.WaitFor("open", 2));
    EXPECT_EQ(socket.Messages().size(), 1u);
}

TEST_F(XWebSocketTest, StopEndsTheServiceWithinItsBoundAndLogsIt)
{
    XWebSocket socket;
    EXPECT_TRUE(socket.Stop());  // nothing runs
    ConnectAndWaitOpen(socket, m_channel, ChannelUrl());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(socket.Stop());
    // The bound is measured in real time, since the wait for the thread to end is not one the test
    // clock should shorten.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(XWebSocket::kStopWaitMs));
    EXPECT_FALSE(socket.GetServiceThread().IsRunning());
    EXPECT_FALSE(socket.IsConnected());
    const std::string log = Log();
    // The entries are searched for as one text, which also proves their order and that nothing was
    // logged between them.
    EXPECT_NE(log.find("-- WebSocket-Service startet\n-- WebSocket connected "), std::string::npos) << log;
    EXPECT_NE(log.find("-- WebSocket closed\n-- WebSocket-Service stopped\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("closing aborted"), std::string::npos) << log;
}

#ifdef WS_LOG_WRITER
// The log is emptied once in the life of a process, so this cannot be seen from within the test
// program. A small helper program is run twice on the same folder instead; it starts the service,
// stops it and logs the text given.
TEST_F(XWebSocketTest, TheFirstEntryOfAProcessEmptiesTheLog)
{
    const std::string url = "ws://127.0.0.1:" + std::to_string(UnusedPort());
    ASSERT_EQ(RunCommand({WS_LOG_WRITER, m_folder.string(), url, "first run"}), 0);
    ASSERT_NE(Log().find("first run"), std::string::npos);
    ASSERT_EQ(RunCommand({WS_LOG_WRITER, m_folder.string(), url, "second run"}), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("first run"), std::string::npos) << log;
    // Position 0: the second run's first entry stands at the very start, with nothing of the first
    // run before it.
    EXPECT_EQ(log.find("-- WebSocket-Service startet\n"), 0u) << log;
    EXPECT_EQ(Count(log, "-- WebSocket-Service startet\n"), 1u);
    // Within a run, entries are appended.
    EXPECT_EQ(log.rfind("\nsecond run\n"), log.size() - 12) << log;
}
#endif

} // namespace
