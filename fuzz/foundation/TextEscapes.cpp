// The backslash escapes of the line protocols and the Base64 reader, over any bytes: neither
// may read past the end, and both must agree with their writers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/bytes/ByteArray.h"
#include "foundation/text/TextHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString input(std::string(reinterpret_cast<const char*>(data), size));

    (void)UnescapeText(input);
    if (UnescapeText(EscapeText(input)) != input)
        std::abort();

    ByteArray bytes;
    if (!bytes.FromBase64Url(input))
        return 0;
    ByteArray again;
    if (!again.FromBase64Url(bytes.ToBase64()) || again.Vector() != bytes.Vector())
        std::abort();
    return 0;
}
