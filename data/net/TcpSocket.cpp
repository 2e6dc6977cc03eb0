/*
 * Drives a non-blocking TCP socket under time limits: the waits run through ppoll in
 * WaitMicroseconds, and only a ready socket is read or written. Both ways to connect end in
 * ConnectWithin, which takes numeric addresses and resolves no names. m_handle is -1 while closed,
 * and m_lastError keeps the errno of the last failure until a wait succeeds or times out. Receive
 * closes the socket when the peer has ended the connection, whereas ReadSome leaves that to its
 * caller.
 */
#include "data/net/TcpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "data/net/WebSocketUrl.h"
#include "platform/Clock.h"

namespace {

// Connect waits are sliced so that a stop request is seen quickly.
constexpr DWORD kConnectSliceMs = 50;

} // namespace

TcpSocket::~TcpSocket()
{
    Close();
}

CString TcpSocket::GetErrorText() const
{
    if (m_lastError == 0)
        return CString();
    return FormatString("%s (%d)", std::strerror(m_lastError), m_lastError);
}

int TcpSocket::Wait(bool readable, DWORD timeoutMs)
{
    // -1 stands for no limit. The product needs 64 bits: 5,000,000 ms are 5,000,000,000
    // microseconds, more than a DWORD holds.
    return WaitMicroseconds(readable, timeoutMs == INFINITE ? -1 : int64_t(timeoutMs) * 1000);
}

int TcpSocket::WaitMicroseconds(bool readable, int64_t timeoutMicroseconds)
{
    if (m_handle < 0)
        return -1;
    pollfd entry { m_handle, short(readable ? POLLIN : POLLOUT), 0 };
    timespec limit {};
    timespec* limitPointer = nullptr;
    if (timeoutMicroseconds >= 0) {
        // 1,500,000 microseconds become 1 s and 500,000,000 ns.
        limit.tv_sec = time_t(timeoutMicroseconds / 1000000);
        limit.tv_nsec = long(timeoutMicroseconds % 1000000) * 1000;
        limitPointer = &limit;
    }
    int result;
    do {
        result = ppoll(&entry, 1, limitPointer, nullptr);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        m_lastError = errno;
        return -1;
    }
    // Cleared on a time-out as well, so a result of 0 comes with an empty error text.
    m_lastError = 0;
    if (result == 0)
        return 0;
    // A hang-up still lets the reader see the end (recv gives 0); an error does not.
    if ((entry.revents & (POLLERR | POLLNVAL)) != 0 && (entry.revents & POLLIN) == 0) {
        int error = 0;
        socklen_t length = sizeof error;
        // SO_ERROR yields the socket's pending error; EIO steps in when there is none, so that -1
        // has a reason to show.
        getsockopt(m_handle, SOL_SOCKET, SO_ERROR, &error, &length);
        m_lastError = error ? error : EIO;
        return -1;
    }
    return 1;
}

bool TcpSocket::Connect(const WebSocketUrl& url, const std::atomic<bool>* stop)
{
    // This path raises a short time-out to the minimum; ConnectAddress uses m_connectTimeoutMs as
    // it is.
    return ConnectWithin(url.GetAddress(), url.GetPort(), stop, std::max(m_connectTimeoutMs, kMinimumConnectTimeoutMs));
}

bool TcpSocket::ConnectAddress(const CString& text, int port, const std::atomic<bool>* stop)
{
    return ConnectWithin(text, port, stop, m_connectTimeoutMs);
}

bool TcpSocket::ConnectWithin(const CString& text, int port, const std::atomic<bool>* stop, DWORD timeoutMs)
{
    Close();
    sockaddr_storage address {};
    socklen_t addressLength = 0;
    auto* ipv4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&address);
    // The port is checked before the cast to 16 bits, which would turn 65616 into 80. A host name
    // fails both parses and ends in EINVAL.
    if (port > 0 && port <= 0xFFFF && inet_pton(AF_INET, text, &ipv4->sin_addr) == 1) {
        ipv4->sin_family = AF_INET;
        ipv4->sin_port = htons(uint16_t(port));
        addressLength = sizeof *ipv4;
    } else if (port > 0 && port <= 0xFFFF && inet_pton(AF_INET6, text, &ipv6->sin6_addr) == 1) {
        ipv6->sin6_family = AF_INET6;
        ipv6->sin6_flowinfo = 0;
        ipv6->sin6_port = htons(uint16_t(port));
        addressLength = sizeof *ipv6;
    } else {
        m_lastError = EINVAL;
        return false;
    }
    m_handle = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_handle < 0) {
        m_lastError = errno;
        return false;
    }
    // Small frames and requests (pings, subscriptions, HTTP heads) go out at once.
    const int on = 1;
    setsockopt(m_handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    if (connect(m_handle, reinterpret_cast<const sockaddr*>(&address), addressLength) == 0) {
        m_lastError = 0;
        return true;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect; the loop below waits for the
    // outcome.
    if (errno != EINPROGRESS) {
        m_lastError = errno;
        Close();
        return false;
    }
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        // Checked before each slice: a limit of 120 ms is waited as about 50, 50 and 20 ms. A stop
        // request is reported as ETIMEDOUT, just like a real time-out.
        if (now >= deadline || (stop && stop->load()) || (m_stopCheck && m_stopCheck())) {
            m_lastError = ETIMEDOUT;
            break;
        }
        const int ready = Wait(false, DWORD(std::min<ULONGLONG>(deadline - now, kConnectSliceMs)));
        if (ready == 0)
            continue;
        if (ready > 0) {
            // Writable only means that the attempt is over; SO_ERROR tells whether it succeeded.
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(m_handle, SOL_SOCKET, SO_ERROR, &error, &length);
            m_lastError = error;
            if (error == 0)
                return true;
        }
        break;
    }
    Close();
    return false;
}

