/*
 * Writes amounts in hundredths as money, percentages and decimals, and reads typed amounts back.
 * Formatting prints one integer and inserts the separator into its digits, so no floating-point
 * rounding comes in. The separator and the currency are function-local statics handed out by
 * reference, and assigning through that reference sets them for the whole process.
 */
#include "foundation/text/MoneyText.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/text/ParseHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/Tokenizer.h"

namespace {

CString Separator()
{
    CString& separator = GetDecimalSeparator();
    // The shared text itself is reset, so GetDecimalSeparator shows "," from then on too.
    if (separator.IsEmpty())
        separator = ",";
    return separator;
}

// At least three digits ("%03d", "%04d" with the minus sign) and the separator before the
// last two of them.
CString WithTwoDecimals(int hundredths, const CString& separator)
{
    // The padding keeps a digit before the separator: 5 becomes "005" and then "0,05". The minus
    // sign takes up one place of the width, so -5 needs four: "-005", then "-0,05".
    CString text = FormatString(hundredths < 0 ? "%04d" : "%03d", hundredths);
    text.Insert(text.GetLength() - 2, separator);
    return text;
}

} // namespace

CString FormatInt(int value) { return FormatString("%d", value); }

int ParseTrailingNumber(const CString& text)
{
    const std::string& s = text.str();
    int i = int(s.size()) - 1;
    while (i >= 0 && !IsDigit(s[size_t(i)]))
        --i;
    // Blanks let the walk pass over several groups, but the reading stops after the first: "Room
    // 12 34" walks back to " 12 34" and gives 12.
    for (int passed = 0; i >= 0 && passed < 10 && (IsDigit(s[size_t(i)]) || s[size_t(i)] == ' '); ++passed)
        --i;
    return ReadLeadingInt(s.c_str() + (i < 0 ? 0 : i + 1));
}

CString& GetDecimalSeparator()
{
    static CString separator(",");
    return separator;
}

CString& GetCurrencyCode()
{
    static CString currency("EUR");
    return currency;
}

CString FormatMoney(int hundredths) { return WithTwoDecimals(hundredths, Separator()) + " " + GetCurrencyCode(); }

CString FormatPercent(long percent) { return FormatString("%ld %s", percent, "%"); }

CString FormatPercentTwoDecimals(int hundredths) { return WithTwoDecimals(hundredths, Separator()) + " %"; }

CString FormatHundredths(int hundredths) { return WithTwoDecimals(hundredths, "."); }

CString FormatPercentHundredths(int hundredths)
{
    // The remainder is 0 for negative whole percents too: -200 gives "-2 %".
    return hundredths % 100 == 0 ? FormatPercent(hundredths / 100) : FormatPercentTwoDecimals(hundredths);
}

int ParseHundredths(const CString& text)
{
    std::string s;
    for (const char c : text.str())
        if (IsDigit(c) || c == ',' || c == '.' || c == '-')
            s += c;
    // Left in, a closing point would be taken for the decimal separator: "12,34 Fr." is filtered
    // to "12,34." and would read as 1234 whole units instead of 12,34.
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    const auto position = [&s](char c) { const size_t p = s.find(c); return p == std::string::npos ? -1 : int(p); };
    const int comma = position(',');
    const int point = position('.');
    const char* separator = nullptr;
    // The separator whose first occurrence comes later is the decimal one. In "1.234,56" the point
    // is at 1 and the comma at 5, so the point goes and "1234,56" is split. The positions are
    // equal just when both are -1, and then the text is all whole units.
    if (point < comma) {
        separator = ",";
        if (point >= 1)
            std::erase(s, '.');
    } else if (comma < point) {
        separator = ".";
        if (comma >= 1)
            std::erase(s, ',');
    }
    CString wholeText(s);
    int64_t fraction = 0;
    if (separator) {
        const CTokenizer pieces(s.c_str(), separator);
        wholeText = pieces.GetAt(0);
        const CString fractionText = pieces.GetAt(1);
        fraction = ReadLeadingInt(fractionText.Left(2));
        // A single digit means tenths: "7,5" has the fraction 50 and gives 750. In "5,-" the dash
        // reads as 0, which gives 500.
        if (fractionText.GetLength() == 1)
            fraction *= 10;
    }
    const int64_t whole = ReadLeadingInt(wholeText);
    int64_t amount;
    // The fraction has to move away from zero with the sign: "-1,50" is -100 - 50. For "-0,05" the
    // whole part is 0 and has lost its sign, so the text's first character decides and the result
    // is -5.
    if (whole > 0)
        amount = whole * 100 + fraction;
    else if (whole < 0)
        amount = whole * 100 - fraction;
    else
        amount = wholeText.GetAt(0) == '-' ? -fraction : fraction;
    // whole lies in the int range, so its hundredfold fits 64 bits and is cut to int just here.
    return int(std::clamp<int64_t>(amount, INT_MIN, INT_MAX));
}
