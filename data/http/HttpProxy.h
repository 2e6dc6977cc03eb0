#pragma once
// The proxy of a request as the environment names it, as the platform's default proxy works:
// http_proxy for http, https_proxy or HTTPS_PROXY for https, all_proxy or ALL_PROXY for both,
// unless no_proxy or NO_PROXY lists the host. HTTP proxies only. Any thread.
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

struct HttpProxy {
    std::string host;
    int port = 1080;
    std::string authorization;  // "Basic ..." from the URL's "user:password@"; empty: none
};

// "[http://][user:password@]host[:port][/]", the credentials %-decoded. 0, or the WinHTTP
// error of a URL that cannot be read (12005) or names another scheme (12006).
DWORD ParseProxyUrl(std::string_view text, HttpProxy& proxy);

// Whether a no_proxy list names the host: "*" names every host, and each comma-separated
// entry the host itself and its subdomains (a leading "." changes nothing), in any case.
bool IsProxyBypassed(std::string_view host, std::string_view noProxy);

// The proxy for a request to host with TLS or without: false when the request goes straight
// (error 0), or when the proxy's URL is unusable (error set).
bool FindEnvironmentProxy(bool tls, const std::string& host, HttpProxy& proxy, DWORD& error);
