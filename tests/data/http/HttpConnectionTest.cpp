#include "data/http/HttpConnection.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/http/WinHttpErrors.h"
#include "tests/platform/TempDir.h"
#include "tests/support/LoopbackSockets.h"
#include "tests/data/http/ScriptedServer.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/UnusedPort.h"

namespace {

std::string Pattern(size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text += char('a' + i % 26);
    return text;
}

class HttpConnectionTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start("https_test_server.py")); }

    bool Get(const std::string& path, HttpRequest& request, HttpResponse& response)
    {
        HttpConnection connection(false, "127.0.0.1", WORD(m_server.Port()), "test", HttpSettings());
        request.path = path.c_str();
        return connection.Send(request, response);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()); }

    SimulatorProcess m_server;
};

TEST_F(HttpConnectionTest, AReceiverTakesTheFinalBodyPieceByPiece)
{
    const struct {
        const char* name;
        std::string path;
        std::string body;
        DWORD status;
    } cases[] = {
        {"chunked", "chunked/100000", Pattern(100000), 200},
        {"after a redirect", "redirect/302?to=" + Base() + "/bytes/3000", Pattern(3000), 200},
        {"a redirect that is the answer", "redirect/302", "moved to ", 302},
        {"an error status", "status/404", "status 404", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string received;
        int pieces = 0;
        HttpRequest request;
        request.bodyReceiver = [&](std::string_view piece) {
            received += piece;
            ++pieces;
            return true;
        };
        HttpResponse response;
        ASSERT_TRUE(Get(c.path, request, response));
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(received, c.body);
        EXPECT_TRUE(response.body.empty());
        if (c.body.size() > 50000) {
            EXPECT_GT(pieces, 1);
        }
    }
}

TEST_F(HttpConnectionTest, RelativeLocationsAreFollowedFromTheRequestsUrl)
{
    const std::string port = std::to_string(m_server.Port());
    for (const auto& [location, size] : std::vector<std::pair<std::string, size_t>> {
             {"/bytes/5", 5}, {"../bytes/6", 6}, {"//127.0.0.1:" + port + "/bytes/7", 7}}) {
        SCOPED_TRACE(location);
        HttpRequest request;
        HttpResponse response;
        ASSERT_TRUE(Get("redirect/302?to=" + location, request, response)) << response.systemError;
        EXPECT_EQ(response.status, 200u);
        EXPECT_EQ(response.body, Pattern(size));
    }
}

TEST_F(HttpConnectionTest, AReceiverThatRefusesEndsTheRequest)
{
    HttpRequest request;
    request.bodyReceiver = [](std::string_view) { return false; };
    HttpResponse response;
    EXPECT_FALSE(Get("bytes/1000", request, response));
    EXPECT_EQ(response.systemError, ERROR_WINHTTP_OPERATION_CANCELLED);
    EXPECT_EQ(response.failedStep, HttpStep::ReadData);
}

TEST_F(HttpConnectionTest, ABodyAboveItsBoundFails)
{
    for (const auto& [size, fits] : std::vector<std::pair<int, bool>> {{4096, true}, {4097, false}, {100000, false}}) {
        SCOPED_TRACE(size);
        HttpRequest request;
        request.maxBodySize = 4096;
        HttpResponse response;
        EXPECT_EQ(Get("chunked/" + std::to_string(size), request, response), fits);
        if (!fits) {
            EXPECT_EQ(response.systemError, ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW);
            EXPECT_LE(response.body.size(), 4096u);
        }
    }
}

TEST_F(HttpConnectionTest, TheNoProxySwitchIgnoresTheEnvironmentsProxy)
{
    for (const char* name : {"no_proxy", "NO_PROXY"})
        unsetenv(name);
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(UnusedPort())).c_str(), 1);  // nobody listens there
    std::vector<bool> results;
    for (bool noProxy : {false, true}) {
        HttpConnection connection(false, "127.0.0.1", WORD(m_server.Port()), "test", HttpSettings());
        connection.SetNoProxy(noProxy);
        HttpRequest request;
        request.path = "echo";
        HttpResponse response;
        results.push_back(connection.Send(request, response));
    }
    unsetenv("http_proxy");
    EXPECT_EQ(results, (std::vector<bool> {false, true}));
}

// Requests to a scripted server, each on the same connection object.
std::vector<HttpResponse> SendAll(ScriptedServer& server, int requests, const char* method = "GET")
{
    HttpConnection connection(false, "127.0.0.1", WORD(server.Port()), "test", HttpSettings());
    connection.SetNoProxy(true);
    std::vector<HttpResponse> responses(static_cast<size_t>(requests));
    for (HttpResponse& response : responses) {
        HttpRequest request;
        request.method = method;
        request.path = "x";
        connection.Send(request, response);
    }
    return responses;
}

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

