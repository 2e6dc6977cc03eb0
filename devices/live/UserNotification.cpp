/*
 * Posts one notification synchronously and reports whether it was taken.
 */
#include "devices/live/UserNotification.h"

#include "data/http/MyHttp.h"
#include "devices/live/LiveServiceSettings.h"
#include "foundation/json/JsonValue.h"

bool SendUserNotification(const JsonValue& message)
{
    const CString url = GetNotificationUrl();
    // An empty or shorter address fails this comparison too, so an unset address ends here, before
    // a connection is opened or the key is read.
    if (url.Left(8).CompareNoCase("https://") != 0)
        return false;
    MyHttp http;
    if (!http.Open(true))
        return false;
    const CString header = "x-api-key: " + GetNotificationApiKey();
    const bool sent = http.PostJson(url, message.ToUtf8Text(), "POST", header);
    http.Close();
    return sent;
}
