/*
 * Replaces secrets in log texts in two ways: MaskSecret looks for a known text, MaskJsonMember for
 * the value behind a member name. The second scans the text directly instead of parsing it, so it
 * also works on an entry that is JSON only in part.
 */
#include "data/cloud/SecretMask.h"

#include <string_view>

#include "foundation/json/XJsonValue.h"
#include "foundation/text/TextHelpers.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

// The position of the quote that ends the string starting at start; the text's end when none.
size_t EndOfJsonString(std::string_view text, size_t start)
{
    for (size_t at = start; at < text.size(); ++at) {
        // The character after a backslash is skipped, so in a\"b" the escaped quote does not end
        // the string but the last one does. A backslash at the very end steps past the text, and
        // the text's size is returned.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at;
    }
    return text.size();
}

} // namespace

CString JsonStringForm(const CString& text)
{
    const CString quoted = AnsiToUtf8(XJsonValue::QuoteString(text));
    return quoted.GetLength() >= 2 ? quoted.Mid(1, quoted.GetLength() - 2) : quoted;
}

CString MaskSecret(const CString& text, const CString& secret, const char* mask)
{
    if (secret.IsEmpty())
        return text;
    CString masked(text);
    // The JSON form goes first. For the secret "x with its leading quote, the JSON form is \"x;
    // replacing the typed form first would match inside it and leave a stray backslash before the
    // mask.
    masked.Replace(JsonStringForm(secret), mask);
    masked.Replace(secret, mask);
    return masked;
}

CString MaskJsonMember(const CString& text, const char* name, const std::function<CString(const CString&)>& replacement)
{
    const std::string key = std::string("\"") + name + "\"";
    const std::string_view view(text.str());
    // The name may also stand as a value: in {"kind":"token","token":"abc"} the first hit is
    // followed by a comma, so the search goes on and the second hit is replaced.
    for (size_t found = view.find(key); found != std::string_view::npos; found = view.find(key, found + 1)) {
        size_t at = SkipBlanks(view, found + key.size());
        if (at >= view.size() || view[at] != ':')
            continue;
        at = SkipBlanks(view, at + 1);
        if (at >= view.size() || view[at] != '"')
            continue;
        const size_t start = at + 1;
        const size_t end = EndOfJsonString(view, start);
        const CString value(view.substr(start, end - start));
        // start lies behind the opening quote and end on the closing one, so both quotes survive.
        return CString(view.substr(0, start)) + replacement(value) + CString(view.substr(end));
    }
    return text;
}
