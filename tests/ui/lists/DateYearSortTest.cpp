// The plain date sort's workers, one per calendar year; run under the thread sanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/ManualClock.h"
#include "tests/foundation/time/CalendarFixture.h"
#include "tests/ui/lists/ListSortSupport.h"
#include "ui/lists/ColumnSort.h"

using listtest::CellsInOrder;
using listtest::SortRows;

namespace {

class DateYearSort : public CalendarTest {};

CDateArray Dates(std::initializer_list<DWORD> values)
{
    CDateArray dates;
    for (const DWORD value : values)
        dates.Add(value);
    return dates;
}

} // namespace

TEST_F(DateYearSort, WorkerOrdersItsBucketAndSetsTheFlag)
{
    DateYearBucket bucket;
    bucket.m_dates = Dates({ 20230105, 20230101, 0, 20230105 });
    for (const DWORD row : { 7u, 8u, 9u, 10u })
        bucket.m_rows.Add(row);
    EXPECT_EQ(SortDateYearThread(&bucket), 0u);
    EXPECT_TRUE(bucket.m_sorted.load(std::memory_order_acquire));
    EXPECT_EQ(bucket.m_rows.Vector(), (std::vector<DWORD> { 9, 8, 10, 7 }));

    DateYearBucket empty;
    SortDateYearThread(&empty);
    EXPECT_TRUE(empty.m_sorted.load(std::memory_order_acquire)) << "set with nothing to sort";
}

TEST_F(DateYearSort, RowsOutsideTheDatedYearsGoToTheFirstBucket)
{
    // Years 2021 to 2023 have dated rows. Rows without a day: one of 1990 and one of 2090
    // (outside: bucket 0, with the rows of 2021), one of 2022 (inside: its own year's bucket).
    const CDateArray dates = Dates({ 20210501, 20230101, 0, 0, 20220601, 0 });
    const std::vector<int> years { 2021, 2023, 1990, 2022, 2022, 2090 };
    EXPECT_EQ(OrderDatesByYear(dates, years), (std::vector<int> { 5, 2, 0, 3, 4, 1 }));
}

TEST_F(DateYearSort, EightyYearsReturnWithoutSleepingSteps)
{
    std::vector<std::string> cells;
    std::mt19937 random(80);
    for (int year = 1940; year < 2020; ++year)
        for (int i = 0; i < 40; ++i) {
            char cell[16];
            snprintf(cell, sizeof cell, "%02d.%02d.%d", 1 + int(random() % 28), 1 + int(random() % 12), year);
            cells.push_back(cell);
        }
    cells.push_back("");
    std::shuffle(cells.begin(), cells.end(), random);
    std::vector<std::string> expected = cells;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return PackDate(CString(a)) < PackDate(CString(b));
    });

    // A wait that slept 100 ms for each unfinished year (Sleep goes through the program's
    // clock) would move this clock on by as much; waiting on the workers' flags leaves it.
    platform::ManualClock clock;
    const platform::ScopedClock installed(clock);
    const ULONGLONG before = clock.NowMs();
    const std::vector<int> ascending = SortRows(cells, kSortDate, false);
    const std::vector<int> descending = SortRows(cells, kSortDateDescending, false);
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_EQ(CellsInOrder(cells, ascending), expected);
    EXPECT_EQ(descending, std::vector<int>(ascending.rbegin(), ascending.rend()));
}
