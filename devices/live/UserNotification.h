#pragma once
// Push notifications to a member's app: an HTTPS POST of a JSON object (UTF-8, content type
// "application/json") to the notification function ("NotificationUrl") with the header
// "x-api-key: <key>" ("NotificationApiKey"). The key never reaches a log.
#include "platform/CString.h"

class JsonValue;

// Sends the message and waits for the answer: true when the function took it (a status below
// 400). False when no address is set, the address is not HTTPS (the key would travel in the
// clear), or the function cannot be reached or answers 400 or more. Any thread; blocks for the
// length of the request.
bool SendUserNotification(const JsonValue& message);
