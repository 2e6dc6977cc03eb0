/*
 * Runs a DriveClient against the simulated drive and checks what logins and health checks send,
 * return, log and show. A test usually logs in, plants a fault or a raw answer, calls the client
 * and then compares the simulator's requests, the last status and the recorded boxes. LogIn
 * forgets faults and requests, so faults for a health check are set after it and the counts start
 * at zero. LoginOutcomes and FailedRequestsByStatus run their cases on one client and one
 * simulator, so each case first restores what the one before may have changed.
 */
#include "data/cloud/DriveClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "data/cloud/CloudClientId.h"
#include "data/cloud/DriveLog.h"
#include "data/cloud/DriveSettings.h"
#include "data/http/HttpSettings.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/text/TextHelpers.h"
#include "tests/data/cloud/CloudDriveFixture.h"

namespace {

// The order matters: the fake's answers IDYES, IDNO and IDCANCEL stand for the first, second and
// third caption, so IDNO is "Offline starten".
constexpr const char* kCaptions = "Wiederholen|Offline starten|Abbrechen";
constexpr UINT kBoxStyle = MB_YESNOCANCEL | MB_ICONEXCLAMATION;

class DriveClientTest : public CloudDriveTest {
protected:
    // Returns a copy made under the lock, so the caller can look through the boxes without holding
    // it while other threads may use the fake.
    std::vector<platform::FakeUiServices::Box> Boxes()
    {
        const auto lock = m_ui.Locked();
        return m_ui.boxes;
    }

    // Changes only the receive timeout and keeps the other settings, so that a silent simulator
    // costs 300 ms an attempt. The change outlasts the call, and the caller has to put the old
    // settings back.
    void ShortenTheWaitForAnswers()
    {
        HttpSettings http = GetHttpSettings();
        http.receiveTimeoutMs = 300;
        SetHttpSettings(http);
    }
};

TEST_F(DriveClientTest, LogsInStartsTheLiveChannelAndChecksTheHealthWithTheToken)
{
    const CString driveUrl = drive.Url("/d/");
    ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc", 7, driveUrl));
    ASSERT_TRUE(client.SetCredentialsAndLogin("anna", "geheim"));
    EXPECT_EQ(client.GetToken(), "abc");
    EXPECT_EQ(client.GetDriveId(), 7);
    EXPECT_EQ(client.GetDriveUrl(), driveUrl);
    EXPECT_EQ(client.GetLastStatus(), 200);
    EXPECT_FALSE(client.IsOffline());
    // The subscription comes from the live channel's own thread, so the test has to wait for it
    // before it reads the event.
    ASSERT_TRUE(m_channel.WaitFor("subscribe"));
    EXPECT_EQ(m_channel.EventsOf("subscribe").at(0).payload, "abc");
    EXPECT_EQ(client.GetLiveChannel().GetDriveId(), 7);

    EXPECT_TRUE(client.CheckHealth());
    const auto requests = drive.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/drive/login");
    // No token exists before the login, so its header is empty; the health check below carries the
    // token that the login handed out.
    EXPECT_EQ(requests[0].fields.at("apikey"), "");
    XJsonValue login;
    ASSERT_TRUE(login.Parse(Utf8ToAnsi(requests[0].body)));
    EXPECT_EQ(login.Get("user").GetText(), "anna");
    EXPECT_EQ(login.Get("password").GetText(), "geheim");
    EXPECT_EQ(login.Get("from").GetText(), GetCloudClientId());
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "/d/health");
    EXPECT_EQ(requests[1].fields.at("apikey"), "abc");
    EXPECT_TRUE(Boxes().empty());
}

bool LiveChannelRuns(DriveClient& client)
{
    return client.GetLiveChannel().GetServiceThread().IsRunning();
}

