// A live service's address as a setting holds it (it may be typed or copied in by anyone with
// the options page): parsing never fails, the path is one segment, and the text of a parsed
// address whose host holds no "/" parses back to it (a host with "/" comes from a text with
// more than one path segment, whose last one alone is the path).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/net/WebSocketUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A setting is a text: it ends at a zero byte.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString text(bytes.c_str());
    WebSocketUrl url;
    if (!url.Parse(text))
        std::abort();
    if (url.GetPath().Find('/') >= 0)
        std::abort();
    if (url.GetHost().Find('/') >= 0)
        return 0;
    WebSocketUrl again;
    again.Parse(url.ToText());
    if (again.GetHost() != url.GetHost() || again.GetPort() != url.GetPort() || again.GetPath() != url.GetPath() ||
        again.IsSecure() != url.IsSecure())
        std::abort();
    return 0;
}
