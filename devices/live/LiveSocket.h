#pragma once
// The live service client: logs in over HTTP for a token (the web API account), keeps a web
// socket to the service, subscribes with the token and posts every event of this account's
// channel (the web API user id) to the main window as WM_LIVE_DATA with a heap JsonValue that
// the receiver deletes. An event that cannot be posted is freed here.
//
// Threads: Connect, Close, SetSubscribed(false) and the receiver window belong to the
// user-interface thread; OnConnected (with its blocking login, which Close aborts), OnJson,
// OnClosing and OnClosed run on the connection thread. The connected and subscribed flags may
// be read anywhere.
// A login that fails (or gives no token) ends the connection, which is tried again after the
// growing pause; the token is kept across connections and dropped when the service did not
// confirm a subscription made with it, so that the next connection logs in again.
#include <atomic>

#include "devices/live/JsonSocket.h"
#include "platform/CString.h"

class LiveDataReceiver;

class LiveSocket : public JsonSocket {
public:
    static constexpr DWORD kKeepAliveMs = 60000;
    static constexpr DWORD kSubscribedWaitMs = 2500;
    static constexpr DWORD kSubscribedPollMs = 50;

    LiveSocket();
    ~LiveSocket() override;

    // Starts the connection thread to "ws://<live service host>/wss". False when the thread runs
    // already, no live service host is set, or the thread cannot start. The host need not
    // resolve yet: every attempt looks it up again.
    bool Connect();

    bool IsConnected() const { return m_connected.load(); }
    bool IsSubscribed() const { return m_subscribed.load(); }
    // The shut-down clears the flag before Close, which then does not wait for the service to
    // withdraw the subscription.
    void SetSubscribed(bool subscribed) { m_subscribed = subscribed; }

    void SetReceiverWindow(LiveDataReceiver* receiver) { m_receiver = receiver; }
    LiveDataReceiver* GetReceiverWindow() const { return m_receiver; }

protected:
    // Logs in when there is no token, then subscribes; false (no token) ends the connection.
    bool OnConnected() override;
    void OnJson(JsonValue& message) override;
    // Waits at most 2500 ms while still subscribed.
    void OnClosing() override;
    void OnClosed() override;

    // Replaces the token by a new one from the live service's login; false when there is no
    // stored account user, the login cannot be reached or it gives no token.
    bool Login();

private:
    LiveDataReceiver* m_receiver { nullptr };
    std::atomic<bool> m_subscribed { false };
    std::atomic<bool> m_connected { false };
    CString m_token;
    bool m_subscriptionUnconfirmed { false };  // connection thread
};

// The process's live service client.
LiveSocket& GetLiveSocket();
