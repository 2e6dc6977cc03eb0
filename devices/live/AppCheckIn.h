#pragma once
// The app check-in: what the main window does with a live-service event (WM_LIVE_DATA).
//
// A member holds the app to the NFC tag mounted at a terminal; the event names the tag ("op")
// and the member's app user id (first element of "ids"). While a receiver window is set on the
// live service client (the card reader settings dialog) and takes the event, the tag is being
// registered there and the member is told "Erfolgreich". Otherwise, at the terminal whose tag it
// is, the event becomes an app code, stored as the last read id, and WM_CARD_ID is posted, so the
// terminal page runs the same check-in as for a card; the member's phone gets a push
// notification. Events sent by this computer, of another class than "nfc", or for another
// terminal's tag change nothing.
//
// User-interface thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The main window's WM_LIVE_DATA handler: lParam is a heap JsonValue that the handler takes and
// deletes (null is ignored); wParam is not read. Returns 0.
LRESULT HandleLiveData(WPARAM wParam, LPARAM lParam);

// "QR" followed by the Base64 form of "<user id>.<app user id>.<date and time>".
CString MakeAppCode(DWORD userId, const CString& appUserId, const CString& dateTime);

// This terminal's NFC tag id (the per-computer setting "NfcId"), which the start-up copies in;
// empty until then.
CString& GetTerminalNfcId();
