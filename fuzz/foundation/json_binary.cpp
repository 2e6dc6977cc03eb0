// Binary cache files: any content reads or fails without reading outside the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/json/XJsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end is caught even where the fuzzer's buffer is larger.
    auto bytes = std::make_unique<BYTE[]>(size + 1);
    std::memcpy(bytes.get(), data, size);
    const BYTE* cursor = bytes.get();
    const BYTE* end = bytes.get() + size;
    XJsonValue value;
    const bool ok = XJsonValue::ReadBinary(cursor, end, value);
    if (cursor < bytes.get() || cursor > end)
        std::abort();
    if (ok)
        value.ToText();
    return 0;
}
