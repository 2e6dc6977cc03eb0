/*
 * Runs a TLS client session over m_socket. Connect and StartTls both reach Start, where Handshake
 * builds m_context and m_ssl and drives SSL_connect until it finishes, fails or is ended. The
 * handshake and the writes call WaitFor when OpenSSL needs the socket, while a read waits first
 * and then tries once. Fail turns an OpenSSL failure into m_error, and m_broken tells Close
 * whether a close notification may still go out. The thread's OpenSSL error queue is cleared
 * before each call that SSL_get_error judges, since an old entry would falsify its answer.
 */
#include "data/net/TlsStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <signal.h>

#include <algorithm>

#include "data/http/HttpSettings.h"
#include "data/net/HostAddresses.h"
#include "data/net/WebSocketUrl.h"
#include "platform/Clock.h"

namespace {

// Handshake waits are sliced so that a stop request is seen quickly.
constexpr DWORD kHandshakeSliceMs = 50;
// One TLS record at most.
constexpr int kReadChunkBytes = 16384;

// OpenSSL writes to the socket with write(), which raises SIGPIPE on a connection the peer has
// closed. While one of these lives the signal is blocked on this thread, and one raised meanwhile is
// taken before the old mask returns; the write then fails with EPIPE.
class SigpipeBlock {
public:
    SigpipeBlock()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        m_blocked = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous) == 0;
    }
    ~SigpipeBlock()
    {
        if (!m_blocked)
            return;
        sigset_t pending;
        // A pending SIGPIPE is taken only if the caller had not blocked it, since otherwise it may
        // be the caller's own. The zero time-out keeps sigtimedwait from waiting. Restoring the
        // mask with the signal still pending would deliver it, which by default ends the process.
        if (!sigismember(&m_previous, SIGPIPE) && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
            const timespec none {};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_blocked;
};

bool WantsIo(int sslError)
{
    return sslError == SSL_ERROR_WANT_READ || sslError == SSL_ERROR_WANT_WRITE;
}

} // namespace

TlsStream::~TlsStream()
{
    Close();
}

bool TlsStream::Connect(const WebSocketUrl& url, const std::atomic<bool>* stop)
{
    Close();
    m_error.Empty();
    if (!m_socket.Connect(url, stop)) {
        m_error = m_socket.GetErrorText();
        return false;
    }
    // The handshake gets a wait of its own after the TCP connect: a time-out of 200 ms gives it
    // 500 ms, one of 5000 ms another 5000.
    return Start(url.GetHost(), stop, std::max(m_socket.m_connectTimeoutMs, TcpSocket::kMinimumConnectTimeoutMs));
}

// Needs a connected socket and no TLS session yet, since Handshake sets m_context and m_ssl
// without releasing earlier ones.
bool TlsStream::StartTls(const CString& host, const std::atomic<bool>* stop)
{
    return Start(host, stop, m_socket.m_connectTimeoutMs);
}

bool TlsStream::Start(const CString& host, const std::atomic<bool>* stop, DWORD timeoutMs)
{
    m_verifyResult = 0;
    if (Handshake(host, stop, timeoutMs))
        return true;
    m_broken = true;
    Close();
    return false;
}

bool TlsStream::Handshake(const CString& host, const std::atomic<bool>* stop, DWORD timeoutMs)
{
    ERR_clear_error();
    m_context = SSL_CTX_new(TLS_client_method());
    if (!m_context)
        return Fail("no TLS context");
    SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION);
    // Set before SSL_new, which copies the context's settings into the connection. With no
    // callback, a certificate that fails the check ends the handshake.
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    // A file set on this stream wins even when empty, which selects the system's store; only an
    // unset one falls back to the HTTP settings.
    const CString caFile = m_caFile ? *m_caFile : GetHttpSettings().caFile;
    const bool trusted = caFile.IsEmpty() ? SSL_CTX_set_default_verify_paths(m_context) == 1
                                          : SSL_CTX_load_verify_locations(m_context, caFile, nullptr) == 1;
    if (!trusted)
        return Fail(caFile.IsEmpty() ? "the system's certificate store cannot be read"
                                     : "the CA file cannot be read");
    m_ssl = SSL_new(m_context);
    if (!m_ssl || SSL_set_fd(m_ssl, m_socket.GetHandle()) != 1)
        return Fail("no TLS connection");
    SSL_set_mode(m_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    X509_VERIFY_PARAM* check = SSL_get0_param(m_ssl);
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // An address is matched against the certificate's IP entries, a name against its host names.
    // Only a name is also sent to the server (SNI), which does not allow addresses.
    if (IsNumericAddress(host.str())) {
        if (X509_VERIFY_PARAM_set1_ip_asc(check, host) != 1)
            return Fail("the address cannot be checked");
    } else if (X509_VERIFY_PARAM_set1_host(check, host, 0) != 1 || SSL_set_tlsext_host_name(m_ssl, host.GetString()) != 1) {
        return Fail("the host name cannot be checked");
    }

    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        ERR_clear_error();
        const int result = SSL_connect(m_ssl);
        if (result == 1)
            return true;
        const int error = SSL_get_error(m_ssl, result);
        if (!WantsIo(error))
            return Fail("the TLS handshake failed", true);
        // The clock is looked at after SSL_connect, so a time-out of 0 still gets one attempt.
        // With 120 ms and a silent peer the waits are about 50, 50 and 20 ms. The check also keeps
        // deadline - now from wrapping below zero.
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline || (stop && stop->load()) || (m_socket.m_stopCheck && m_socket.m_stopCheck())) {
            m_error = "no TLS handshake within the connect time-out";
            return false;
        }
        if (WaitFor(error, DWORD(std::min<ULONGLONG>(deadline - now, kHandshakeSliceMs))) < 0)
            return Fail("the connection broke during the TLS handshake", true);
    }
}

