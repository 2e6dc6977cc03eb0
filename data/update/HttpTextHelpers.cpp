/*
 * Cuts the body out of a web reply by plain text search, without parsing HTML, and percent-encodes
 * text byte by byte for requests.
 */
#include "data/update/HttpTextHelpers.h"

#include <string>

namespace {

constexpr const char* kBodyStart = "<body>";
constexpr const char* kBodyEnd = "</body>";
constexpr int kBodyStartLength = 6;

bool IsKeptInUrl(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/'
        || c == ':' || c == '_';
}

} // namespace

CString BodyText(const CString& text)
{
    const int tag = text.Find(kBodyStart);
    if (tag < 0)
        return CString();
    // For "<body>ok</body>", tag is 0, start 6 and end 8, so two characters are returned.
    const int start = tag + kBodyStartLength;
    // An empty body's own end tag is skipped: the search begins one character in.
    const int end = text.Find(kBodyEnd, start + 1);
    if (end < 0)
        return CString();
    return text.Mid(start, end - start);
}

CString UrlEncode(const CString& text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.GetLength());
    // Unsigned bytes keep the table index within 0 to 15: 0xE4 becomes "%e4", where a negative
    // char would index before the table.
    for (unsigned char c : text.str()) {
        if (IsKeptInUrl(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return CString(out.data(), int(out.size()));
}