TEST_F(DriveClientTest, LoginOutcomes)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        CString user;
        CString password;
        bool loggedIn;
        int status;
        size_t requests;
        int driveId;
    };
    // The parameter hides the fixture's drive, hence this->drive in the inner lambda. The text is
    // captured by value because the lambda runs long after this call has returned.
    const auto answer = [&](const CString& drive) {
        return [this, drive] { ASSERT_TRUE(this->drive.AnswerRaw("login", drive)); };
    };
    const CString url = drive.Url("/d/");
    // A 200 answer that the client cannot use ends as status 403 after one request, while a
    // refused password keeps its 401 and is sent twice. Status 0 with no request means that the
    // client gave up before sending. The text id "12x" is read up to its first non-digit and gives
    // 12.
    const std::vector<Case> cases = {
        {"a first attempt without answer is sent once more", [&] { ASSERT_TRUE(drive.Fail("login", "close")); },
         "anna", "geheim", true, 200, 2, 7},
        {"a drive id as text", answer("{\"token\":\"abc\",\"drive\":{\"id\":\"12x\",\"url\":\"" + url + "\"}}"),
         "anna", "geheim", true, 200, 1, 12},
        {"200 without a token", answer("{\"drive\":{\"id\":7,\"url\":\"" + url + "\"}}"), "anna", "geheim", false,
         403, 1, 0},
        {"an answer that is not JSON", answer("token: abc"), "anna", "geheim", false, 403, 1, 0},
        {"a token that would end its header line",
         [&] { ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc\r\nX-Other: 1", 7)); }, "anna", "geheim", false,
         403, 1, 0},
        {"a drive URL without TLS",
         [&] { ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc", 7, "http://" + drive.Host() + "/d/")); }, "anna",
         "geheim", false, 403, 1, 0},
        {"a wrong password, sent once more", [] {}, "anna", "anders", false, 401, 2, 0},
        {"an empty password", [] {}, "anna", "", false, 0, 0, 0},
        {"an empty user", [] {}, "", "geheim", false, 0, 0, 0},
        {"no drive service",
         [&] { CUniStammdaten settings; ASSERT_TRUE(settings.WriteGlobal(kDriveServiceHostKey, "")); }, "anna",
         "geheim", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults come first and the case's own setUp last, so a case can replace the account
        // or empty the host. Emptying the host would otherwise carry over into the cases after it.
        client.Reset();
        ASSERT_TRUE(drive.Reset());
        ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc", 7));
        CUniStammdaten settings;
        ASSERT_TRUE(settings.WriteGlobal(kDriveServiceHostKey, drive.Host()));
        c.setUp();
        EXPECT_EQ(client.SetCredentialsAndLogin(c.user, c.password), c.loggedIn);
        EXPECT_EQ(client.GetLastStatus(), c.status);
        EXPECT_EQ(client.HasToken(), c.loggedIn);
        // A failed login must leave nothing half set: token, URL and live channel are there
        // together or not at all, and the id is 0.
        EXPECT_EQ(client.GetDriveUrl().IsEmpty(), !c.loggedIn);
        EXPECT_EQ(client.GetDriveId(), c.driveId);
        EXPECT_EQ(drive.Requests().size(), c.requests);
        EXPECT_EQ(LiveChannelRuns(client), c.loggedIn);
    }
    EXPECT_TRUE(Boxes().empty()) << "a login asks nobody";
}

TEST_F(DriveClientTest, NoAnswerTwiceShowsTheErrorBoxWithZeroThatClosesByItself)
{
    LogIn();
    // Two faults are needed to reach the box, since the first unanswered attempt is repeated
    // silently; with one, the second attempt would succeed.
    ASSERT_TRUE(drive.Fail("health", "close", 2));
    m_ui.boxAnswers = {IDCANCEL};  // what the auto-close presses: the third button, the default
    EXPECT_FALSE(client.CheckHealth());
    EXPECT_EQ(client.GetLastStatus(), 0);
    EXPECT_EQ(RequestsOf("health").size(), 2u) << "the first one again after 500 ms without a box";
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("<h1><red>Clouddrive Fehler 0</red></h1>"), -1) << boxes[0].text;
    EXPECT_NE(boxes[0].text.Find("den Fehler 0 zur"), -1) << boxes[0].text;
    EXPECT_EQ(boxes[0].captions, kCaptions);
    EXPECT_EQ(boxes[0].style, kBoxStyle | MB_DEFBUTTON3);
    EXPECT_EQ(boxes[0].autoCloseSeconds, 10);
    EXPECT_FALSE(client.IsOffline());
    // The HTTP client's own error of the failed attempt, not whatever the system last reported.
    std::smatch code;
    const std::string log = RequestLog();
    ASSERT_TRUE(std::regex_search(log, code, std::regex("-- WinErrorCode: (\\d+)\n"))) << log;
    // Windows numbers the errors of its HTTP libraries from 12000, so a smaller code would have
    // come from somewhere else.
    EXPECT_GE(std::stoul(code[1]), 12000u) << log;
}

TEST_F(DriveClientTest, FailedRequestsByStatus)
{
    struct Box {
        const char* text;  // nullptr: no box
        UINT style;
        int seconds;
    };
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::deque<int> answers;
        bool quiet;
        bool result;
        int status;
        size_t healthRequests;
        Box box;
        bool offline;
    };
    const Box none {nullptr, 0, 0};
    const Box errorBox500 {"<h1><red>Clouddrive Fehler 500</red></h1>", kBoxStyle, 0};
    const Box noConnection {"<h1><red>Keine Verbindung zum Clouddrive</red></h1>", kBoxStyle, 0};
    // The request count covers health checks only, not the logins between them. In the 408 case
    // the first check gets 408, a silent login follows, the second check gets 408 again and the
    // box appears; IDYES logs in once more and the third check gets 200, which makes 3. A silent
    // service is tried twice and ends as 501, whereas a closed connection ends as 0. Times -1
    // keeps a fault up for repeats, and times 1 lets the repeat succeed.
    const std::vector<Case> cases = {
        {"404 is not asked about", [&] { ASSERT_TRUE(drive.FailWithStatus("health", 404, "{\"error\":\"weg\"}", -1)); },
         {}, false, false, 404, 1, none, false},
        {"429 neither", [&] { ASSERT_TRUE(drive.FailWithStatus("health", 429, "", -1)); }, {}, false, false, 429, 1,
         none, false},
        {"500 in the error box with the answer's error, without auto-close",
         [&] { ASSERT_TRUE(drive.FailWithStatus("health", 500, "{\"error\":\"kaputt\"}", -1)); }, {IDCANCEL}, false,
         false, 500, 1, {"Fehler 500</red></h1><br><br>Das Clouddrive hat den Fehler 500 zur", kBoxStyle, 0}, false},
        {"Wiederholen sends it again", [&] { ASSERT_TRUE(drive.FailWithStatus("health", 500, "", 1)); }, {IDYES},
         false, true, 200, 2, errorBox500, false},
        {"Offline starten goes offline", [&] { ASSERT_TRUE(drive.FailWithStatus("health", 500, "", 1)); }, {IDNO},
         false, false, 500, 1, errorBox500, true},
        {"no connection: once more at once, then the no-connection box",
         [&] {
             ShortenTheWaitForAnswers();
             ASSERT_TRUE(drive.Fail("health", "silent", -1));
         },
         {IDCANCEL}, false, false, 501, 2, noConnection, false},
        {"408 twice: a silent login, then the no-connection box, whose Wiederholen logs in again",
         [&] { ASSERT_TRUE(drive.FailWithStatus("health", 408, "", 2)); }, {IDYES}, false, true, 200, 3, noConnection,
         false},
        {"a quiet client shows no box", [&] { ASSERT_TRUE(drive.FailWithStatus("health", 500, "", -1)); }, {}, true,
         false, 500, 1, none, false},
        {"a quiet client without answer tries twice", [&] { ASSERT_TRUE(drive.Fail("health", "close", -1)); }, {},
         true, false, 0, 2, none, false},
    };
    // Kept from before the first case, because one case shortens the receive timeout and the next
    // one must start with the normal one.
    const HttpSettings http = GetHttpSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHttpSettings(http);
        // Also removes the faults with times -1 that the case before left behind, and brings the
        // client back online after the offline case.
        LogIn();
        client.SetQuiet(c.quiet);
        {
            const auto lock = m_ui.Locked();
            m_ui.boxes.clear();
            // Replaces the whole queue, so an answer that an earlier case did not use cannot press
            // a button in this one.
            m_ui.boxAnswers = c.answers;
        }
        offlineBar.shown = 0;
        c.setUp();
        EXPECT_EQ(client.CheckHealth(), c.result);
        EXPECT_EQ(client.GetLastStatus(), c.status);
        EXPECT_EQ(RequestsOf("health").size(), c.healthRequests);
        const auto boxes = Boxes();
        if (c.box.text) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.Find(c.box.text), -1) << boxes[0].text;
            EXPECT_EQ(boxes[0].captions, kCaptions);
            EXPECT_EQ(boxes[0].style, c.box.style);
            EXPECT_EQ(boxes[0].autoCloseSeconds, c.box.seconds);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(client.IsOffline(), c.offline);
        // Going offline must show the bar exactly once, and the other outcomes must not show it.
        EXPECT_EQ(offlineBar.shown.load(), c.offline ? 1 : 0);
        if (c.offline)
            EXPECT_FALSE(LiveChannelRuns(client));
    }
}