bool TlsStream::Fail(const char* what, bool io)
{
    m_error = what;
    // The certificate's result comes first because it names the cause more exactly than the queued
    // OpenSSL error. With neither, a failed call on the connection is put down to its loss.
    const long verified = m_ssl ? SSL_get_verify_result(m_ssl) : X509_V_OK;
    m_verifyResult = verified;
    if (verified != X509_V_OK) {
        m_error.AppendFormat(": the certificate is not accepted (%s)", X509_verify_cert_error_string(verified));
    } else if (const unsigned long code = ERR_get_error(); code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        m_error.AppendFormat(": %s", text);
    } else if (io) {
        m_error += ": the connection was lost";
    }
    ERR_clear_error();
    return false;
}

int TlsStream::WaitFor(int sslError, DWORD timeoutMs)
{
    // A TLS read may need to write and a write to read, so the direction comes from OpenSSL's
    // answer, not from the caller's operation.
    return m_socket.Wait(sslError != SSL_ERROR_WANT_WRITE, timeoutMs);
}

int TlsStream::WaitReadable(DWORD timeoutMs)
{
    if (!IsOpen())
        return -1;
    // Records are decrypted whole: what is left of one is not in the socket any more.
    if (SSL_pending(m_ssl) > 0)
        return 1;
    return m_socket.Wait(true, timeoutMs);
}

int TlsStream::Receive(ByteArray& buffer, DWORD timeoutMs)
{
    unsigned char chunk[kReadChunkBytes];
    const long got = ReadSome(chunk, sizeof chunk, timeoutMs);
    if (got > 0) {
        buffer.Append(chunk, int(got));
        return int(got);
    }
    if (got == 0)
        return 0;  // nothing came, a record that carried no data, or only part of one
    Close();
    return -1;
}

int TlsStream::Send(const void* bytes, size_t count)
{
    if (!IsOpen())
        return -1;
    const auto* data = static_cast<const unsigned char*>(bytes);
    size_t sent = 0;
    SigpipeBlock quiet;
    while (sent < count) {
        ERR_clear_error();
        size_t wrote = 0;
        // Partial-write mode lets this return after one record. After a wait the loop offers the
        // same bytes from the same offset, as OpenSSL demands of a repeated write.
        const int result = SSL_write_ex(m_ssl, data + sent, count - sent, &wrote);
        if (result == 1) {
            sent += wrote;
            continue;
        }
        const int error = SSL_get_error(m_ssl, result);
        if (!WantsIo(error)) {
            m_broken = true;
            Fail("writing failed", true);
            return -1;
        }
        const int ready = WaitFor(error, TcpSocket::kSendWaitMs);
        if (ready <= 0) {
            m_error = ready == 0 ? "the peer takes no more data" : "the connection broke while writing";
            // 0 means that no byte was accepted. Of 40000 bytes, a time-out after the first record
            // of 16384 gives -1, because the peer has only part of them.
            return sent == 0 && ready == 0 ? 0 : -1;
        }
    }
    return 1;
}

long TlsStream::ReadSome(void* into, size_t capacity, DWORD timeoutMs)
{
    const int ready = WaitReadable(timeoutMs);
    if (ready <= 0)
        return ready;
    SigpipeBlock quiet;  // reading may answer the peer (a key update)
    ERR_clear_error();
    size_t got = 0;
    if (SSL_read_ex(m_ssl, into, capacity, &got) == 1)
        return long(got);
    const int error = SSL_get_error(m_ssl, 0);
    if (WantsIo(error))
        return 0;
    // A peer that ends the connection without the close notification ends it too: what it
    // sent is whole or not by its own framing.
    if (error == SSL_ERROR_ZERO_RETURN ||
        (error == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING)) {
        // After a proper ending Close may still send its own notification; after a bare end of the
        // connection it must not.
        m_broken = error != SSL_ERROR_ZERO_RETURN;
        m_error = "the peer closed the connection";
        ERR_clear_error();
        return kEnded;
    }
    m_broken = true;
    Fail("reading failed", true);
    return -1;
}

// Makes one attempt only. A wait that ends with the socket ready also gives 0, so the caller must
// call again to learn what was taken.
long TlsStream::WriteSome(const void* bytes, size_t count, DWORD timeoutMs)
{
    if (!IsOpen())
        return -1;
    SigpipeBlock quiet;
    ERR_clear_error();
    size_t wrote = 0;
    if (SSL_write_ex(m_ssl, bytes, count, &wrote) == 1)
        return long(wrote);
    const int error = SSL_get_error(m_ssl, 0);
    if (!WantsIo(error)) {
        m_broken = true;
        Fail("writing failed", true);
        return -1;
    }
    // The record stays in OpenSSL's hands: it goes out with the next call, which must offer
    // the same bytes again (moving buffers are allowed).
    return WaitFor(error, timeoutMs) < 0 ? -1 : 0;
}

void TlsStream::Close(DWORD lingerMs)
{
    if (m_ssl) {
        // OpenSSL forbids SSL_shutdown after a fatal error or during the handshake. It has to run
        // before the socket closes, since the notification travels through it.
        if (!m_broken && SSL_is_init_finished(m_ssl)) {
            SigpipeBlock quiet;
            ERR_clear_error();
            SSL_shutdown(m_ssl);
        }
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_context) {
        SSL_CTX_free(m_context);
        m_context = nullptr;
    }
    ERR_clear_error();
    m_broken = false;
    m_socket.Close(lingerMs);
}
