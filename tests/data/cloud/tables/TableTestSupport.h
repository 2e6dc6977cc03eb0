#pragma once
// Helpers of the cloud table tests: JSON from text, the cached rows in short, and the binary JSON
// form of a cache file (the program only reads it; the tests write it here).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/cloud/tables/XTable.h"
#include "foundation/json/XJsonValue.h"

namespace table_test {

inline XJsonValue Json(const char* text)
{
    XJsonValue value;
    EXPECT_TRUE(value.Parse(text)) << text;
    return value;
}

// The names of the cached rows in their order, joined by ",".
inline std::string Names(const XTable& table)
{
    const XJsonValue rows = table.CopyRows();
    std::string names;
    for (int i = 0; i < rows.GetCount(); ++i)
        names += (i ? "," : "") + rows.At(i).GetName().str();
    return names;
}

// The cached row of the id as JSON text; "-" when it is not cached.
inline std::string RowText(const XTable& table, DWORD id)
{
    XJsonValue row;
    return table.CopyRow(id, row) ? row.ToText().str() : "-";
}

inline void AppendInt32(std::string& out, int32_t number)
{
    const uint32_t bits = uint32_t(number);
    for (int shift = 0; shift < 32; shift += 8)
        out += char((bits >> shift) & 0xFF);
}

// The value in the binary form that XJsonValue::ReadBinary reads.
inline std::string ToBinary(const XJsonValue& value)
{
    std::string out;
    switch (value.GetType()) {
    case JsonType::Null:
        out += char(1);
        break;
    case JsonType::Integer:
    case JsonType::Decimal:
        out += char(value.GetType());
        AppendInt32(out, value.GetNumber());
        break;
    case JsonType::Boolean:
        out += char(3);
        out += char(value.GetNumber() == 1 ? 1 : 2);
        break;
    case JsonType::String:
        out += char(4);
        out += value.GetString().str();
        out += '\0';
        break;
    case JsonType::Array:
    case JsonType::Object:
    case JsonType::Empty: {
        const bool object = value.GetType() != JsonType::Array;
        out += char(object ? 7 : 6);
        AppendInt32(out, value.GetCount());
        for (int i = 0; i < value.GetCount(); ++i) {
            if (object) {
                out += value.At(i).GetName().str();
                out += '\0';
            }
            out += ToBinary(value.At(i));
        }
        break;
    }
    default:
        break;
    }
    return out;
}

} // namespace table_test
