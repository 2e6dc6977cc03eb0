#pragma once
// One TCP connection to an IPv4 or IPv6 address, non-blocking, with bounded waits.
//
// Used by one thread at a time (the web socket's connection thread). Waits take milliseconds;
// INFINITE waits without limit, 0 only looks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "data/net/ByteStream.h"
#include "foundation/bytes/ByteArray.h"
#include "platform/WinTypes.h"

class WebSocketUrl;

class TcpSocket final : public ByteStream {
public:
    static constexpr DWORD kDefaultConnectTimeoutMs = 5000;
    static constexpr DWORD kMinimumConnectTimeoutMs = 500;
    static constexpr DWORD kSendWaitMs = 500;
    static constexpr int kMaxReceiveBytes = 60000;

    TcpSocket() = default;
    ~TcpSocket() override;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Waits for the socket to become readable (true) or writable (false).
    // 1 ready, 0 time-out, -1 error or no socket (the error number goes into GetLastError).
    int Wait(bool readable, DWORD timeoutMs);
    int WaitMicroseconds(bool readable, int64_t timeoutMicroseconds);
    int WaitReadable(DWORD timeoutMs) override { return Wait(true, timeoutMs); }

    // Closes an open socket first, then connects to the URL's resolved address and port within
    // the connect time-out (at least 500 ms). A set stop flag or stop check ends the wait early.
    // False when not connected (the socket is then closed).
    bool Connect(const WebSocketUrl& url, const std::atomic<bool>* stop = nullptr) override;
    // The same for a numeric IPv4 or IPv6 address, within exactly the connect time-out (0: the
    // connection must be made at once), for a caller that shares one deadline among several steps.
    bool ConnectAddress(const CString& address, int port, const std::atomic<bool>* stop = nullptr);

    // Waits at most timeoutMs for data and appends what one read gives (at most 60000 bytes).
    // The byte count; 0 when nothing came; -1 on an error, without a socket, or when the peer
    // closed the connection (the socket is then closed).
    int Receive(ByteArray& buffer, DWORD timeoutMs) override;

    // Writes all bytes, waiting at most 500 ms at a time for the socket to take more.
    // 1 when all went out (also for no bytes), 0 when the socket took nothing within the wait,
    // -1 on an error, without a socket, or when only a part went out (the stream is then broken).
    int Send(const ByteArray& bytes);
    int Send(const void* bytes, size_t count) override;
    long ReadSome(void* into, size_t capacity, DWORD timeoutMs) override;
    long WriteSome(const void* bytes, size_t count, DWORD timeoutMs) override;

    // Ends the connection: our side is shut, then, for at most lingerMs, what the peer still
    // sends is read and dropped until it closes too, so that what we sent last reaches it.
    void Close(DWORD lingerMs = 0) override;

    bool IsOpen() const override { return m_handle >= 0; }
    // The error number of the last failed wait or connect; 0 after a successful one.
    int GetLastError() const { return m_lastError; }
    CString GetErrorText() const override;
    // The socket itself, for a stream layered on it (TLS); -1 while closed.
    int GetHandle() const { return m_handle; }

    DWORD m_connectTimeoutMs { kDefaultConnectTimeoutMs };
    // Looked at, besides the stop flag, every 50 ms while connecting; true ends the connect.
    std::function<bool()> m_stopCheck;

private:
    bool ConnectWithin(const CString& address, int port, const std::atomic<bool>* stop, DWORD timeoutMs);

    int m_handle { -1 };
    int m_lastError { 0 };
};
