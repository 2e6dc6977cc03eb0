/*
 * Reads integers that stop at the limits of their type, and splits texts. ReadLeadingInt clamps
 * what the 64-bit reader returns, so both follow the same rules; SplitAt takes over the pieces
 * that SplitText collects.
 */
#include "foundation/text/ParseHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "foundation/text/Tokenizer.h"

int64_t ReadLeadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // One more than INT64_MAX, which is the magnitude of INT64_MIN, so either end can be reached
    // in unsigned arithmetic.
    constexpr uint64_t limit = uint64_t(INT64_MAX) + 1;
    uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const uint64_t digit = uint64_t(text[i] - '0');
        // Tested before multiplying, so nothing wraps; once at limit, the magnitude stays there
        // for all further digits.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (negative)
        return magnitude >= limit ? INT64_MIN : -int64_t(magnitude);
    return magnitude >= limit ? INT64_MAX : int64_t(magnitude);
}

int ReadLeadingInt(const char* text)
{
    // A null pointer reads as the empty text and gives 0.
    const int64_t value = ReadLeadingInteger(text ? text : "");
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::vector<CString> SplitAt(const CString& text, const char* separator)
{
    CStringArray pieces;
    SplitText(text, separator, pieces);
    return std::move(pieces.Vector());
}
