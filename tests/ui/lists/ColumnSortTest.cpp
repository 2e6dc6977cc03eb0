/*
 * Checks the column sort from three sides: hand-written cells with their expected row order, the
 * packing functions that turn a cell into a comparable number, and generated columns. SortRows
 * returns row indexes in display order, so a result is read by looking the indexes up in the
 * cells. Generated columns are judged by their properties, with OrderingValue as the yardstick,
 * and the plain date and trailing-number sorts also entry by entry against the Reference
 * functions, which settle ties as well. The generators have fixed seeds. The date format and the
 * ANSI code page are settings outside the tests that change what PackDate and SortText return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/containers/IndexSort.h"
#include "foundation/text/MoneyText.h"
#include "foundation/time/CDate.h"
#include "platform/CodePage.h"
#include "tests/foundation/time/CalendarFixture.h"
#include "tests/ui/lists/ListSortSupport.h"
#include "ui/lists/ColumnSort.h"

using listtest::SortRows;

namespace {

class ColumnSort : public CalendarTest {};

// One call of SortRows and its result. The entries of rows are indexes into cells, and keys run
// parallel to cells but may be shorter, in which case the remaining rows count as key 0.
struct OrderCase {
    const char* name;
    // A plain int, so that the table can also pass a value such as 42 that is none of the named
    // kinds.
    int kind;
    bool withKeys;
    std::vector<std::string> cells;
    std::vector<uint64_t> keys;
    std::vector<int> rows;  // the expected display order
};

} // namespace

TEST_F(ColumnSort, OrdersTheCasesOfEachKind)
{
    // The birthdays show how a packed value decides: the three cells become 1224170, 101200 and
    // 1224160, so January comes first and 1960 goes before 1970, giving rows 1, 2, 0. Cases that
    // ask for keys but list none hold no equal values, so the missing keys cannot affect their
    // order.
    const OrderCase cases[] = {
        { "dates of two years, descending, no date last", kSortDateDescending, false,
          { "15.03.2022", "", "01.12.2023", "20.01.2023", "31.12.2022" }, {}, { 2, 3, 4, 0, 1 } },
        { "dates of two years, ascending, no date first", kSortDate, false,
          { "15.03.2022", "", "01.12.2023", "20.01.2023", "31.12.2022" }, {}, { 1, 0, 4, 3, 2 } },
        { "dates of one year, descending", kSortDateDescending, false,
          { "05.05.2023", "01.01.2023", "30.11.2023" }, {}, { 2, 0, 1 } },
        { "dates with keys, no date first", kSortDate, true, { "02.01.2020", "nie", "01.01.2021" }, {}, { 1, 0, 2 } },
        { "whole numbers ascending", kSortNumber, false, { "3", "-1", "10" }, {}, { 1, 0, 2 } },
        { "whole numbers descending", kSortNumberDescending, false, { "3", "-1", "10" }, {}, { 2, 0, 1 } },
        { "thousands point and unit", kSortNumber, false, { "1.000", "7 kg", "999" }, {}, { 1, 2, 0 } },
        { "birthdays: month, day, then year", kSortDayOfYear, false,
          { "24.12.1970", "01.01.2000", "24.12.1960" }, {}, { 1, 2, 0 } },
        { "birthdays with keys", kSortDayOfYear, true, { "24.12.1970", "01.01.2000", "24.12.1960" }, {}, { 1, 2, 0 } },
        { "trailing numbers, equal numbers by text", kSortTrailingNumber, false,
          { "Raum 10", "Raum 9", "Halle 9" }, {}, { 2, 1, 0 } },
        { "trailing numbers descending", kSortTrailingNumberDescending, false,
          { "Raum 10", "Raum 9", "Halle 9" }, {}, { 0, 1, 2 } },
        { "an empty time sorts as 00:00", kSortTime, false, { "00:30", "" }, {}, { 1, 0 } },
        { "with keys an empty time sorts before 00:00", kSortTime, true, { "00:30", "00:00", "" }, {}, { 2, 1, 0 } },
        { "times descending", kSortTimeDescending, false, { "00:30", "", "23:59" }, {}, { 2, 0, 1 } },
        { "one row", kSortDate, false, { "x" }, {}, { 0 } },
        { "no rows", kSortNumber, true, {}, {}, {} },
        { "accents spelt out, case ignored", kSortText, false, { "Zeder", "apfel", "\xC4pfel" }, {}, { 2, 1, 0 } },
        { "kinds 9, 10 and others sort as text", 42, false, { "b", "A", "c" }, {}, { 1, 0, 2 } },
        { "equal numbers by key", kSortNumber, true, { "5", "5", "1" }, { 9, 2, 0 }, { 2, 1, 0 } },
        { "equal numbers by key, descending", kSortNumberDescending, true, { "5", "5", "1" }, { 9, 2, 0 }, { 0, 1, 2 } },
        { "keys compare unsigned", kSortNumber, true, { "5", "5" }, { 0x8000000000000000ull, 1 }, { 1, 0 } },
        { "a row beyond the keys has key 0", kSortNumber, true, { "5", "5" }, { 4 }, { 1, 0 } },
        { "equal texts by key", kSortText, true, { "b", "B", "a" }, { 3, 1, 7 }, { 2, 1, 0 } },
        { "equal trailing numbers by key, not text", kSortTrailingNumber, true,
          { "Raum 9", "Halle 9" }, { 1, 2 }, { 0, 1 } },
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    for (const OrderCase& c : cases)
        EXPECT_EQ(SortRows(c.cells, c.kind, c.withKeys, c.keys), c.rows) << c.name;
    // The table tries only 42 as a kind that falls back to text, so 9 and 10 get their own run
    // here.
    for (const int kind : { 9, 10 })
        EXPECT_EQ(SortRows({ "b", "A" }, kind, false), (std::vector<int> { 1, 0 })) << kind;
}

// Pins the number each packing function makes of the same text, including texts meant for another
// kind of column. The sort order rests on these values, so a changed number here can reorder a
// column.
TEST_F(ColumnSort, PacksCellTexts)
{
    // The day of the year is month * 100000 + day * 1000 + years since 1800: 24.12.1970 gives
    // 1200000 + 24000 + 170 = 1224170. A whole number keeps the digits across points and commas,
    // so -3,50 becomes -350. A time is packed as 930 for 9:30 but counted as 9 * 60 + 30 = 570 in
    // minutes, where -1 marks an empty text and sets it apart from a real 00:00.
    const struct {
        const char* text;
        int number, time, minutes, dayOfYear;
        DWORD date;
    } cases[] = {
        // text           number     time  minutes dayOfYear  date
        { "24.12.1970",   24121970,  0,    -1,     1224170,   19701224 },
        { "31.02.2023",   31022023,  0,    -1,     228223,    20230228 },  // day clamped to the month
        { "31.02.2024",   31022024,  0,    -1,     229224,    20240229 },  // leap year
        { "01.06.1790",   1061790,   106,  66,     601000,    17900601 },  // before 1800: no year part
        { "9:30",         930,       930,  570,    0,         0 },
        { "",             0,         0,    -1,     0,         0 },
        { "abc",          0,         0,    0,      0,         0 },         // a time of 00:00
        { "-3,50 EUR",    -350,      0,    -1,     0,         0 },
        { "99999999999",  INT_MAX,   0,    -1,     0,         0 },         // saturated, not wrapped
        { "23:59",        2359,      2359, 1439,   0,         0 },
    };
    for (const auto& c : cases) {
        // The trace names the cell, since a failing line alone would not tell which of the texts
        // was packed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PackWholeNumber(c.text), c.number);
        EXPECT_EQ(PackTimeOfDay(c.text), c.time);
        EXPECT_EQ(PackTimeMinutes(c.text), c.minutes);
        EXPECT_EQ(PackDayOfYear(c.text), c.dayOfYear);
        EXPECT_EQ(PackDate(c.text), c.date);
    }

    // Dates are read in the user's date format.
    SetDateFormatIndex(3);
    // Format 3 puts the month first and format 5 the year first. The packed value stays year,
    // month, day in both, so sorted dates do not depend on how the user writes them.
    EXPECT_EQ(PackDate("12/24/1970"), 19701224u);
    SetDateFormatIndex(5);
    EXPECT_EQ(PackDate("1970-12-24"), 19701224u);
}

TEST_F(ColumnSort, TextsAreLoweredByTheAnsiCodePage)
{
    // Umlauts become two letters and the sharp s becomes ss, all in lower case. The literal is
    // split before the E because a hex escape would otherwise take it in as a further digit.
    EXPECT_EQ(SortText("\xC4pfel Gr\xD6\xDF" "E"), "aepfel groesse");
    // 0xA3 is the pound sign in Windows-1252 and an upper-case L with stroke in Windows-1250.
    const std::vector<std::string> cells { "\xA3" "b", "\xB3" "a" };
    // Here 0xA3 has no lower case and stays below 0xB3, so row 0 leads. Under the Central European
    // page below, 0xA3 lowers to 0xB3, both cells then start alike, and the second letter puts "a"
    // in row 1 first.
    EXPECT_EQ(SortRows(cells, kSortText, false), (std::vector<int> { 0, 1 }));
    // The code page outlives this test, so it is kept and put back at the end. The checks in
    // between are EXPECTs, which do not leave the function on failure and so cannot skip the
    // restore.
    const int codePage = platform::GetAnsiCodePage();
    platform::SetAnsiCodePage(platform::kCodePageCentralEurope);
    EXPECT_EQ(SortText("\xA3\xF3"), "\xB3" "o");
    EXPECT_EQ(SortRows(cells, kSortText, false), (std::vector<int> { 1, 0 }));
    platform::SetAnsiCodePage(codePage);
}

TEST_F(ColumnSort, DateArrayUnpacksAndOrders)
{
    CDateArray dates;
    // The second element, 0, stands for no date and has to sort before the real ones. The first
    // and last are equal to show how ties fall.
    for (const DWORD value : { 20230105u, 0u, 19991231u, 20230105u })
        dates.Add(value);
    int day = 0, month = 0, year = 0;
    dates.GetDate(2, day, month, year);
    EXPECT_EQ((std::vector<int> { day, month, year }), (std::vector<int> { 31, 12, 1999 }));

    const auto order = dates.GetSortOrder();
    // The order can be null, as the empty array below shows, so this must hold before four entries
    // are read through the pointer.
    ASSERT_TRUE(order);
    // Equal dates: the later element first.
    EXPECT_EQ(std::vector<int>(order.get(), order.get() + 4), (std::vector<int> { 1, 2, 3, 0 }));

    CDateArray one;
    one.Add(20200101);
    ASSERT_TRUE(one.GetSortOrder());
    EXPECT_EQ(one.GetSortOrder()[0], 0);
    // An empty array has no order at all, not an order of length zero, so callers have to test the
    // result.
    EXPECT_FALSE(CDateArray().GetSortOrder());
}

// The order of the sort as first written: pivot bands, then insertion passes in which each
// entry goes before the first listed entry that is not below it. The library must give
// exactly this order, ties included, in fewer steps.
namespace {

// Sorts the entries first to last, both included, and leaves the rest of index alone. notBelow
// gets two row indexes, the listed one and the moving one. It must be true for equal values: that
// puts a later row before an earlier equal one, so the values 5, 5, 1 come out as rows 2, 1, 0.
template <typename NotBelow>
void InsertionPass(std::vector<int>& index, int first, int last, NotBelow notBelow)
{
    // Also covers an empty index, which arrives with last = -1 and must not be read at first.
    if (last <= first)
        return;
    std::vector<int> list { index[size_t(first)] };
    for (int k = first + 1; k <= last; ++k) {
        const int moving = index[size_t(k)];
        auto it = list.begin();
        // The scan starts at the front and stops at the first match. A search from the back or a
        // binary search with another tie rule could place equal entries differently.
        while (it != list.end() && !notBelow(*it, moving))
            ++it;
        list.insert(it, moving);
    }
    std::copy(list.begin(), list.end(), index.begin() + first);
}

// Orders the rows of values by index; low, middle and high must not decrease. From 100 rows on,
// the partitioning moves entries before the passes run, so ties need not come out as a single pass
// would leave them. That is why the threshold and the partition steps belong to the expected
// order.
template <typename T, typename NotBelow>
std::vector<int> ReferenceBands(const std::vector<T>& values, T low, T middle, T high, NotBelow notBelow)
{
    const int n = int(values.size());
    std::vector<int> index(static_cast<size_t>(n));
    std::iota(index.begin(), index.end(), 0);
    if (n < 100) {
        InsertionPass(index, 0, n - 1, notBelow);
        return index;
    }
    // The middle is split first because its edge s2 bounds the two other splits: low divides 0 to
    // s2, high divides s2 to the end.
    const int s2 = PartitionIndexByValue(values.data(), index.data(), n, 0, n - 1, middle);
    const int s1 = PartitionIndexByValue(values.data(), index.data(), n, 0, s2, low);
    const int s3 = PartitionIndexByValue(values.data(), index.data(), n, s2, n - 1, high);
    // Neighbouring passes share the entry at their edge, so they have to run from left to right:
    // whatever the first pass leaves at s1 is the entry the second one starts with.
    InsertionPass(index, 0, s1, notBelow);
    InsertionPass(index, s1, s2, notBelow);
    InsertionPass(index, s2, s3, notBelow);
    InsertionPass(index, s3, n - 1, notBelow);
    return index;
}

// Orders packed dates with the quarters of one year as bands: for 2023 the pivots are 20230401,
// 20230701 and 20231001. The year is that of the first row with a day, and rows without a date,
// packed as 0, fall below all three pivots.
std::vector<int> ReferenceDateOrder(const std::vector<DWORD>& dates)
{
    int year = 0;
    for (const DWORD date : dates)
        if (year == 0 && date % 100 > 0)
            year = int(date / 10000);
    const auto pivot = [year](int month) {
        CDate date;
        date.Set(1, month, year);
        return DWORD(date.ToPacked());
    };
    return ReferenceBands(dates, pivot(4), pivot(7), pivot(10),
                          [&](int listed, int moving) { return dates[size_t(listed)] >= dates[size_t(moving)]; });
}

// The plain date sort: one bucket per year from the first to the last dated year, a row
// without a date (or outside those years) in bucket 0.
std::vector<int> ReferencePlainDateOrder(const std::vector<std::string>& cells)
{
    // Both vectors are indexed by row. A cell counts as undated through its day, and is then
    // stored as 0 whatever else was parsed.
    std::vector<DWORD> dates;
    std::vector<int> years;
    for (const std::string& cell : cells) {
        CDate date;
        date.Parse(CString(cell));
        dates.push_back(date.GetDay() > 0 ? DWORD(date.ToPacked()) : 0);
        years.push_back(date.GetYear());
    }
    int first = 0, last = 0;
    for (size_t i = 0; i < dates.size(); ++i)
        if (dates[i] % 100 > 0) {
            // A first of 0 means that no dated row has been seen yet; without that test the
            // minimum would stay 0.
            first = first == 0 ? years[i] : std::min(first, years[i]);
            last = std::max(last, years[i]);
        }
    // Holds for a single year and also when no row has a date, with both still 0. One ordering
    // over all rows then does the work.
    if (first == last)
        return ReferenceDateOrder(dates);
    std::vector<std::vector<int>> buckets(size_t(last - first + 1));
    for (size_t row = 0; row < dates.size(); ++row) {
        const int year = years[row];
        // With years 2020 to 2022 there are three buckets, and 2021 goes to bucket 1. Undated rows
        // that land in bucket 0 still come out ahead of the 2020 dates there, because their packed
        // value is 0. Rows enter each bucket in row order, which the tie rule relies on.
        buckets[year < first || year > last ? 0 : size_t(year - first)].push_back(int(row));
    }
    std::vector<int> rows;
    for (const std::vector<int>& bucket : buckets) {
        std::vector<DWORD> bucketDates;
        for (const int row : bucket)
            bucketDates.push_back(dates[size_t(row)]);
        // The order returned counts positions within the bucket, so each one is mapped back to its
        // row. An empty bucket adds nothing.
        for (const int i : ReferenceDateOrder(bucketDates))
            rows.push_back(bucket[size_t(i)]);
    }
    return rows;
}

// Expected order for trailing numbers, with equal numbers decided by the raw cell text and equal
// texts by the later row first. The bands split the span between the smallest and largest number
// into quarters: for 0 to 24 the pivots are 6, 12 and 18.
std::vector<int> ReferenceTrailingOrder(const std::vector<std::string>& cells)
{
    std::vector<int> numbers;
    for (const std::string& cell : cells)
        numbers.push_back(ParseTrailingNumber(CString(cell)));
    const auto notBelow = [&](int listed, int moving) {
        const int a = numbers[size_t(listed)];
        const int b = numbers[size_t(moving)];
        return a > b || (a == b && cells[size_t(listed)] >= cells[size_t(moving)]);
    };
    // minmax_element returns the end iterator for an empty range, which must not be dereferenced.
    if (numbers.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(numbers.begin(), numbers.end());
    // Taken in 64 bits because generated columns can hold both -INT_MAX and INT_MAX, whose
    // distance of 4294967294 overflows an int. The pivots themselves lie between the two ends and
    // fit again.
    const int64_t range = int64_t(*hi) - int64_t(*lo);
    const int64_t middle = *lo + range / 2;
    return ReferenceBands(numbers, int(*lo + range / 4), int(middle), int(middle + range / 4), notBelow);
}

// Columns of each kind with many ties, texts that do not parse, and rows around the band
// threshold of 100.
std::vector<std::string> GeneratedCells(int kind, int count, std::mt19937& random, int years = 3)
{
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i) {
        char cell[64];
        switch (kind) {
        case kSortNumber:
            // About one cell in eight carries a unit, and only forty different numbers occur, so
            // longer columns are bound to have ties.
            snprintf(cell, sizeof cell, pick(8) ? "%d" : "%d kg", pick(40) - 20);
            if (pick(30) == 0)
                snprintf(cell, sizeof cell, "%s", pick(2) ? "" : "-2147483648x-1");
            break;
        case kSortDate:
        case kSortDayOfYear:
            if (pick(12) == 0)
                snprintf(cell, sizeof cell, "%s", pick(2) ? "" : "kein Datum");
            else
                snprintf(cell, sizeof cell, "%02d.%02d.%d", 1 + pick(31), 1 + pick(12), 2020 + pick(years));
            // Days run to 31 in every month, so 31.04. is clamped to the 30th and ties with a cell
            // of different text.
            break;
        case kSortTime:
            if (pick(10) == 0)
                cell[0] = '\0';
            else
                snprintf(cell, sizeof cell, "%d:%02d", pick(24), pick(4) * 15);
            break;
        case kSortTrailingNumber: {
            static const char* const words[] = { "Raum ", "Halle ", "", "Kabine", "x" };
            // The rare extremes stretch the range to its widest, which leaves the ordinary numbers
            // crowded around the middle pivot.
            const int number = pick(20) == 0 ? (pick(2) ? INT_MAX : -INT_MAX) : pick(25);
            snprintf(cell, sizeof cell, "%s%d%s", words[pick(5)], number, pick(6) ? "" : " m");
            break;
        }
        default: {
            static const char* const words[] = { "apfel", "\xC4pfel", "Apfel", "zeder", "", "Ofen", "\xF6" "fen", "b" };
            snprintf(cell, sizeof cell, "%s", words[pick(8)]);
            break;
        }
        }
        cells.push_back(cell);
    }
    return cells;
}

// Takes its own copy to sort. Comparing with 0 to count - 1 catches lost, doubled and out-of-range
// rows, so the caller may use the rows as indexes afterwards.
bool IsPermutation(std::vector<int> rows, size_t count)
{
    std::sort(rows.begin(), rows.end());
    std::vector<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    return rows == all;
}

// What a kind orders by, as one comparable value per cell.
std::string OrderingValue(int kind, bool withKeys, const std::string& cell)
{
    const CString text(cell);
    char buffer[32];
    switch (kind) {
    case kSortNumber:
        // The offset makes every int positive and the padding makes all of them equally long, so
        // that comparing strings compares numbers: -350 becomes 02999999650 and 7 becomes
        // 03000000007.
        snprintf(buffer, sizeof buffer, "%011lld", (long long)PackWholeNumber(text) + 3000000000LL);
        return buffer;
    case kSortDate:
        snprintf(buffer, sizeof buffer, "%010u", PackDate(text));
        return buffer;
    case kSortTime:
        // With keys an empty time is -1 minutes and becomes 0, just before 00:00 at 1. Without
        // keys both pack to 0 and tie.
        snprintf(buffer, sizeof buffer, "%06d", withKeys ? PackTimeMinutes(text) + 1 : PackTimeOfDay(text));
        return buffer;
    case kSortDayOfYear:
        snprintf(buffer, sizeof buffer, "%010d", PackDayOfYear(text));
        return buffer;
    case kSortTrailingNumber:
        snprintf(buffer, sizeof buffer, "%011lld", (long long)ParseTrailingNumber(text) + 3000000000LL);
        return withKeys ? buffer : buffer + cell;  // plain: equal numbers by the cell text
    default:
        return SortText(text).str();
    }
}

// The opposite kind, or -1 for the kinds that the reversal check leaves out.
int Descending(int kind)
{
    switch (kind) {
    case kSortNumber: return kSortNumberDescending;
    case kSortDate: return kSortDateDescending;
    case kSortTime: return kSortTimeDescending;
    case kSortTrailingNumber: return kSortTrailingNumberDescending;
    default: return -1;
    }
}

} // namespace

TEST_F(ColumnSort, GeneratedColumnsAreOrderedPermutations)
{
    std::mt19937 random(52);
    for (const int kind : { kSortNumber, kSortDate, kSortTime, kSortDayOfYear, kSortTrailingNumber, kSortText })
        for (const bool withKeys : { false, true })
            for (const int count : { 2, 7, 99, 100, 101, 640 }) {
                SCOPED_TRACE(::testing::Message() << "kind " << kind << (withKeys ? " with keys" : "") << ", "
                                                  << count << " rows");
                const std::vector<std::string> cells = GeneratedCells(kind, count, random);
                std::vector<uint64_t> keys;
                // The last three rows get no key and must count as 0; with two rows there are no
                // keys at all. The largest 64-bit value would sort first if keys were compared as
                // signed, and the small range of the others makes equal keys common.
                for (int i = 0; i < count - 3; ++i)
                    keys.push_back(random() % 4 == 0 ? ~0ull : random() % 5);
                const std::vector<int> rows = SortRows(cells, kind, withKeys, keys);
                // Has to stop the test on failure, because the loop below uses the rows as
                // indexes.
                ASSERT_TRUE(IsPermutation(rows, cells.size()));
                for (size_t i = 1; i < rows.size(); ++i) {
                    const size_t a = size_t(rows[i - 1]);
                    const size_t b = size_t(rows[i]);
                    const std::string va = OrderingValue(kind, withKeys, cells[a]);
                    const std::string vb = OrderingValue(kind, withKeys, cells[b]);
                    // Checking neighbours is enough, as the order carries over from pair to pair.
                    // Equal values pass, so the plain sort is free in how it places ties here.
                    ASSERT_LE(va, vb) << "at " << i << ": " << cells[a] << " / " << cells[b];
                    if (withKeys && va == vb) {
                        ASSERT_LE(a < keys.size() ? keys[a] : 0, b < keys.size() ? keys[b] : 0) << "at " << i;
                    }
                }
                const int descending = Descending(kind);
                if (descending >= 0) {
                    std::vector<int> reversed(rows.rbegin(), rows.rend());
                    // Descending must be the exact mirror image, ties included: equal values with
                    // ascending keys come out with descending keys.
                    ASSERT_EQ(SortRows(cells, descending, withKeys, keys), reversed);
                }
            }
}

// Demands the same rows in the same places as the references, which the looser check of generated
// columns does not. The counts 99, 100 and 101 lie on both sides of the switch from one pass to
// bands, and with 1200 rows over three years the single buckets grow past it too.
TEST_F(ColumnSort, BandedSortsGiveTheInsertionPassesOrder)
{
    std::mt19937 random(7);
    for (const int count : { 2, 50, 99, 100, 101, 333, 1200 }) {
        SCOPED_TRACE(::testing::Message() << count << " rows");
        // One year (a single pass over all rows), several years (a bucket per year) and a
        // wide spread (many buckets, most of them empty).
        for (const int years : { 1, 3, 40 }) {
            const std::vector<std::string> dates = GeneratedCells(kSortDate, count, random, years);
            ASSERT_EQ(SortRows(dates, kSortDate, false), ReferencePlainDateOrder(dates)) << years << " years";
        }
        const std::vector<std::string> numbers = GeneratedCells(kSortTrailingNumber, count, random);
        ASSERT_EQ(SortRows(numbers, kSortTrailingNumber, false), ReferenceTrailingOrder(numbers));
    }
}
