#pragma once
// Small readers shared by the parsers of dates, times, language files and JSON.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/CString.h"

// The C library's text-to-integer reading (leading white space, an optional sign, digits up
// to the first non-digit; 0 when there are none), saturated instead of overflowing.
int ReadLeadingInt(const char* text);
// The same reading in 64 bits, saturated at the 64-bit range; reads no further than the view.
int64_t ReadLeadingInteger(std::string_view text);

// '0' to '9', whatever the locale.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit in either case, -1 for any other character.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The pieces of text between separators: empty pieces are kept and the rest after the last
// separator is always a piece, so "" gives one empty piece. An empty separator gives text.
std::vector<CString> SplitAt(const CString& text, const char* separator);
