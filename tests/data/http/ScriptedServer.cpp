#include "tests/data/http/ScriptedServer.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/LoopbackSockets.h"

namespace {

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
    m_listener = ListenOnLoopback(m_port);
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

bool ScriptedServer::ReadRequest(int connection, std::string& pending, std::string& head, bool headOnly)
{
    const auto readMore = [&] {
        char chunk[4096];
        if (!WaitReadable(connection, m_stop))
            return false;
        const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
        if (got > 0)
            pending.append(chunk, size_t(got));
        return got > 0;
    };
    size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos)
        if (!readMore())
            return false;
    head = pending.substr(0, end);
    if (headOnly)
        return true;
    const size_t whole = end + 4 + ContentLength(head + "\r\n");
    while (pending.size() < whole)
        if (!readMore())
            return false;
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
        while (ReadRequest(connection, pending, head, next < m_script.size() && m_script[next].early)) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(head);
            }
            if (next >= m_script.size())
                break;
            const Step& step = m_script[next++];
            if (!step.reply.empty())
                send(connection, step.reply.data(), step.reply.size(), MSG_NOSIGNAL);
            if (step.close || step.early)
                break;
        }
        close(connection);
    }
}
