#pragma once
// The cloud drive's live channel: an XWebSocket that subscribes to the drive's channel with the
// login token and hands every change another client made to the main window (WM_JSON_REQUEST with
// JSON_CLOUD_CHANGE, foundation/json/JsonMessages.h), where the table caches take it.
//
// The drive client starts it after each login and stops it at logout, when going offline and at its
// end (owner thread). The reactions run on the service thread; changes reach the user-interface
// thread only as posted heap copies. The token never reaches the log.
#include <atomic>

#include "data/cloud/XWebSocket.h"
#include "platform/CString.h"

class XJsonValue;

class XLiveSocket : public XWebSocket {
public:
    XLiveSocket() = default;
    ~XLiveSocket() override;

    // Stops a running channel, keeps the drive id and token, and connects to the drive's live
    // service (the setting of data/cloud/DriveSettings.h). False when the setting is empty (no
    // live channel), the old service thread did not end, or no thread could be started.
    bool Start(int driveId, const CString& token);

    // A message of the channel: a change of this drive made by another client is posted to the
    // main window; "operation" "subscribe" and "unsubscribe" set and clear the subscribed flag.
    // Anything else is ignored. Service thread (or a test).
    void HandleMessage(const XJsonValue& message);

    // While the service has confirmed the subscription on the open connection. Any thread.
    bool IsSubscribed() const { return m_subscribed.load(); }
    int GetDriveId() const { return m_driveId.load(); }

    // The address for the setting's value: "wss://" and the value, or the value itself when it
    // names "wss://" or "ws://"; empty for an empty value.
    static CString MakeServiceUrl(const CString& host);

protected:
    void OnConnected() override;
    void OnMessage(const CString& text) override;
    void OnClosed() override;
    CString LogFormOf(const CString& text) const override;

private:
    std::atomic<int> m_driveId { 0 };
    CString m_token;  // written while the service thread does not run
    std::atomic<bool> m_subscribed { false };
};
