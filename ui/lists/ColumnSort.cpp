#include "ui/lists/ColumnSort.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "foundation/containers/IndexSort.h"
#include "foundation/text/MoneyText.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/time/CDate.h"
#include "foundation/time/CTimeOfDay.h"
#include "foundation/translation/Translation.h"

// Wakes the thread that waits for the year workers of one plain date sort.
class DateBucketsDone {
public:
    // The flag is set under the lock, so that the waiter cannot miss it between looking at
    // the flags and going to sleep; the worker touches nothing of the sort after unlocking.
    void MarkSorted(DateYearBucket& bucket)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        bucket.m_sorted.store(true, std::memory_order_release);
        m_changed.notify_one();
    }

    void WaitForAll(const DateYearBucket* buckets, int count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        int next = 0;  // flags only ever go from clear to set
        m_changed.wait(lock, [&] {
            while (next < count && buckets[next].m_sorted.load(std::memory_order_acquire))
                ++next;
            return next == count;
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

namespace {

// From this many rows on, the dates and the trailing numbers are first cut into four bands.
constexpr int kBandedFrom = 100;

std::vector<int> Identity(int count)
{
    std::vector<int> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[size_t(i)] = i;
    return rows;
}

template <typename Pack>
auto PackAll(const CStringArray& texts, Pack pack)
{
    std::vector<decltype(pack(CString()))> values;
    values.reserve(size_t(texts.GetSize()));
    for (const CString& text : texts)
        values.push_back(pack(text));
    return values;
}

DWORD PackedDateOf(const CDate& date)
{
    const int day = date.GetDay();
    if (day < 1)
        return 0;
    const long long packed = date.GetYear() * 10000LL + date.GetMonth() * 100LL + day;
    return packed < 0 ? 0 : DWORD(packed);
}

// The order that one insertion pass over index[first..last] gives when it sets each entry in
// front of the first listed entry that is not below it: by less, and entries that are equal
// in the reverse of their order on entry. A stable sort of the reversed range gives exactly
// that, in n log n steps instead of n².
template <typename Less>
void OrderAsInsertionPass(int* index, int first, int last, Less less)
{
    if (last <= first)
        return;
    std::reverse(index + first, index + last + 1);
    std::stable_sort(index + first, index + last + 1, less);
}

// Cuts index[0..count-1] into four value bands at the three pivots, then lets sortPart order
// each band (neighbouring bands share their boundary entry).
template <typename T, typename SortPart>
void SortInFourBands(const T* values, int* index, int count, T low, T middle, T high, SortPart sortPart)
{
    const int s2 = PartitionIndexByValue(values, index, count, 0, count - 1, middle);
    const int s1 = PartitionIndexByValue(values, index, count, 0, s2, low);
    const int s3 = PartitionIndexByValue(values, index, count, s2, count - 1, high);
    sortPart(0, s1);
    sortPart(s1, s2);
    sortPart(s2, s3);
    sortPart(s3, count - 1);
}

std::vector<int> RowsOf(const std::unique_ptr<int[]>& order, int count)
{
    if (!order)
        return {};
    return std::vector<int>(order.get(), order.get() + count);
}

template <typename T>
std::vector<int> RowsByValueAndKey(std::vector<T> values, const Uni::ArrayT<uint64_t>& keys)
{
    const int count = int(values.size());
    FastSortArray<T, uint64_t> items;
    items.Reserve(count);
    for (int row = 0; row < count; ++row) {
        auto& item = items.Emplace();
        item.m_value = std::move(values[size_t(row)]);
        item.m_key = row < keys.GetCount() ? keys.Vector()[size_t(row)] : 0;
        item.m_row = row;
    }
    items.Sort();
    std::vector<int> rows;
    rows.reserve(size_t(count));
    for (const auto& item : items.Elements())
        rows.push_back(item.m_row);
    return rows;
}

std::vector<int> RowsBySignedValue(const std::vector<int>& values)
{
    return RowsOf(SortIndexBySignedValue(values.data(), int(values.size())), int(values.size()));
}

std::vector<int> RowsByText(const CStringArray& texts)
{
    const std::vector<CString> lowered = PackAll(texts, SortText);
    std::vector<int> rows = Identity(int(lowered.size()));
    // Equal texts in no particular order.
    std::sort(rows.begin(), rows.end(), [&lowered](int a, int b) { return lowered[size_t(a)] < lowered[size_t(b)]; });
    return rows;
}

std::vector<int> RowsByTrailingNumber(const CStringArray& texts)
{
    const std::vector<int> numbers = PackAll(texts, ParseTrailingNumber);
    const int count = int(numbers.size());
    std::vector<int> rows = Identity(count);
    // Equal numbers by the whole cell text, byte by byte.
    const auto less = [&](int a, int b) {
        const int na = numbers[size_t(a)];
        const int nb = numbers[size_t(b)];
        if (na != nb)
            return na < nb;
        return texts.GetAt(a).str() < texts.GetAt(b).str();
    };
    const auto sortPart = [&](int first, int last) { OrderAsInsertionPass(rows.data(), first, last, less); };
    if (count < kBandedFrom) {
        sortPart(0, count - 1);
        return rows;
    }
    const auto [minimum, maximum] = std::minmax_element(numbers.begin(), numbers.end());
    // In 64 bits: maximum - minimum overflows an int for numbers far apart.
    const int64_t range = int64_t(*maximum) - int64_t(*minimum);
    const int64_t middle = int64_t(*minimum) + range / 2;
    SortInFourBands(numbers.data(), rows.data(), count, int(int64_t(*minimum) + range / 4), int(middle),
                    int(middle + range / 4), sortPart);
    return rows;
}

// Starts one worker per year and joins them all when it goes, so that no worker outlives the
// buckets, even when the sort is left by an exception.
class YearWorkers {
public:
    explicit YearWorkers(int count) { m_threads.reserve(size_t(count)); }
    ~YearWorkers()
    {
        for (std::thread& thread : m_threads)
            thread.join();
    }
    YearWorkers(const YearWorkers&) = delete;
    YearWorkers& operator=(const YearWorkers&) = delete;

    // False when no thread could be had.
    bool Start(DateYearBucket& bucket)
    {
        try {
            m_threads.emplace_back(SortDateYearThread, &bucket);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    std::vector<std::thread> m_threads;
};

std::vector<int> RowsByYearBuckets(const CDateArray& dates, const std::vector<int>& years, int firstYear, int lastYear)
{
    const int count = lastYear - firstYear + 1;
    const auto buckets = std::make_unique<DateYearBucket[]>(size_t(count));
    for (int row = 0; row < dates.GetSize(); ++row) {
        const int year = years[size_t(row)];
        // A year outside the counted range (a row without a day) goes with the rows without a
        // date rather than past the end of the buckets.
        DateYearBucket& bucket = buckets[year < firstYear || year > lastYear ? 0 : size_t(year - firstYear)];
        bucket.m_dates.Add(dates.GetAt(row));
        bucket.m_rows.Add(DWORD(row));
    }
    DateBucketsDone done;
    {
        YearWorkers workers(count);
        for (int b = 0; b < count; ++b) {
            buckets[size_t(b)].m_done = &done;
            if (!workers.Start(buckets[size_t(b)]))
                SortDateYearThread(&buckets[size_t(b)]);
        }
        done.WaitForAll(buckets.get(), count);
    }
    std::vector<int> rows;
    rows.reserve(size_t(dates.GetSize()));
    for (int b = 0; b < count; ++b)
        for (const DWORD row : buckets[size_t(b)].m_rows)
            rows.push_back(int(row));
    return rows;
}

std::vector<int> RowsByDate(const CStringArray& texts)
{
    const int count = texts.GetSize();
    CDateArray dates;
    dates.SetSize(count);
    std::vector<int> years(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        CDate date;
        date.Parse(texts.GetAt(row));
        dates.SetAt(row, PackedDateOf(date));
        years[size_t(row)] = date.GetYear();
    }
    return OrderDatesByYear(dates, years);
}

std::vector<int> SortedRows(const CStringArray& texts, int kind, const Uni::ArrayT<uint64_t>& keys, bool withKeys)
{
    switch (kind) {
    case kSortNumber:
    case kSortNumberDescending: {
        std::vector<int> values = PackAll(texts, PackWholeNumber);
        return withKeys ? RowsByValueAndKey(std::move(values), keys) : RowsBySignedValue(values);
    }
    case kSortDate:
    case kSortDateDescending:
        return withKeys ? RowsByValueAndKey(PackAll(texts, PackDate), keys)
                        : RowsByDate(texts);
    case kSortTime:
    case kSortTimeDescending:
        return withKeys ? RowsByValueAndKey(PackAll(texts, PackTimeMinutes), keys)
                        : RowsBySignedValue(PackAll(texts, PackTimeOfDay));
    case kSortDayOfYear: {
        std::vector<int> values = PackAll(texts, PackDayOfYear);
        return withKeys ? RowsByValueAndKey(std::move(values), keys) : RowsBySignedValue(values);
    }
    case kSortTrailingNumber:
    case kSortTrailingNumberDescending:
        return withKeys ? RowsByValueAndKey(PackAll(texts, ParseTrailingNumber), keys) : RowsByTrailingNumber(texts);
    default:
        return withKeys ? RowsByValueAndKey(PackAll(texts, SortText), keys) : RowsByText(texts);
    }
}

bool IsDescending(int kind)
{
    return kind == kSortNumberDescending || kind == kSortDateDescending || kind == kSortTimeDescending ||
           kind == kSortTrailingNumberDescending;
}

} // namespace

int PackWholeNumber(const CString& text)
{
    std::string kept;
    for (const char c : text.str())
        if (IsDigit(c) || c == '-')
            kept += c;
    return ReadLeadingInt(kept.c_str());
}

DWORD PackDate(const CString& text)
{
    CDate date;
    date.Parse(text);
    return PackedDateOf(date);
}

int PackTimeOfDay(const CString& text)
{
    CTimeOfDay time;
    time.Parse(text);
    return std::max(time.GetHour() * 100 + time.GetMinute(), 0);
}

int PackTimeMinutes(const CString& text)
{
    CTimeOfDay time;
    time.Parse(text);
    return time.IsSet() ? time.GetHour() * 60 + time.GetMinute() : -1;
}

int PackDayOfYear(const CString& text)
{
    CDate date;
    date.Parse(text);
    const int year = date.GetYear();
    const int years = year < 1800 ? 0 : std::min(year - 1800, 999);
    return std::max(date.GetMonth() * 100000 + date.GetDay() * 1000 + years, 0);
}

CString SortText(const CString& text)
{
    CString lowered(text);
    lowered.MakeLower();
    TransliterateAccents(lowered);
    return lowered;
}

template <typename T, typename K>
void FastSortArray<T, K>::Sort()
{
    auto& items = this->Items();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a->m_value < b->m_value)
            return true;
        if (b->m_value < a->m_value)
            return false;
        if (a->m_key != b->m_key)
            return a->m_key < b->m_key;
        return a->m_row < b->m_row;
    });
}

template class FastSortArray<CXString, uint64_t>;
template class FastSortArray<int, uint64_t>;
template class FastSortArray<DWORD, uint64_t>;

void CDateArray::GetDate(int index, int& day, int& month, int& year) const
{
    const DWORD value = GetAt(index);
    day = int(value % 100);
    month = int(value % 10000 / 100);
    year = int(value / 10000);
}

std::unique_ptr<int[]> CDateArray::GetSortOrder() const
{
    const int count = GetSize();
    if (count == 0)
        return nullptr;
    try {
        auto order = std::make_unique<int[]>(size_t(count));
        for (int i = 0; i < count; ++i)
            order[size_t(i)] = i;
        const DWORD* values = GetData();
        int* index = order.get();
        const auto sortPart = [&](int first, int last) {
            if (first < last)
                InsertionSortIndex(values, index, first, last);
        };
        if (count < kBandedFrom) {
            sortPart(0, count - 1);
            return order;
        }
        // The quarter days of the year of the first dated element.
        int year = 0;
        for (int i = 0; i < count && year == 0; ++i) {
            int day = 0, month = 0, elementYear = 0;
            GetDate(i, day, month, elementYear);
            if (day > 0)
                year = elementYear;
        }
        const auto pivot = [year](int month) { return DWORD(CDate(1, month, year).ToPacked()); };
        SortInFourBands(values, index, count, pivot(4), pivot(7), pivot(10), sortPart);
        return order;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

UINT SortDateYearThread(DateYearBucket* bucket)
{
    try {
        const int count = bucket->m_rows.GetSize();
        if (count > 1) {
            if (const std::unique_ptr<int[]> order = bucket->m_dates.GetSortOrder()) {
                const std::vector<DWORD> rows = bucket->m_rows.Vector();
                for (int i = 0; i < count; ++i)
                    bucket->m_rows.SetAt(i, rows[size_t(order[size_t(i)])]);
            }
        }
    } catch (const std::exception&) {
        // Out of memory: the rows stay in storage order.
    }
    if (bucket->m_done)
        bucket->m_done->MarkSorted(*bucket);
    else
        bucket->m_sorted.store(true, std::memory_order_release);
    return 0;
}

std::vector<int> OrderDatesByYear(const CDateArray& dates, const std::vector<int>& years)
{
    int firstYear = 0;  // among the rows with a day
    int lastYear = 0;
    for (int row = 0; row < dates.GetSize(); ++row) {
        int day = 0, month = 0, year = 0;
        dates.GetDate(row, day, month, year);
        if (day > 0) {
            const int parsedYear = years[size_t(row)];
            firstYear = firstYear == 0 ? parsedYear : std::min(firstYear, parsedYear);
            lastYear = std::max(lastYear, parsedYear);
        }
    }
    try {
        if (firstYear > 0 && lastYear > 0 && firstYear != lastYear)
            return RowsByYearBuckets(dates, years, firstYear, lastYear);
        return RowsOf(dates.GetSortOrder(), dates.GetSize());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void SortColumnTexts(const CStringArray& texts, int kind, const Uni::ArrayT<uint64_t>& keys, bool withKeys,
                     CMyDWordArray& order)
{
    order.RemoveAll();
    const int count = texts.GetSize();
    std::vector<int> rows;
    if (count >= 2) {
        try {
            rows = SortedRows(texts, kind, keys, withKeys);
        } catch (const std::bad_alloc&) {
            rows.clear();
        }
    }
    if (int(rows.size()) != count)
        rows = Identity(count);
    else if (IsDescending(kind))
        std::reverse(rows.begin(), rows.end());
    order.SetSize(count);
    for (int i = 0; i < count; ++i)
        order.SetAt(i, DWORD(rows[size_t(i)]));
}
