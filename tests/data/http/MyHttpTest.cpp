#include "data/http/MyHttp.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "data/http/HttpAbort.h"
#include "data/http/HttpDebugLog.h"
#include "data/http/WinHttpErrors.h"
#include "tests/platform/TempDir.h"
#include "tests/support/Eventually.h"
#include "tests/support/LoopbackSockets.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/UnusedPort.h"

namespace {

std::string Pattern(size_t size)
{
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text += char('a' + i % 26);
    return text;
}

// The value of a header line in a reply of the echo route.
std::string EchoedHeader(const CString& echo, const std::string& name)
{
    std::istringstream lines(echo.str());
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + ": ", 0) == 0)
            return line.substr(name.size() + 2, line.size() - name.size() - 3);  // without the CR
    return {};
}

// A TCP socket on 127.0.0.1 that listens but never accepts, or (closed) a port nobody listens on.
class LocalSocket {
public:
    explicit LocalSocket(bool listening)
    {
        if (listening)
            m_fd = ListenOnLoopback(m_port);
        else
            m_port = UnusedPort();
    }
    ~LocalSocket() { Close(); }
    int Port() const { return m_port; }

private:
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    int m_port = 0;
};

class MyHttpTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_certs.Create(m_folder.Path()));
        ASSERT_TRUE(m_https.Start("https_test_server.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey}));
        HttpSettings settings;
        settings.caFile = m_certs.caFile.c_str();
        SetHttpSettings(settings);
    }
    void TearDown() override { SetHttpSettings(HttpSettings()); }

    template <typename Change>
    static void ChangeSettings(Change change)
    {
        HttpSettings settings = GetHttpSettings();
        change(settings);
        SetHttpSettings(settings);
    }

    CString Url(const std::string& path, int port = 0) const
    {
        return ("https://127.0.0.1:" + std::to_string(port ? port : m_https.Port()) + "/" + path).c_str();
    }

    // Opens with TLS, connects and sends; the reply lands in m_reply.
    bool Exchange(const std::string& path, const CString& body = "", int port = 0)
    {
        return m_http.Open(true) && m_http.Connect(Url(path, port)) && m_http.Send(body, m_reply);
    }

    platform::TempDir m_folder;
    TestCertificates m_certs;
    SimulatorProcess m_https;
    MyHttp m_http;
    CString m_reply;
};

struct UrlCase {
    const char* url;
    bool tls;
    const char* host;
    WORD port;
    const char* path;
};

