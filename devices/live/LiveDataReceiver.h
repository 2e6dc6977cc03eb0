#pragma once
// A window that wants live-service events before the main window handles them (the card reader
// settings dialog, which takes a tag id as the terminal's NFC tag while it is open). The user
// interface implements it by sending WM_LIVE_DATA (wParam 0, lParam the event) to that window.
// Set, cleared and called on the user-interface thread only.
#include "platform/WinTypes.h"

class JsonValue;

class LiveDataReceiver {
public:
    virtual ~LiveDataReceiver() = default;
    // The window's answer: nonzero when it took the event. The event stays the caller's.
    virtual LRESULT SendLiveData(JsonValue& event) = 0;
};
