/*
 * Switches a web relay by fetching a URL that carries the whole channel mask, then sorts the
 * answer into switched, refused, error status or no answer. SendWebRelay calls SwitchWebRelay,
 * which builds the URL, fetches it through WebRelayGet and judges both the status and the page
 * text. Any outcome but Switched is recorded with NoteFault and returned as false.
 */
#include "devices/relay/WebRelay.h"

#include <algorithm>

#include "data/http/HttpConnection.h"
#include "data/http/HttpSettings.h"
#include "devices/relay/Relais.h"
#include "foundation/bytes/ByteArray.h"

namespace {

constexpr const char* kUserAgent = "nubilo/1.0";
constexpr const char* kUser = "admin";
constexpr int kStepTimeoutMs = 3000;

// Caps each step at 3000 ms: a configured 10000 becomes 3000, 500 stays 500, and 0 or less gives
// 3000.
int StepTimeout(int configuredMs) { return configuredMs > 0 ? std::min(configuredMs, kStepTimeoutMs) : kStepTimeoutMs; }

// Splits "host" or "host:port"; false for a port that is not a number from 1 to 65535.
bool SplitHostPort(CString& host, WORD& port)
{
    // Without a colon the port keeps the caller's default; "host:8080" gives "host" and 8080.
    const int colon = host.ReverseFind(':');
    if (colon < 0)
        return true;
    if (!HttpConnection::ParsePort(host.Mid(colon + 1), port))
        return false;
    host = host.Left(colon);
    return true;
}

CString BasicCredentials(const CString& password)
{
    ByteArray pair;
    pair.SetFromString(CString(kUser) + ":" + password);
    return "Authorization: Basic " + pair.ToBase64();
}

// The relay's page is plain text; everything outside LF .. DEL is dropped.
void AppendPrintable(CString& reply, const std::string& body)
{
    std::string kept;
    kept.reserve(body.size());
    for (unsigned char c : body)
        if (c >= 0x0A && c <= 0x7F)
            kept += char(c);
    // Zero bytes were dropped above, so c_str() cannot cut the text short.
    reply += CString(kept.c_str());
}

} // namespace

bool WebRelayGet(const CString& url, CString& reply, const CString& password, DWORD* status)
{
    reply.Empty();
    if (status)
        *status = 0;
    // The last slash parts host from path, and both must be non-empty; the path is passed on
    // without its leading slash.
    const int slash = url.ReverseFind('/');
    if (slash <= 0 || slash == url.GetLength() - 1)
        return false;
    const bool tls = url.Find("https://") >= 0;
    CString host = url.Left(slash);
    host.Replace("http://", "");
    host.Replace("https://", "");
    WORD port = tls ? 443 : 80;
    if (!SplitHostPort(host, port) || !HttpConnection::IsValidHost(host))
        return false;

    HttpSettings settings = GetHttpSettings();
    settings.connectTimeoutMs = StepTimeout(settings.connectTimeoutMs);
    settings.sendTimeoutMs = StepTimeout(settings.sendTimeoutMs);
    settings.receiveTimeoutMs = StepTimeout(settings.receiveTimeoutMs);
    HttpConnection connection(tls, host, port, kUserAgent, settings);
    HttpRequest request;
    request.path = url.Mid(slash + 1);
    // Always from the relay itself, never from a cache on the way.
    request.headers = {BasicCredentials(password), "Cache-Control: no-cache", "Pragma: no-cache"};
    HttpResponse response;
    const bool completed = connection.Send(request, response);
    AppendPrintable(reply, response.body);
    if (status)
        *status = response.status;
    // True means only that the exchange completed, whatever the status. Reply and status are
    // filled on failure too, so callers must check the result first.
    return completed;
}

bool WebRelayGet(const CString& url, CString& reply) { return WebRelayGet(url, reply, GetRelais().GetWebRelayPassword()); }

CString WebRelayUrl(const CString& address, BYTE mask)
{
    CString url;
    // With channels 0 and 2 on, the mask is 5 and the path FFE005; the zero padding keeps it at
    // two digits.
    url.Format("http://%s/FFE0%02X", address.GetString(), unsigned(mask));
    return url;
}

bool IsWebRelayRefusal(const CString& reply)
{
    CString lower = reply;
    lower.MakeLower();
    return lower.Find("401 unauthorized") >= 0;
}

WebRelayAnswer SwitchWebRelay(const CString& address, const CString& password, BYTE mask, DWORD* status)
{
    CString reply;
    DWORD answered = 0;
    const bool completed = WebRelayGet(WebRelayUrl(address, mask), reply, password, &answered);
    if (status)
        *status = answered;
    if (!completed)
        return WebRelayAnswer::NoAnswer;
    // Tested before the status range, because a refusal page delivered with status 200 would
    // otherwise count as switched.
    if (answered == 401 || IsWebRelayRefusal(reply))
        return WebRelayAnswer::Refused;
    return answered >= 200 && answered <= 299 ? WebRelayAnswer::Switched : WebRelayAnswer::ErrorStatus;
}

bool Relais::SendWebRelay(const CString& address, const CString& password, BYTE mask)
{
    DWORD status = 0;
    switch (SwitchWebRelay(address, password, mask, &status)) {
    case WebRelayAnswer::Switched:
        return true;
    case WebRelayAnswer::NoAnswer:
        NoteFault(Fault::NoAnswer);
        return false;
    case WebRelayAnswer::Refused:
        NoteFault(Fault::Refused);
        return false;
    case WebRelayAnswer::ErrorStatus:
        break;
    }
    // The status goes along as the error number, so that the fault record tells which one the
    // relay gave.
    NoteFault(Fault::ErrorStatus, int(status));
    return false;
}