TEST_F(DriveClientTest, ExpiredLoginLogsInSilentlyAndSendsAgainWithTheNewToken)
{
    LogIn("abc");
    ASSERT_TRUE(drive.AddAccount("anna", "geheim", "def", 7));  // the next login's token
    // The fault holds for one request, so the repeat reaches the real health route. The expected
    // order is health with "abc", login, then health with "def"; a repeat with the old token would
    // show in the last record.
    ASSERT_TRUE(drive.FailWithStatus("health", 408, "{\"error\":\"login expired\"}"));
    EXPECT_TRUE(client.CheckHealth());
    const auto requests = drive.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].route, "health");
    EXPECT_EQ(requests[0].fields.at("apikey"), "abc");
    EXPECT_EQ(requests[1].route, "login");
    EXPECT_EQ(requests[2].route, "health");
    EXPECT_EQ(requests[2].fields.at("apikey"), "def");
    EXPECT_EQ(client.GetToken(), "def");
    EXPECT_EQ(client.GetLastStatus(), 200);
    EXPECT_TRUE(Boxes().empty());
    // The channel waits 10 s between attempts; on a loaded machine one or two may time out first.
    ASSERT_TRUE(m_channel.WaitFor("subscribe", 2, 60000)) << "the live channel subscribes anew";
    // The event at index 0 is the subscription of the first login with "abc", so the new token has
    // to be in the second.
    EXPECT_EQ(m_channel.EventsOf("subscribe").at(1).payload, "def");
}

