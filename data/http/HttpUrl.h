#pragma once
// Absolute http and https URLs as the HTTP client sends requests to them (scheme, host, port,
// request target), and a redirect's Location read against the URL of the request that got it.
// Any thread.
#include <string>
#include <string_view>

struct HttpUrl {
    bool tls = false;
    std::string host;      // as written, without the brackets of an IPv6 literal
    int port = 0;          // from the URL, or the scheme's (80, 443)
    std::string target;    // "/path?query" ("/" when the URL has no path), without a fragment
    std::string userInfo;  // what stands before an "@" in the authority; empty when nothing
};

// "http://" or "https://" in any case, "[userinfo@]host[:port]", then the path and query; a
// fragment is dropped. False for another scheme, an empty host, or a port that is not 1-65535
// in digits alone.
bool ParseHttpUrl(std::string_view text, HttpUrl& url);

// A port as it follows the ":" of an address: decimal digits alone, 1 to 65535.
bool ParseHttpPort(std::string_view digits, int& port);

// The absolute URL a Location names, resolved against the request's absolute URL as for any
// URI reference: an absolute URL stays as it is, "//host/..." takes the request's scheme,
// "/path" its origin, "?query" its path, and a relative path is merged with the request's
// directory, "." and ".." segments removed. The fragment is dropped. Empty when the base
// cannot be parsed or the location is empty.
std::string ResolveLocation(std::string_view base, std::string_view location);

// Bytes that may not stand in a request target %-escaped (controls, blanks, bytes above 0x7E
// and "\"<>\\^`{|}#"); "%" itself is left alone so that a caller's own escapes survive.
std::string EscapeRequestTarget(std::string_view path);

// "host" or "host:port" as a Host field or CONNECT target names it: the port only when it is
// not the scheme's, an IPv6 literal in brackets. With alwaysPort the port always follows.
std::string HostAndPort(const std::string& host, int port, bool tls, bool alwaysPort = false);
