// A web relay's answer as the relay driver reads it: the input is the whole HTTP response a
// relay (or whatever answers at its address) sends to the switching request, served from a
// socket on 127.0.0.1. The reply keeps only the bytes 0x0A to 0x7F, and a refusal is found in
// any letter case. (A status line the HTTP library cannot read gives a status no relay sends,
// which the driver counts as an error status.) Responses that name a Location are
// left out: a redirect would leave this machine (the redirect rules are fuzzed by
// HttpResponseHead.cpp).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "data/http/HttpSettings.h"
#include "devices/relay/WebRelay.h"

namespace {

// Answers every connection with the current response, then closes it. Lives as long as the
// process (its thread waits in accept).
class ResponseServer {
public:
    ResponseServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    int Port() const { return m_port; }
    void SetResponse(std::string response)
    {
        std::lock_guard guard(m_lock);
        m_response = std::move(response);
    }

private:
    void Serve()
    {
        for (;;) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            ReadRequestHead(connection);
            std::string response;
            {
                std::lock_guard guard(m_lock);
                response = m_response;
            }
            for (size_t sent = 0; sent < response.size();) {
                const ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            ::shutdown(connection, SHUT_RDWR);
            ::close(connection);
        }
    }

    static void ReadRequestHead(int connection)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd wait{connection, POLLIN, 0};
            if (::poll(&wait, 1, 1000) <= 0)
                return;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::string m_response;
};

ResponseServer& Server()
{
    static ResponseServer* server = [] {
        HttpSettings settings;
        settings.connectTimeoutMs = 1000;
        settings.sendTimeoutMs = 1000;
        settings.receiveTimeoutMs = 1000;
        SetHttpSettings(settings);
        return new ResponseServer;
    }();
    return *server;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string response(reinterpret_cast<const char*>(data), size);
    if (Lower(response).find("location") != std::string::npos)
        return 0;
    ResponseServer& server = Server();
    server.SetResponse(response);

    CString reply;
    DWORD status = 0;
    const CString url = WebRelayUrl(CString("127.0.0.1:") + std::to_string(server.Port()).c_str(), 0x05);
    WebRelayGet(url, reply, "pelzo", &status);
    for (const char c : reply.str())
        if (c < 0x0A)
            std::abort();  // and none above 0x7F: char is signed here
    CString upper = reply;
    upper.MakeUpper();
    if (IsWebRelayRefusal(reply) != IsWebRelayRefusal(upper))
        std::abort();
    return 0;
}
