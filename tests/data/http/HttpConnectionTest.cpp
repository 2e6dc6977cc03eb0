#include "data/http/HttpConnection.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/http/WinHttpErrors.h"
#include "tests/platform/TempDir.h"
#include "tests/support/SimulatorProcess.h"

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
    setenv("http_proxy", "http://127.0.0.1:1", 1);  // nobody listens there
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

} // namespace
