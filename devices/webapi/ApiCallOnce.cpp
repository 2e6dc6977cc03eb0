/*
 * Posts one request and sorts the outcome by whether the service can have seen it. ApiCallOnce
 * builds the address and body once, lets SendOnce try up to twice and stops at the first outcome
 * other than NotSent, so a booking is not sent again after it may have arrived. Only then is the
 * reply parsed, and one that fails to parse turns an answered call into an uncertain one.
 */
#include "devices/webapi/ApiCallOnce.h"

#include "data/http/MyHttp.h"
#include "data/http/WinHttpErrors.h"
#include "devices/webapi/CloudOffline.h"

namespace {

constexpr int kConnectTries = 2;

// Failures before the request could leave the terminal: the host was not found, the connection
// was refused or the TLS handshake failed.
bool CannotHaveBeenSent(DWORD systemError)
{
    // Each number listed here permits a second send, so only errors that arise before the request
    // goes out belong here; a time-out would risk a double booking.
    switch (systemError) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_FAILURE:
        return true;
    default:
        return false;
    }
}

// One try: NotSent, Uncertain, or Answered with the reply (status below 400).
ApiCallOutcome SendOnce(const CString& url, const CString& body, CString& reply)
{
    ApiCallOutcome outcome;
    CString lower = url;
    lower.MakeLower();
    MyHttp http;
    if (!http.Open(lower.Find("https:") >= 0) || !http.Connect(url)) {
        // The outcome still holds its default delivery, NotSent, which lets the caller try again.
        outcome.systemError = http.m_systemError;
        return outcome;
    }
    const bool answered = http.Send(body, reply);
    outcome.status = http.m_status;
    outcome.systemError = http.m_systemError;
    http.Disconnect();
    http.Close();
    // A status, even an error one, shows that the request got through, so NotSent needs status 0
    // as well as a listed error.
    if (answered)
        outcome.delivery = ApiDelivery::Answered;
    else if (outcome.status == 0 && CannotHaveBeenSent(outcome.systemError))
        outcome.delivery = ApiDelivery::NotSent;
    else
        outcome.delivery = ApiDelivery::Uncertain;
    return outcome;
}

} // namespace

CString ApiCallOutcome::Describe() const
{
    switch (delivery) {
    case ApiDelivery::Answered:
        return CString();
    case ApiDelivery::NotSent:
        return systemError ? FormatString("no connection (error %lu)", (unsigned long)systemError) : CString("no session");
    case ApiDelivery::Uncertain:
        break;
    }
    if (status >= 400)
        return FormatString("HTTP status %lu", (unsigned long)status);
    if (systemError == ERROR_WINHTTP_TIMEOUT)
        return "no answer within the time-out";
    if (systemError != 0)
        return FormatString("no complete answer (error %lu)", (unsigned long)systemError);
    // Reached for a reply, say with status 200, that ApiCallOnce could not parse: there is no
    // error number, yet the delivery is Uncertain.
    return "reply without result";
}

ApiCallOutcome ApiCallOnce(const ApiSession& session, const CString& script, const CMyStringArray& lines,
                           ApiResult& result)
{
    result.Clear();
    const ApiSessionFields fields = session.GetFields();
    if (fields.IsEmpty())
        return {};
    const CString url = fields.baseUrl + "/" + script;
    const CString body = ApiRequestBody(fields, lines);
    ApiCallOutcome outcome;
    CString reply;
    for (int i = 0; i < kConnectTries; ++i) {
        outcome = SendOnce(url, body, reply);
        if (outcome.delivery != ApiDelivery::NotSent)
            break;
    }
    if (outcome.delivery != ApiDelivery::Answered) {
        ShowCloudOffline();
        return outcome;
    }
    if (!ParseApiReply(reply, result)) {
        result.Clear();
        outcome.delivery = ApiDelivery::Uncertain;
    }
    return outcome;
}
