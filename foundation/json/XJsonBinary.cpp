// The binary cache form of XJsonValue. A value is one type byte and its payload:
//   01 null | 02 int32 | 03 one byte (01 true) | 04 text, zero byte | 05 int32 (value x 100)
//   06 int32 count, then count values | 07 int32 count, then count times a name, zero byte, value
// Numbers are little-endian; texts are ANSI bytes. 00 and 08-FF are invalid.
#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/json/XJsonValue.h"

namespace {

bool ReadInt32(const BYTE*& cursor, const BYTE* end, int& value)
{
    if (end - cursor < 4)
        return false;
    value = int(uint32_t(cursor[0]) | uint32_t(cursor[1]) << 8 | uint32_t(cursor[2]) << 16 | uint32_t(cursor[3]) << 24);
    cursor += 4;
    return true;
}

template <size_t Bytes>
bool ReadText(const BYTE*& cursor, const BYTE* end, JsonString<Bytes>& text, JsonDocumentPool* pool)
{
    const void* zero = std::memchr(cursor, 0, size_t(end - cursor));
    if (!zero)
        return false;
    const auto* stop = static_cast<const BYTE*>(zero);
    text.Assign(std::string_view(reinterpret_cast<const char*>(cursor), size_t(stop - cursor)), pool);
    cursor = stop + 1;
    return true;
}

} // namespace

bool XJsonValue::ReadBinary(const BYTE*& cursor, const BYTE* end, XJsonValue& target)
{
    if (!cursor || !end || cursor > end)
        return false;
    try {
        return ReadBinaryValue(cursor, end, target, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool XJsonValue::ReadBinaryValue(const BYTE*& cursor, const BYTE* end, XJsonValue& target, int depth)
{
    if (cursor == end || *cursor == 0)
        return false;
    const BYTE type = *cursor++;
    if (type > JsonType::Object)
        return false;
    target.m_type = type;
    switch (type) {
    case JsonType::Null:
        return true;
    case JsonType::Integer:
    case JsonType::Decimal:
        return ReadInt32(cursor, end, target.m_number);
    case JsonType::Boolean:
        if (cursor == end)
            return false;
        target.m_number = *cursor++ == 1 ? 1 : 0;
        return true;
    case JsonType::String:
        return ReadText(cursor, end, target.m_text, target.PoolOf());
    default: {
        int count = 0;
        if (depth >= kJsonMaxDepth || !ReadInt32(cursor, end, count) || !target.MakeContainer(type))
            return false;
        // Every element takes at least one byte, so the data bounds the list.
        target.m_children->Reserve(int(std::clamp<ptrdiff_t>(count, 0, end - cursor)));
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<XJsonValue> element = NewNode(target.PoolOf());
            if (type == JsonType::Object && !ReadText(cursor, end, element->m_name, element->PoolOf()))
                return false;
            if (!ReadBinaryValue(cursor, end, *element, depth + 1))
                return false;
            target.AddChild(std::move(element));
        }
        return true;
    }
    }
}
