/*
 * Cuts a response head into its status line and fields, and supplies the ASCII comparisons and
 * token test used for HTTP text. ParseHttpResponseHead gives the first line to ParseStatusLine and
 * the later ones to ParseField; the first failure resets the head, so no partial result remains.
 * Fields keep their order and duplicates.
 */
#include "data/http/HttpResponseHead.h"

#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseStatusLine(std::string_view line, HttpResponseHead& head)
{
    // "HTTP/1.1 101" is 12 characters; the reason may be missing.
    if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || !IsDigit(line[5]) || line[6] != '.' ||
        !IsDigit(line[7]) || line[8] != ' ' || !IsDigit(line[9]) || !IsDigit(line[10]) || !IsDigit(line[11]))
        return false;
    if (line.size() > 12 && line[12] != ' ')
        return false;
    head.version = (line[5] - '0') * 10 + (line[7] - '0');
    head.status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    // A line of exactly 13 characters ends with the blank; substr(13) then gives an empty view and
    // does not throw.
    head.reason = CString(line.size() > 12 ? line.substr(13) : std::string_view());
    return true;
}

bool ParseField(std::string_view line, HttpResponseHead& head)
{
    const size_t colon = line.find(':');
    // An empty line has no colon, so a blank line inside the text fails the whole head.
    if (colon == 0 || colon == std::string_view::npos)
        return false;
    const std::string_view name = line.substr(0, colon);
    // A blank is no token character: this refuses "Name : x" and continuation lines that start
    // with a blank.
    if (!IsHttpToken(name))
        return false;
    head.fields.emplace_back(CString(name), CString(TrimHttpBlanks(line.substr(colon + 1))));
    return true;
}

} // namespace

std::string_view TrimHttpBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsHttpToken(std::string_view text)
{
    if (text.empty())
        return false;
    for (unsigned char c : text) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // NUL needs its own test because strchr would find the terminator of the list and accept
        // it.
        if (!alphanumeric && (c == '\0' || std::strchr("!#$%&'*+-.^_`|~", c) == nullptr))
            return false;
    }
    return true;
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (size_t i = 0; i < prefix.size(); ++i)
        if (fold(static_cast<unsigned char>(text[i])) != fold(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && StartsWithAsciiNoCase(a, b);
}

CString HttpResponseHead::Field(const char* name) const
{
    for (const auto& [fieldName, value] : fields)
        if (EqualsAsciiNoCase(fieldName.str(), name))
            return value;
    return CString();
}

// Tells a field sent with an empty value from one not sent; Field returns an empty string for
// both.
bool HttpResponseHead::HasField(const char* name) const
{
    for (const auto& field : fields)
        if (EqualsAsciiNoCase(field.first.str(), name))
            return true;
    return false;
}

bool ParseHttpResponseHead(std::string_view text, HttpResponseHead& head)
{
    head = HttpResponseHead();
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a further LF, end is npos and the line is all that remains, so the last line may
        // lack its line end.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const bool parsed = first ? ParseStatusLine(line, head) : ParseField(line, head);
        // The NUL test covers the whole line, so a NUL in a reason or value also fails the head.
        if (!parsed || line.find('\0') != std::string_view::npos) {
            head = HttpResponseHead();
            return false;
        }
        first = false;
    }
    if (first)
        return false;  // not even a status line
    return true;
}
