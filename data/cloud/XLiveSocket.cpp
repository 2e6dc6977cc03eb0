/*
 * Subscribes to one drive's channel over the base class's connection and passes on changes made by
 * other clients. Start stores the drive id and token and connects; after that the base class calls
 * the reactions on its service thread. OnConnected queues a new subscription for each connection.
 * OnMessage parses incoming text for HandleMessage, which either posts a change or updates the
 * subscribed flag, and OnClosed clears that flag again.
 */
#include "data/cloud/XLiveSocket.h"

#include "data/cloud/CloudClientId.h"
#include "data/cloud/DriveSettings.h"
#include "foundation/json/JsonMessages.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/text/TextHelpers.h"

namespace {

constexpr const char* kMaskedToken = "****";

// A text as a JSON string writes it, without the quotes.
CString JsonStringForm(const CString& text)
{
    const CString quoted = AnsiToUtf8(XJsonValue::QuoteString(text));
    return quoted.GetLength() >= 2 ? quoted.Mid(1, quoted.GetLength() - 2) : quoted;
}

} // namespace

XLiveSocket::~XLiveSocket()
{
    // Before the members go: no reaction may run on them any more.
    Stop();
}

CString XLiveSocket::MakeServiceUrl(const CString& host)
{
    CString url(host);
    url.Trim();
    if (url.IsEmpty())
        return url;
    CString scheme = url.Left(6);
    scheme.MakeLower();
    if (scheme == "wss://" || scheme.Left(5) == "ws://")
        return url;
    return "wss://" + url;
}

bool XLiveSocket::Start(int driveId, const CString& token)
{
    // The service thread reads the token in OnConnected and LogFormOf without a lock, so it must
    // have ended before a new one is stored.
    if (!Stop()) {
        Log("-- Connect failed - worker is already running");
        return false;
    }
    m_subscribed = false;
    m_driveId = driveId;
    m_token = token;
    const CString url = MakeServiceUrl(GetDriveLiveServiceHost());
    return !url.IsEmpty() && Connect(url);
}

void XLiveSocket::OnConnected()
{
    if (m_token.IsEmpty())
        return;
    XJsonValue subscription;
    subscription.SetString("op", "subscribe");
    subscription.SetString("token", m_token);
    const CString text = subscription.ToUtf8Text();
    // A subscription that cannot be queued is not left unnoticed: the next connection tries again.
    if (!text.IsEmpty() && IsConnected() && !Send(text))
        DropConnection();
}

void XLiveSocket::OnMessage(const CString& text)
{
    XJsonValue message;
    if (message.Parse(Utf8ToAnsi(text)))
        HandleMessage(message);
}

void XLiveSocket::HandleMessage(const XJsonValue& message)
{
    if (message.Has("channelName") && message.Has("data")) {
        // A number, or a text read as one.
        if (message.Get("channelName").GetInt() != m_driveId)
            return;
        const XJsonValue& change = message.Get("data");
        if (change.Get("from").GetText() == GetCloudClientId())
            return;  // this client's own change
        PostJsonToMainWindow(change);
        return;
    }
    const CString operation = message.Get("operation").GetText();
    if (operation == "subscribe")
        m_subscribed = true;
    else if (operation == "unsubscribe")
        m_subscribed = false;
}

void XLiveSocket::OnClosed()
{
    m_subscribed = false;
}

CString XLiveSocket::LogFormOf(const CString& text) const
{
    if (m_token.IsEmpty())
        return text;
    CString masked(text);
    // The subscription carries the token in its JSON form, so that form is masked first: a token
    // a"b is sent as a\"b, which the plain search below would not find.
    masked.Replace(JsonStringForm(m_token), kMaskedToken);
    masked.Replace(m_token, kMaskedToken);
    return masked;
}
