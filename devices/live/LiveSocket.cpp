#include "devices/live/LiveSocket.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "data/http/HttpSettings.h"
#include "data/http/MyHttp.h"
#include "devices/webapi/ApiSession.h"
#include "devices/live/LiveServiceSettings.h"
#include "devices/Stammdaten.h"
#include "foundation/json/JsonValue.h"
#include "foundation/bytes/Md5.h"
#include "foundation/text/ParseHelpers.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/UiServices.h"

namespace {

// "success" counts when it reads as 1: the number 1, true, or the text "1".
int ReadAsNumber(const JsonValue& value)
{
    return value.GetType() == JsonType::String ? std::atoi(value.GetString()) : value.GetNumber();
}

// "channelName" (a number or a numeric text) names the channel of the user id when it is that
// number written in decimal digits alone: "12abc" or "12 " is no channel of user 12.
bool IsChannelOf(const JsonValue& channelName, DWORD userId)
{
    const CString name = channelName.GetText();
    if (name.IsEmpty() || name.GetLength() > 19)  // 19 digits never overflow 64 bits
        return false;
    uint64_t number = 0;
    for (const char c : name.str()) {
        if (!IsDigit(c))
            return false;
        number = number * 10 + uint64_t(c - '0');
    }
    return number == userId;
}

// The login goes through MyHttp::LiveServiceLogin, which takes its host from the HTTP settings.
void UseLiveServiceHostForLogin(const CString& host)
{
    HttpSettings settings = GetHttpSettings();
    if (settings.liveServiceHost == host)
        return;
    settings.liveServiceHost = host;
    SetHttpSettings(settings);
}

} // namespace

LiveSocket::LiveSocket()
{
    SetKeepAliveInterval(kKeepAliveMs);
}

LiveSocket::~LiveSocket()
{
    m_subscribed = false;
    Close();
}

bool LiveSocket::Connect()
{
    if (m_connectionThread.IsRunning())
        return false;
    const CString host = GetLiveServiceHost();
    if (host.IsEmpty())
        return false;
    UseLiveServiceHostForLogin(host);
    m_url.Parse("ws://" + host + "/wss");
    return m_connectionThread.Start(&WebSocket::ConnectionThread, this);
}

bool LiveSocket::Login()
{
    m_token.Empty();
    Stammdaten settings;
    const CString user = settings.GetUser();
    if (user.IsEmpty())
        return false;
    JsonValue body;
    body.SetString("user", user);
    body.SetString("key", Md5Hex(settings.GetPw()));

    MyHttp http;
    http.Open(false);
    if (!http.LiveServiceLogin(body.ToUtf8Text())) {
        http.Close();
        return false;
    }
    JsonValue answer;
    if (!answer.ParseUtf8(http.GetResponse()))
        return false;
    if (ReadAsNumber(answer.Get("success")) != 1 || !answer.Has("token"))
        return false;
    m_token = answer.Get("token").GetText();
    return !m_token.IsEmpty();
}

bool LiveSocket::OnConnected()
{
    if (m_token.IsEmpty() && !Login())
        return false;
    m_connected = true;
    JsonValue subscription;
    subscription.SetString("op", "subscribe");
    subscription.SetString("token", m_token);
    m_subscriptionUnconfirmed = true;
    SendText(subscription.ToUtf8Text());
    return true;
}

void LiveSocket::OnJson(JsonValue& message)
{
    if (message.Has("channelName") && message.Has("data")) {
        const DWORD userId = GetApiSession().GetUserId();
        // Without a session there is no channel of ours.
        if (userId != 0 && IsChannelOf(message.Get("channelName"), userId)) {
            std::unique_ptr<JsonValue> event = JsonValue::NewValue();
            if (!event)
                return;
            event->Assign(message.Get("data"));
            if (platform::PostToMainWindow(WM_LIVE_DATA, 0, reinterpret_cast<LPARAM>(event.get())))
                event.release();  // the receiver deletes it
            return;
        }
    }
    const CString operation = message.Get("operation").GetText();
    if (operation == "subscribe") {
        m_subscriptionUnconfirmed = false;
        m_subscribed = true;
    } else if (operation == "unsubscribe") {
        m_subscribed = false;
    }
}

void LiveSocket::OnClosing()
{
    const ULONGLONG deadline = GetTickCount64() + kSubscribedWaitMs;
    while (m_subscribed && GetTickCount64() < deadline)
        Sleep(kSubscribedPollMs);
}

void LiveSocket::OnClosed()
{
    m_connected = false;
    m_subscribed = false;
    // A token the service would not subscribe with (it restarted, say) is of no further use.
    if (m_subscriptionUnconfirmed)
        m_token.Empty();
    m_subscriptionUnconfirmed = false;
}

LiveSocket& GetLiveSocket()
{
    static LiveSocket socket;
    return socket;
}
