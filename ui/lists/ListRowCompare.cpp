/*
 * Orders two cell texts either by reading each as a number and comparing the numbers, or by
 * comparing the texts themselves. CompareListCells picks the reading; OrderOrTie settles the plain
 * number, date and time kinds with their ties, and the descending ones among them reach it with
 * values and indexes swapped. Nothing is kept between calls, so both texts are read again at every
 * comparison.
 */
#include "ui/lists/ListRowCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "foundation/text/MoneyText.h"
#include "foundation/text/Tokenizer.h"
#include "foundation/time/CDate.h"
#include "foundation/time/CTimeOfDay.h"
#include "foundation/translation/Translation.h"
#include "platform/CodePage.h"

namespace {

int Sign(long long difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Ascending values a and b, or on a tie the rows' indexes when ties are stable.
int OrderOrTie(long long a, long long b, int indexA, int indexB, bool stableTies)
{
    if (a != b) return a < b ? -1 : 1;
    // The index is widened before the subtraction, so the difference cannot overflow. For kind 5,
    // rows 3 and 7 with equal values arrive here as 7 and 3, which gives 1, and row 7 goes first.
    return stableTies ? Sign(static_cast<long long>(indexA) - indexB) : 0;
}

// The number with its group separators dropped; the C library's reading, held to 32 bits.
long long WholeNumber(CString text)
{
    // Both characters go wherever they stand, so "1.200,50" reads as 120050. Numbers beyond 32
    // bits become the limit and tie with each other.
    text.Remove(',');
    text.Remove('.');
    const long long value = std::strtoll(text, nullptr, 10);
    return std::clamp<long long>(value, INT32_MIN, INT32_MAX);
}

long long PackedDate(const CString& text)
{
    CDate date;
    if (!date.ParseByFormat(text)) date.Clear();
    return static_cast<uint32_t>(date.ToPacked());
}

// Minutes of the day; -1 for a time that is not set, which is earlier than every set time.
long long TimeMinutes(const CString& text)
{
    CTimeOfDay time;
    if (!time.Parse(text)) time = CTimeOfDay();
    return time.IsSet() ? time.GetHour() * 60LL + time.GetMinute() : -1;
}

long long DayOfYear(const CString& text)
{
    CDate date;
    if (!date.Parse(text)) date.Clear();
    // A day is below 100, so the month decides first: 5 March is 305, 24 December is 1224.
    return date.GetMonth() * 100LL + date.GetDay();
}

int CompareText(CString a, CString b)
{
    TransliterateAccents(a);
    TransliterateAccents(b);
    return Sign(platform::CompareNoCaseAnsi(a.str(), b.str()));
}

int CompareTrailingNumbers(const CString& a, const CString& b, bool descending)
{
    const long long x = ParseTrailingNumber(a), y = ParseTrailingNumber(b);
    // For 2 and 10, ascending gives true != false and so -1; descending gives true != true and so
    // 1.
    if (x != y) return (x < y) != descending ? -1 : 1;
    return Sign(a.Compare(b));
}

// Date and time ascending; the empty text's place is the caller's.
int CompareDateTimes(const CString& a, const CString& b)
{
    const CTokenizer first(a, " "), second(b, " ");
    // The second token of each text is read below, so both must have one.
    if (first.GetCount() < 2 || second.GetCount() < 2) return 0;
    CDate dateA, dateB;
    if (!dateA.Parse(first[0])) dateA.Clear();
    if (!dateB.Parse(second[0])) dateB.Clear();
    if (!(dateA == dateB)) return dateA < dateB ? -1 : 1;
    const long long timeA = TimeMinutes(first[1]), timeB = TimeMinutes(second[1]);
    return Sign(timeA - timeB);
}

} // namespace

int CompareListCells(int kind, const CString& a, const CString& b, int indexA, int indexB, bool stableTies)
{
    switch (kind) {
    case 0: return CompareText(a, b);
    case 1: return OrderOrTie(WholeNumber(a), WholeNumber(b), indexA, indexB, stableTies);
    case 2: return OrderOrTie(PackedDate(a), PackedDate(b), indexA, indexB, stableTies);
    case 3: return OrderOrTie(TimeMinutes(a), TimeMinutes(b), indexA, indexB, stableTies);
    case 4: return OrderOrTie(DayOfYear(a), DayOfYear(b), indexA, indexB, stableTies);
    case 5: return OrderOrTie(WholeNumber(b), WholeNumber(a), indexB, indexA, stableTies);
    case 6: return OrderOrTie(PackedDate(b), PackedDate(a), indexB, indexA, stableTies);
    case 7: return CompareTrailingNumbers(a, b, false);
    case 8: return CompareTrailingNumbers(a, b, true);
    case 9:
    case 10: {
        const bool descending = kind == 10;
        // With only a empty, kind 9 gives 1 and kind 10 gives -1. Two empty texts go on to
        // CompareDateTimes, which finds no time part and returns 0.
        if (a.IsEmpty() != b.IsEmpty()) return a.IsEmpty() != descending ? 1 : -1;
        const int order = CompareDateTimes(a, b);
        return descending ? -order : order;
    }
    case 11: return OrderOrTie(TimeMinutes(b), TimeMinutes(a), indexB, indexA, stableTies);
    default: return 0;
    }
}
