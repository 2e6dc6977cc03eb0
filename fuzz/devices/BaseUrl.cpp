// The web API login's reply names the address of every further request ("url"); a hostile or
// broken reply may name anything. Only an http or https address with a host and without blanks
// or control characters is taken.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/webapi/ApiLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString url(std::string(reinterpret_cast<const char*>(data), size));
    if (!IsUsableBaseUrl(url))
        return 0;
    CString lower = url;
    lower.MakeLower();
    const int scheme = lower.Find("https://") == 0 ? 8 : lower.Find("http://") == 0 ? 7 : 0;
    if (scheme == 0 || url.GetLength() <= scheme || url[scheme] == '/')
        std::abort();
    for (const char c : url.str())
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            std::abort();
    return 0;
}
