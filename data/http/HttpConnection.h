#pragma once
// One HTTP(S) connection to one host and port, behaving as the system's callers expect of
// WinHTTP: HTTP/1.1 over the program's own transport (data/net: TcpSocket, TlsStream), the TCP
// and TLS connection made on the first request and kept for the next ones (made anew once when
// the server closed it before answering), TLS 1.2 or newer with the certificate and host name
// verified, the time-outs of HttpSettings, redirects followed (at most 10, never from https to
// http, which leaves the redirect response itself as the answer, and to another origin without
// the caller's headers and body: HttpRedirect.h) and failures reported as WinHTTP error numbers
// (WinHttpErrors.h) together with the step at which WinHTTP would have failed.
// Another thread ends a request early through the sending thread's abort scope (HttpAbort.h).
//
// An object is used by one thread at a time; separate objects may run on separate threads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/http/HttpSettings.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The step of a request that failed, named after the WinHTTP call that would have failed.
enum class HttpStep {
    None,
    OpenRequest,      // the method is not a valid HTTP token
    SendRequest,      // resolving, connecting, the TLS handshake, an invalid header line
    WriteData,        // sending the request body
    ReceiveResponse,  // waiting for the status line and headers, a redirect that cannot be followed
    NoMemory,         // no memory for the response body
    ReadData,         // reading the response body
};

struct HttpRequest {
    CString method = "GET";
    CString path;                  // the request target after its leading "/", query included
    std::vector<CString> headers;  // "Name: value" lines without line ends
    std::string_view body;         // sent as it is; must stay valid during Send
    // Takes the final response's body piece by piece as it arrives, in place of
    // HttpResponse::body (the body of a redirect that is followed never reaches it). Returning
    // false ends the request with ERROR_WINHTTP_OPERATION_CANCELLED. Empty: the body is kept.
    std::function<bool(std::string_view piece)> bodyReceiver;
    // Longest body kept in HttpResponse::body; a longer one ends the request with
    // ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW. 0: no bound.
    size_t maxBodySize = 0;
};

struct HttpResponse {
    DWORD status = 0;       // HTTP status of the final response; 0 when none was read
    DWORD systemError = 0;  // WinHTTP error number; 0 when the exchange completed
    HttpStep failedStep = HttpStep::None;
    std::string body;       // every byte of the final response's body, unless a receiver took it
};

class HttpConnection {
public:
    HttpConnection(bool tls, const CString& host, WORD port, const CString& userAgent, const HttpSettings& settings);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // A host name or an IPv4 address: letters, digits, ".", "-" and "_", not empty.
    static bool IsValidHost(const CString& host);
    // A port as it follows the ":" of an address: decimal digits alone, 1 to 65535.
    static bool ParsePort(const CString& digits, WORD& port);

    // Requests go through the HTTP proxy the environment names for their scheme (http_proxy,
    // https_proxy, all_proxy, unless no_proxy lists the host: HttpProxy.h); https ones through a
    // CONNECT tunnel. With true, the environment is ignored and every request goes straight to
    // the host, as a WinHTTP session opened with WINHTTP_ACCESS_TYPE_NO_PROXY does. Off by default.
    void SetNoProxy(bool noProxy) { m_noProxy = noProxy; }

    // One request and its whole response. True when the response was read completely, whatever
    // its status; false with systemError and failedStep set otherwise. Within 50 ms of the
    // thread's abort condition holding (HttpAbort.h) it fails with
    // ERROR_WINHTTP_OPERATION_CANCELLED at the step it had reached; the connection stays usable.
    bool Send(const HttpRequest& request, HttpResponse& response);

private:
    struct Handle;

    std::string m_origin;  // "https://host:port"
    CString m_userAgent;
    HttpSettings m_settings;
    bool m_noProxy = false;
    std::unique_ptr<Handle> m_handle;
};