TEST(MyHttpUrl, HostPortAndPathFollowTheRulesOfTheAddressAndTheTlsFlag)
{
    const UrlCase cases[] = {
        {"https://api.example.com:8443/v1/a/b?x=1&y=/z", true, "api.example.com", 8443, "v1/a/b?x=1&y=/z"},
        {"http://example.com", false, "example.com", 80, ""},
        {"http://example.com", true, "example.com", 443, ""},        // the port follows the TLS flag
        {"https://example.com/", false, "example.com", 80, ""},
        {"example.com/q?next=http://other.org/x", true, "example.com", 443, "q?next=http://other.org/x"},
        {"HTTPS://Example.com:65535/x", true, "Example.com", 65535, "x"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        MyHttp http;
        ASSERT_TRUE(http.Open(c.tls));
        EXPECT_TRUE(http.Connect(c.url));
        EXPECT_EQ(http.GetHost(), c.host);
        EXPECT_EQ(http.GetPort(), c.port);
        EXPECT_EQ(http.GetPath(), c.path);
    }
}

TEST(MyHttpUrl, ConnectNeedsASessionAndAValidHost)
{
    MyHttp http;
    EXPECT_FALSE(http.Connect("https://example.com/x"));
    ASSERT_TRUE(http.Open(true));
    const char* urls[] = {
        "https:///x", "https://bad host/x", "https://a@b/x", "https://host#frag",
        // ports outside 1-65535 or with anything after the digits
        "https://host:70000/x", "https://host:65536", "https://host:0/x", "https://host:-443/x", "https://host:443x/x",
        "https://host:44 3/x", "https://host:/x", "https://host:4464:1/x",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(http.Connect(url));
        EXPECT_FALSE(http.IsConnected());
        EXPECT_EQ(http.m_systemError, ERROR_WINHTTP_INVALID_URL);
    }
    http.m_keepOpen = true;
    ASSERT_TRUE(http.Connect("https://host/x"));
    EXPECT_FALSE(http.Connect("https://host:70000/x")) << "not the kept connection to the default port";
    EXPECT_FALSE(http.IsConnected());
    CString reply = "old";
    EXPECT_FALSE(http.Send("", reply));
    EXPECT_EQ(http.m_failureStep, MyHttp::kStepNoConnection);
    EXPECT_EQ(http.m_status, 0u);
    EXPECT_TRUE(reply.IsEmpty());
}

TEST(MyHttpUrl, OpenWithAnotherTlsFlagClosesEvenWithKeepOpen)
{
    MyHttp http;
    http.m_keepOpen = true;
    ASSERT_TRUE(http.Open(true));
    ASSERT_TRUE(http.Connect("https://example.com/a"));
    ASSERT_TRUE(http.Open(true));
    EXPECT_TRUE(http.IsConnected());
    ASSERT_TRUE(http.Open(false));
    EXPECT_FALSE(http.IsConnected());
    EXPECT_TRUE(http.GetHost().IsEmpty());
}

// A kept session was opened with the settings of its time: new settings (another CA file, other
// time-outs) close it, connection and all.
TEST(MyHttpUrl, OpenWithNewSettingsClosesEvenWithKeepOpen)
{
    const HttpSettings before = GetHttpSettings();
    MyHttp http;
    http.m_keepOpen = true;
    ASSERT_TRUE(http.Open(true));
    ASSERT_TRUE(http.Connect("https://example.com/a"));
    HttpSettings changed = before;
    changed.receiveTimeoutMs = 1234;
    SetHttpSettings(changed);
    ASSERT_TRUE(http.Open(true));
    EXPECT_FALSE(http.IsConnected());
    SetHttpSettings(before);
}

TEST_F(MyHttpTest, PostSendsTheBodyWithTheDefaultHeadersAndReadsTheAnswer)
{
    m_http.m_extraHeaders = "X-One: 1\nX-Two: 2\r\n\r\nX-Three: 3";  // line ends as callers happen to write them
    const CString body("name=M\xfcller\nkey=\x01\xff");  // bytes as the caller has them, no conversion
    ASSERT_TRUE(Exchange("echo/a?b=1", body)) << m_http.m_systemError;
    EXPECT_EQ(m_http.m_status, 200u);
    EXPECT_EQ(m_http.m_failureStep, 0u);
    EXPECT_EQ(m_reply.Find("POST /echo/a?b=1 HTTP/1.1\r\n"), 0);
    EXPECT_EQ(EchoedHeader(m_reply, "Content-type"), "text/html charset=utf-8");
    EXPECT_EQ(EchoedHeader(m_reply, "User-Agent"), "ZemHttp/100");
    EXPECT_EQ(EchoedHeader(m_reply, "Content-Length"), "18");
    EXPECT_EQ(EchoedHeader(m_reply, "X-One"), "1");
    EXPECT_EQ(EchoedHeader(m_reply, "X-Two"), "2");
    EXPECT_EQ(EchoedHeader(m_reply, "X-Three"), "3");
    EXPECT_EQ(EchoedHeader(m_reply, "Expect"), "");
    EXPECT_EQ(m_reply.Right(18), body);
}

TEST_F(MyHttpTest, StatusDecidesTheResultAndTheBodyIsKeptOnFailure)
{
    const struct {
        int status;
        bool result;
    } cases[] = {{200, true}, {204, true}, {399, true}, {400, false}, {404, false}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(Exchange("status/" + std::to_string(c.status)), c.result);
        EXPECT_EQ(m_http.m_status, DWORD(c.status));
        EXPECT_EQ(m_http.m_systemError, 0u);
        EXPECT_EQ(m_reply, c.status == 204 ? "" : ("status " + std::to_string(c.status)).c_str());
    }
}

TEST_F(MyHttpTest, AnAnswerWithoutStatusLineIsAFailure)
{
    EXPECT_FALSE(Exchange("garbage"));
    EXPECT_EQ(m_http.m_status, 0u);
    EXPECT_EQ(m_http.m_failureStep, MyHttp::kStepReceiveResponse);
    EXPECT_EQ(m_http.m_systemError, ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
}

TEST_F(MyHttpTest, LargeAndChunkedBodiesArriveWhole)
{
    const size_t large = 5'000'000;
    m_http.m_method = "GET";
    ASSERT_TRUE(Exchange("bytes/" + std::to_string(large)));
    EXPECT_EQ(m_reply.str(), Pattern(large));
    ASSERT_TRUE(Exchange("chunked/300000"));
    EXPECT_EQ(m_reply.str(), Pattern(300000));

    m_http.m_method = "POST";
    const std::string upload = Pattern(3'000'000);
    ASSERT_TRUE(Exchange("echo", upload));
    EXPECT_EQ(m_reply.Right(int(upload.size())).str(), upload);
}

TEST_F(MyHttpTest, KeepOpenReusesTheConnectionOnlyForTheSameHostAndPort)
{
    SimulatorProcess second;
    ASSERT_TRUE(second.Start("https_test_server.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey}));
    // The client port the server saw tells whether a request came on the previous connection.
    auto clientPort = [this](const CString& url) {
        CString reply;
        EXPECT_TRUE(m_http.Open(true) && m_http.Connect(url) && m_http.Send("", reply)) << url.GetString();
        return EchoedHeader(reply, "X-Peer-Port");
    };
    m_http.m_method = "GET";
    m_http.m_keepOpen = true;
    const std::string first = clientPort(Url("echo/1"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(clientPort(Url("echo/2")), first);
    EXPECT_EQ(m_http.GetPath(), "echo/2");
    const std::string otherPort = clientPort(Url("echo/3", second.Port()));
    EXPECT_NE(otherPort, first);
    const std::string back = clientPort(Url("echo/4"));
    EXPECT_NE(back, first);
    const CString otherHost = ("https://localhost:" + std::to_string(m_https.Port()) + "/echo/5").c_str();
    EXPECT_NE(clientPort(otherHost), back);

    m_http.m_keepOpen = false;
    const std::string fresh = clientPort(Url("echo/6"));
    EXPECT_NE(clientPort(Url("echo/7")), fresh);
}

TEST_F(MyHttpTest, FailuresGiveTheStepAndTheWinHttpErrorNumber)
{
    LocalSocket nobody(false);
    LocalSocket neverAccepts(true);
    const struct {
        const char* name;
        std::string path;
        int port;
        int connectTimeoutMs;  // short only where the handshake is to time out: a busy machine's
                               // handshake with the server may take longer
        DWORD step;
        DWORD error;
    } cases[] = {
        {"refused", "echo", nobody.Port(), 500, MyHttp::kStepSendRequest, ERROR_WINHTTP_CANNOT_CONNECT},
        {"no handshake", "echo", neverAccepts.Port(), 500, MyHttp::kStepSendRequest, ERROR_WINHTTP_TIMEOUT},
        {"no answer", "silent", 0, 4000, MyHttp::kStepReceiveResponse, ERROR_WINHTTP_TIMEOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeSettings([&c](HttpSettings& settings) {
            settings.connectTimeoutMs = c.connectTimeoutMs;
            settings.receiveTimeoutMs = 500;
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Exchange(c.path, "body", c.port));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(m_http.m_failureStep, c.step);
        EXPECT_EQ(m_http.m_systemError, c.error);
        EXPECT_EQ(m_http.m_status, 0u);
        EXPECT_EQ(m_http.m_elapsed, 0u);
        EXPECT_TRUE(m_http.IsConnected());  // only the request is given up
    }
}

TEST_F(MyHttpTest, TheThreadsAbortConditionEndsARequestAtOnce)
{
    using namespace std::chrono_literals;
    LocalSocket neverAccepts(true);
    // How many requests the silent route has read whole, asked on a connection of its own.
    const auto silentRequests = [this] {
        MyHttp probe;
        CString count;
        return probe.Open(true) && probe.Connect(Url("silent-count")) && probe.Send("", count) ? std::atoi(count) : -1;
    };
    const struct {
        const char* name;
        std::string path;
        int port;
        std::chrono::milliseconds abortAfter;  // or, for the silent route, once it has read the request
        DWORD step;
    } cases[] = {
        {"waiting for the handshake", "echo", neverAccepts.Port(), 300ms, MyHttp::kStepSendRequest},
        {"waiting for the answer", "silent", 0, 0ms, MyHttp::kStepReceiveResponse},
        {"aborted before it starts", "echo", 0, 0ms, MyHttp::kStepSendRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool silent = c.path == "silent";
        const int silentBefore = silent ? silentRequests() : 0;
        std::atomic<bool> abort {c.abortAfter == 0ms && !silent};
        std::atomic<bool> completed {true};
        std::chrono::steady_clock::time_point ended;
        std::thread request([&] {
            HttpAbortScope scope([&abort] { return abort.load(); });
            completed = Exchange(c.path, "body", c.port);
            ended = std::chrono::steady_clock::now();
        });
        if (silent)
            EXPECT_TRUE(Eventually([&] { return silentRequests() > silentBefore; }, 20000)) << "the request went out";
        else
            std::this_thread::sleep_for(c.abortAfter);
        const auto aborted = std::chrono::steady_clock::now();
        abort = true;
        request.join();
        // The condition is looked at every 50 ms; a request that ignored it would run into its
        // time-outs of many seconds.
        EXPECT_LT(ended - aborted, 1000ms);
        EXPECT_FALSE(completed);
        EXPECT_EQ(m_http.m_failureStep, c.step);
        EXPECT_EQ(m_http.m_systemError, ERROR_WINHTTP_OPERATION_CANCELLED);
        EXPECT_EQ(m_http.m_status, 0u);
    }
    EXPECT_TRUE(Exchange("echo")) << "a thread without the scope is not aborted";
}

TEST_F(MyHttpTest, CertificatesAreVerified)
{
    const struct {
        const char* name;
        std::string cert;
        std::string key;
        CString caFile;
        DWORD error;
    } cases[] = {
        {"untrusted issuer", m_certs.untrustedCert, m_certs.untrustedKey, m_certs.caFile.c_str(),
         ERROR_WINHTTP_SECURE_INVALID_CA},
        {"another host's name", m_certs.wrongNameCert, m_certs.wrongNameKey, m_certs.caFile.c_str(),
         ERROR_WINHTTP_SECURE_CERT_CN_INVALID},
        {"test CA unknown to the system store", m_certs.serverCert, m_certs.serverKey, "", ERROR_WINHTTP_SECURE_INVALID_CA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess server;
        ASSERT_TRUE(server.Start("https_test_server.py", {"--cert", c.cert, "--key", c.key}));
        ChangeSettings([&c](HttpSettings& settings) { settings.caFile = c.caFile; });
        EXPECT_FALSE(Exchange("echo", "", server.Port()));
        EXPECT_EQ(m_http.m_failureStep, MyHttp::kStepSendRequest);
        EXPECT_EQ(m_http.m_systemError, c.error);
    }
}

TEST_F(MyHttpTest, RedirectsAreFollowedButNeverFromHttpsToHttp)
{
    SimulatorProcess plain;
    ASSERT_TRUE(plain.Start("https_test_server.py"));
    const std::string httpsTarget = Url("echo/there").str();
    const std::string httpTarget = "http://127.0.0.1:" + std::to_string(plain.Port()) + "/echo/there";

    ASSERT_TRUE(Exchange("redirect/302?to=" + httpsTarget, "data"));
    EXPECT_EQ(m_http.m_status, 200u);
    EXPECT_EQ(m_reply.Find("GET /echo/there HTTP/1.1"), 0);  // a redirected POST becomes a GET

    ASSERT_TRUE(Exchange("redirect/307?to=" + httpsTarget, "data"));
    EXPECT_EQ(m_reply.Find("POST /echo/there HTTP/1.1"), 0);
    EXPECT_EQ(m_reply.Right(4), "data");

    ASSERT_TRUE(Exchange("redirect/302?to=" + httpTarget));
    EXPECT_EQ(m_http.m_status, 302u);
    EXPECT_EQ(m_reply, ("moved to " + httpTarget).c_str());

    ASSERT_TRUE(m_http.Open(false));
    ASSERT_TRUE(m_http.Connect(("127.0.0.1:" + std::to_string(plain.Port()) + "/redirect/301?to=" + httpsTarget).c_str()));
    ASSERT_TRUE(m_http.Send("", m_reply));
    EXPECT_EQ(m_reply.Find("GET /echo/there HTTP/1.1"), 0);
}

TEST_F(MyHttpTest, RedirectToAnotherOriginTakesNeitherTheCallersHeadersNorTheBody)
{
    SimulatorProcess other;  // another port: another origin
    ASSERT_TRUE(other.Start("https_test_server.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey}));
    const std::string target = Url("echo/there", other.Port()).str();
    const struct {
        int status;
        const char* method;
        const char* body;
        const char* requestLine;  // what reaches the other origin; nullptr: the redirect is the answer
    } cases[] = {
        {301, "POST", "key=secret", "GET /echo/there HTTP/1.1"},
        {302, "POST", "key=secret", "GET /echo/there HTTP/1.1"},
        {303, "POST", "key=secret", "GET /echo/there HTTP/1.1"},
        {307, "POST", "key=secret", nullptr},
        {308, "POST", "key=secret", nullptr},
        {301, "GET", "", "GET /echo/there HTTP/1.1"},
        {307, "GET", "", "GET /echo/there HTTP/1.1"},
        {308, "PUT", "", "PUT /echo/there HTTP/1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.method);
        m_http.m_method = c.method;
        m_http.m_extraHeaders = "x-api-key: k3y\r\nAuthorization: Basic YWRtaW46cA==\r\nCookie: s=1\r\nX-Trace: t";
        ASSERT_TRUE(Exchange("redirect/" + std::to_string(c.status) + "?to=" + target, c.body));
        if (!c.requestLine) {
            EXPECT_EQ(m_http.m_status, DWORD(c.status));
            EXPECT_EQ(m_reply, ("moved to " + target).c_str());
            continue;
        }
        EXPECT_EQ(m_http.m_status, 200u);
        EXPECT_EQ(m_reply.Find(c.requestLine), 0) << m_reply.GetString();
        for (const char* header : {"x-api-key", "Authorization", "Cookie", "X-Trace", "Content-type"})
            EXPECT_EQ(EchoedHeader(m_reply, header), "") << header;
        EXPECT_EQ(m_reply.Find("secret"), -1);
    }

    // Within the origin everything goes along.
    m_http.m_method = "POST";
    ASSERT_TRUE(Exchange("redirect/308?to=" + Url("echo/here").str(), "key=secret"));
    EXPECT_EQ(m_reply.Find("POST /echo/here HTTP/1.1"), 0);
    EXPECT_EQ(EchoedHeader(m_reply, "x-api-key"), "k3y");
    EXPECT_EQ(EchoedHeader(m_reply, "X-Trace"), "t");
    EXPECT_EQ(m_reply.Right(10), "key=secret");
}

TEST_F(MyHttpTest, PostJsonAndLiveServiceLoginSetTheirRequest)
{
    ASSERT_TRUE(m_http.Open(true));
    ASSERT_TRUE(m_http.PostJson(Url("echo/notify"), "{\"a\":1}", "PUT", "x-api-key: k1"));
    const CString reply = m_http.GetResponse();
    EXPECT_EQ(reply.Find("PUT /echo/notify HTTP/1.1"), 0);
    EXPECT_EQ(EchoedHeader(reply, "Content-type"), "application/json");
    EXPECT_EQ(EchoedHeader(reply, "x-api-key"), "k1");
    EXPECT_EQ(reply.Right(7), "{\"a\":1}");

    ASSERT_TRUE(m_http.PostJson(Url("echo/get"), nullptr, nullptr, nullptr));
    EXPECT_EQ(m_http.GetResponse().Find("GET /echo/get HTTP/1.1"), 0);

    SimulatorProcess live;
    ASSERT_TRUE(live.Start("https_test_server.py"));
    ChangeSettings([&live](HttpSettings& settings) {
        settings.liveServiceHost = ("127.0.0.1:" + std::to_string(live.Port())).c_str();
    });
    MyHttp login;
    ASSERT_TRUE(login.Open(false));
    ASSERT_TRUE(login.LiveServiceLogin("{\"user\":\"u\"}"));
    EXPECT_EQ(login.GetResponse().Find("POST /login HTTP/1.1"), 0);
    EXPECT_EQ(EchoedHeader(login.GetResponse(), "Content-type"), "application/json");
}

TEST_F(MyHttpTest, RequestsThatCannotBeMadeFailBeforeAnythingIsSent)
{
    m_http.m_method = "GE T";
    EXPECT_FALSE(Exchange("echo"));
    EXPECT_EQ(m_http.m_failureStep, MyHttp::kStepOpenRequest);
    m_http.m_method = "POST";
    m_http.m_extraHeaders = "no colon here";
    EXPECT_FALSE(Exchange("echo"));
    EXPECT_EQ(m_http.m_failureStep, MyHttp::kStepSendRequest);
    EXPECT_EQ(m_http.m_systemError, ERROR_WINHTTP_INVALID_HEADER);
}

TEST_F(MyHttpTest, TheDebugLogTracesStepsWithoutSecrets)
{
    const std::string logFile = m_folder / "logfile.txt";
    ChangeSettings([&logFile](HttpSettings& settings) {
        settings.debugLog = true;
        settings.debugLogFile = logFile.c_str();
    });
    ASSERT_TRUE(m_http.Open(true));
    ASSERT_TRUE(m_http.PostJson(Url("echo?user=u1&token=t0ps3cret"), "{}", "POST",
                                "Authorization: Bearer b3arer\r\nx-api-key: k3y\r\nX-Trace: visible\r\n"));
    std::ifstream in(logFile);
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    for (const char* expected : {"MyHttp::Open(ssl:1)", "WinHttpOpen() = OK", "user=u1&token=*****",
                                 "WinHttpConnect(", "WinHttpOpenRequest(POST,", "X-Trace: visible",
                                 "WinHttpQueryHeaders() = Statuscode: 200", "Statuscode: 200\n\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    for (const char* secret : {"t0ps3cret", "b3arer", "k3y"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST(HttpDebugLog, SecretsAreMaskedInUrlsAndHeaders)
{
    const struct {
        const char* url;
        const char* masked;
    } urls[] = {
        {"https://user:pw@host/p?a=1", "https://user:*****@host/p?a=1"},
        {"host/p?apikey=1&x=2&password=3#f", "host/p?apikey=*****&x=2&password=*****#f"},
        {"https://host/p@q?x=", "https://host/p@q?x="},
    };
    for (const auto& c : urls)
        EXPECT_EQ(MaskUrlSecrets(c.url), c.masked) << c.url;
    EXPECT_EQ(MaskHeaderSecrets("Content-type: a\r\nX-Session-Id: s\nCookie: c\r\n"),
              "Content-type: a\r\nX-Session-Id: *****\nCookie: *****\r\n");
}

} // namespace
