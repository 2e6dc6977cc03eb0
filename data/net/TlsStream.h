#pragma once
// A TLS connection (OpenSSL, TLS 1.2 or newer) over a TcpSocket, non-blocking, with bounded waits.
//
// The peer's certificate must chain to a trusted authority (the system's store, or the CA file of
// the HTTP client's settings, data/http/HttpSettings.h) and name the host of the address (a host
// name, or an IP address for an address given as one); otherwise the connection is refused, as the
// HTTP client refuses it. Used by one thread at a time; writes to a connection the peer has closed
// fail instead of raising SIGPIPE.
#include <atomic>
#include <functional>
#include <optional>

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
    // The TLS handshake with the host over the connected socket (GetSocket), within exactly the
    // socket's connect time-out (no least wait, so that a caller's own deadline holds): for a
    // connection that spoke plainly first (through a proxy's tunnel). False when it failed (the
    // socket is then closed).
    bool StartTls(const CString& host, const std::atomic<bool>* stop);
    int WaitReadable(DWORD timeoutMs) override;
    int Receive(ByteArray& buffer, DWORD timeoutMs) override;
    int Send(const void* bytes, size_t count) override;
    long ReadSome(void* into, size_t capacity, DWORD timeoutMs) override;
    long WriteSome(const void* bytes, size_t count, DWORD timeoutMs) override;
    // Sends the TLS close notification (without waiting for the peer's), then closes the socket.
    void Close(DWORD lingerMs = 0) override;
    bool IsOpen() const override { return m_ssl != nullptr && m_socket.IsOpen(); }
    CString GetErrorText() const override { return m_error; }

    void SetConnectTimeout(DWORD ms) { m_socket.m_connectTimeoutMs = ms; }
    // Looked at every 50 ms while connecting and during the handshake; true ends them.
    void SetStopCheck(std::function<bool()> check) { m_socket.m_stopCheck = std::move(check); }
    // The CA file in place of the HTTP settings' one (empty: the system's store).
    void SetCaFile(const CString& file) { m_caFile = file; }
    // The certificate check's result of the last handshake (an X509_V_* number; 0: accepted
    // or not checked).
    long GetVerifyResult() const { return m_verifyResult; }
    // The TCP connection under the TLS one.
    TcpSocket& GetSocket() { return m_socket; }

private:
    bool Start(const CString& host, const std::atomic<bool>* stop, DWORD timeoutMs);
    bool Handshake(const CString& host, const std::atomic<bool>* stop, DWORD timeoutMs);
    // Records why an OpenSSL call failed (io: a call on the connection); returns false.
    bool Fail(const char* what, bool io = false);
    // Waits for the socket as the last OpenSSL call asked (readable or writable).
    int WaitFor(int sslError, DWORD timeoutMs);

    TcpSocket m_socket;
    ssl_ctx_st* m_context { nullptr };
    ssl_st* m_ssl { nullptr };
    bool m_broken { false };  // a fatal error: no close notification may follow
    long m_verifyResult { 0 };
    std::optional<CString> m_caFile;  // unset: the HTTP settings' one
    CString m_error;
};
