#pragma once
// XJsonValue requests to the main window (WM_JSON_REQUEST): a posted live change of a cloud
// table, and a sent message-box request of a thread other than the main one. Each carries a
// heap copy of the value in lParam; the caller's tree is never shared.
//
// Callable from any thread. The main window's handler takes the copy with TakeJsonRequest and
// owns it from then on. A copy that is never taken does not leak: a send frees it when the send
// returns without a handler having taken it, and FreeUndeliveredJsonRequests frees posted copies
// whose messages were lost with the main window.
#include <memory>

#include "foundation/json/XJsonValue.h"
#include "platform/WinTypes.h"

// wParam codes of WM_JSON_REQUEST.
constexpr WPARAM JSON_CLOUD_CHANGE = 0xD06B;  // posted: a live cloud-table change
constexpr WPARAM JSON_MESSAGE_BOX = 0xD06D;   // sent: a message box, answered with its result

// False when there is no main window, no memory for the copy or the post fails (nothing leaks).
bool PostJsonToMainWindow(const XJsonValue& value);
// The handler's result; 0 when there is no main window or no memory for the copy. Blocks until
// the main thread has handled the message.
int SendJsonToMainWindow(const XJsonValue& value);

// The value a WM_JSON_REQUEST carries, now owned by the caller; null for an lParam that is no
// copy in flight (0, already taken, or a message of someone else with the same number).
std::unique_ptr<XJsonValue> TakeJsonRequest(LPARAM lParam);
// Frees every copy posted but not yet taken; for the main window's end.
void FreeUndeliveredJsonRequests();
