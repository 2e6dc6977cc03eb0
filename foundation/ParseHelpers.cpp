/*
 * Reads a number from the front of a text and cuts a text at a separator.
 */
#include "foundation/ParseHelpers.h"

#include <cctype>
#include <climits>
#include <cstring>

int ReadLeadingInt(const char* text)
{
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Capping after every digit keeps the sum from overflowing, and the cap of INT_MAX + 1
        // still lets -2147483648 through.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::vector<CString> SplitAt(const CString& text, const char* separator)
{
    std::vector<CString> pieces;
    const int sepLength = separator ? static_cast<int>(std::strlen(separator)) : 0;
    // An empty separator would never move the search forward, so the text stays one piece.
    if (sepLength == 0) {
        pieces.push_back(text);
        return pieces;
    }
    int start = 0;
    for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
        pieces.push_back(text.Mid(start, at - start));
        start = at + sepLength;
    }
    // The rest counts even when empty: "a,,b," gives "a", "", "b" and "".
    pieces.push_back(text.Mid(start));
    return pieces;
}