TEST(HttpConnectionScripted, AKeptConnectionTheServerClosedIsMadeAnewOnlyBeforeTheAnswerBegan)
{
    const struct {
        const char* name;
        std::vector<ScriptedServer::Step> script;
        int connections;
        size_t requests;  // that reached the server
        DWORD secondError;
    } cases[] = {
        {"closed before answering", {{kOk}, {"", true}, {kOk}}, 2, 3, 0},
        {"closed after a part of the answer", {{kOk}, {"HTTP/1.1 200 OK\r\nContent-Len", true}, {kOk}}, 1, 2,
         ERROR_WINHTTP_CONNECTION_ERROR},
        {"closed with the answer", {{kOk, true}, {kOk}}, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.script);
        const std::vector<HttpResponse> responses = SendAll(server, 2);
        EXPECT_EQ(responses[0].status, 200u);
        EXPECT_EQ(responses[0].body, "ok");
        EXPECT_EQ(responses[1].systemError, c.secondError);
        EXPECT_EQ(responses[1].body, c.secondError ? "" : "ok");
        EXPECT_EQ(server.Connections(), c.connections);
        EXPECT_EQ(server.Requests().size(), c.requests);
    }

    ScriptedServer fresh({{"", true}, {kOk}});
    const std::vector<HttpResponse> responses = SendAll(fresh, 1);
    EXPECT_EQ(responses[0].systemError, ERROR_WINHTTP_CONNECTION_ERROR) << "a new connection is not tried again";
    EXPECT_EQ(responses[0].failedStep, HttpStep::ReceiveResponse);
    EXPECT_EQ(fresh.Requests().size(), 1u);
}

TEST(HttpConnectionScripted, ABodyTheServerStoppedTakingIsNotSentAgain)
{
    // The server answers the head at once and closes with the body unread: the rest of the
    // body's write breaks on the kept connection.
    ScriptedServer server({{kOk}, {"HTTP/1.1 413 Too Large\r\nContent-Length: 0\r\n\r\n", false, true}, {kOk}});
    HttpConnection connection(false, "127.0.0.1", WORD(server.Port()), "test", HttpSettings());
    connection.SetNoProxy(true);
    HttpRequest first;
    HttpResponse response;
    ASSERT_TRUE(connection.Send(first, response));
    const std::string body(32 * 1024 * 1024, 'b');  // more than the sockets' buffers take
    HttpRequest post;
    post.method = "POST";
    post.body = body;
    EXPECT_FALSE(connection.Send(post, response));
    EXPECT_EQ(response.failedStep, HttpStep::WriteData);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpConnectionScripted, AnAnnouncedLengthAboveTheBoundFailsAtOnce)
{
    // Only three bytes of the announced gigabyte come.
    ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\nabc", true}});
    HttpConnection connection(false, "127.0.0.1", WORD(server.Port()), "test", HttpSettings());
    connection.SetNoProxy(true);
    HttpRequest request;
    request.maxBodySize = 4096;
    HttpResponse response;
    EXPECT_FALSE(connection.Send(request, response));
    EXPECT_EQ(response.systemError, ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW);
    EXPECT_EQ(response.failedStep, HttpStep::ReadData);
    EXPECT_TRUE(response.body.empty());
}

