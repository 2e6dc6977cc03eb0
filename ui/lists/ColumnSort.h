#pragma once
// The column sort of the row store (ListData.h): one column's texts are read as packed values
// by the column's comparison kind and put in order; the result is the display order, a
// permutation of all stored rows. A descending kind gives the exact reverse of its ascending
// twin, ties included.
//
// Each kind has a plain variant and one that orders equal values by the rows' first key
// (FastSortArray). The plain date sort gives every calendar year a worker thread of its own
// (SortDateYearThread); the calling thread waits for all of them before it returns, so no
// worker outlives the call. Everything else runs on the calling thread. The packing reads the
// process-wide date format and code page, which the user-interface thread sets.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/ClassArray.h"
#include "foundation/containers/MyDWordArray.h"
#include "foundation/containers/UniArray.h"
#include "platform/Collections.h"
#include "platform/CString.h"

// The framework's text, as the text sort items hold it.
using CXString = CString;

// The comparison kinds a list stores per column. Any other number sorts as text.
enum SortKind : int {
    kSortText = 0,
    kSortNumber = 1,
    kSortDate = 2,
    kSortTime = 3,
    kSortDayOfYear = 4,  // ascending only
    kSortNumberDescending = 5,
    kSortDateDescending = 6,
    kSortTrailingNumber = 7,
    kSortTrailingNumberDescending = 8,
    kSortTimeDescending = 11,
};

// The packed values of a cell text. Texts that do not parse give 0 (dates, times, days of
// the year) or the parser's number.
// Digits and "-" only, read as the C library reads an integer (saturated).
int PackWholeNumber(const CString& text);
// yyyymmdd of the date in the user's date format, the day clamped to its month; 0 for none.
DWORD PackDate(const CString& text);
// hour * 100 + minute; an unset time gives 0, as 00:00 does.
int PackTimeOfDay(const CString& text);
// hour * 60 + minute; -1 for an unset time (the with-keys variant).
int PackTimeMinutes(const CString& text);
// month * 100000 + day * 1000 + years since 1800 (at most 999, 0 before 1800): month, then
// day, then year.
int PackDayOfYear(const CString& text);
// Lower-cased by the ANSI code page, accents spelt out ("Äpfel" -> "aepfel"); such texts
// compare as unsigned bytes.
CString SortText(const CString& text);

// One item of a with-keys sort: a row's value and key.
template <typename T, typename K>
struct FastSortItem {
    T m_value {};
    K m_key {};
    int m_row = -1;  // the stored row; -1 while not set
};

// The items of a with-keys sort, owned.
template <typename T, typename K>
class FastSortArray : public Uni::BasicClassArrayT<FastSortItem<T, K>> {
public:
    // By value, then by key. Items equal in both come out in the order of their rows, one
    // rule of the many the unstable sort allows.
    void Sort();
};

extern template class FastSortArray<CXString, uint64_t>;
extern template class FastSortArray<int, uint64_t>;
extern template class FastSortArray<DWORD, uint64_t>;

// Dates packed as yyyymmdd (0: no date).
class CDateArray : public CMyDWordArray {
public:
    // Unpacks the element: day = value % 100, month = value % 10000 / 100, year = value / 10000.
    void GetDate(int index, int& day, int& month, int& year) const;
    // The element positions in ascending order of date, equal dates in a fixed order (that
    // of one insertion pass per quarter band: the later element first); {0} for one element,
    // null for none or when memory runs out.
    std::unique_ptr<int[]> GetSortOrder() const;
};

class DateBucketsDone;

// One calendar year of a plain date sort: its rows (stored indexes, in storage order) and
// their packed dates. The year's worker owns the bucket from its start until it sets
// m_sorted; the starting thread reads the rows only after it has seen m_sorted set.
struct DateYearBucket {
    // The completion flag: set with release ordering once the rows are in order, read with
    // acquire ordering.
    std::atomic<bool> m_sorted { false };
    CDateArray m_dates;
    CDWordArray m_rows;
    // Told when m_sorted is set; null when nobody waits.
    DateBucketsDone* m_done = nullptr;
};

// The worker of one year: puts the bucket's rows in the order of their dates (rows left as
// they are when memory runs out), then sets its completion flag. Returns 0.
UINT SortDateYearThread(DateYearBucket* bucket);

// The ascending plain date order of rows given their packed dates and parsed years (0 for
// none): by date, and across more than one calendar year one bucket per year, each sorted by
// a worker of its own. Empty when memory runs out.
std::vector<int> OrderDatesByYear(const CDateArray& dates, const std::vector<int>& years);

// Empties the order and fills it with the rows 0 .. texts' count - 1 sorted by the kind; keys
// (key 1 per stored row, 0 beyond its end) break ties when withKeys is set. When memory for
// the sort runs out the order is the identity.
void SortColumnTexts(const CStringArray& texts, int kind, const Uni::ArrayT<uint64_t>& keys, bool withKeys,
                     CMyDWordArray& order);
