// A link word of the HTML control, which may carry outside data (a server's reply, a file name),
// as the opener would get it: only an absolute http or https address with a host and without
// blanks or control characters, and the same address again when it is given back as the word.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/text/WebLinkAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString word(std::string(reinterpret_cast<const char*>(data), size));
    CString address;
    if (!WebLinkAddress(word, address))
        return 0;
    CString lower = address;
    lower.MakeLower();
    const int scheme = lower.Find("http://") == 0 ? 7 : lower.Find("https://") == 0 ? 8 : 0;
    if (scheme == 0 || address.GetLength() <= scheme || address[0] == '-')
        std::abort();
    for (const char c : address.str())
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            std::abort();
    CString again;
    if (!WebLinkAddress(address, again) || again != address)
        std::abort();
    return 0;
}
