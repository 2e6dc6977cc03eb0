/*
 * Converts texts between encodings, writes and reads backslash escapes, and makes link markup and
 * file names. The conversions and the clipboard go straight to the platform layer, while the
 * escape functions and MakeSafeFileName build their result byte by byte. What EscapeText writes,
 * UnescapeText turns back into the same bytes, so a change to one needs the matching change in the
 * other.
 */
#include "foundation/text/TextHelpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "foundation/text/ParseHelpers.h"
#include "platform/CodePage.h"
#include "platform/UiServices.h"

namespace {

// Reads a number of fixed width as strtol does (sign, "0x", stopping at the first bad digit).
long ReadFixedWidth(std::string_view digits, int base)
{
    // strtol needs a terminated text, which a view does not promise; the copy holds up to three
    // characters and the zero after them.
    char buffer[4] = {};
    digits.copy(buffer, std::min(digits.size(), sizeof buffer - 1));
    return std::strtol(buffer, nullptr, base);
}

} // namespace

std::u16string AnsiToWide(const CString& text) { return platform::AnsiToUtf16(text.str()); }
CString WideToAnsi(std::u16string_view text) { return CString(platform::Utf16ToAnsi(text)); }
std::u16string Utf8ToWide(const CString& utf8) { return platform::Utf8ToUtf16(utf8.str()); }
CString WideToUtf8(std::u16string_view text) { return CString(platform::Utf16ToUtf8(text)); }
CString AnsiToUtf8(const CString& text) { return CString(platform::AnsiToUtf8(text.str())); }
CString Utf8ToAnsi(const CString& utf8) { return CString(platform::Utf8ToAnsi(utf8.str())); }

CString EscapeText(const CString& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.str().size());
    for (const char c : text.str()) {
        // Unsigned, because a negative char would fail the test for high bytes and b >> 4 would no
        // longer be an index into hex. The byte 0xE4 gives hex[14] and hex[4], written as \xe4.
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (b < 32 || b >= 127) {
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                out += c;
            }
        }
    }
    return CString(std::move(out));
}

CString UnescapeText(const CString& text)
{
    const std::string_view s(text.str());
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // A backslash in last place counts as an ordinary character, which also keeps the read of
        // s[i + 1] below inside the text.
        if (c != '\\' || i + 1 == s.size()) {
            out += c;
            ++i;
            continue;
        }
        const char e = s[i + 1];
        // Each continue here leaves the switch for the next round of the loop, so the code below
        // sees the remaining escapes alone.
        switch (e) {
        case '"': case '\'': case '\\': out += e; i += 2; continue;
        case 'n': out += '\n'; i += 2; continue;
        case 'r': out += '\r'; i += 2; continue;
        case 't': out += '\t'; i += 2; continue;
        default: break;
        }
        if (e == 'x') {
            // Two hexadecimal characters follow; cut off, the escape is dropped.
            if (i + 3 < s.size()) {
                // i + 3 is the escape's last character, so \x41 at the very end of the text is
                // still complete and gives "A".
                out += char(ReadFixedWidth(s.substr(i + 2, 2), 16) & 0xFF);
                i += 4;
            } else {
                i += 2;
            }
        } else if (IsDigit(e)) {
            // The digit and two more characters, octal.
            if (i + 3 < s.size()) {
                // \101 is 65, the letter "A". Three octal digits can exceed a byte, and the mask
                // keeps the low eight bits: \777 is 511 and gives 255.
                out += char(ReadFixedWidth(s.substr(i + 1, 3), 8) & 0xFF);
                i += 4;
            } else {
                i += 2;
            }
        } else {
            // An unknown letter goes together with its backslash: "a\qb" gives "ab".
            i += 2;
        }
    }
    return CString(std::move(out));
}

bool CopyTextToClipboard(const CString& text) { return platform::SetClipboardText(text); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // Cutting the text to the prefix's length leaves the rest of it out of the comparison.
    return text.size() >= prefix.size() && platform::CompareNoCaseAnsi(text.substr(0, prefix.size()), prefix) == 0;
}

CString MakeLinkMarkup(const CString& text) { return "<link>" + text + "</link>"; }

CString MakeSafeFileName(const CString& text)
{
    std::string out;
    out.reserve(text.str().size());
    for (const char c : text.str()) {
        const auto b = static_cast<unsigned char>(c);
        // Each continue moves on to the next byte; without it the rule at the end of the loop
        // would add a "_" behind the replacement.
        switch (b) {
        case 0xC4: out += "Ae"; continue;
        case 0xD6: out += "Oe"; continue;
        case 0xDC: out += "Ue"; continue;
        case 0xE4: out += "ae"; continue;
        case 0xF6: out += "oe"; continue;
        case 0xFC: out += "ue"; continue;
        case 0xDF: out += "ss"; continue;
        case 0xE9: case 0xE8: out += 'e'; continue;
        default: break;
        }
        const bool reserved = std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
        // "Straße 5/7" becomes "Strasse_5_7". Every byte yields at least one character, so a text
        // that is not empty never gives an empty name. Points are kept, and with them a file
        // extension.
        out += (b >= 33 && b <= 127 && !reserved) ? c : '_';
    }
    return CString(std::move(out));
}
