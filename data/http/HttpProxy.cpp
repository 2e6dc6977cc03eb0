/*
 * Chooses the proxy for a request from environment variables and turns its URL into host, port and
 * a ready Basic authorization value. The lookup takes the first variable that is set, then checks
 * the bypass list, and only then parses the URL, so a malformed proxy setting does no harm to a
 * bypassed host.
 */
#include "data/http/HttpProxy.h"

#include <cstdlib>

#include "data/http/HttpUrl.h"
#include "data/http/HttpResponseHead.h"
#include "data/http/WinHttpErrors.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/text/ParseHelpers.h"

namespace {

// Fails unless two hex digits follow each "%"; "%41" gives 4 * 16 + 1 = 65, "A". A "+" stays a
// plus sign. After a failure, out holds the part decoded so far.
bool PercentDecode(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || HexDigitValue(text[i + 1]) < 0 || HexDigitValue(text[i + 2]) < 0)
            return false;
        out += char(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
        i += 2;
    }
    return true;
}

// A variable set to an empty value counts as not set, so the search goes on to the next name.
const char* FirstSet(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return nullptr;
}

} // namespace

DWORD ParseProxyUrl(std::string_view text, HttpProxy& proxy)
{
    proxy = HttpProxy();
    text = TrimHttpBlanks(text);
    if (const size_t scheme = text.find("://"); scheme != std::string_view::npos) {
        if (!EqualsAsciiNoCase(text.substr(0, scheme), "http"))
            return ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
        text.remove_prefix(scheme + 3);
    }
    // Read as an http URL, but with the proxies' own default port.
    const std::string_view authority = text.substr(0, text.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    const std::string_view hostPort = authority.substr(at == std::string_view::npos ? 0 : at + 1);
    const size_t bracket = hostPort.rfind(']');
    // The search starts at the "]" of a bracketed address, so the colons inside "[::1]" are not
    // taken for the start of a port.
    const bool portGiven = hostPort.find(':', bracket == std::string_view::npos ? 0 : bracket) != std::string_view::npos;
    HttpUrl url;
    if (!ParseHttpUrl("http://" + std::string(text), url) || (url.target != "/" && !url.target.empty()))
        return ERROR_WINHTTP_INVALID_URL;
    proxy.host = url.host;
    // url.port alone cannot tell a port that was written from one the http scheme implies, hence
    // the separate test above.
    proxy.port = portGiven ? url.port : 1080;
    if (!url.userInfo.empty()) {
        std::string credentials;
        if (!PercentDecode(url.userInfo, credentials))
            return ERROR_WINHTTP_INVALID_URL;
        // Basic credentials need the colon even without a password: "user" is encoded as "user:".
        if (credentials.find(':') == std::string::npos)
            credentials += ':';
        ByteArray bytes;
        bytes.SetFromString(CString(credentials.c_str(), int(credentials.size())));
        proxy.authorization = "Basic " + bytes.ToBase64().str();
    }
    return 0;
}

bool IsProxyBypassed(std::string_view host, std::string_view noProxy)
{
    while (!noProxy.empty()) {
        const size_t comma = noProxy.find(',');
        std::string_view entry = TrimHttpBlanks(noProxy.substr(0, comma));
        noProxy.remove_prefix(comma == std::string_view::npos ? noProxy.size() : comma + 1);
        if (entry == "*")
            return true;
        if (!entry.empty() && entry.front() == '.')
            entry.remove_prefix(1);
        if (entry.empty() || entry.size() > host.size())
            continue;
        const std::string_view tail = host.substr(host.size() - entry.size());
        if (EqualsAsciiNoCase(tail, entry) &&
            (tail.size() == host.size() || host[host.size() - entry.size() - 1] == '.'))
            return true;
    }
    return false;
}

// False with error 0 means a direct connection; false with another error means the proxy setting
// could not be used. The proxy is meaningful only when the result is true.
bool FindEnvironmentProxy(bool tls, const std::string& host, HttpProxy& proxy, DWORD& error)
{
    error = 0;
    const char* url = tls ? FirstSet({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                          : FirstSet({"http_proxy", "all_proxy", "ALL_PROXY"});
    if (!url)
        return false;
    if (const char* bypass = FirstSet({"no_proxy", "NO_PROXY"}); bypass && IsProxyBypassed(host, bypass))
        return false;
    error = ParseProxyUrl(url, proxy);
    return error == 0;
}