int TcpSocket::Receive(ByteArray& buffer, DWORD timeoutMs)
{
    unsigned char chunk[kMaxReceiveBytes];
    const long got = ReadSome(chunk, sizeof chunk, timeoutMs);
    // An orderly end by the peer gives -1 too, but no error text, since the wait has just cleared
    // m_lastError.
    if (got == kEnded) {
        Close();
        return -1;
    }
    if (got > 0)
        buffer.Append(chunk, int(got));
    return int(got);
}

int TcpSocket::Send(const ByteArray& bytes)
{
    return Send(bytes.GetData(), size_t(bytes.GetSize()));
}

int TcpSocket::Send(const void* bytes, size_t count)
{
    if (m_handle < 0)
        return -1;
    const auto* data = static_cast<const unsigned char*>(bytes);
    size_t sent = 0;
    while (sent < count) {
        const int ready = Wait(false, kSendWaitMs);
        // With nothing sent, 0 lets the caller try the whole block again. After a part has gone
        // out, a repeat would duplicate bytes in the stream, hence -1. kSendWaitMs limits each
        // wait, not the whole call.
        if (ready <= 0)
            return sent == 0 ? ready : -1;
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE, which
        // by default ends the process.
        const ssize_t wrote = send(m_handle, data + sent, count - sent, MSG_NOSIGNAL);
        if (wrote < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            m_lastError = errno;
            return -1;
        }
        sent += size_t(wrote);
    }
    return 1;
}

long TcpSocket::ReadSome(void* into, size_t capacity, DWORD timeoutMs)
{
    const int ready = Wait(true, timeoutMs);
    if (ready <= 0)
        return ready;
    ssize_t got;
    do {
        got = recv(m_handle, into, capacity, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        // A socket reported as ready can still have nothing to read; that counts as nothing
        // received, not as a failure.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        m_lastError = errno;
        return -1;
    }
    // recv returns 0 at the peer's end, but 0 already means that nothing came, so the end gets its
    // own value. The capacity must be above 0, as an empty read also returns 0.
    return got == 0 ? kEnded : long(got);
}

long TcpSocket::WriteSome(const void* bytes, size_t count, DWORD timeoutMs)
{
    const int ready = Wait(false, timeoutMs);
    if (ready <= 0)
        return ready;
    ssize_t wrote;
    do {
        wrote = send(m_handle, bytes, count, MSG_NOSIGNAL);
    } while (wrote < 0 && errno == EINTR);
    if (wrote < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        m_lastError = errno;
        return -1;
    }
    // May be less than count; the caller sends the rest itself.
    return long(wrote);
}

void TcpSocket::Close(DWORD lingerMs)
{
    if (m_handle < 0)
        return;
    // Ends only the sending side: the peer sees the end of the data while its own remaining bytes
    // can still be read.
    shutdown(m_handle, SHUT_WR);
    if (lingerMs > 0) {
        const ULONGLONG deadline = GetTickCount64() + lingerMs;
        unsigned char chunk[4096];
        // Reads until the peer ends, an error occurs or the time is up. Closing with unread data
        // would reset the connection, and the peer could lose the last bytes sent to it.
        for (;;) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline || Wait(true, DWORD(deadline - now)) <= 0)
                break;
            const ssize_t got = recv(m_handle, chunk, sizeof chunk, 0);
            if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EINTR)))
                break;
        }
    }
    shutdown(m_handle, SHUT_RDWR);
    close(m_handle);
    // Makes a second Close, such as the destructor's, return at once instead of closing a
    // descriptor number that may be in use again.
    m_handle = -1;
}
