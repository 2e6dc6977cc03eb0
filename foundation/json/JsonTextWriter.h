#pragma once
// The compact JSON text of both models. Included by the model sources only.
#include <array>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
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

// The number's digits at to (room for 11 characters); returns the end.
inline char* WriteInt(char* to, int value)
{
    return std::to_chars(to, to + 11, value).ptr;
}

// Hundredths as the shortest of "12.0", "12.3" and "12.34" that keeps the value, at to (room
// for 15 characters); returns the end.
inline char* WriteDecimal(char* to, int hundredths)
{
    const long long h = hundredths;
    const bool negative = h < 0;
    const long long magnitude = negative ? -h : h;
    if (negative)
        *to++ = '-';
    to = WriteInt(to, static_cast<int>(magnitude / 100));  // below 2^31 / 100
    *to++ = '.';
    const int fraction = static_cast<int>(magnitude % 100);
    *to++ = char('0' + fraction / 10);
    if (fraction % 10 != 0)
        *to++ = char('0' + fraction % 10);
    return to;
}

inline void AppendInt(std::string& out, int value)
{
    char buffer[16];
    out.append(buffer, size_t(WriteInt(buffer, value) - buffer));
}

inline void AppendDecimal(std::string& out, int hundredths)
{
    char buffer[16];
    out.append(buffer, size_t(WriteDecimal(buffer, hundredths) - buffer));
}

} // namespace json_detail

// Appends to a string through one cursor: the string is grown geometrically ahead of what is
// written (room is made for a whole token at once) and cut to what was written at the end.
template <class Value>
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out)
        : m_out(out)
        , m_codePage(platform::GetAnsiCodePage())
    {
    }

    void Write(const Value& value)
    {
        Open();
        WriteValue(value);
        Close();
    }

    // Up to the text's zero byte.
    void WriteQuoted(const char* text)
    {
        Open();
        WriteString(text, std::strlen(text));
        Close();
    }

private:
    void Open()
    {
        const size_t used = m_out.size();
        m_out.resize(std::max<size_t>(m_out.capacity(), used + 256));
        m_p = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }

    void Close() { m_out.resize(size_t(m_p - m_out.data())); }

    // Room for bytes more at the cursor.
    void Room(size_t bytes)
    {
        if (size_t(m_end - m_p) >= bytes)
            return;
        const size_t used = size_t(m_p - m_out.data());
        m_out.resize(std::max(m_out.size() * 2, used + bytes));
        m_p = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }

    void Put(char c) { *m_p++ = c; }
    template <size_t N>
    void PutLiteral(const char (&text)[N])
    {
        Room(N - 1);
        std::memcpy(m_p, text, N - 1);
        m_p += N - 1;
    }

    void WriteValue(const Value& value)
    {
        switch (value.m_type) {
        case JsonType::Null:
            PutLiteral("null");
            break;
        case JsonType::Integer:
            Room(16);
            m_p = json_detail::WriteInt(m_p, value.m_number);
            break;
        case JsonType::Boolean:
            if (value.m_number == 1)
                PutLiteral("true");
            else
                PutLiteral("false");
            break;
        case JsonType::String:
        case JsonType::Missing:
            WriteString(value.m_text.View());
            break;
        case JsonType::Decimal:
            Room(16);
            m_p = json_detail::WriteDecimal(m_p, value.m_number);
            break;
        case JsonType::Array:
            WriteChildren(value, '[', ']', false);
            break;
        case JsonType::Object:
            WriteChildren(value, '{', '}', true);
            break;
        default:
            PutLiteral("{}");
        }
    }

    // The text up to its end or its first zero byte, whichever comes first.
    void WriteString(std::string_view text) { WriteString(text.data(), text.size()); }

    void WriteString(const char* text, size_t length)
    {
        static constexpr auto kClasses = json_detail::MakeByteClasses(Value::kEscapeNonAscii);
        static constexpr char kHex[] = "0123456789ABCDEF";
        Room(length * 6 + 2);  // every byte as \uXXXX at most, and the quotes
        // A local cursor: stores through a member pointer would make the compiler reload it.
        char* out = m_p;
        *out++ = '"';
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        const auto* end = p + length;
        for (;;) {
            out = CopyPlainWords(out, p, end);
            while (p < end && kClasses[*p] == json_detail::Plain)
                *out++ = char(*p++);
            if (p == end)
                break;
            switch (kClasses[*p]) {
            case json_detail::ShortEscape:
                *out++ = '\\';
                *out++ = ShortEscapeLetter(char(*p));
                break;
            case json_detail::UnicodeEscape: {
                const char16_t unit = platform::AnsiByteToUnicode(*p, m_codePage);
                const char escape[6] = { '\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15],
                    kHex[(unit >> 4) & 15], kHex[unit & 15] };
                std::memcpy(out, escape, sizeof escape);
                out += sizeof escape;
                break;
            }
            default:  // a zero byte ends the text
                p = end;
                continue;
            }
            ++p;
        }
        *out++ = '"';
        m_p = out;
    }

    // Copies from p to out the words of eight bytes that certainly need no escape: printable ASCII
    // other than the quote and the backslash (and, where bytes above 0x7F pass as they are, those
    // too). Returns the end of what it wrote.
    static char* CopyPlainWords(char* out, const unsigned char*& p, const unsigned char* end)
    {
        constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
        auto zeroBytes = [](uint64_t w) { return (w - kOnes) & ~w & kHighs; };
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            // Bytes below 0x20 (controls and the zero byte), the quote and the backslash.
            uint64_t special = ((w - kOnes * 0x20) & ~w & kHighs) | zeroBytes(w ^ (kOnes * '"'))
                | zeroBytes(w ^ (kOnes * '\\'));
            if (Value::kEscapeNonAscii)  // also 0x7F and everything above it
                special |= (w & kHighs) | zeroBytes(w ^ (kOnes * 0x7F));
            if (special)
                break;
            std::memcpy(out, &w, 8);
            out += 8;
            p += 8;
        }
        return out;
    }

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
        Room(1);
        Put(open);
        if (const auto* children = value.m_children.get()) {
            bool first = true;
            for (const auto& item : children->Items()) {
                const Value& child = *item;
                if (!first) {
                    Room(1);
                    Put(',');
                }
                first = false;
                if (withNames) {
                    WriteString(child.m_name.View());
                    Room(1);
                    Put(':');
                }
                WriteValue(child);
            }
        }
        Room(1);
        Put(close);
    }

    std::string& m_out;
    int m_codePage;
    char* m_p = nullptr;
    char* m_end = nullptr;
};
