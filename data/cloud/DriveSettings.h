#pragma once
// Where the cloud drive's services are: settings in section "GLOBAL" of the settings store, read
// at each call (any thread).
#include "platform/CString.h"

// The drive's live channel: "host" or "host:port" (TLS, "wss://", port 443 unless given), or a
// whole "wss://..." or "ws://..." address (a plain "ws://" only when the setting names it). Empty
// (the default): no live channel.
inline constexpr const char* kDriveLiveServiceHostKey = "DriveLiveServiceHost";

CString GetDriveLiveServiceHost();
