#pragma once
// What the HTTP client does with a redirect, decided on the response's status and its Location
// alone, so that it can be tried without a network. Any thread.
#include <string>
#include <string_view>

struct HttpUrl;

// The request as it is sent (again).
struct HttpHop {
    std::string url;                // absolute URL
    std::string method;
    bool withBody = false;          // the caller's body goes with it
    bool withCallerHeaders = true;  // the caller's header lines go with it
};

enum class RedirectAction {
    Answer,  // the response itself is the answer: no redirect, or one that is not followed
    Follow,  // send the hop again, changed for the target
    Fail,    // a redirect to something that is no http or https URL
};

// 301, 302, 303, 307 and 308.
bool IsRedirectStatus(long status);

// 301, 302, 303, 307 and 308 with a Location redirect; the location is absolute (the client
// resolves a relative one against the request's URL first: ResolveLocation, HttpUrl.h). Never from https to http. 303 (but for
// HEAD), and 301 or 302 of a POST, become a GET without body. A target of another origin
// (scheme, host or port) gets none of the caller's headers and never the body: a request that
// would still carry its body there (307, 308) is not followed.
RedirectAction NextHop(long status, std::string_view location, HttpHop& hop);

// "scheme|host|port|" of an absolute http or https URL, the host in lower case, the port filled
// in from the scheme; empty when the URL cannot be parsed.
std::string OriginOf(const std::string& url);
std::string OriginOf(const HttpUrl& url);
