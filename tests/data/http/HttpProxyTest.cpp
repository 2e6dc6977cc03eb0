#include "data/http/HttpProxy.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/http/HttpConnection.h"
#include "data/http/WinHttpErrors.h"
#include "tests/support/LoopbackSockets.h"
#include "tests/data/http/TestProxy.h"
#include "tests/platform/TempDir.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"

namespace {

const char* const kProxyVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                       "no_proxy", "NO_PROXY"};

TEST(HttpProxy, ProxyUrlsAndBypassLists)
{
    const struct {
        const char* url;
        DWORD error;
        const char* host;
        int port;
        const char* authorization;
    } urls[] = {
        {"http://proxy.lan:3128", 0, "proxy.lan", 3128, ""},
        {"proxy.lan", 0, "proxy.lan", 1080, ""},
        {"HTTP://proxy.lan/", 0, "proxy.lan", 1080, ""},
        {"http://user:p%40ss@proxy.lan:8080", 0, "proxy.lan", 8080, "Basic dXNlcjpwQHNz"},
        {"http://user@proxy.lan", 0, "proxy.lan", 1080, "Basic dXNlcjo="},
        {"socks5://proxy.lan:1080", ERROR_WINHTTP_UNRECOGNIZED_SCHEME, "", 0, ""},
        {"https://proxy.lan", ERROR_WINHTTP_UNRECOGNIZED_SCHEME, "", 0, ""},
        {"http://proxy.lan:99999", ERROR_WINHTTP_INVALID_URL, "", 0, ""},
        {"http://proxy.lan/path", ERROR_WINHTTP_INVALID_URL, "", 0, ""},
        {"http://", ERROR_WINHTTP_INVALID_URL, "", 0, ""},
        {"http://u:%zz@proxy.lan", ERROR_WINHTTP_INVALID_URL, "", 0, ""},
    };
    for (const auto& c : urls) {
        SCOPED_TRACE(c.url);
        HttpProxy proxy;
        ASSERT_EQ(ParseProxyUrl(c.url, proxy), c.error);
        if (c.error)
            continue;
        EXPECT_EQ(proxy.host, c.host);
        EXPECT_EQ(proxy.port, c.port);
        EXPECT_EQ(proxy.authorization, c.authorization);
    }

    const struct {
        const char* host;
        const char* list;
        bool bypassed;
    } bypasses[] = {
        {"api.example.com", "*", true},
        {"api.example.com", "example.com", true},
        {"API.Example.COM", "other.org, .example.com", true},
        {"example.com", ".example.com", true},
        {"badexample.com", "example.com", false},
        {"example.com.evil", "example.com", false},
        {"api.example.com", "", false},
        {"api.example.com", ",,", false},
    };
    for (const auto& c : bypasses)
        EXPECT_EQ(IsProxyBypassed(c.host, c.list), c.bypassed) << c.host << " / " << c.list;
}

class HttpProxyTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kProxyVariables)
            unsetenv(name);
        ASSERT_TRUE(m_certs.Create(m_folder.Path()));
        ASSERT_TRUE(m_plain.Start("https_test_server.py"));
        ASSERT_TRUE(m_tls.Start("https_test_server.py", {"--cert", m_certs.serverCert, "--key", m_certs.serverKey}));
    }
    void TearDown() override
    {
        for (const char* name : kProxyVariables)
            unsetenv(name);
    }

    std::string ProxyUrl() const { return "http://kiosk:s%3Acret@127.0.0.1:" + std::to_string(m_proxy.Port()); }

    HttpResponse Get(bool tls)
    {
        HttpSettings settings;
        settings.caFile = m_certs.caFile.c_str();
        HttpConnection connection(tls, "127.0.0.1", WORD((tls ? m_tls : m_plain).Port()), "test", settings);
        HttpRequest request;
        request.path = "echo/p";
        HttpResponse response;
        connection.Send(request, response);
        return response;
    }

    platform::TempDir m_folder;
    TestCertificates m_certs;
    SimulatorProcess m_plain;
    SimulatorProcess m_tls;
    TestProxy m_proxy;
};

