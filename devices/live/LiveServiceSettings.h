#pragma once
// Where the live service and the push-notification endpoint are, and the notification key:
// settings in section "GLOBAL" of the settings store, read at each call (any thread).
#include "platform/CString.h"

// host[:port] of the live service, for its web socket ("ws://<host>/wss") and its login
// ("http://<host>/login"). Empty (the default): the terminal has no live service.
inline constexpr const char* kLiveServiceHostKey = "LiveServiceHost";
// The HTTPS address of the push-notification function (ending in "/sendUserNotification").
// Empty (the default): no notifications are sent.
inline constexpr const char* kNotificationUrlKey = "NotificationUrl";
// The notification function's API key, stored in the scrambled form of the account texts.
inline constexpr const char* kNotificationApiKeyKey = "NotificationApiKey";

CString GetLiveServiceHost();
CString GetNotificationUrl();
// The stored key, or the service's published default while none is stored.
CString GetNotificationApiKey();
