#pragma once
// One POST to the web API. Any thread; every call uses a client of its own.
#include "platform/CString.h"

inline constexpr int kApiPostAnswered = 1;  // a response with a status below 400 was read
inline constexpr int kApiPostFailed = 2;    // no connection, a transport error or a status of 400 or more

// Posts the body (content type "text/html charset=utf-8") to the URL, with TLS when the URL
// contains "https:" in any case; a failed try is repeated once at once. The reply is emptied
// first and holds the body of the last response.
int ApiPost(const CString& url, const CString& body, CString& reply);
