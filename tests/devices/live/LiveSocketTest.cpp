/*
 * Drives LiveSocket against a simulated live service: connect, log in, subscribe with the token
 * received, then post each event of the own channel to the main window as WM_LIVE_DATA. The socket
 * works on a connection thread of its own, so the tests poll for a state or for an event recorded
 * by the simulator before they compare. A posted event is a JsonValue on the heap whose pointer
 * travels in the message, and the fixture deletes those left over. The remaining tests cover
 * retries after failures, reuse of the token and how long closing takes.
 */
#include "devices/live/LiveSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/webapi/ApiSession.h"
#include "devices/live/LiveServiceSettings.h"
#include "devices/Stammdaten.h"
#include "foundation/json/JsonValue.h"
#include "platform/Messages.h"
#include "tests/devices/LiveServiceSimulator.h"
#include "tests/devices/Within.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/FakeUiServices.h"

namespace {

using namespace std::chrono;

// Shortens the pauses between attempts to fractions of a second so the retry tests finish quickly.
// They are set in the constructor, before Connect can start the thread, and they must grow,
// because one test compares the gaps between logins.
class QuickLiveSocket : public LiveSocket {
public:
    QuickLiveSocket()
    {
        SetReconnectPauses({100, 300, 600});
        SetConnectTimeout(2000);
    }
};

class LiveSocketTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        // The service starts first, since its host goes into the settings that Connect reads. The
        // number 123 in the session is the channel whose events the socket accepts.
        ASSERT_TRUE(m_service.Start());
        CUniStammdaten store;
        store.WriteGlobal(kLiveServiceHostKey, m_service.Host());
        Stammdaten account;
        account.SetUser("studio");
        account.SetPw("geheim");
        GetApiSession().SetFields({"http://api.test", 123, "0123456789abcdef0123456789abcdef"});
    }
    void TearDown() override
    {
        // Clearing the flag first spares each test the wait in Close for the service to end the
        // subscription.
        m_socket.SetSubscribed(false);
        m_socket.Close();
        // With the socket closed nothing is posted any more, so the list can be walked. The
        // messages hold bare pointers that no window has taken over, and each is deleted here.
        for (const auto& message : m_ui.posted)
            if (message.message == WM_LIVE_DATA)
                delete reinterpret_cast<JsonValue*>(message.lParam);
        GetApiSession().Clear();
        SettingsFolderTest::TearDown();
    }

    void Subscribe()
    {
        ASSERT_TRUE(m_socket.Connect());
        // Two waits are needed: the service having seen the request does not yet mean that the
        // socket has handled the reply.
        ASSERT_TRUE(m_service.WaitFor("subscribe"));
        ASSERT_TRUE(Within(seconds(20), [this] { return m_socket.IsSubscribed(); }));
    }

    // The "op" of every event posted so far.
    std::vector<std::string> PostedTags()
    {
        std::vector<std::string> tags;
        // The connection thread may be posting at this moment, so the list is read under its lock.
        // The events stay in place and can be read again.
        const auto lock = m_ui.Locked();
        for (const auto& message : m_ui.posted) {
            EXPECT_EQ(message.message, WM_LIVE_DATA);
            EXPECT_EQ(message.wParam, 0u);
            tags.push_back(reinterpret_cast<JsonValue*>(message.lParam)->Get("op").GetText().str());
        }
        return tags;
    }

    // The channel is inserted as it is, so the caller decides whether it is a JSON number, 123, or
    // a text, "123".
    static std::string Event(const std::string& channel, const std::string& tag)
    {
        return "{\"channelName\":" + channel + ",\"data\":{\"from\":\"KASSE-9\",\"class\":\"nfc\",\"op\":\"" + tag +
               "\",\"ids\":[\"abc\"]}}";
    }

    platform::ScopedFakeUi m_ui;
    LiveServiceSimulator m_service;
    QuickLiveSocket m_socket;
};

