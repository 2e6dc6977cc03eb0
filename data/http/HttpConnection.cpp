#include "data/http/HttpConnection.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <optional>

#include "data/http/HostLookup.h"
#include "data/http/HttpAbort.h"
#include "data/http/HttpProxy.h"
#include "data/http/HttpRedirect.h"
#include "data/http/HttpResponseHead.h"
#include "data/http/HttpResponseReader.h"
#include "data/http/HttpUrl.h"
#include "data/http/WinHttpErrors.h"
#include "data/net/TlsStream.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;
// Longest wait for the network between two looks at the thread's abort condition.
constexpr DWORD kAbortPollMs = 50;
// One read of the response; a body up to this size goes out in the same write as the head.
constexpr size_t kChunkBytes = 64 * 1024;
// The body's memory is taken at once for an announced length up to this size.
constexpr int64_t kMaxReserveBytes = 16 * 1024 * 1024;
// Longest body of a redirect response that is kept (until it is known whether it is followed).
constexpr size_t kMaxRedirectBodyBytes = 1024 * 1024;

// "Name: value" with a token as name and no control characters but TAB in the value.
bool IsValidHeaderLine(std::string_view line)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsHttpToken(line.substr(0, colon)))
        return false;
    for (unsigned char c : line.substr(colon + 1))
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return false;
    return true;
}

std::string_view HeaderName(std::string_view line)
{
    return line.substr(0, line.find(':'));
}

// A line "Name:" with nothing but blanks after the colon is not sent.
bool HasNoValue(std::string_view line)
{
    return line.substr(line.find(':') + 1).find_first_not_of(" \t") == std::string_view::npos;
}

// A line of that name, value-less ones too: "User-Agent:" keeps the automatic field away.
bool HasHeader(const std::vector<CString>& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [name](const CString& line) { return EqualsAsciiNoCase(HeaderName(line.str()), name); });
}

// A line of that name that is sent: for the fields the request cannot go without.
bool HasSentHeader(const std::vector<CString>& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(), [name](const CString& line) {
        return EqualsAsciiNoCase(HeaderName(line.str()), name) && !HasNoValue(line.str());
    });
}