TEST_F(DriveClientTest, TheRequestLogMasksPasswordTokenAndFileContents)
{
    // This line must be gone afterwards: the whole log is matched below, so one leftover line
    // would fail the test.
    WriteFile(GetDriveLogPath().str(), "from the account before\n");
    const CString password = "so\"nne";  // JSON writes the quote escaped
    ASSERT_TRUE(drive.AddAccount("anna", password, "tok-9x7", 7));
    ASSERT_TRUE(client.SetCredentialsAndLogin("anna", password));
    // The log gives the length of the encoded text: "QUJDRA==" has 8 characters and is logged as 8
    // Bytes, although it decodes to 4.
    ASSERT_TRUE(drive.AnswerRaw("health", "{\"success\":1,\"data64\":\"QUJDRA==\"}"));
    EXPECT_TRUE(client.CheckHealth());

    const std::string log = RequestLog();
    EXPECT_EQ(GetDriveLogPath(), (m_folder / "vek-KASSE-1-log.txt").string());
    // The dots of the address are escaped, because in the pattern a bare dot would match any
    // character.
    const std::string url = std::regex_replace("https://" + drive.Host().str(), std::regex("\\."), "\\.");
    // A new account login starts a new log; each request's lines, then its answer and an empty line.
    const std::regex expected(">> POST " + url + "/drive/login\n"
                              "   \\{\"user\":\"anna\",\"password\":\"\\*\\*\\*\\*\",\"from\":\"[^\"]+\"\\}\n"
                              "<< 200 \\(\\d+ms\\) \\{\"token\":\"\\*\\*\\*\\*\",\"drive\":\\{\"id\":7,[^\n]*\\}\n\n"
                              ">> GET " + url + "/d/health\n"
                              "<< 200 \\(\\d+ms\\) \\{\"success\":1,\"data64\":\"\\.\\.\\.\\(8 Bytes\\)\\.\\.\\.\"\\}\n\n");
    EXPECT_TRUE(std::regex_match(log, expected)) << log;
    // The part behind the quote is searched for on its own, since masking that stopped at the
    // escaped quote would leave just "nne" in the log.
    EXPECT_EQ(log.find("nne"), std::string::npos) << log;
    EXPECT_EQ(log.find("tok-9x7"), std::string::npos) << log;
}

TEST_F(DriveClientTest, AnUpperCaseUrlIsLoggedInLowerCaseAndSentAsGiven)
{
    ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc", 7, drive.Url("/Drive/A7/")));
    ASSERT_TRUE(client.SetCredentialsAndLogin("anna", "geheim"));
    EXPECT_TRUE(client.CheckHealth());
    // The simulator saw the path with its capitals, so the lower case expected next belongs to the
    // log line alone and not to the request.
    EXPECT_EQ(drive.Requests().back().path, "/Drive/A7/health");
    EXPECT_NE(RequestLog().find(">> GET https://" + drive.Host().str() + "/drive/a7/health\n"), std::string::npos)
        << RequestLog();
}

