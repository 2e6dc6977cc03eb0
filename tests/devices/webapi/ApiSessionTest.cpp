// Login and requests of the web API against the simulated member service.
#include <gtest/gtest.h>

#include "data/http/HttpSettings.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/ApiPost.h"
#include "devices/webapi/ApiSession.h"
#include "tests/devices/MemberServiceFixture.h"

namespace {

using ApiLoginTest = MemberServiceTest;
using ApiCallTest = MemberServiceTest;

TEST_F(ApiLoginTest, FillsTheSessionFromTheReply)
{
    ASSERT_TRUE(LogIn());
    const ApiSessionFields session = GetApiSession().GetFields();
    EXPECT_EQ(session.baseUrl, service.BaseUrl());
    EXPECT_EQ(session.userId, kUserId);
    EXPECT_EQ(session.key, MakeApiLoginKey(kPassword));

    const auto requests = service.Requests();
    // One request is enough for a login: the reply brings the base address and the user number
    // together.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/apilogin.php");
    // Every line ends with LF, the last one too, and the password itself does not appear, only the
    // key made from it.
    EXPECT_EQ(requests[0].body, "apiid=8001\nusername=studio\nkey=" + MakeApiLoginKey(kPassword) + "\n");
    EXPECT_EQ(requests[0].contentType, "text/html charset=utf-8");
    EXPECT_EQ(requests[0].userAgent, "ZemHttp/100");
}

TEST_F(ApiLoginTest, BadRepliesLeaveTheSessionEmpty)
{
    // The request count tells the kinds of failure apart. A reply without "result" is asked for
    // again, and a failed HTTP exchange is tried twice. A reply that has a "result" is final, so a
    // bad user or url costs one request only.
    const struct {
        const char* what;
        std::string reply;     // raw reply body, or empty to use mode
        const char* mode;
        size_t requests;       // requests the login sends
    } cases[] = {
        {"no url", "", "nourl", 1},
        {"result 0", "", "result0", 1},
        {"no result, asked twice", "", "noresult", 2},
        {"status 500, two tries", "", "status500", 2},
        {"closed without an answer", "", "close", 2},
        {"user 0", "result=1\nurl=https://127.0.0.1:1/api\nuser=0\n", nullptr, 1},
        {"negative user", "result=1\nurl=https://127.0.0.1:1/api\nuser=-4\n", nullptr, 1},
        {"url without a scheme", "result=1\nurl=127.0.0.1/api\nuser=4711\n", nullptr, 1},
        {"url of another scheme", "result=1\nurl=file:///etc\nuser=4711\n", nullptr, 1},
        {"url with a blank", "result=1\nurl=https://127.0.0.1/a pi\nuser=4711\n", nullptr, 1},
        {"binary garbage", std::string("\x00\xff\x16\x03=\n\n==", 10), nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CloseKeptApiConnections();  // the tries counted from a new connection
        ASSERT_TRUE(service.ClearRequests());
        // A null mode selects the raw reply. The fault is set for two requests, so that a second
        // try meets it as well and cannot succeed.
        ASSERT_TRUE(c.mode ? service.Fail("apilogin.php", c.mode, 2) : service.FailWithReply("apilogin.php", c.reply, 2));
        // A session from earlier is put in place first; the check for an empty one then proves
        // that a failed login clears it.
        GetApiSession().SetFields({"https://old.invalid/api", 1, "oldkey"});
        EXPECT_FALSE(LogIn());
        EXPECT_TRUE(GetApiSession().IsEmpty());
        EXPECT_EQ(service.Requests("apilogin.php").size(), c.requests);
        // Cases that send a single request leave one of their two faults unused, and it would
        // otherwise hit the next case.
        ASSERT_TRUE(service.ClearFaults());
    }
    EXPECT_EQ(offlineNotice.shown, 0);  // a login shows nothing itself
}

TEST_F(ApiLoginTest, ReplyWithCrLfLinesIsTaken)
{
    // The simulated service ends its lines with CR LF here. A CR left on the url would make the
    // comparison with the base address fail.
    ASSERT_TRUE(service.Fail("apilogin.php", "crlf", 1));
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(GetApiSession().GetFields().baseUrl, service.BaseUrl());
    EXPECT_EQ(GetApiSession().GetUserId(), kUserId);
}

TEST_F(ApiLoginTest, UserNameTravelsEscaped)
{
    // A name that would end its line, bring a line of its own or cut its value at "=".
    const CString name = "Studio\\Nord=1\nkey=0";
    ASSERT_TRUE(service.AddAccount(name, kPassword, 77));
    ApiSession session;
    // The login fills the session it is given, so the test can use one of its own and leave the
    // shared one alone.
    ASSERT_TRUE(ApiLogin(name, kPassword, session));
    EXPECT_EQ(session.GetUserId(), 77u);
    const auto requests = service.Requests("apilogin.php");
    ASSERT_EQ(requests.size(), 1u);
    // The backslash is doubled, "=" becomes "&#61;" and the line break becomes a backslash and
    // "n". The body therefore keeps its three lines, and the service still finds the account under
    // the unescaped name.
    EXPECT_EQ(requests[0].body, "apiid=8001\nusername=Studio\\\\Nord&#61;1\\nkey&#61;0\nkey=" +
                                    MakeApiLoginKey(kPassword) + "\n");
}

TEST_F(ApiLoginTest, WrongPasswordAndUnreachableServiceFail)
{
    ApiSession session;
    // The service is up for this first attempt and refuses the password; the second has the right
    // password but no service. Neither may fill the local session or the shared one.
    EXPECT_FALSE(ApiLogin(kUserName, "falsch", session));
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(ApiLogin(kUserName, kPassword, session));
    EXPECT_TRUE(session.IsEmpty());
    EXPECT_TRUE(GetApiSession().IsEmpty());
}

TEST_F(ApiLoginTest, UntrustedCertificateFails)
{
    HttpSettings settings;  // the system's CAs, which do not know the test CA
    SetHttpSettings(settings);
    EXPECT_FALSE(LogIn());
    // The connection fails while the certificate is checked, before any HTTP request is sent, so
    // the service has nothing to record.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(ApiLoginTest, TraceHoldsNeitherPasswordNorKey)
{
    HttpSettings settings = GetHttpSettings();
    settings.debugLog = true;
    settings.debugLogFile = DataFile("trace.txt").c_str();
    SetHttpSettings(settings);
    ASSERT_TRUE(LogIn());
    ApiResult result;
    // A call after the login carries the key in its body too, so the trace covers both kinds of
    // request.
    ASSERT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    const std::string trace = ReadFile(DataFile("trace.txt"));
    // Shows that the trace was written at all; with an empty file the two checks below would pass
    // without meaning anything.
    EXPECT_NE(trace.find("apilogin.php"), std::string::npos);
    EXPECT_EQ(trace.find(kPassword), std::string::npos);
    EXPECT_EQ(trace.find(MakeApiLoginKey(kPassword).str()), std::string::npos);
}

TEST_F(ApiLoginTest, StoredAccountIsUsedOnlyWhenComplete)
{
    ApiSession session;
    StoreAccount(kUserName, "");
    EXPECT_FALSE(ApiLoginWithStoredAccount(session));
    // The incomplete account is turned down before anything is sent.
    EXPECT_TRUE(service.Requests().empty());
    StoreAccount();
    EXPECT_TRUE(ApiLoginWithStoredAccount(session));
    EXPECT_EQ(session.GetUserId(), kUserId);
}

TEST_F(ApiCallTest, SendsTheFixedLinesThenTheParameters)
{
    // The name holds a ";" and a byte above ASCII, so it comes back whole only if the row is split
    // before its values are unescaped.
    ASSERT_TRUE(service.SetMembers({{{"id", "1"}, {"ausweis", "0a1b"}, {"name", "M\xfcller; Anna"}}}));
    ASSERT_TRUE(LogIn());
    CMyStringArray lines;
    lines.Add("typ=0,2");
    // An empty line is left out of the body, while "stamp=" with no value is sent as it stands.
    lines.Add("");
    lines.Add("stamp=");
    ApiResult result;
    ASSERT_TRUE(GetApiSession().Call("member.php", lines, result));

    const auto requests = service.Requests("member.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/member.php");
    // The fixed lines come first, in the order apiid, user, key; the caller's lines follow in the
    // order they were added.
    EXPECT_EQ(requests[0].body, "apiid=8001\nuser=4711\nkey=" + MakeApiLoginKey(kPassword) + "\ntyp=0,2\nstamp=\n");
    EXPECT_EQ(result.m_header.GetInt("result"), 1);
    EXPECT_EQ(result.m_header.GetInt("count"), 1);
    ASSERT_EQ(result.m_rows.GetCount(), 1);
    EXPECT_EQ(result.m_rows.GetRow(0).GetString("name"), "M\xfcller; Anna");
    EXPECT_FALSE(result.m_rows.m_serverTime.IsEmpty());
}

TEST_F(ApiCallTest, WithoutParametersTheBodyEndsAfterTheKey)
{
    ASSERT_TRUE(LogIn());
    ApiResult result;
    ASSERT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    EXPECT_EQ(service.Requests("getids.php").at(0).body, "apiid=8001\nuser=4711\nkey=" + MakeApiLoginKey(kPassword) + "\n");
}

TEST_F(ApiCallTest, ReplyWithoutResultIsAskedForOnceMore)
{
    ASSERT_TRUE(LogIn());
    ApiResult result;
    // One bad reply uses up the first pass, and the second pass gets a proper answer: two requests
    // in all.
    ASSERT_TRUE(service.Fail("getids.php", "noresult", 1));
    EXPECT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    EXPECT_EQ(service.Requests("getids.php").size(), 2u);

    // Now both passes get a reply without "result". There is no third, so the total goes from two
    // to four.
    ASSERT_TRUE(service.Fail("getids.php", "noresult", 2));
    EXPECT_FALSE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    EXPECT_EQ(service.Requests("getids.php").size(), 4u);
    EXPECT_EQ(result.m_header.GetFieldCount(), 0);  // nothing of the bad reply is kept

    // "result" other than 1 is an answer; the caller judges it.
    ASSERT_TRUE(service.Fail("getids.php", "result0", 1));
    EXPECT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    EXPECT_EQ(result.m_header.GetInt("result"), 0);
    // The service did answer, if badly, so this does not count as being offline: no notice and no
    // reconnect thread.
    EXPECT_EQ(offlineNotice.shown, 0);
    EXPECT_FALSE(IsApiPingThreadRunning());
}

// The login, the calls and the ping share one connection, also after an answer of status 500;
// a connection that ended without an answer is not used again.
TEST_F(ApiCallTest, RequestsShareOneConnectionUntilOneEndsWithoutAnAnswer)
{
    ASSERT_TRUE(LogIn());
    ApiResult result;
    ASSERT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    ASSERT_TRUE(GetApiSession().Ping());
    ASSERT_TRUE(service.Fail("getids.php", "status500", 1));
    ASSERT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    const auto shared = service.Requests();
    // Login, call and ping make three; the last call adds two, because its first try is answered
    // with status 500 and repeated.
    ASSERT_EQ(shared.size(), 5u);
    for (const auto& request : shared)
        EXPECT_EQ(request.connection, shared[0].connection) << request.script << " " << request.status;

    // The fault has no limit on its count, so every try fails until it is cleared below.
    ASSERT_TRUE(service.Fail("getids.php", "close", -1));
    EXPECT_FALSE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    StopApiPingThread();  // which the failure started
    ASSERT_TRUE(service.ClearFaults());
    ASSERT_TRUE(service.ClearRequests());
    ASSERT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    const auto after = service.Requests("getids.php");
    ASSERT_EQ(after.size(), 1u);
    // The connection that broke off must not be taken up again, so the new request has to arrive
    // on another one.
    EXPECT_NE(after[0].connection, shared[0].connection);
}

TEST_F(ApiCallTest, UnreachableServiceShowsTheOfflineNoticeAndStartsReconnecting)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(service.Fail("ping.php", "status500", -1));  // keeps the reconnect thread going
    // The slow answer takes 1500 ms against a receive timeout of 500 ms, so it fails just as an
    // error status or a closed connection does.
    const struct {
        const char* mode;
        int delayMs;
    } cases[] = {{"status500", 0}, {"close", 0}, {"slow", 1500}};
    HttpSettings settings = GetHttpSettings();
    settings.receiveTimeoutMs = 500;
    SetHttpSettings(settings);
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The thread started by the previous case is stopped first; otherwise finding it running
        // below would not prove that this failure started it.
        StopApiPingThread();
        CloseKeptApiConnections();  // the tries counted from a new connection
        ASSERT_TRUE(service.ClearRequests());
        ASSERT_TRUE(service.Fail("groups.php", c.mode, 2, c.delayMs));
        ApiResult result;
        EXPECT_FALSE(GetApiSession().Call("groups.php", CMyStringArray(), result));
        EXPECT_EQ(service.Requests("groups.php").size(), 2u);  // two HTTP tries, no second pass
        // The fixture's counter runs on across the cases, so each failed call must add exactly one
        // notice.
        EXPECT_EQ(offlineNotice.shown, ++shown);
        EXPECT_TRUE(IsApiPingThreadRunning());
        EXPECT_FALSE(GetApiSession().IsEmpty());  // the session stays for the reconnect
    }
}

TEST_F(ApiCallTest, WithoutSessionNothingIsSent)
{
    ApiResult result;
    // With no session there is no address to call. That is not an outage either, so the offline
    // notice stays away.
    EXPECT_FALSE(GetApiSession().Call("member.php", CMyStringArray(), result));
    EXPECT_FALSE(GetApiSession().Ping());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(offlineNotice.shown, 0);
}

TEST_F(ApiCallTest, PingSendsNoAccount)
{
    ASSERT_TRUE(LogIn());
    EXPECT_TRUE(GetApiSession().Ping());
    const auto pings = service.Requests("ping.php");
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0].path, "/api/ping.php");
    // The body is this one word, without the apiid, user and key lines that a call puts first.
    EXPECT_EQ(pings[0].body, "ping");

    ASSERT_TRUE(service.FailWithReply("ping.php", "status=ok\nresult=2\n", 1));
    // An answer alone is not enough: "result=2" fails the ping. The next reply passes although the
    // name is in capitals and a second "=" follows the 1.
    EXPECT_FALSE(GetApiSession().Ping());
    ASSERT_TRUE(service.FailWithReply("ping.php", "x=y\nRESULT=1=z\n", 1));
    EXPECT_TRUE(GetApiSession().Ping());
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(GetApiSession().Ping());
    EXPECT_EQ(offlineNotice.shown, 0);  // the ping is the reconnect's own tool
}

TEST_F(ApiCallTest, BaseAddressComesFromTheLogin)
{
    // A base address with a path of its own; the service answers below it only.
    ASSERT_TRUE(service.SetLoginUrl("https://" + service.Host() + "/v2/api"));
    ASSERT_TRUE(LogIn());
    ApiResult result;
    ASSERT_TRUE(GetApiSession().Call("getids.php", CMyStringArray(), result));
    // The script name is appended to the base address from the login, path included, so the
    // service can move its API without a change on the terminal.
    EXPECT_EQ(service.Requests("getids.php").at(0).path, "/v2/api/getids.php");
}

} // namespace
