// A response head from a hostile peer: the status line and header fields as the web-socket
// handshake reads them, and the redirect the HTTP client would make of its status and Location
// (resolved against the request's URL). Whatever is followed to another origin carries neither
// the caller's headers nor its body.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/http/HttpRedirect.h"
#include "data/http/HttpResponseHead.h"
#include "data/http/HttpUrl.h"

namespace {

void CheckRedirect(const HttpResponseHead& head, const HttpHop& request)
{
    HttpHop hop = request;
    const std::string given = head.Field("Location").str();
    const std::string location = given.empty() ? given : ResolveLocation(request.url, given);
    const std::string scheme = request.url.substr(0, request.url.find("://") + 3);
    if (!given.empty() && given.find(':') == std::string::npos && location.compare(0, scheme.size(), scheme) != 0)
        std::abort();  // a relative location stays on the request's scheme
    HttpUrl target;
    if (!location.empty() && ParseHttpUrl(location, target) && target.target.find('#') != std::string::npos)
        std::abort();
    const RedirectAction action = NextHop(head.status, location, hop);
    if (action != RedirectAction::Follow)
        return;
    if (hop.url != location)
        std::abort();
    if (request.url.rfind("https://", 0) == 0 && location.size() >= 7 && location.compare(0, 7, "http://") == 0)
        std::abort();  // never from https to http
    if (OriginOf(location) != OriginOf(request.url) && (hop.withCallerHeaders || hop.withBody))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HttpResponseHead head;
    if (!ParseHttpResponseHead(text, head)) {
        if (head.status != 0 || !head.fields.empty())
            std::abort();
        return 0;
    }
    if (head.status < 0 || head.status > 999)
        std::abort();
    for (const auto& [name, value] : head.fields)
        if (!head.HasField(name) || name.IsEmpty())
            std::abort();
    CheckRedirect(head, {"https://api.example.com/apilogin.php", "POST", true, true});
    CheckRedirect(head, {"http://192.168.1.199:8080/FFE000", "GET", false, true});
    return 0;
}
