#pragma once
// A web API request that must not be repeated once the service may have seen it (a booking):
// unlike ApiSession::Call it is sent again only when it cannot have reached the service, and it
// tells the caller whether the service's answer is known. Any thread.
#include "devices/webapi/ApiResult.h"
#include "devices/webapi/ApiSession.h"
#include "foundation/containers/MyStringArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class ApiDelivery {
    Answered,   // a reply with "result" arrived; the result holds it
    NotSent,    // no session, or no connection could be made (the request never left)
    Uncertain,  // sent, but no usable answer: a time-out, a broken connection, a status of 400
                // or more, or a reply without "result"; the service may have acted on it
};

struct ApiCallOutcome {
    ApiDelivery delivery = ApiDelivery::NotSent;
    DWORD status = 0;       // HTTP status of the reply; 0 when none came
    DWORD systemError = 0;  // WinHTTP error number of a transport failure (data/http/WinHttpErrors.h)

    // What went wrong, for people: "" when answered.
    CString Describe() const;
};

// Sends the request once; a request whose connection could not be made is tried once more at
// once. A transport failure or a status of 400 or more calls ShowCloudOffline. The result is
// filled only when the delivery is Answered.
ApiCallOutcome ApiCallOnce(const ApiSession& session, const CString& script, const CMyStringArray& lines,
                           ApiResult& result);
