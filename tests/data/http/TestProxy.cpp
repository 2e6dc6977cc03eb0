/*
 * Accepts connections on a loopback listener, one thread each, reads a request's head, notes its
 * first line and proxy credentials, and then relays bytes between the client and a local port. The
 * constructor starts the accepting thread, which starts the connection threads and joins them
 * after its loop. The destructor raises the stop flag that all these threads watch. The mutex
 * guards the records, since a test may read them while connections are still served.
 */
#include "tests/data/http/TestProxy.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/LoopbackSockets.h"

namespace {

int ConnectLocal(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error return, where SIGPIPE would end the
// whole test program.
void SendAll(int fd, const std::string& bytes)
{
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// Copies bytes both ways until one side closes or the proxy stops.
void Pipe(int a, int b, const std::atomic<bool>& stop)
{
    char chunk[16384];
    while (!stop) {
        pollfd entries[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        // The 50 ms limit brings the loop back to the stop flag while both sides are silent.
        if (poll(entries, 2, 50) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if ((entries[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            const ssize_t got = recv(entries[i].fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                return;
            send(entries[1 - i].fd, chunk, size_t(got), MSG_NOSIGNAL);
        }
    }
}

// The port of "host:port" or of "http://host:port/...".
int PortOf(const std::string& target)
{
    const size_t start = target.rfind("://") == std::string::npos ? 0 : target.rfind("://") + 3;
    const size_t colon = target.find(':', start);
    return colon == std::string::npos ? 80 : std::atoi(target.c_str() + colon + 1);
}

} // namespace

TestProxy::TestProxy()
{
    m_listener = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { Accept(); });
}

TestProxy::~TestProxy()
{
    // The flag comes first, or the join would wait forever; the listener is closed last because
    // the accepting thread still waits on it.
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

std::vector<TestProxy::Seen> TestProxy::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
}

void TestProxy::Accept()
{
    while (WaitReadable(m_listener, m_stop)) {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            m_connections.emplace_back([this, client] { Serve(client); });
    }
    for (std::thread& connection : m_connections)
        connection.join();
}

void TestProxy::Serve(int client)
{
    std::string head;
    char chunk[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = WaitReadable(client, m_stop) ? recv(client, chunk, sizeof chunk, 0) : 0;
        if (got <= 0) {
            close(client);
            return;
        }
        head.append(chunk, size_t(got));
    }
    const size_t lineEnd = head.find("\r\n");
    Seen seen {head.substr(0, lineEnd), ""};
    std::string forwarded;  // the head in origin form, without the proxy's field
    // Copies the fields line by line. The empty line is copied too before the loop ends, so the
    // forwarded head is already terminated.
    for (size_t at = lineEnd + 2; at < head.size();) {
        const size_t end = head.find("\r\n", at);
        const std::string line = head.substr(at, end - at);
        if (strncasecmp(line.c_str(), "Proxy-Authorization: ", 21) == 0)
            seen.authorization = line.substr(21);
        else
            forwarded += line + "\r\n";
        at = end + 2;
        if (line.empty())
            break;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(seen);
    }
    const size_t methodEnd = seen.requestLine.find(' ');
    const std::string method = seen.requestLine.substr(0, methodEnd);
    const std::string target = seen.requestLine.substr(methodEnd + 1, seen.requestLine.rfind(' ') - methodEnd - 1);
    const int origin = ConnectLocal(PortOf(target));
    if (origin < 0) {
        SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    } else if (method == "CONNECT") {
        SendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n");
        Pipe(client, origin, m_stop);
    } else {
        const size_t path = target.find('/', target.find("://") + 3);
        // Body bytes that arrived together with the head are sent on here; the rest follows
        // through Pipe.
        SendAll(origin, method + " " + (path == std::string::npos ? "/" : target.substr(path)) + " HTTP/1.1\r\n" +
                            forwarded + head.substr(head.find("\r\n\r\n") + 4));
        Pipe(client, origin, m_stop);
    }
    if (origin >= 0)
        close(origin);
    close(client);
}
