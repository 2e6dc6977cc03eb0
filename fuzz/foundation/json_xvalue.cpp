// XJsonValue text from the cloud drive: reads without crashing, and what it writes reads back the
// same; comparison and the member diffs stay within the tree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/json/XJsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    XJsonValue value;
    if (!value.Parse(text.c_str()))
        return 0;
    const CString written = value.ToText();
    XJsonValue again;
    if (!again.Parse(written) || again.ToText() != written || !(again == value))
        std::abort();
    XJsonValue::NameList equal;
    value.At(0).CollectEqualMembers(value.At(1), equal);
    value.At(0).Merge(value.At(1));
    value.RemoveMembers(equal);
    return 0;
}
