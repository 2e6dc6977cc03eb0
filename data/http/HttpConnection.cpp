#include "data/http/HttpConnection.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>

#include "data/http/HttpAbort.h"
#include "data/http/HttpRedirect.h"
#include "data/http/HttpResponseHead.h"
#include "data/http/WinHttpErrors.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;
// Longest wait for the network between two looks at the thread's abort condition.
constexpr int kAbortPollMs = 50;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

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

bool HasHeader(const std::vector<CString>& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [name](const CString& line) { return EqualsNoCase(HeaderName(line.str()), name); });
}

// Bytes that may not stand in a request target are sent %-escaped, as WinHTTP does; "%" itself
// is left alone so that a caller's own escapes survive.
std::string EscapePath(std::string_view path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}#", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// State of one transfer, shared with libcurl's callbacks.
struct Exchange {
    CURL* curl = nullptr;
    const HttpSettings* settings = nullptr;
    size_t bodySize = 0;
    std::string* body = nullptr;
    const std::function<bool(std::string_view)>* receiver = nullptr;  // null: the body is kept
    size_t maxBodySize = 0;
    bool connected = false;        // the connection stands and the request is about to go out
    bool responseStarted = false;  // a header line of the response arrived
    bool timedOut = false;
    bool outOfMemory = false;
    bool tooLarge = false;         // the kept body would pass maxBodySize
    bool receiverStopped = false;  // the receiver refused a piece
    curl_off_t sent = 0;
    curl_off_t received = 0;
    Clock::time_point lastActivity;

    bool IsRedirectResponse() const
    {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return IsRedirectStatus(status);
    }
};

bool Receive(Exchange& exchange, std::string_view piece) noexcept
{
    try {
        if ((*exchange.receiver)(piece))
            return true;
    } catch (...) {
    }
    exchange.receiverStopped = true;
    return false;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* exchange = static_cast<Exchange*>(user);
    const size_t bytes = size * count;
    exchange->lastActivity = Clock::now();
    // A redirect's body is kept until it is known whether the redirect is followed.
    if (exchange->receiver && !exchange->IsRedirectResponse())
        return Receive(*exchange, std::string_view(data, bytes)) ? bytes : 0;
    if (exchange->maxBodySize > 0 && exchange->body->size() + bytes > exchange->maxBodySize) {
        exchange->tooLarge = true;
        return 0;
    }
    try {
        exchange->body->append(data, bytes);
    } catch (...) {
        exchange->outOfMemory = true;
        return 0;
    }
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* exchange = static_cast<Exchange*>(user);
    exchange->responseStarted = true;
    exchange->lastActivity = Clock::now();
    return size * count;
}

int OnConnected(void* user, char*, char*, int, int) noexcept
{
    auto* exchange = static_cast<Exchange*>(user);
    exchange->connected = true;
    exchange->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// The send and receive time-outs bound a pause, as WinHTTP's do, not the whole transfer.
int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) noexcept
{
    auto* exchange = static_cast<Exchange*>(user);
    if (!exchange->connected)
        return 0;
    const auto now = Clock::now();
    if (received != exchange->received || sent != exchange->sent) {
        exchange->received = received;
        exchange->sent = sent;
        exchange->lastActivity = now;
        return 0;
    }
    const bool sending = !exchange->responseStarted && size_t(sent) < exchange->bodySize;
    const int limitMs = sending ? exchange->settings->sendTimeoutMs : exchange->settings->receiveTimeoutMs;
    if (limitMs > 0 && now - exchange->lastActivity > std::chrono::milliseconds(limitMs)) {
        exchange->timedOut = true;
        return 1;
    }
    return 0;
}

} // namespace

// The transfer runs in a multi handle of its own, which also keeps the open connections between
// requests, so that the wait for the network can be left for the thread's abort condition.
struct HttpConnection::Handle {
    CURL* curl = nullptr;
    CURLM* multi = nullptr;
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi);
    }
};

HttpConnection::HttpConnection(bool tls, const CString& host, WORD port, const CString& userAgent,
                               const HttpSettings& settings)
    : m_origin(std::string(tls ? "https://" : "http://") + host.str() + ":" + std::to_string(port))
    , m_userAgent(userAgent)
    , m_settings(settings)
    , m_handle(std::make_unique<Handle>())
{
    InitCurlOnce();
    m_handle->curl = curl_easy_init();
    m_handle->multi = curl_multi_init();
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
    if (digits.IsEmpty() || digits.GetLength() > 5)
        return false;
    unsigned number = 0;
    for (unsigned char c : digits.str()) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535)
        return false;
    port = WORD(number);
    return true;
}