TEST_F(LiveSocketTest, LogsInSubscribesAndPostsTheEventsOfItsChannel)
{
    Subscribe();
    ASSERT_EQ(m_service.EventsOf("login").size(), 1u);
    // The password "geheim" reaches the service as 32 hex digits, not as typed.
    EXPECT_EQ(m_service.EventsOf("login")[0].payload, "studio e8636ea013e682faf61f56ce1cb1ab5c");
    EXPECT_EQ(m_service.EventsOf("subscribe")[0].payload, "token-1");
    EXPECT_TRUE(m_socket.IsConnected());

    // The channel matches as the number 123 or as exactly the text "123"; a sign, a blank, a
    // decimal or extra letters make it another channel. An entry without data and one that is not
    // JSON are skipped without ending the connection.
    const std::string messages[] = {
        Event("123", "number"),
        Event("\"123\"", "text"),
        Event("\"124\"", "other channel"),
        Event("\"123abc\"", "channel 123abc"),  // the whole name is the number, not its start
        Event("\" 123\"", "leading blank"),
        Event("\"+123\"", "sign"),
        Event("123.5", "decimal"),
        Event("\"\"", "empty"),
        "{\"channelName\":123}",
        "{not json",
        Event("123", "fragmented"),
    };
    // The last message is sent in three pieces and has to be put together before it is parsed.
    for (const std::string& message : messages)
        ASSERT_TRUE(m_service.SendText(message, message.find("fragmented") != std::string::npos ? 3 : 1));
    // Messages are handled in the order sent, so once the last one is posted, the ones before it
    // have been dealt with. The short pause afterwards gives a surplus event time to show up.
    ASSERT_TRUE(Within(seconds(20), [this] { return PostedTags().size() >= 3; }));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(PostedTags(), (std::vector<std::string> {"number", "text", "fragmented"}));
    const auto* posted = reinterpret_cast<JsonValue*>(m_ui.posted[0].lParam);
    EXPECT_EQ(posted->Get("ids").At(0).GetText(), "abc");
    EXPECT_EQ(posted->Get("from").GetText(), "KASSE-9");

    // Without a main window the event is freed here (the leak check would see it otherwise).
    m_ui.hasMainWindow = false;
    ASSERT_TRUE(m_service.SendText(Event("123", "undelivered")));
    // Nothing observable marks the end of handling an event that is thrown away, so a fixed pause
    // has to do.
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(PostedTags().size(), 3u);
    EXPECT_TRUE(m_socket.IsSubscribed());
}

TEST_F(LiveSocketTest, TheServiceSetsAndWithdrawsTheSubscription)
{
    Subscribe();
    // Each step starts from the state the previous one left. "SUBSCRIBE" keeps the flag false
    // because the operation is compared exactly, and the last row shows that an operation counts
    // even when a channel is named beside it.
    const struct {
        const char* message;
        bool subscribed;
    } steps[] = {
        {"{\"operation\":\"unsubscribe\"}", false},
        {"{\"operation\":\"SUBSCRIBE\"}", false},
        {"{\"operation\":\"subscribe\"}", true},
        {"{\"channelName\":123,\"operation\":\"unsubscribe\"}", false},
    };
    size_t handled = 0;
    for (const auto& step : steps) {
        ASSERT_TRUE(m_service.SendText(step.message));
        // A marker behind it: once it is posted, the step before was handled.
        ASSERT_TRUE(m_service.SendText(Event("123", "marker")));
        ++handled;
        // The count equals the number of markers, which also shows that the operation messages
        // themselves are not posted as events.
        ASSERT_TRUE(Within(seconds(20), [&] { return PostedTags().size() == handled; }));
        EXPECT_EQ(m_socket.IsSubscribed(), step.subscribed) << step.message;
    }
    EXPECT_TRUE(m_socket.IsConnected());
}

