#include "platform/PrintfFormat.h"

#include <cstring>

namespace platform {
namespace {

struct Conversion {
    size_t end = 0;          // one past the conversion letter
    std::string args;        // argument letters, empty for %%
    bool ok = false;
};

// Parses the conversion that starts at format[pos] == '%'.
Conversion ParseConversion(std::string_view f, size_t pos)
{
    Conversion c;
    size_t i = pos + 1;
    if (i < f.size() && f[i] == '%') {
        c.end = i + 1;
        c.ok = true;
        return c;
    }
    while (i < f.size() && std::strchr("-+ #0'", f[i]))
        ++i;
    bool bounded = true;
    // A width or precision of digits; beyond kMaxFieldWidth the conversion counts as malformed.
    auto readNumber = [&] {
        if (i < f.size() && f[i] == '*') { c.args += 'i'; ++i; return; }
        long value = 0;
        for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
            value = value * 10 + (f[i] - '0');
            if (value > kMaxFieldWidth) {
                bounded = false;
                value = kMaxFieldWidth + 1;
            }
        }
    };
    readNumber();
    if (i < f.size() && f[i] == '.') {
        ++i;
        readNumber();
    }
    // One length modifier at most, of those the C library knows: hh, h, l, ll, z, t, j. Any
    // other run ("%hhhd", "%lhd", "%lllld") is printed literally by the library, which then reads
    // no argument for it; its letters count as the conversion here, so it is malformed.
    int longs = 0;
    bool shorts = false, sizeT = false;
    if (i < f.size()) {
        const std::string_view rest = f.substr(i);
        if (rest.substr(0, 2) == "ll") { longs = 2; i += 2; }
        else if (rest.substr(0, 2) == "hh") { shorts = true; i += 2; }
        else if (rest[0] == 'l') { longs = 1; ++i; }
        else if (rest[0] == 'h') { shorts = true; ++i; }
        else if (rest[0] == 'z' || rest[0] == 't' || rest[0] == 'j') { sizeT = true; ++i; }
    }
    if (i >= f.size()) {
        c.end = f.size();
        return c;
    }
    const char conv = f[i];
    c.end = i + 1;
    // A length before a text, character or pointer conversion reads another type (%ls a wide
    // string, %lc a wide character): its own letter, which no plain conversion matches.
    const bool sized = longs > 0 || shorts || sizeT;
    switch (conv) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
        c.args += longs == 2 ? 'L' : sizeT ? 'z' : longs == 1 ? 'l' : 'i';
        c.ok = true;
        break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        c.args += 'f';
        c.ok = true;
        break;
    case 's': c.args += sized ? 'S' : 's'; c.ok = true; break;
    case 'c': c.args += sized ? 'C' : 'c'; c.ok = true; break;
    case 'p': c.args += sized ? 'P' : 'p'; c.ok = true; break;
    default: c.ok = false; break; // includes %n
    }
    c.ok = c.ok && bounded;
    return c;
}

} // namespace

bool DescribeFormat(std::string_view format, std::string& signature)
{
    signature.clear();
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') { ++i; continue; }
        Conversion c = ParseConversion(format, i);
        if (!c.ok)
            return false;
        signature += c.args;
        i = c.end;
    }
    return true;
}

bool FormatsCompatible(std::string_view format, std::string_view reference)
{
    std::string a, b;
    return DescribeFormat(format, a) && DescribeFormat(reference, b) && a == b;
}

std::string NeutraliseUnsafeConversions(std::string_view format)
{
    std::string out;
    out.reserve(format.size() + 4);
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') { out += format[i++]; continue; }
        Conversion c = ParseConversion(format, i);
        if (c.ok)
            out.append(format.substr(i, c.end - i));
        else
            out.append("%%").append(format.substr(i + 1, c.end - i - 1));
        i = c.end;
    }
    return out;
}

} // namespace platform
