// The update server's version reply, as a hostile server may send it: the body cut out of the
// page and its "name=value" lines; and the URL escaping, which must give only safe characters
// and decode to the bytes it was given.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/update/HttpTextHelpers.h"
#include "data/update/VersionQuery.h"

namespace {

int LowerHexValue(char c)
{
    const char* digits = "0123456789abcdef";
    const char* at = c ? std::strchr(digits, c) : nullptr;
    return at ? int(at - digits) : -1;
}

// The bytes of an escaped text; aborts on anything UrlEncode may not write.
std::string Unescape(const std::string& encoded)
{
    std::string bytes;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '%') {
            if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("./:_", c))
                std::abort();
            bytes += c;
            continue;
        }
        const int high = i + 1 < encoded.size() ? LowerHexValue(encoded[i + 1]) : -1;
        const int low = i + 2 < encoded.size() ? LowerHexValue(encoded[i + 2]) : -1;
        if (high < 0 || low < 0)
            std::abort();
        bytes += char(high * 16 + low);
        i += 2;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString reply(std::string(reinterpret_cast<const char*>(data), size));

    const CString body = BodyText(reply);
    if (!body.IsEmpty() && reply.str().find("<body>" + body.str() + "</body>") == std::string::npos)
        std::abort();
    VersionInfo info;
    info.version = 5;
    const bool read = ReadVersionReply(reply, info);
    if (read == body.IsEmpty())
        std::abort();
    if (!read && (info.version != 0 || info.installerSize != 0 || !info.installerFileName.IsEmpty()))
        std::abort();
    if (info.installerSize < 0)
        std::abort();  // a size below 1 is not known: 0, never an inverted progress range

    if (Unescape(UrlEncode(reply).str()) != reply.str())
        std::abort();
    return 0;
}