// A redirect's body is kept until it is known whether the redirect is followed, so a caller's
// receiver and its own limit never see it: it has a bound of its own.
TEST(HttpConnectionScripted, ARedirectsBodyIsBoundedWhileAReceiverWaitsForTheFinalOne)
{
    const std::string endless(1024 * 1024 + 1, 'r');
    ScriptedServer server({{"HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\n" + endless, true}, {kOk}});
    HttpConnection connection(false, "127.0.0.1", WORD(server.Port()), "test", HttpSettings());
    connection.SetNoProxy(true);
    size_t received = 0;
    HttpRequest request;
    request.bodyReceiver = [&received](std::string_view piece) {
        received += piece.size();
        return true;
    };
    HttpResponse response;
    EXPECT_FALSE(connection.Send(request, response));
    EXPECT_EQ(response.systemError, ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(server.Requests().size(), 1u);  // the redirect was not followed
}

TEST(HttpConnectionScripted, ABodyWithoutLengthRunsToTheConnectionsEnd)
{
    ScriptedServer server({{"HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\nuntil\r\nthe end", true}, {kOk}});
    const std::vector<HttpResponse> responses = SendAll(server, 2);
    EXPECT_EQ(responses[0].systemError, 0u);
    EXPECT_EQ(responses[0].body, "until\r\nthe end");
    EXPECT_EQ(responses[1].body, "ok");
    EXPECT_EQ(server.Connections(), 2);
}

TEST(HttpConnectionScripted, WhatTheRequestHeadCarries)
{
    ScriptedServer server({{kOk}, {kOk}, {kOk}, {kOk}});
    HttpConnection connection(false, "127.0.0.1", WORD(server.Port()), "agent/1", HttpSettings());
    connection.SetNoProxy(true);
    const struct {
        const char* method;
        const char* body;
        std::vector<CString> headers;
    } requests[] = {
        {"GET", "", {"Accept: text/plain", "X-Empty:"}},
        {"POST", "", {}},
        {"PUT", "abc", {"Content-type: text/plain"}},
        {"POST", "xyz", {"Host:", "Content-Length: "}},  // value-less: the automatic fields go out
    };
    for (const auto& r : requests) {
        HttpRequest request;
        request.method = r.method;
        request.path = "a b/c?d=\"e\"";
        request.headers = r.headers;
        request.body = r.body;
        HttpResponse response;
        EXPECT_TRUE(connection.Send(request, response));
    }
    const std::string port = std::to_string(server.Port());
    const std::vector<std::string> seen = server.Requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "GET /a%20b/c?d=%22e%22 HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                           "\r\nUser-Agent: agent/1\r\nAccept: text/plain");
    EXPECT_EQ(seen[1], "POST /a%20b/c?d=%22e%22 HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                           "\r\nUser-Agent: agent/1\r\nContent-Length: 0");
    EXPECT_EQ(seen[2], "PUT /a%20b/c?d=%22e%22 HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                           "\r\nUser-Agent: agent/1\r\nContent-type: text/plain\r\nContent-Length: 3");
    EXPECT_EQ(seen[3], "POST /a%20b/c?d=%22e%22 HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                           "\r\nUser-Agent: agent/1\r\nContent-Length: 3");
    EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpConnectionScripted, MalformedAndCutAnswersFailWithTheirStep)
{
    const struct {
        const char* name;
        std::string reply;
        DWORD error;
        HttpStep step;
        DWORD status;
    } cases[] = {
        {"no status line", "HTTP/1.1 OK\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE, HttpStep::ReceiveResponse, 0},
        {"a bad length", "HTTP/1.1 200 OK\r\nContent-Length: 0x10\r\n\r\n", ERROR_WINHTTP_INVALID_SERVER_RESPONSE,
         HttpStep::ReceiveResponse, 0},
        {"a bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nq\r\n",
         ERROR_WINHTTP_INVALID_SERVER_RESPONSE, HttpStep::ReadData, 200},
        {"a head cut off", "HTTP/1.1 200 OK\r\nX-", ERROR_WINHTTP_CONNECTION_ERROR, HttpStep::ReceiveResponse, 0},
        {"a body cut off", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", ERROR_WINHTTP_CONNECTION_ERROR,
         HttpStep::ReadData, 200},
        {"chunks cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
         ERROR_WINHTTP_CONNECTION_ERROR, HttpStep::ReadData, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({{c.reply, true}, {kOk}});
        const std::vector<HttpResponse> responses = SendAll(server, 2);
        EXPECT_EQ(responses[0].systemError, c.error);
        EXPECT_EQ(responses[0].failedStep, c.step);
        EXPECT_EQ(responses[0].status, c.status);
        EXPECT_EQ(responses[1].body, "ok") << "the object stays usable";
    }
}

TEST(HttpConnectionScripted, AHostNobodyKnowsOrAPortNobodyListensOn)
{
    const int freePort = UnusedPort();
    const struct {
        const char* host;
        int port;
        DWORD error;
    } cases[] = {
        {"name.invalid", 80, ERROR_WINHTTP_NAME_NOT_RESOLVED},
        {"127.0.0.1", freePort, ERROR_WINHTTP_CANNOT_CONNECT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        HttpConnection connection(false, c.host, WORD(c.port), "test", HttpSettings());
        connection.SetNoProxy(true);
        HttpRequest request;
        HttpResponse response;
        EXPECT_FALSE(connection.Send(request, response));
        EXPECT_EQ(response.systemError, c.error);
        EXPECT_EQ(response.failedStep, HttpStep::SendRequest);
    }
}

TEST(HttpConnectionScripted, TheConnectTimeOutCoversConnectAndHandshakeTogether)
{
    int port = 0;
    const int neverAccepts = ListenOnLoopback(port);  // the handshake gets no answer
    HttpSettings settings;
    settings.connectTimeoutMs = 100;
    HttpConnection connection(true, "127.0.0.1", WORD(port), "test", settings);
    connection.SetNoProxy(true);
    HttpRequest request;
    HttpResponse response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.Send(request, response));
    // Well below the half second that a stream's own least connect wait would add.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_EQ(response.systemError, ERROR_WINHTTP_TIMEOUT);
    EXPECT_EQ(response.failedStep, HttpStep::SendRequest);
    close(neverAccepts);
}

} // namespace
