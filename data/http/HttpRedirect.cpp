/*
 * Decides from status and Location whether a request moves on, and rewrites the hop in place for
 * its next send. NextHop checks status and scheme, then method and body, and origins last, since
 * the origin rule asks whether a body is still to be sent. Any result but Follow leaves the hop
 * unchanged.
 */
#include "data/http/HttpRedirect.h"

#include <cctype>

#include "data/http/HttpResponseHead.h"
#include "data/http/HttpUrl.h"

bool IsRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string OriginOf(const HttpUrl& url)
{
    std::string host = url.host;
    for (char& c : host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return std::string(url.tls ? "https|" : "http|") + host + "|" + std::to_string(url.port) + "|";
}

std::string OriginOf(const std::string& url)
{
    HttpUrl parsed;
    return ParseHttpUrl(url, parsed) ? OriginOf(parsed) : std::string();
}

RedirectAction NextHop(long status, std::string_view location, HttpHop& hop)
{
    if (!IsRedirectStatus(status) || location.empty())
        return RedirectAction::Answer;
    const bool toHttps = StartsWithAsciiNoCase(location, "https://");
    if (!toHttps && !StartsWithAsciiNoCase(location, "http://"))
        return RedirectAction::Fail;
    if (StartsWithAsciiNoCase(hop.url, "https://") && !toHttps)
        return RedirectAction::Answer;
    // This must precede the origin check: a 302 to a POST loses its body here and may cross
    // origins, a 307 keeps it and may not.
    if ((status == 303 && hop.method != "HEAD") || ((status == 301 || status == 302) && hop.method == "POST")) {
        hop.method = "GET";
        hop.withBody = false;
    }
    const std::string target(location);
    const std::string origin = OriginOf(target);
    if (origin.empty() || origin != OriginOf(hop.url)) {
        // Headers and body were meant for the server the caller named: keys, credentials,
        // the web API's account lines.
        if (hop.withBody)
            return RedirectAction::Answer;
        // Nothing here sets this back to true, so a later hop to the first origin also goes
        // without them.
        hop.withCallerHeaders = false;
    }
    hop.url = target;
    return RedirectAction::Follow;
}