TEST_F(LiveSocketTest, AFailedLoginClosesTheConnectionAndTriesAgain)
{
    for (const char* mode : {"fail", "notoken", "error500"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(m_service.Control("login", CString("{\"mode\":\"") + mode + "\"}"));
        // The simulator's record grows across the modes, so each round counts from where the last
        // one ended.
        const size_t logins = m_service.EventsOf("login").size();
        ASSERT_TRUE(m_socket.Connect());
        ASSERT_TRUE(m_service.WaitFor("login", logins + 3, 20000));
        // This holds across the loop because the modes that do succeed run after it.
        EXPECT_TRUE(m_service.EventsOf("subscribe").empty());
        EXPECT_FALSE(m_socket.IsConnected());
        // Each connection was closed in order; the pauses between them grow.
        EXPECT_GE(m_service.EventsOf("close").size(), 2u);
        const auto tries = m_service.EventsOf("login");
        // Compares the two gaps between three logins. With the pauses above, the second gap should
        // be about 300 ms against about 100 ms for the first.
        EXPECT_GT(tries[logins + 2].ms - tries[logins + 1].ms, tries[logins + 1].ms - tries[logins].ms);
        // Ends the retries, since Connect refuses to start while the connection thread is still
        // running.
        m_socket.Close();
    }
    // The service may report success in two forms, and both must lead to a subscription.
    for (const char* mode : {"successtext", "successtrue"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(m_service.Control("login", CString("{\"mode\":\"") + mode + "\"}"));
        const size_t subscriptions = m_service.EventsOf("subscribe").size();
        ASSERT_TRUE(m_socket.Connect());
        ASSERT_TRUE(m_service.WaitFor("subscribe", subscriptions + 1, 20000));
        m_socket.SetSubscribed(false);
        m_socket.Close();
    }
}

TEST_F(LiveSocketTest, WithoutAStoredAccountNothingIsAskedAndItKeepsTrying)
{
    Stammdaten().SetUser("");
    ASSERT_TRUE(m_socket.Connect());
    // Three openings show that the socket hangs up and comes back, although there is no account to
    // log in with.
    ASSERT_TRUE(m_service.WaitFor("open", 3, 20000));
    EXPECT_TRUE(m_service.EventsOf("login").empty());
    EXPECT_TRUE(m_service.EventsOf("subscribe").empty());

    // Stored through another object while the socket keeps trying. The next attempt has to read
    // the account afresh, without a new Connect.
    Stammdaten().SetUser("studio");
    ASSERT_TRUE(m_service.WaitFor("subscribe", 1, 20000));
}

TEST_F(LiveSocketTest, TheTokenServesLaterConnectionsUntilTheServiceRefusesIt)
{
    Subscribe();
    ASSERT_TRUE(m_service.Control("close", "{\"mode\":\"tcp\"}"));
    ASSERT_TRUE(m_service.WaitFor("subscribe", 2, 20000));
    // After the lost connection the socket subscribes with the token it already has. One recorded
    // login for two subscriptions proves it.
    EXPECT_EQ(m_service.EventsOf("subscribe")[1].payload, "token-1");
    EXPECT_EQ(m_service.EventsOf("login").size(), 1u);

    // A restarted service knows the token no more: it is dropped and a new login follows.
    ASSERT_TRUE(m_service.Control("forget"));
    ASSERT_TRUE(m_service.Control("close", "{\"mode\":\"tcp\"}"));
    // The refusal costs one more round: the old token is tried, refused and dropped, and then a
    // login brings "token-2".
    ASSERT_TRUE(m_service.WaitFor("badtoken", 1, 20000));
    ASSERT_TRUE(m_service.WaitFor("subscribe", 3, 20000));
    EXPECT_EQ(m_service.EventsOf("subscribe")[2].payload, "token-2");
    EXPECT_TRUE(Within(seconds(20), [this] { return m_socket.IsSubscribed(); }));
}

TEST_F(LiveSocketTest, ConnectStartsOnceAndOnlyWithAHost)
{
    Subscribe();
    // The connection thread is already running, so the second call reports false and opens
    // nothing; the service still counts one attempt.
    EXPECT_FALSE(m_socket.Connect());
    EXPECT_EQ(m_service.EventsOf("attempt").size(), 1u);
    m_socket.SetSubscribed(false);
    m_socket.Close();

    CUniStammdaten store;
    store.WriteGlobal(kLiveServiceHostKey, "");
    // Without a host there is nothing to retry, so Connect refuses at once instead of starting the
    // thread.
    EXPECT_FALSE(m_socket.Connect());

    // A name that does not resolve now may resolve later: the client keeps trying.
    store.WriteGlobal(kLiveServiceHostKey, "live.invalid");
    ASSERT_TRUE(m_socket.Connect());
    EXPECT_TRUE(Within(seconds(20), [this] { return m_socket.GetState() == WebSocket::kFailed; }));
    // Longer than the first pause of 100 ms, so a thread that gave up after the failure would have
    // ended by now.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(m_socket.GetConnectionThread().IsRunning());
}

TEST_F(LiveSocketTest, CloseAbortsALoginTheServiceDoesNotAnswer)
{
    ASSERT_TRUE(m_service.Control("login", "{\"mode\":\"silent\"}"));
    // Created on the heap so that its destruction falls inside the measured time as well.
    auto socket = std::make_unique<QuickLiveSocket>();
    ASSERT_TRUE(socket->Connect());
    ASSERT_TRUE(m_service.WaitFor("login"));
    std::this_thread::sleep_for(milliseconds(200));  // the login waits for its answer

    const auto started = steady_clock::now();
    socket->Close();
    EXPECT_FALSE(socket->GetConnectionThread().IsRunning());
    socket.reset();
    // Half the connect timeout of 2000 ms, so a Close that sat out a timeout of that length would
    // fail here.
    EXPECT_LT(steady_clock::now() - started, milliseconds(1000));
    EXPECT_TRUE(m_service.EventsOf("subscribe").empty());
}

TEST_F(LiveSocketTest, ShutDownSkipsTheWaitForTheServiceWhenTheFlagIsCleared)
{
    Subscribe();
    auto started = steady_clock::now();
    m_socket.Close();
    const auto waited = steady_clock::now() - started;
    // While the flag is set, Close gives the service time to withdraw the subscription. The
    // simulator does not, so the full wait of about two and a half seconds passes.
    EXPECT_GE(waited, milliseconds(2400));
    EXPECT_LT(waited, milliseconds(4000));
    EXPECT_FALSE(m_socket.IsConnected());

    ASSERT_TRUE(m_socket.Connect());
    ASSERT_TRUE(m_service.WaitFor("subscribe", 2));
    ASSERT_TRUE(Within(seconds(20), [this] { return m_socket.IsSubscribed(); }));
    started = steady_clock::now();
    // Clearing the flag tells Close that no withdrawal is awaited, which makes a quick program
    // exit possible.
    m_socket.SetSubscribed(false);
    m_socket.Close();
    EXPECT_LT(steady_clock::now() - started, milliseconds(1000));
    // Skipping the wait must not skip the proper end of the connection: the service has to see a
    // close for this round as for the first.
    ASSERT_TRUE(m_service.WaitFor("close", 2));
}

} // namespace
