#pragma once
// The compact JSON text of both models. Included by the model sources only.
#include <array>
#include <charconv>
#include <string>

#include "foundation/json/JsonNode.h"
#include "platform/CodePage.h"

namespace json_detail {

// How the writer treats one byte of a string.
enum ByteClass : unsigned char { Plain, ShortEscape, UnicodeEscape, End };

// escapeNonAscii: every byte outside printable ASCII except the German letters of Windows-1252
// (C4 D6 DC DF E4 F6 FC) becomes \uXXXX.
constexpr std::array<ByteClass, 256> MakeByteClasses(bool escapeNonAscii)
{
    std::array<ByteClass, 256> classes {};
    for (int b = 0; b < 256; ++b) {
        const bool printable = b >= 0x20 && b <= 0x7E;
        const bool german = b == 0xC4 || b == 0xD6 || b == 0xDC || b == 0xDF || b == 0xE4 || b == 0xF6
            || b == 0xFC;
        classes[size_t(b)] = printable || !escapeNonAscii || (b >= 0x80 && german) ? Plain : UnicodeEscape;
    }
    for (int b : { '\b', '\t', '\n', '\f', '\r', '"', '\\' })
        classes[size_t(b)] = ShortEscape;
    classes[0] = End;
    return classes;
}

inline void AppendInt(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, size_t(result.ptr - buffer));
}

// Hundredths as the shortest of "12.0", "12.3" and "12.34" that keeps the value.
inline void AppendDecimal(std::string& out, int hundredths)
{
    const long long h = hundredths;
    const bool negative = h < 0;
    const long long magnitude = negative ? -h : h;
    if (negative)
        out += '-';
    AppendInt(out, static_cast<int>(magnitude / 100));  // below 2^31 / 100
    out += '.';
    const int fraction = static_cast<int>(magnitude % 100);
    out += char('0' + fraction / 10);
    if (fraction % 10 != 0)
        out += char('0' + fraction % 10);
}

} // namespace json_detail

template <class Value>
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : m_out(out), m_codePage(platform::GetAnsiCodePage()) {}

    void Write(const Value& value)
    {
        switch (value.m_type) {
        case JsonType::Null:
            m_out += "null";
            break;
        case JsonType::Integer:
            json_detail::AppendInt(m_out, value.m_number);
            break;
        case JsonType::Boolean:
            m_out += value.m_number == 1 ? "true" : "false";
            break;
        case JsonType::String:
        case JsonType::Missing:
            WriteQuoted(value.m_text.GetString());
            break;
        case JsonType::Decimal:
            json_detail::AppendDecimal(m_out, value.m_number);
            break;
        case JsonType::Array:
            WriteChildren(value, '[', ']', false);
            break;
        case JsonType::Object:
            WriteChildren(value, '{', '}', true);
            break;
        default:
            m_out += "{}";
        }
    }

    // Up to the text's zero byte.
    void WriteQuoted(const char* text)
    {
        static constexpr auto kClasses = json_detail::MakeByteClasses(Value::kEscapeNonAscii);
        static constexpr char kHex[] = "0123456789ABCDEF";
        m_out += '"';
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        for (;;) {
            const unsigned char* start = p;
            while (kClasses[*p] == json_detail::Plain)
                ++p;
            m_out.append(reinterpret_cast<const char*>(start), size_t(p - start));
            switch (kClasses[*p]) {
            case json_detail::ShortEscape:
                m_out += '\\';
                m_out += ShortEscapeLetter(char(*p));
                break;
            case json_detail::UnicodeEscape: {
                const char16_t unit = platform::AnsiByteToUnicode(*p, m_codePage);
                const char escape[6] = { '\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15],
                    kHex[(unit >> 4) & 15], kHex[unit & 15] };
                m_out.append(escape, sizeof escape);
                break;
            }
            default:
                m_out += '"';
                return;
            }
            ++p;
        }
    }

private:
    static char ShortEscapeLetter(char c)
    {
        switch (c) {
        case '\b': return 'b';
        case '\t': return 't';
        case '\n': return 'n';
        case '\f': return 'f';
        case '\r': return 'r';
        default: return c;  // the quote and the backslash stand for themselves
        }
    }

    void WriteChildren(const Value& value, char open, char close, bool withNames)
    {
        m_out += open;
        if (const auto* children = value.m_children.get()) {
            bool first = true;
            for (const auto& item : children->Items()) {
                if (!first)
                    m_out += ',';
                first = false;
                const Value& child = *item;
                if (withNames) {
                    WriteQuoted(child.m_name.GetString());
                    m_out += ':';
                }
                Write(child);
            }
        }
        m_out += close;
    }

    std::string& m_out;
    int m_codePage;
};
