#include "tests/data/http/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <strings.h>

namespace {

// Waits for the descriptor to become readable, looking at the stop flag every 50 ms.
bool WaitReadable(int fd, const std::atomic<bool>& stop)
{
    while (!stop) {
        pollfd entry {fd, POLLIN, 0};
        const int ready = poll(&entry, 1, 50);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

size_t ContentLength(const std::string& head)
{
    const char* name = "\r\ncontent-length:";
    for (size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos; at += 2)
        if (strncasecmp(head.c_str() + at, name, 17) == 0)
            return size_t(std::strtoul(head.c_str() + at + 17, nullptr, 10));
    return 0;
}

} // namespace

ScriptedServer::ScriptedServer(std::vector<Step> script)
    : m_script(std::move(script))
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
    listen(m_listener, 8);
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer()
{
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

std::vector<std::string> ScriptedServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int ScriptedServer::Connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool ScriptedServer::ReadRequest(int connection, std::string& pending, std::string& head)
{
    size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        char chunk[4096];
        if (!WaitReadable(connection, m_stop))
            return false;
        const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        pending.append(chunk, size_t(got));
    }
    head = pending.substr(0, end);
    const size_t whole = end + 4 + ContentLength(head + "\r\n");
    while (pending.size() < whole) {
        char chunk[4096];
        if (!WaitReadable(connection, m_stop))
            return false;
        const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        pending.append(chunk, size_t(got));
    }
    pending.erase(0, whole);
    return true;
}

void ScriptedServer::Serve()
{
    size_t next = 0;
    while (WaitReadable(m_listener, m_stop)) {
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_connections;
        }
        std::string pending;
        std::string head;
        while (ReadRequest(connection, pending, head)) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(head);
            }
            if (next >= m_script.size())
                break;
            const Step& step = m_script[next++];
            if (!step.reply.empty())
                send(connection, step.reply.data(), step.reply.size(), MSG_NOSIGNAL);
            if (step.close)
                break;
        }
        close(connection);
    }
}