// Rounded up, so that a wait of this length reaches the deadline.
long MillisecondsLeft(Clock::time_point deadline)
{
    return long(std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

bool Aborted()
{
    return IsHttpAbortRequested();
}

// A piece of the body to the caller's receiver; false when it refused it or threw.
bool Deliver(const std::function<bool(std::string_view)>& receiver, std::string_view piece) noexcept
{
    try {
        return receiver(piece);
    } catch (...) {
        return false;
    }
}

} // namespace

// The TCP connection to an origin, straight or through a proxy, with TLS on it when the origin
// speaks https (a plain connection uses the socket under the TLS stream alone).
struct HttpLink {
    TlsStream tls;
    bool secure = false;
    std::string key;  // the origin and proxy it is connected to; empty while closed

    ByteStream& Stream() { return secure ? static_cast<ByteStream&>(tls) : tls.GetSocket(); }
    bool IsOpen() { return !key.empty() && Stream().IsOpen(); }
    void Close()
    {
        tls.Close();
        secure = false;
        key.clear();
    }
};

struct HttpConnection::Handle {
    HttpLink kept;  // to the connection's own origin, kept between requests
    std::unique_ptr<char[]> buffer;
};

namespace {

// One request and its response on a link, and how it failed.
class HttpExchange {
public:
    HttpExchange(const HttpSettings& settings, const CString& userAgent, bool noProxy, char* buffer)
        : m_settings(settings)
        , m_userAgent(userAgent.str())
        , m_noProxy(noProxy)
        , m_buffer(buffer)
    {
    }

    HttpStep failedStep = HttpStep::None;
    DWORD error = 0;
    bool tooLarge = false;
    bool outOfMemory = false;

    // Sends the request and reads the whole response into the reader and the sink.
    bool Run(HttpLink& link, const HttpUrl& url, const std::string& method, const std::vector<CString>& headers,
             std::string_view body, HttpResponseReader& reader, const HttpResponseReader::BodySink& sink);

private:
    bool Fail(HttpStep step, DWORD code)
    {
        failedStep = step;
        error = code;
        return false;
    }
    bool Connect(HttpLink& link, const HttpUrl& url, const HttpProxy* proxy, bool& reused);
    bool OpenTunnel(HttpLink& link, const HttpUrl& url, const HttpProxy& proxy, Clock::time_point deadline);
    // Writes all bytes, failing at step; broken tells whether the connection failed (not a
    // time-out or an abort). Besides the pause bound, a deadline (when given) ends it.
    bool WriteAll(ByteStream& stream, std::string_view bytes, HttpStep step, bool& broken,
                  std::optional<Clock::time_point> deadline = std::nullopt);
    // Reads the response; quiet is set, without a failure, when the connection ended before
    // any byte of it came. Besides the pause bound, a deadline (when given) ends it.
    bool ReadResponse(ByteStream& stream, HttpResponseReader& reader, const HttpResponseReader::BodySink& sink,
                      bool& quiet, bool& leftover, std::optional<Clock::time_point> deadline = std::nullopt);
    std::string RequestHead(const HttpUrl& url, const HttpProxy* proxy, const std::string& method,
                            const std::vector<CString>& headers, std::string_view body) const;

    const HttpSettings& m_settings;
    const std::string& m_userAgent;
    bool m_noProxy;
    char* m_buffer;
};

// Whether a kept connection that has been idle was closed by the peer meanwhile (or sent what
// nobody asked for).
bool IsStale(HttpLink& link, char* buffer)
{
    return link.Stream().ReadSome(buffer, kChunkBytes, 0) != 0;
}

bool HttpExchange::Connect(HttpLink& link, const HttpUrl& url, const HttpProxy* proxy, bool& reused)
{
    std::string key = OriginOf(url);
    if (proxy)
        key += " via " + OriginOf(HttpUrl {false, proxy->host, proxy->port, {}, {}}) + " " + proxy->authorization;
    reused = link.key == key && link.IsOpen() && !IsStale(link, m_buffer);
    if (reused)
        return true;
    link.Close();

    const auto deadline = m_settings.connectTimeoutMs > 0 ? Clock::now() + std::chrono::milliseconds(m_settings.connectTimeoutMs)
                                                          : Clock::now() + std::chrono::hours(24);
    const std::string& host = proxy ? proxy->host : url.host;
    const int port = proxy ? proxy->port : url.port;
    std::vector<std::string> addresses;
    switch (LookUpHost(host, addresses, deadline, Aborted)) {
    case HostLookupResult::Found:
        break;
    case HostLookupResult::NotFound:
        return Fail(HttpStep::SendRequest, ERROR_WINHTTP_NAME_NOT_RESOLVED);
    case HostLookupResult::TimedOut:
        return Fail(HttpStep::SendRequest, ERROR_WINHTTP_TIMEOUT);
    case HostLookupResult::Aborted:
        return Fail(HttpStep::SendRequest, ERROR_WINHTTP_OPERATION_CANCELLED);
    }
    TcpSocket& socket = link.tls.GetSocket();
    link.tls.SetStopCheck(Aborted);
    bool connected = false;
    int lastError = ECONNREFUSED;
    for (const std::string& address : addresses) {
        if (Clock::now() >= deadline)
            break;
        socket.m_connectTimeoutMs = DWORD(MillisecondsLeft(deadline));
        connected = socket.ConnectAddress(address.c_str(), port);
        if (connected || Aborted())
            break;
        lastError = socket.GetLastError();
    }
    if (!connected) {
        if (Aborted())
            return Fail(HttpStep::SendRequest, ERROR_WINHTTP_OPERATION_CANCELLED);
        const bool late = Clock::now() >= deadline || lastError == ETIMEDOUT;
        return Fail(HttpStep::SendRequest, late ? ERROR_WINHTTP_TIMEOUT : ERROR_WINHTTP_CANNOT_CONNECT);
    }
    if (proxy && url.tls && !OpenTunnel(link, url, *proxy, deadline)) {
        link.Close();
        return false;
    }
    if (url.tls) {
        link.tls.SetCaFile(m_settings.caFile);
        link.tls.SetConnectTimeout(DWORD(MillisecondsLeft(deadline)));
        if (!link.tls.StartTls(url.host.c_str(), nullptr)) {
            link.Close();
            if (Aborted())
                return Fail(HttpStep::SendRequest, ERROR_WINHTTP_OPERATION_CANCELLED);
            if (link.tls.GetVerifyResult() != 0)
                return Fail(HttpStep::SendRequest, WinHttpErrorFromCertificateCheck(link.tls.GetVerifyResult()));
            return Fail(HttpStep::SendRequest, Clock::now() >= deadline ? ERROR_WINHTTP_TIMEOUT : ERROR_WINHTTP_SECURE_FAILURE);
        }
        link.secure = true;
    }
    link.key = std::move(key);
    return true;
}

// "CONNECT host:port" to the proxy; a 2xx answer opens the tunnel to the origin.
bool HttpExchange::OpenTunnel(HttpLink& link, const HttpUrl& url, const HttpProxy& proxy, Clock::time_point deadline)
{
    const std::string target = HostAndPort(url.host, url.port, true, true);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!m_userAgent.empty())
        request += "User-Agent: " + m_userAgent + "\r\n";
    if (!proxy.authorization.empty())
        request += "Proxy-Authorization: " + proxy.authorization + "\r\n";
    request += "\r\n";
    // The tunnel is part of the connection: the connect time-out bounds its exchange.
    bool broken = false;
    if (!WriteAll(link.tls.GetSocket(), request, HttpStep::SendRequest, broken, deadline))
        return false;
    HttpResponseReader reader;
    reader.Start(true);
    bool quiet = false;
    bool leftover = false;
    const auto none = [](std::string_view) { return true; };
    if (!ReadResponse(link.tls.GetSocket(), reader, none, quiet, leftover, deadline)) {
        failedStep = HttpStep::SendRequest;
        return false;
    }
    if (quiet || leftover || reader.Head().status < 200 || reader.Head().status > 299)
        return Fail(HttpStep::SendRequest, quiet ? ERROR_WINHTTP_CONNECTION_ERROR : ERROR_WINHTTP_CANNOT_CONNECT);
    return true;
}

// The next wait: at most the abort poll, and not past the deadline.
DWORD WaitWithin(const std::optional<Clock::time_point>& deadline)
{
    return deadline ? DWORD(std::min<long>(kAbortPollMs, MillisecondsLeft(*deadline))) : kAbortPollMs;
}

bool PastDeadline(const std::optional<Clock::time_point>& deadline)
{
    return deadline && Clock::now() >= *deadline;
}

bool HttpExchange::WriteAll(ByteStream& stream, std::string_view bytes, HttpStep step, bool& broken,
                            std::optional<Clock::time_point> deadline)
{
    broken = false;
    auto lastProgress = Clock::now();
    while (!bytes.empty()) {
        if (Aborted())
            return Fail(step, ERROR_WINHTTP_OPERATION_CANCELLED);
        if (PastDeadline(deadline))
            return Fail(step, ERROR_WINHTTP_TIMEOUT);
        const long wrote = stream.WriteSome(bytes.data(), bytes.size(), WaitWithin(deadline));
        if (wrote < 0) {
            broken = true;
            return Fail(step, ERROR_WINHTTP_CONNECTION_ERROR);
        }
        if (wrote > 0) {
            bytes.remove_prefix(size_t(wrote));
            lastProgress = Clock::now();
        } else if (m_settings.sendTimeoutMs > 0 &&
                   Clock::now() - lastProgress > std::chrono::milliseconds(m_settings.sendTimeoutMs)) {
            return Fail(step, ERROR_WINHTTP_TIMEOUT);
        }
    }
    return true;
}

bool HttpExchange::ReadResponse(ByteStream& stream, HttpResponseReader& reader, const HttpResponseReader::BodySink& sink,
                                bool& quiet, bool& leftover, std::optional<Clock::time_point> deadline)
{
    quiet = false;
    leftover = false;
    auto lastProgress = Clock::now();
    auto step = [&reader] { return reader.HasHead() ? HttpStep::ReadData : HttpStep::ReceiveResponse; };
    while (reader.GetResult() == HttpResponseReader::Result::NeedMore) {
        if (Aborted())
            return Fail(step(), ERROR_WINHTTP_OPERATION_CANCELLED);
        if (PastDeadline(deadline))
            return Fail(step(), ERROR_WINHTTP_TIMEOUT);
        const long got = stream.ReadSome(m_buffer, kChunkBytes, WaitWithin(deadline));
        if (got > 0) {
            leftover = reader.Feed(std::string_view(m_buffer, size_t(got)), sink) < size_t(got);
            lastProgress = Clock::now();
        } else if (got == 0) {
            if (m_settings.receiveTimeoutMs > 0 &&
                Clock::now() - lastProgress > std::chrono::milliseconds(m_settings.receiveTimeoutMs))
                return Fail(step(), ERROR_WINHTTP_TIMEOUT);
        } else if (!reader.HasStarted()) {
            quiet = true;
            return true;
        } else if (got == ByteStream::kEnded) {
            reader.FeedEnd();
        } else {
            return Fail(step(), ERROR_WINHTTP_CONNECTION_ERROR);
        }
    }
    if (reader.GetResult() == HttpResponseReader::Result::Done)
        return true;
    if (reader.GetError() != 0)
        return Fail(step(), reader.GetError());
    if (outOfMemory)
        return Fail(HttpStep::NoMemory, ERROR_NOT_ENOUGH_MEMORY);
    return Fail(HttpStep::ReadData, tooLarge ? ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW : ERROR_WINHTTP_OPERATION_CANCELLED);
}

std::string HttpExchange::RequestHead(const HttpUrl& url, const HttpProxy* proxy, const std::string& method,
                                      const std::vector<CString>& headers, std::string_view body) const
{
    const std::string hostField = HostAndPort(url.host, url.port, url.tls);
    std::string head;
    head.reserve(256);
    head += method;
    head += ' ';
    if (proxy && !url.tls)  // a plain request through a proxy names the whole URL
        head += "http://" + hostField;
    head += EscapeRequestTarget(url.target);
    head += " HTTP/1.1\r\n";
    if (!HasSentHeader(headers, "Host"))
        head += "Host: " + hostField + "\r\n";
    if (!m_userAgent.empty() && !HasHeader(headers, "User-Agent"))
        head += "User-Agent: " + m_userAgent + "\r\n";
    if (proxy && !url.tls && !proxy->authorization.empty() && !HasHeader(headers, "Proxy-Authorization"))
        head += "Proxy-Authorization: " + proxy->authorization + "\r\n";
    for (const CString& line : headers) {
        if (HasNoValue(line.str()))
            continue;
        head += line.str();
        head += "\r\n";
    }
    if ((!body.empty() || (method != "GET" && method != "HEAD")) && !HasSentHeader(headers, "Content-Length"))
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "\r\n";
    return head;
}

bool HttpExchange::Run(HttpLink& link, const HttpUrl& url, const std::string& method, const std::vector<CString>& headers,
                       std::string_view body, HttpResponseReader& reader, const HttpResponseReader::BodySink& sink)
{
    HttpProxy proxy;
    DWORD proxyError = 0;
    const bool viaProxy = !m_noProxy && FindEnvironmentProxy(url.tls, url.host, proxy, proxyError);
    if (proxyError != 0)
        return Fail(HttpStep::SendRequest, proxyError);

    std::string head = RequestHead(url, viaProxy ? &proxy : nullptr, method, headers, body);
    const bool together = head.size() + body.size() <= kChunkBytes;
    if (together)
        head.append(body);
    // A kept connection that the peer closed before answering is made anew once: the head's
    // write broke, or the connection ended without a byte of answer. A body whose write broke
    // is not sent again: the server read the head and may have answered and closed.
    for (int attempt = 0;; ++attempt) {
        bool reused = false;
        if (!Connect(link, url, viaProxy ? &proxy : nullptr, reused))
            return false;
        reader.Start(method == "HEAD");
        bool headBroken = false;
        bool bodyBroken = false;
        bool quiet = false;
        bool leftover = false;
        const bool sent = WriteAll(link.Stream(), head, HttpStep::SendRequest, headBroken) &&
                          (together || WriteAll(link.Stream(), body, HttpStep::WriteData, bodyBroken));
        const bool read = sent && ReadResponse(link.Stream(), reader, sink, quiet, leftover);
        if ((headBroken || quiet) && reused && attempt == 0) {
            link.Close();
            failedStep = HttpStep::None;
            error = 0;
            continue;
        }
        if (!read || quiet) {
            link.Close();
            return quiet ? Fail(HttpStep::ReceiveResponse, ERROR_WINHTTP_CONNECTION_ERROR) : false;
        }
        if (!reader.KeepAlive() || leftover)
            link.Close();
        return true;
    }
}

} // namespace

