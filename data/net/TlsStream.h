#pragma once
// A TLS connection (OpenSSL, TLS 1.2 or newer) over a TcpSocket, non-blocking, with bounded waits.
//
// The peer's certificate must chain to a trusted authority (the system's store, or the CA file of
// the HTTP client's settings, data/http/HttpSettings.h) and name the host of the address (a host
// name, or an IP address for an address given as one); otherwise the connection is refused, as the
// HTTP client refuses it. Used by one thread at a time; writes to a connection the peer has closed
// fail instead of raising SIGPIPE.
#include <atomic>

#include "data/net/ByteStream.h"
#include "data/net/TcpSocket.h"

struct ssl_st;
struct ssl_ctx_st;

class TlsStream final : public ByteStream {
public:
    TlsStream() = default;
    ~TlsStream() override;
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    // The TCP connection, then the TLS handshake, both within the connect time-out (at least
    // 500 ms each).
    bool Connect(const WebSocketUrl& url, const std::atomic<bool>* stop) override;
    int WaitReadable(DWORD timeoutMs) override;
    int Receive(ByteArray& buffer, DWORD timeoutMs) override;
    int Send(const void* bytes, size_t count) override;
    // Sends the TLS close notification (without waiting for the peer's), then closes the socket.
    void Close(DWORD lingerMs = 0) override;
    bool IsOpen() const override { return m_ssl != nullptr && m_socket.IsOpen(); }
    CString GetErrorText() const override { return m_error; }

    void SetConnectTimeout(DWORD ms) { m_socket.m_connectTimeoutMs = ms; }

private:
    bool Handshake(const CString& host, const std::atomic<bool>* stop);
    // Records why an OpenSSL call failed (io: a call on the connection); returns false.
    bool Fail(const char* what, bool io = false);
    // Waits for the socket as the last OpenSSL call asked (readable or writable).
    int WaitFor(int sslError, DWORD timeoutMs);

    TcpSocket m_socket;
    ssl_ctx_st* m_context { nullptr };
    ssl_st* m_ssl { nullptr };
    bool m_broken { false };  // a fatal error: no close notification may follow
    CString m_error;
};
