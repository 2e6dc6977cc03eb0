// JsonValue text from the network: reads without crashing, and what it writes reads back the same.
// The same text behind enough white space to be read into a document pool reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/json/JsonDocumentPool.h"
#include "foundation/json/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsonValue value;
    const bool read = value.ParseUtf8(text.c_str());
    JsonValue pooled;
    const std::string padded = std::string(JsonDocumentPool::kSmallestText, ' ') + text;
    if (pooled.ParseUtf8(padded.c_str()) != read || pooled.ToText() != value.ToText())
        std::abort();
    if (!read)
        return 0;
    const CString written = value.ToText();
    JsonValue again;
    if (!again.Parse(written) || again.ToText() != written)
        std::abort();
    value.GetText();
    value.Get("class").Get("op").GetText();
    return 0;
}
