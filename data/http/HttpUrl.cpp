/*
 * Takes http and https URLs apart and builds the texts a request needs from their parts.
 * ResolveLocation makes a redirect's location absolute, ParseHttpUrl splits an absolute URL into
 * host, port and target, and EscapeRequestTarget and HostAndPort write such parts out again. No
 * state is shared between calls. ParseHttpUrl fills its result as it goes, so the result counts
 * only when it returns true.
 */
#include "data/http/HttpUrl.h"

#include <cctype>
#include <cstring>

#include "data/http/HttpResponseHead.h"

bool ParseHttpPort(std::string_view digits, int& port)
{
    // Five digits keep the number far from overflow; leading zeros count, so "000080" is refused.
    // The port is written only on success, which lets callers preset a default.
    if (digits.empty() || digits.size() > 5)
        return false;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535)
        return false;
    port = number;
    return true;
}

namespace {

// The length of a scheme followed by ":" at the start (letter, then letters, digits, "+-."); 0
// when the text does not start so.
size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c == ':')
            return i;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

// The path with its "." and ".." segments worked out.
std::string RemoveDotSegments(std::string_view path)
{
    std::string out;
    while (!path.empty()) {
        if (path.substr(0, 3) == "../")
            path.remove_prefix(3);
        else if (path.substr(0, 2) == "./")
            path.remove_prefix(2);
        else if (path.substr(0, 3) == "/./")
            path.remove_prefix(2);
        else if (path == "/.")
            path = "/";
        else if (path.substr(0, 4) == "/../" || path == "/..") {
            // Going up drops the last segment written: for "/a/b/../c", out is "/a/b" and shrinks
            // to "/a", then "/c" makes it "/a/c". With nothing left to drop, the path stays at the
            // root.
            path = path.size() == 3 ? std::string_view("/") : path.substr(3);
            const size_t slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (path == "." || path == "..") {
            path = {};
        } else {
            // The search starts at 1 because a leading slash belongs to the segment being copied.
            const size_t next = path.find('/', 1);
            const size_t length = next == std::string_view::npos ? path.size() : next;
            out.append(path.substr(0, length));
            path.remove_prefix(length);
        }
    }
    return out;
}

std::string_view WithoutFragment(std::string_view text)
{
    return text.substr(0, text.find('#'));
}

} // namespace

bool ParseHttpUrl(std::string_view text, HttpUrl& url)
{
    url = HttpUrl();
    if (StartsWithAsciiNoCase(text, "https://")) {
        url.tls = true;
        text.remove_prefix(8);
    } else if (StartsWithAsciiNoCase(text, "http://")) {
        text.remove_prefix(7);
    } else {
        return false;
    }
    // Cut first, so that "/", "?" or "@" inside a fragment cannot shift the boundaries found
    // below.
    text = WithoutFragment(text);
    const size_t authorityEnd = text.find_first_of("/?");
    std::string_view authority = text.substr(0, authorityEnd);
    const std::string_view rest = authorityEnd == std::string_view::npos ? std::string_view() : text.substr(authorityEnd);
    // The last "@" divides, so "a@b@host" gives the user info "a@b" and the host "host".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        url.userInfo = authority.substr(0, at);
        authority.remove_prefix(at + 1);
    }
    url.port = url.tls ? 443 : 80;
    std::string_view host = authority;
    std::string_view port;
    // Brackets keep the colons of an IPv6 address apart from the port's: "[::1]:8080" gives host
    // "::1" and port 8080. The host is stored without brackets; HostAndPort puts them back.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return false;
        if (!after.empty())
            port = after.substr(1);
        if (!after.empty() && !ParseHttpPort(port, url.port))
            return false;
    } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        if (!ParseHttpPort(authority.substr(colon + 1), url.port))
            return false;
    }
    if (host.empty())
        return false;
    // Refuses control characters, blanks and non-ASCII bytes, so no line break can enter a header
    // through the host.
    for (unsigned char c : host)
        if (c <= 0x20 || c >= 0x7F || std::strchr("/?#@[]\\", c))
            return false;
    url.host = host;
    url.target = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    return true;
}

std::string ResolveLocation(std::string_view base, std::string_view location)
{
    location = TrimHttpBlanks(location);
    const size_t schemeEnd = SchemeLength(base);
    if (location.empty() || schemeEnd == 0 || base.substr(schemeEnd, 3) != "://")
        return {};
    // An absolute location is returned with its fragment and whatever scheme it names; the caller
    // has to check the scheme.
    if (SchemeLength(location) > 0)
        return std::string(location);
    location = WithoutFragment(location);
    base = WithoutFragment(base);
    // A location that was only a fragment means the base itself.
    if (location.empty())
        return std::string(base);
    if (location.substr(0, 2) == "//")
        return std::string(base.substr(0, schemeEnd + 1)) + std::string(location);

    // Starts behind "://" so that its slashes are not taken for the path.
    const size_t authorityEnd = base.find_first_of("/?", schemeEnd + 3);
    const std::string_view origin = base.substr(0, authorityEnd);
    std::string_view basePath = authorityEnd == std::string_view::npos ? std::string_view() : base.substr(authorityEnd);
    // The minimum turns a missing "?" into the end of the text, where substr gives an empty view;
    // npos would make it throw.
    const std::string_view baseQuery = basePath.substr(std::min(basePath.find('?'), basePath.size()));
    basePath.remove_suffix(baseQuery.size());
    if (location.front() == '?')
        return std::string(origin) + std::string(basePath.empty() ? "/" : basePath) + std::string(location);

    const size_t queryStart = std::min(location.find('?'), location.size());
    const std::string_view query = location.substr(queryStart);
    std::string path(location.substr(0, queryStart));
    // The path is not empty here, since an empty location and one starting with "?" have already
    // returned. "c" against "/a/b" takes the base up to its last slash and becomes "/a/c".
    if (path.front() != '/') {
        const size_t slash = basePath.rfind('/');
        path = std::string(slash == std::string_view::npos ? std::string_view("/") : basePath.substr(0, slash + 1)) + path;
    }
    // The query is added afterwards so that dots and slashes in it stay as sent.
    return std::string(origin) + RemoveDotSegments(path) + std::string(query);
}

std::string EscapeRequestTarget(std::string_view path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        // "%" is not in the list, so existing escapes pass unchanged, while a blank becomes "%20".
        // Bytes from 0x7F up are escaped one by one.
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}#", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string HostAndPort(const std::string& host, int port, bool tls, bool alwaysPort)
{
    // A colon in the host marks an IPv6 address: "::1" with port 8080 gives "[::1]:8080". The host
    // must come without brackets, or they would be doubled.
    std::string text = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (alwaysPort || port != (tls ? 443 : 80))
        text += ":" + std::to_string(port);
    return text;
}
