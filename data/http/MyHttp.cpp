/*
 * Runs one HTTP exchange at a time and leaves its outcome in public fields. Open copies the
 * current settings as the session, Connect splits a URL into host, port and path and builds the
 * HttpConnection, and Send turns the request fields into an HttpRequest and the reply into a
 * status, failure step and system error. PostJson and LiveServiceLogin fill those fields and then
 * run Connect and Send. The log lines bear WinHTTP call names, although HttpConnection does the
 * work.
 */
#include "data/http/MyHttp.h"

#include <chrono>

#include "data/http/HttpDebugLog.h"
#include "data/http/WinHttpErrors.h"

namespace {

constexpr const char* kUserAgent = "ZemHttp/100";

// ReceiveResponse and None share the fallback, so a failure that comes without a step is still
// reported as kStepReceiveResponse.
DWORD FailureStepOf(HttpStep step)
{
    switch (step) {
    case HttpStep::OpenRequest:
        return MyHttp::kStepOpenRequest;
    case HttpStep::SendRequest:
        return MyHttp::kStepSendRequest;
    case HttpStep::WriteData:
        return MyHttp::kStepWriteData;
    case HttpStep::NoMemory:
        return MyHttp::kStepNoMemory;
    case HttpStep::ReadData:
        return MyHttp::kStepReadData;
    case HttpStep::ReceiveResponse:
    case HttpStep::None:
        break;
    }
    return MyHttp::kStepReceiveResponse;
}

// The scheme counts only at the start of the address.
CString WithoutScheme(const CString& url)
{
    for (const char* scheme : {"https://", "http://"}) {
        const int length = int(std::char_traits<char>::length(scheme));
        if (url.Left(length).CompareNoCase(scheme) == 0)
            return url.Mid(length);
    }
    return url;
}

DWORD MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace

MyHttp::MyHttp() = default;

MyHttp::~MyHttp()
{
    Close();
}

void MyHttp::Log(const CString& message) const
{
    // An open session logs by the settings it was opened with; before Open and after Close the
    // current ones apply.
    WriteHttpDebugLog(m_session ? *m_session : GetHttpSettings(), message);
}

bool MyHttp::Open(bool tls)
{
    // Settings are compared by value, so a changed setting forces a new session even with
    // m_keepOpen set.
    if (m_keepOpen && m_session && tls == m_tls && *m_session == GetHttpSettings())
        return true;
    Log(FormatString("MyHttp::Open(ssl:%d)", tls ? 1 : 0));
    m_tls = tls;
    m_status = 0;
    m_systemError = 0;
    m_elapsed = 0;
    // Closing also drops the connection, which was built with the former TLS flag and settings.
    // Connect relies on this and compares only host and port.
    if (m_session)
        Close();
    m_session = GetHttpSettings();
    m_failureStep = 0;
    Log("WinHttpOpen() = OK");
    return true;
}

void MyHttp::Close()
{
    m_connection.reset();
    m_session.reset();
    m_host.Empty();
    m_path.Empty();
}

bool MyHttp::Connect(const CString& url)
{
    if (!m_session)
        return false;
    Log(FormatString("MyHttp::Connect(%s)", MaskUrlSecrets(url).GetString()));
    CString host = WithoutScheme(url);
    const int slash = host.Find('/');
    if (slash >= 0) {
        m_path = host.Mid(slash + 1);
        host = host.Left(slash);
    } else {
        m_path.Empty();
    }
    // Without a port, the one of the scheme the TLS flag chose. A port out of range or followed
    // by anything would reach another port than the caller meant: a bad address.
    WORD port = m_tls ? 443 : 80;
    bool validPort = true;
    const int colon = host.Find(':');
    if (colon >= 0) {
        validPort = HttpConnection::ParsePort(host.Mid(colon + 1), port);
        host = host.Left(colon);
    }

    // m_path has already changed here, so a reused connection sends the next request to the new
    // path.
    if (validPort && m_keepOpen && m_connection && host == m_host && port == m_port)
        return true;
    m_host = host;
    m_port = port;
    // The old connection goes before the address is judged; after a bad address Send finds none
    // and cannot reach the previous host.
    m_connection.reset();
    if (!validPort || !HttpConnection::IsValidHost(host)) {
        m_systemError = ERROR_WINHTTP_INVALID_URL;
        Log(FormatString("WinHttpConnect(%d) = errorcode: %lu", int(port), (unsigned long)m_systemError));
        return false;
    }
    m_connection = std::make_unique<HttpConnection>(m_tls, host, port, kUserAgent, *m_session);
    Log(FormatString("WinHttpConnect(%d) = OK", int(port)));
    return true;
}

void MyHttp::Disconnect()
{
    if (!m_connection)
        return;
    // m_path and the session stay, so another Connect can follow without Open.
    m_connection.reset();
    m_host.Empty();
}

std::vector<CString> MyHttp::RequestHeaders() const
{
    std::vector<CString> lines {"Content-type: " + m_contentType};
    const CString& text = m_extraHeaders;
    int start = 0;
    // Cuts at CR as well as LF and skips empty pieces: "A: 1\r\nB: 2" gives "A: 1", an empty piece
    // between CR and LF, then "B: 2".
    while (start < text.GetLength()) {
        int end = start;
        while (end < text.GetLength() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end > start)
            lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool MyHttp::Send(const CString& body, CString& response)
{
    const auto start = std::chrono::steady_clock::now();
    m_status = 0;
    m_systemError = 0;
    m_elapsed = 0;
    response.Empty();
    if (!m_connection) {
        m_failureStep = kStepNoConnection;
        return false;
    }

    HttpRequest request;
    request.method = m_method.IsEmpty() ? CString("GET") : m_method;
    request.path = m_path;
    request.headers = RequestHeaders();
    request.body = body.str();
    Log(FormatString("WinHttpOpenRequest(%s,%s)", request.method.GetString(), MaskUrlSecrets(m_path).GetString()));
    CString headerText;
    // This joined text serves the log alone; the request carries the separate lines.
    for (const CString& line : request.headers)
        headerText += line + "\r\n";
    Log(FormatString("WinHttpSendRequest(%s,%d)", MaskHeaderSecrets(headerText).GetString(), body.GetLength()));

    HttpResponse reply;
    const bool completed = m_connection->Send(request, reply);
    // Status and body are taken over before the failure check, so a request that broke off still
    // hands the caller whatever the reply holds.
    m_status = reply.status;
    response = CString(std::move(reply.body));
    if (!completed) {
        m_failureStep = FailureStepOf(reply.failedStep);
        m_systemError = reply.systemError;
        Log(FormatString("Errorcode: %lu)", (unsigned long)m_systemError));
        return false;
    }
    Log(FormatString("WinHttpQueryHeaders() = Statuscode: %lu", (unsigned long)m_status));
    if (m_status == 0) {  // nothing that counts as an answer arrived
        m_failureStep = kStepReceiveResponse;
        m_systemError = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        return false;
    }
    m_elapsed = MillisecondsSince(start);
    Log(FormatString("Statuscode: %lu", (unsigned long)m_status));
    // A 404 returns false too, but with m_systemError 0, the elapsed time set and the body in
    // response; that tells it from a failed transfer.
    return m_status < 400;
}

bool MyHttp::PostJson(const char* url, const char* body, const char* method, const char* extraHeaders)
{
    m_response.Empty();
    // A null method ends up as GET, because Send replaces an empty one.
    m_method = method ? method : "";
    m_extraHeaders = extraHeaders ? extraHeaders : "";
    m_contentType = "application/json";
    if (!Connect(url ? url : ""))
        return false;
    return Send(body ? body : "", m_response);
}

bool MyHttp::LiveServiceLogin(const CString& body)
{
    m_response.Empty();
    m_method = "POST";
    // Otherwise the header lines of an earlier PostJson would go out with the login.
    m_extraHeaders.Empty();
    m_contentType = "application/json";
    const CString host = m_session ? m_session->liveServiceHost : GetHttpSettings().liveServiceHost;
    if (!Connect("http://" + host + "/login"))
        return false;
    return Send(body, m_response);
}