namespace {

struct CurlHeaders {
    curl_slist* list = nullptr;
    ~CurlHeaders() { curl_slist_free_all(list); }
    bool Add(const char* line)
    {
        curl_slist* grown = curl_slist_append(list, line);
        if (!grown)
            return false;
        list = grown;
        return true;
    }
};

void SetMethodAndBody(CURL* curl, const std::string& method, std::string_view body)
{
    if (method == "GET" && body.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (method == "HEAD" && body.empty()) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    if (method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
}

CURLcode CurlCodeOf(CURLMcode code) { return code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT; }

// The transfer as curl_easy_perform runs it, but waiting at most kAbortPollMs at a time; aborted
// tells whether the thread's abort condition ended it.
CURLcode Perform(CURL* curl, CURLM* multi, bool& aborted)
{
    aborted = false;
    CURLMcode code = curl_multi_add_handle(multi, curl);
    if (code != CURLM_OK)
        return CurlCodeOf(code);
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        code = curl_multi_perform(multi, &running);
        if (code != CURLM_OK) {
            result = CurlCodeOf(code);
            break;
        }
        bool done = false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (running == 0) {  // ended without saying how: not expected of libcurl
            result = CURLE_FAILED_INIT;
            break;
        }
        if (IsHttpAbortRequested()) {
            aborted = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        code = curl_multi_poll(multi, nullptr, 0, kAbortPollMs, nullptr);
        if (code != CURLM_OK) {
            result = CurlCodeOf(code);
            break;
        }
    }
    curl_multi_remove_handle(multi, curl);
    return result;
}

} // namespace

bool HttpConnection::Send(const HttpRequest& request, HttpResponse& response)
{
    response = HttpResponse();
    auto fail = [&response](HttpStep step, DWORD error) {
        response.failedStep = step;
        response.systemError = error;
        return false;
    };
    CURL* curl = m_handle->curl;
    if (!curl || !m_handle->multi)
        return fail(HttpStep::OpenRequest, ERROR_NOT_ENOUGH_MEMORY);
    if (!IsHttpToken(request.method.str()))
        return fail(HttpStep::OpenRequest, ERROR_INVALID_PARAMETER);
    for (const CString& line : request.headers)
        if (!IsValidHeaderLine(line.str()))
            return fail(HttpStep::SendRequest, ERROR_WINHTTP_INVALID_HEADER);
    if (IsHttpAbortRequested())
        return fail(HttpStep::SendRequest, ERROR_WINHTTP_OPERATION_CANCELLED);

    HttpHop hop {m_origin + "/" + EscapePath(request.path.str()), request.method.str(), !request.body.empty(), true};
    const std::vector<CString> noHeaders;

    for (int redirects = 0;; ++redirects) {
        const std::string_view body = hop.withBody ? request.body : std::string_view();
        const std::vector<CString>& headers = hop.withCallerHeaders ? request.headers : noHeaders;
        CurlHeaders headerList;
        for (const CString& line : headers)
            if (!headerList.Add(line))
                return fail(HttpStep::SendRequest, ERROR_NOT_ENOUGH_MEMORY);
        // WinHTTP sends neither of these unless asked to.
        if (!HasHeader(headers, "Expect") && !headerList.Add("Expect:"))
            return fail(HttpStep::SendRequest, ERROR_NOT_ENOUGH_MEMORY);
        if (!HasHeader(headers, "Accept") && !headerList.Add("Accept:"))
            return fail(HttpStep::SendRequest, ERROR_NOT_ENOUGH_MEMORY);

        Exchange exchange;
        exchange.curl = curl;
        exchange.settings = &m_settings;
        exchange.bodySize = body.size();
        exchange.body = &response.body;
        exchange.receiver = request.bodyReceiver ? &request.bodyReceiver : nullptr;
        exchange.maxBodySize = request.maxBodySize;
        response.body.clear();
        response.status = 0;

        curl_easy_reset(curl);  // keeps the open connections
        curl_easy_setopt(curl, CURLOPT_URL, hop.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, m_userAgent.GetString());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(m_settings.connectTimeoutMs, 0)));
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (m_noProxy)
            curl_easy_setopt(curl, CURLOPT_PROXY, "");  // an empty proxy outweighs the environment's
        if (!m_settings.caFile.IsEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.caFile.GetString());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.list);
        SetMethodAndBody(curl, hop.method, body);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, OnConnected);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        bool aborted = false;
        const CURLcode result = Perform(curl, m_handle->multi, aborted);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = DWORD(status);

        if (result != CURLE_OK) {
            if (exchange.outOfMemory)
                return fail(HttpStep::NoMemory, ERROR_NOT_ENOUGH_MEMORY);
            long certificateCheck = 0;
            curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &certificateCheck);
            DWORD error = WinHttpErrorFromCurl(result, certificateCheck);
            if (aborted || exchange.receiverStopped)
                error = ERROR_WINHTTP_OPERATION_CANCELLED;
            else if (exchange.tooLarge)
                error = ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW;
            else if (exchange.timedOut)
                error = ERROR_WINHTTP_TIMEOUT;
            curl_off_t uploaded = 0;
            curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
            HttpStep step = HttpStep::ReadData;
            if (!exchange.connected)
                step = HttpStep::SendRequest;
            else if (!exchange.responseStarted)
                step = size_t(uploaded) < body.size() ? HttpStep::WriteData : HttpStep::ReceiveResponse;
            return fail(step, error);
        }

        // The final answer is a redirect that is not followed: its kept body goes to the receiver.
        auto answer = [&]() {
            if (!exchange.receiver || response.body.empty())
                return true;
            const std::string kept = std::move(response.body);
            response.body.clear();
            return Receive(exchange, kept) || fail(HttpStep::ReadData, ERROR_WINHTTP_OPERATION_CANCELLED);
        };
        char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        switch (NextHop(status, location ? location : "", hop)) {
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
