#pragma once
// Window messages that threads below the user interface post or send to the main window.
#include "platform/WinTypes.h"

// A card was read: wParam the reader's port number, lParam the id's leading decimal number
// (receivers take the id text from the last read id).
constexpr UINT WM_CARD_ID = WM_USER + 110;
// A live-service event: lParam a JSON value; posted: a heap copy the receiver owns.
constexpr UINT WM_LIVE_DATA = WM_USER + 117;
// A JSON request for the main window: wParam the request code, lParam a heap JSON value.
constexpr UINT WM_JSON_REQUEST = 0x0033;