TEST_F(HttpProxyTest, PlainRequestsNameTheWholeUrlAndHttpsOnesGoThroughATunnel)
{
    const std::string credentials = "Basic a2lvc2s6czpjcmV0";  // kiosk:s:cret
    setenv("http_proxy", ProxyUrl().c_str(), 1);
    setenv("HTTPS_PROXY", ProxyUrl().c_str(), 1);
    for (bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        const HttpResponse response = Get(tls);
        ASSERT_EQ(response.systemError, 0u);
        EXPECT_EQ(response.body.find("GET /echo/p HTTP/1.1\r\n"), 0u) << response.body;
        EXPECT_EQ(response.body.find("Proxy-Authorization"), std::string::npos) << "the origin never sees it";
    }
    const std::vector<TestProxy::Seen> seen = m_proxy.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].requestLine, "GET http://127.0.0.1:" + std::to_string(m_plain.Port()) + "/echo/p HTTP/1.1");
    EXPECT_EQ(seen[0].authorization, credentials);
    EXPECT_EQ(seen[1].requestLine, "CONNECT 127.0.0.1:" + std::to_string(m_tls.Port()) + " HTTP/1.1");
    EXPECT_EQ(seen[1].authorization, credentials);

    // The proxy resolves the origin's name (this one it takes for 127.0.0.1), and the
    // certificate is checked against the origin's name, not the proxy's.
    HttpSettings settings;
    settings.caFile = m_certs.caFile.c_str();
    HttpConnection elsewhere(true, "name.invalid", WORD(m_tls.Port()), "test", settings);
    HttpRequest request;
    HttpResponse response;
    EXPECT_FALSE(elsewhere.Send(request, response));
    EXPECT_EQ(response.systemError, ERROR_WINHTTP_SECURE_CERT_CN_INVALID);
    ASSERT_EQ(m_proxy.Requests().size(), 3u);
    EXPECT_EQ(m_proxy.Requests()[2].requestLine, "CONNECT name.invalid:" + std::to_string(m_tls.Port()) + " HTTP/1.1");
}

TEST_F(HttpProxyTest, ASilentProxyEndsTheTunnelWithinTheConnectTimeOut)
{
    int port = 0;
    const int silent = ListenOnLoopback(port);  // takes the connection and the CONNECT, never answers
    setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    HttpSettings settings;
    settings.connectTimeoutMs = 300;
    settings.receiveTimeoutMs = 20000;
    HttpConnection connection(true, "127.0.0.1", WORD(m_tls.Port()), "test", settings);
    HttpRequest request;
    HttpResponse response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.Send(request, response));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(response.systemError, ERROR_WINHTTP_TIMEOUT);
    EXPECT_EQ(response.failedStep, HttpStep::SendRequest);
    close(silent);
}

TEST_F(HttpProxyTest, NoProxyAndUnusableProxiesGoNowhereNear)
{
    setenv("all_proxy", ProxyUrl().c_str(), 1);
    setenv("no_proxy", "example.org, 127.0.0.1", 1);
    EXPECT_EQ(Get(false).systemError, 0u);
    EXPECT_EQ(Get(true).systemError, 0u);
    unsetenv("no_proxy");
    setenv("NO_PROXY", "*", 1);
    EXPECT_EQ(Get(true).systemError, 0u);
    unsetenv("NO_PROXY");
    EXPECT_TRUE(m_proxy.Requests().empty());

    for (const auto& [url, error] : std::vector<std::pair<std::string, DWORD>> {
             {"socks5://127.0.0.1:" + std::to_string(m_proxy.Port()), ERROR_WINHTTP_UNRECOGNIZED_SCHEME},
             {"http://127.0.0.1:" + std::to_string(m_proxy.Port()) + "x", ERROR_WINHTTP_INVALID_URL}}) {
        SCOPED_TRACE(url);
        setenv("all_proxy", url.c_str(), 1);
        const HttpResponse response = Get(false);
        EXPECT_EQ(response.systemError, error);
        EXPECT_EQ(response.failedStep, HttpStep::SendRequest);
    }
    EXPECT_TRUE(m_proxy.Requests().empty());
}

} // namespace