TEST_F(DriveClientTest, AnswersAreReadAsJsonOrNotAtAll)
{
    LogIn();
    struct Case {
        CString answer;
        bool healthy;
    };
    // Success counts as the number 1 or the text "1". Text that merely contains "success: 1", a
    // cut-off object and 300 opened arrays all count as unhealthy.
    const std::vector<Case> cases = {
        {"{\"success\":1}", true},
        {"{\"success\":\"1\"}", true},
        {"{\"success\":0}", false},
        {"<html>success: 1</html>", false},
        {"{\"success\":1", false},
        {CString(std::string(300, '[')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.GetString());
        ASSERT_TRUE(drive.AnswerRaw("health", c.answer));
        EXPECT_EQ(client.CheckHealth(), c.healthy);
        // Unlike in a login, an unreadable body leaves the status at 200, and so it brings up no
        // box either.
        EXPECT_EQ(client.GetLastStatus(), 200);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DriveClientTest, AQuietCopyChecksTheDriveWithoutTheOriginalsLiveChannel)
{
    LogIn();
    // Set before the copy is made, so that the copy can be seen to take over the offline state; it
    // is then switched back on the copy alone.
    client.SetOffline(true);
    DriveClient copy;
    copy.CopyFrom(client);
    EXPECT_EQ(copy.GetUser(), "anna");
    EXPECT_EQ(copy.GetToken(), "abc");
    EXPECT_EQ(copy.GetDriveUrl(), client.GetDriveUrl());
    EXPECT_EQ(copy.GetDriveId(), 7);
    EXPECT_TRUE(copy.IsOffline());
    copy.SetOffline(false);
    copy.SetQuiet(true);
    EXPECT_TRUE(copy.CheckHealth());
    EXPECT_FALSE(LiveChannelRuns(copy));
    EXPECT_TRUE(client.IsOffline()) << "the original stays as it was";

    // Without a token the copy logs in with the account it took.
    copy.Reset();
    EXPECT_EQ(copy.GetUser(), "anna");
    EXPECT_FALSE(copy.HasToken());
    EXPECT_FALSE(copy.CheckHealth()) << "no drive URL";
    EXPECT_TRUE(copy.Login());
    EXPECT_TRUE(copy.CheckHealth());
}

TEST_F(DriveClientTest, TwoThreadsShareOneClient)
{
    LogIn();
    constexpr int kRounds = 10;
    // Both checking threads add to this counter, so it has to be atomic.
    std::atomic<int> healthy {0};
    auto check = [&] {
        for (int i = 0; i < kRounds; ++i)
            healthy += client.CheckHealth() ? 1 : 0;
    };
    std::thread worker(check);
    std::thread copier([&] {
        for (int i = 0; i < kRounds; ++i) {
            DriveClient copy;
            copy.CopyFrom(client);
            EXPECT_EQ(copy.GetToken(), "abc");
        }
    });
    // The test's own thread is the second checker: 2 threads with 10 rounds each give 20 healthy
    // answers and 20 requests. The copier adds none, as copying sends nothing, but it must find
    // the whole token each time while the others are using the client.
    check();
    worker.join();
    copier.join();
    EXPECT_EQ(healthy.load(), 2 * kRounds);
    EXPECT_EQ(RequestsOf("health").size(), size_t(2 * kRounds));
}

// A box that a worker's request shows waits for the user-interface thread, which may be in a
// request of its own on the same client meanwhile.
class AnsweringUi : public platform::ScopedFakeUi {
public:
    std::function<void()> whileAsking;

    int MessageBoxWithCaptions(const CString& text, const CString& captions, UINT style, int seconds) override
    {
        // The hook runs while the client is still waiting for the box's answer, which is the
        // moment at which a lock held by the client would block others.
        if (whileAsking)
            whileAsking();
        return ScopedFakeUi::MessageBoxWithCaptions(text, captions, style, seconds);
    }
};

TEST_F(DriveClientTest, ABoxOfOneThreadDoesNotHoldUpTheRequestsOfAnother)
{
    LogIn();
    AnsweringUi ui;
    ui.boxAnswer = IDCANCEL;
    bool otherDone = false;
    ui.whileAsking = [&] {
        // The second check needs a thread of its own, so that the wait below can give up after 20
        // seconds if the box holds the client.
        auto other = std::async(std::launch::async, [&] { return client.CheckHealth(); });
        ASSERT_EQ(other.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "held up by the box";
        otherDone = other.get();
    };
    // One fault is enough for both threads: the worker's check takes the 500 and opens the box,
    // and the check made inside the box then gets the normal answer. That is why just one box is
    // expected.
    ASSERT_TRUE(drive.FailWithStatus("health", 500, "", 1));
    std::thread worker([&] { EXPECT_FALSE(client.CheckHealth()); });
    worker.join();
    // The hook wrote this on the worker's thread, and the join before it makes the plain bool
    // readable here.
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

} // namespace