HttpConnection::HttpConnection(bool tls, const CString& host, WORD port, const CString& userAgent,
                               const HttpSettings& settings)
    : m_origin(std::string(tls ? "https://" : "http://") + host.str() + ":" + std::to_string(port))
    , m_userAgent(userAgent)
    , m_settings(settings)
    , m_handle(std::make_unique<Handle>())
{
}

HttpConnection::~HttpConnection() = default;

bool HttpConnection::IsValidHost(const CString& host)
{
    if (host.IsEmpty())
        return false;
    for (unsigned char c : host.str())
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

bool HttpConnection::ParsePort(const CString& digits, WORD& port)
{
    int number = 0;
    if (!ParseHttpPort(digits.str(), number))
        return false;
    port = WORD(number);
    return true;
}

bool HttpConnection::Send(const HttpRequest& request, HttpResponse& response)
{
    response = HttpResponse();
    auto fail = [&response](HttpStep step, DWORD error) {
        response.failedStep = step;
        response.systemError = error;
        return false;
    };
    if (!IsHttpToken(request.method.str()))
        return fail(HttpStep::OpenRequest, ERROR_INVALID_PARAMETER);
    for (const CString& line : request.headers)
        if (!IsValidHeaderLine(line.str()))
            return fail(HttpStep::SendRequest, ERROR_WINHTTP_INVALID_HEADER);
    if (IsHttpAbortRequested())
        return fail(HttpStep::SendRequest, ERROR_WINHTTP_OPERATION_CANCELLED);
    if (!m_handle->buffer)
        m_handle->buffer.reset(new (std::nothrow) char[kChunkBytes]);
    if (!m_handle->buffer)
        return fail(HttpStep::OpenRequest, ERROR_NOT_ENOUGH_MEMORY);

    HttpHop hop {m_origin + "/" + EscapeRequestTarget(request.path.str()), request.method.str(), !request.body.empty(), true};
    const std::string ownOrigin = OriginOf(m_origin);
    const std::vector<CString> noHeaders;
    const auto* receiver = request.bodyReceiver ? &request.bodyReceiver : nullptr;

    for (int redirects = 0;; ++redirects) {
        HttpUrl url;
        if (!ParseHttpUrl(hop.url, url))
            return fail(redirects == 0 ? HttpStep::SendRequest : HttpStep::ReceiveResponse,
                        redirects == 0 ? ERROR_WINHTTP_INVALID_URL : ERROR_WINHTTP_REDIRECT_FAILED);
        const std::string_view body = hop.withBody ? request.body : std::string_view();
        const std::vector<CString>& headers = hop.withCallerHeaders ? request.headers : noHeaders;
        HttpLink otherOrigin;  // a hop elsewhere has a connection of its own
        HttpLink& link = OriginOf(url) == ownOrigin ? m_handle->kept : otherOrigin;

        HttpExchange exchange(m_settings, m_userAgent, m_noProxy, m_handle->buffer.get());
        HttpResponseReader reader;
        response.body.clear();
        response.status = 0;
        // A redirect's body is kept until it is known whether the redirect is followed.
        const HttpResponseReader::BodySink sink = [&](std::string_view piece) {
            const bool redirect = IsRedirectStatus(reader.Head().status);
            if (receiver && !redirect)
                return Deliver(*receiver, piece);
            // A redirect's body is kept whoever takes the final one, within a bound of its own.
            size_t bound = request.maxBodySize;
            if (redirect)
                bound = bound > 0 ? std::min(bound, kMaxRedirectBodyBytes) : kMaxRedirectBodyBytes;
            // An announced length above the bound fails before any of it is kept.
            const bool announcedTooLong = bound > 0 && reader.ContentLength() > int64_t(bound);
            if (announcedTooLong || (bound > 0 && response.body.size() + piece.size() > bound)) {
                exchange.tooLarge = true;
                return false;
            }
            try {
                if (response.body.empty() && reader.ContentLength() > 0)
                    response.body.reserve(size_t(std::min(reader.ContentLength(), kMaxReserveBytes)));
                response.body.append(piece);
            } catch (...) {
                exchange.outOfMemory = true;
                return false;
            }
            return true;
        };
        const bool completed = exchange.Run(link, url, hop.method, headers, body, reader, sink);
        if (reader.HasHead())  // the final response's head arrived: its status counts
            response.status = DWORD(reader.Head().status);
        if (!completed)
            return fail(exchange.failedStep, exchange.error);

        // The final answer is a redirect that is not followed: its kept body goes to the receiver.
        auto answer = [&]() {
            if (!receiver || response.body.empty())
                return true;
            const std::string kept = std::move(response.body);
            response.body.clear();
            return Deliver(*receiver, kept) || fail(HttpStep::ReadData, ERROR_WINHTTP_OPERATION_CANCELLED);
        };
        const CString location = reader.Head().Field("Location");
        const std::string target = location.IsEmpty() ? std::string() : ResolveLocation(hop.url, location.str());
        switch (NextHop(long(response.status), target, hop)) {
        case RedirectAction::Answer:
            return answer();
        case RedirectAction::Fail:
            return fail(HttpStep::ReceiveResponse, ERROR_WINHTTP_REDIRECT_FAILED);
        case RedirectAction::Follow:
            if (redirects == kMaxRedirects)
                return fail(HttpStep::ReceiveResponse, ERROR_WINHTTP_REDIRECT_FAILED);
            break;
        }
    }
}
