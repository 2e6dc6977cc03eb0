#pragma once
// One POST to the web API. Any thread. A connection that completed its exchange stays open for
// the next post to the same host (at most two are kept), so that a request after the first
// costs no new TCP connection and TLS handshake; a connection that failed is closed. A request
// whose kept connection the service had closed, so that not a byte of an answer came, is sent
// once more on a new connection within the same try (as any HTTP client with kept connections
// does: a server may close an idle one at any moment).
#include "platform/CString.h"

inline constexpr int kApiPostAnswered = 1;  // a response with a status below 400 was read
inline constexpr int kApiPostFailed = 2;    // no connection, a transport error or a status of 400 or more

// Posts the body (content type "text/html charset=utf-8") to the URL, with TLS when the URL
// contains "https:" in any case; a failed try is repeated once at once. The reply is emptied
// first and holds the body of the last response.
int ApiPost(const CString& url, const CString& body, CString& reply);

// Closes the connections kept between posts.
void CloseKeptApiConnections();
