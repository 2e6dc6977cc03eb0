// XJsonValue text from the cloud drive: reads without crashing, and what it writes reads back the
// same; comparison and the member diffs stay within the tree. The same text behind enough white
// space to be read into a document pool reads the same, and the same changes give the same tree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/json/JsonDocumentPool.h"
#include "foundation/json/XJsonValue.h"

namespace {

void Change(XJsonValue& value)
{
    XJsonValue::NameList equal;
    value.At(0).CollectEqualMembers(value.At(1), equal);
    value.At(0).Merge(value.At(1));
    value.RemoveMembers(equal);
    value.At(1).Append(value);
    value.At(2) = value.At(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    XJsonValue value;
    const bool read = value.Parse(text.c_str());
    XJsonValue pooled;
    const std::string padded = std::string(JsonDocumentPool::kSmallestText, ' ') + text;
    if (pooled.Parse(padded.c_str()) != read || pooled.ToText() != value.ToText())
        std::abort();
    if (!read)
        return 0;
    const CString written = value.ToText();
    XJsonValue again;
    if (!again.Parse(written) || again.ToText() != written || !(again == value))
        std::abort();
    Change(value);
    Change(pooled);
    if (pooled.ToText() != value.ToText())
        std::abort();
    return 0;
}
