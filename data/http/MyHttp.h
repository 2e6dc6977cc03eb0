#pragma once
// The framework's synchronous HTTP client: one session and at most one connection to one host.
// A request is sent on that connection and its whole response body read before the call
// returns. The caller decides whether TLS is used; host, port and path come from a URL.
//
// Calling order: Open, Connect, then one or more Send (or PostJson / LiveServiceLogin, which
// include the Connect), then Disconnect and Close (or the destructor).
//
// An object has no lock and is used by one thread at a time; threads that send concurrently use
// separate objects. Time-outs, the CA file and the debug trace come from HttpSettings, read when
// Open creates a session.
// A thread that must stop within a bound aborts its requests from its stop through an abort
// scope (HttpAbort.h): Send then fails with ERROR_WINHTTP_OPERATION_CANCELLED.
#include <memory>
#include <optional>

#include "data/http/HttpConnection.h"
#include "data/http/HttpSettings.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class MyHttp {
public:
    // Values of m_failureStep: the step of Send that failed last.
    static constexpr DWORD kStepNoConnection = 2;
    static constexpr DWORD kStepOpenRequest = 5;
    static constexpr DWORD kStepSendRequest = 6;
    static constexpr DWORD kStepWriteData = 7;
    static constexpr DWORD kStepReceiveResponse = 8;
    static constexpr DWORD kStepNoMemory = 9;
    static constexpr DWORD kStepReadData = 10;

    MyHttp();
    ~MyHttp();
    MyHttp(const MyHttp&) = delete;
    MyHttp& operator=(const MyHttp&) = delete;

    // Creates the session; with keep open and a session of the same TLS flag and the current
    // HttpSettings, keeps it (and its connection).
    bool Open(bool tls);
    // Closes connection and session, empties host and path.
    void Close();
    // Takes host, port and path from the URL and prepares the connection to that host; the
    // network connection itself is made by the first Send. False without a session or for a
    // host that is not a valid name.
    bool Connect(const CString& url);
    // Closes the connection; the session stays open.
    void Disconnect();
    // One request with the current method, content type and extra headers. The response is
    // emptied first and then receives the whole body, also for a status of 400 or more.
    // True when a response was read completely and its status is between 1 and 399.
    bool Send(const CString& body, CString& response);
    // Sets method and extra headers (null counts as empty) and the content type
    // "application/json", connects to the URL and sends the body into the response field.
    // The caller opens the session first.
    bool PostJson(const char* url, const char* body, const char* method, const char* extraHeaders);
    // POSTs the JSON body to the live service's login ("http://" host "/login", the host from
    // HttpSettings::liveServiceHost) into the response field. The caller opens the session first.
    bool LiveServiceLogin(const CString& body);
    CString GetResponse() const { return m_response; }

    bool IsOpen() const { return m_session.has_value(); }
    bool IsConnected() const { return m_connection != nullptr; }
    const CString& GetHost() const { return m_host; }
    const CString& GetPath() const { return m_path; }
    WORD GetPort() const { return m_port; }

    // Read directly after a request.
    DWORD m_failureStep = 0;  // kStep...; a successful Send leaves it unchanged
    DWORD m_status = 0;       // HTTP status of the last response; 0 when none was read
    DWORD m_systemError = 0;  // WinHTTP error number of the last failure (WinHttpErrors.h)
    DWORD m_elapsed = 0;      // ms from the start of the last Send to the end of its body; 0 unless it completed

    // Set directly before a request.
    bool m_keepOpen = false;  // Open and Connect reuse the session and the connection
    CString m_contentType = "text/html charset=utf-8";
    CString m_method = "POST";
    CString m_extraHeaders;   // further header lines; each ends with CR LF when sent, whatever the caller wrote

private:
    std::vector<CString> RequestHeaders() const;
    void Log(const CString& message) const;

    std::optional<HttpSettings> m_session;  // the settings the session was opened with
    std::unique_ptr<HttpConnection> m_connection;
    CString m_host;
    CString m_path;
    WORD m_port = 0;
    bool m_tls = false;
    CString m_response;
};
