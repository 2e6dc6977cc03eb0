#include "data/http/HttpRedirect.h"

#include <curl/curl.h>

#include <strings.h>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

} // namespace

bool IsRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string OriginOf(const std::string& url)
{
    CURLU* parsed = curl_url();
    if (!parsed)
        return {};
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
            char* value = nullptr;
            if (curl_url_get(parsed, part, &value, CURLU_DEFAULT_PORT) == CURLUE_OK) {
                origin += value;
                curl_free(value);
            }
            origin += '|';
        }
    }
    curl_url_cleanup(parsed);
    return origin;
}

RedirectAction NextHop(long status, std::string_view location, HttpHop& hop)
{
    if (!IsRedirectStatus(status) || location.empty())
        return RedirectAction::Answer;
    const bool toHttps = StartsWithNoCase(location, "https://");
    if (!toHttps && !StartsWithNoCase(location, "http://"))
        return RedirectAction::Fail;
    if (StartsWithNoCase(hop.url, "https://") && !toHttps)
        return RedirectAction::Answer;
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
        hop.withCallerHeaders = false;
    }
    hop.url = target;
    return RedirectAction::Follow;
}
