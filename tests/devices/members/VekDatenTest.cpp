/*
 * Checks how a member's record of uses, last drink and channel durations is packed, limited,
 * counted and stored. The format tests compare exact words and then read them back through archive
 * blocks, so a changed layout fails even if writing and reading still agree. The period tests set
 * the clock first, because counting free uses depends on the current day. The last test goes
 * through the store shared by the process and has to restore its file name at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/store/CVarBase.h"
#include "data/archive/RecordArchive.h"
#include "devices/members/VekDaten.h"
#include "tests/foundation/time/CalendarFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// Takes year, month and day, while SetChecked wants the day first. The result is not checked, as
// the clamping cases pass days that do not exist, such as 31 April.
CDate Day(int year, int month, int day)
{
    CDate date;
    date.SetChecked(day, month, year);
    return date;
}

// Writes each value with its lowest byte first, so 0x01020304 becomes 04 03 02 01.
std::vector<BYTE> Le32s(std::initializer_list<DWORD> values)
{
    std::vector<BYTE> bytes;
    for (DWORD value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(value >> (8 * i)));
    return bytes;
}

TEST(VekDatenTest, ArchiveHoldsLastDrinkUsesAndDurationsInThisOrder)
{
    VekDaten record;
    CDateTime drink;
    drink.Set(15, 3, 2024, 10, 20, 30);
    record.SetLastDrink(drink);
    record.AddUse(Day(2024, 3, 15), 450);
    record.AddUse(CDate(), 0);
    record.SetLastDuration(0, 600);
    record.SetLastDuration(7, 120);
    record.SetLastDuration(8, 999);  // no such channel

    auto archive = std::make_unique<RecordArchive>(true);
    record.Serialize(*archive);
    // The 13 words are the date and time of the last drink, the number of uses, one word for each
    // use, and eight durations. In the use word, March 2024 is month 110, counted from January
    // 2015 as 9 x 12 + 2. The use without date or fee is 0, and the duration for channel 8 leaves
    // no trace.
    const std::vector<BYTE> expected = Le32s({ 2024u << 16 | 3 << 8 | 15, 30u << 16 | 20 << 8 | 10, 2,
                                               450u << 16 | 110 << 5 | 15, 0, 600, 0, 0, 0, 0, 0, 0, 120 });
    ASSERT_EQ(archive->GetUsed(), expected.size());
    EXPECT_EQ(std::vector<BYTE>(archive->GetBuffer(), archive->GetBuffer() + expected.size()), expected);

    std::vector<BYTE> blocks(RecordArchive::kBlockSize);
    archive->ToBlocks(blocks.data());
    VekDaten loaded;
    loaded.AddUse(Day(2020, 1, 1), 5);  // loading replaces what was held
    // After FromBlocks the same archive reads instead of writes, so the Serialize call below fills
    // the record.
    archive->FromBlocks(blocks.data(), 1);
    loaded.Serialize(*archive);
    EXPECT_TRUE(loaded.GetLastDrink() == drink);
    ASSERT_EQ(loaded.GetUseCount(), 2);
    EXPECT_TRUE(loaded.GetUse(0)->GetDate() == Day(2024, 3, 15));
    EXPECT_EQ(loaded.GetUse(0)->GetFee(), 450u);
    EXPECT_TRUE(loaded.GetUse(1)->GetDate().IsEmpty());
    EXPECT_EQ(loaded.GetLastDuration(0), 600u);
    EXPECT_EQ(loaded.GetLastDuration(7), 120u);
    EXPECT_EQ(loaded.GetLastDuration(8), 0u);
}

// A use is packed into 32 bits: the day in the lowest 5, the month counted from January 2015 in
// the next 11, and the fee in the upper 16. A missing date leaves the lower half 0.
struct WordCase {
    CDate date;
    DWORD fee;
    DWORD word;
};

TEST(VekDatenTest, UseWordsClampTheDayAndKeepPaidUsesPaid)
{
    // Days past the end of a month become its last day, so 30 February gives 29 in 2024 and 28 in
    // 2025. A fee of 70000 is held at 65535. Merely cutting it to 16 bits would turn 65536 into 0,
    // and a paid use would count as free.
    const WordCase cases[] = {
        { Day(2024, 3, 15), 450, 450u << 16 | 110 << 5 | 15 },
        { Day(2024, 4, 31), 0, 111u << 5 | 30 },
        { Day(2024, 2, 30), 0, 109u << 5 | 29 },
        { Day(2025, 2, 30), 0, 121u << 5 | 28 },
        { Day(2015, 1, 1), 0, 1 },
        { CDate(), 300, 300u << 16 },
        { Day(2024, 3, 15), 70000, 65535u << 16 | 110 << 5 | 15 },
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.date.FormatGerman() + " " + std::to_string(c.fee));
        const VekItem use(c.date, c.fee);
        EXPECT_EQ(use.ToWord(), c.word);
        const VekItem back = VekItem::FromWord(c.word);
        EXPECT_EQ(back.GetFee(), std::min<DWORD>(c.fee, 65535));
        EXPECT_EQ(back.GetDate().IsEmpty(), c.date.IsEmpty());
        // The day read back is the clamped one, so it is compared with the low 5 bits of the word
        // and not with the original date.
        if (!c.date.IsEmpty()) {
            EXPECT_EQ(back.GetDate().GetDay(), int(c.word & 31));
        }
    }
}

TEST(VekDatenTest, FiftyFirstUseDropsTheOldest)
{
    VekDaten record;
    for (DWORD fee = 1; fee <= 50; ++fee)
        EXPECT_EQ(record.AddUse(Day(2024, 3, 1), fee), int(fee) - 1);
    // AddUse returns the position of the new use. The record is full at 50, so the first use goes,
    // the others move down by one, and the new one lands at 49.
    EXPECT_EQ(record.AddUse(Day(2024, 3, 2), 51), 49);
    ASSERT_EQ(record.GetUseCount(), 50);
    EXPECT_EQ(record.GetUse(0)->GetFee(), 2u);
    EXPECT_EQ(record.GetUse(49)->GetFee(), 51u);
}

// The cases show the meaning of period: 0 is today, 1 the week from Monday to Sunday, 2 the
// calendar month, and 7 the 31 days ending today.
struct PeriodCase {
    const char* name;
    int year, month, day;  // today
    int period;
    std::vector<CDate> freeUses;
    int expected;
};

class VekDatenPeriodTest : public CalendarTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(VekDatenPeriodTest, CountsFreeUsesInsideThePeriod)
{
    const PeriodCase& c = GetParam();
    // At noon UTC the local date is the same in any zone less than twelve hours away.
    SetNowUtc(c.year, c.month, c.day, 12, 0, 0);
    VekDaten record;
    for (const CDate& date : c.freeUses) {
        record.AddUse(date, 0);
        record.AddUse(date, 150);  // paid uses never count
    }
    // A free use without a date belongs to no period and must not raise the count.
    record.AddUse(CDate(), 0);
    EXPECT_EQ(record.CountFreeUses(c.period), c.expected);
}

// The dates lie just inside and just outside each limit. On Monday 11 March the week already
// includes the 17th, so later days of the week count. The 31 days before the end of 17 March begin
// on 16 February, and 18 March is left out as a future day.
INSTANTIATE_TEST_SUITE_P(
    Periods, VekDatenPeriodTest,
    ::testing::Values(
        PeriodCase { "Today", 2024, 3, 17, 0, { Day(2024, 3, 16), Day(2024, 3, 17) }, 1 },
        PeriodCase { "WeekEndingOnSunday", 2024, 3, 17, 1,
                     { Day(2024, 3, 10), Day(2024, 3, 11), Day(2024, 3, 17), Day(2024, 3, 18) }, 2 },
        PeriodCase { "WeekStartingOnMonday", 2024, 3, 11, 1,
                     { Day(2024, 3, 10), Day(2024, 3, 11), Day(2024, 3, 17), Day(2024, 3, 18) }, 2 },
        PeriodCase { "LeapFebruary", 2024, 2, 10, 2,
                     { Day(2024, 1, 31), Day(2024, 2, 1), Day(2024, 2, 29), Day(2024, 3, 1) }, 2 },
        PeriodCase { "LastThirtyOneDays", 2024, 3, 17, 7,
                     { Day(2024, 2, 15), Day(2024, 2, 16), Day(2024, 3, 17), Day(2024, 3, 18) }, 2 }),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

// The test library finds this function through the type's namespace and prints the case name
// instead of raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* out) { *out << c.name; }

// A computer whose clock was reset to a year before the first storable month (no time sync).
using VekDatenEarlyClockTest = CalendarTest;

TEST_F(VekDatenEarlyClockTest, UsesBeforeTheFirstMonthAreStoredAndCountedInIt)
{
    // Capturing has to begin before the first early date is handled, because the message is logged
    // only once.
    testing::internal::CaptureStderr();
    SetNowUtc(2010, 5, 12, 12, 0, 0);
    VekDaten record;
    record.AddUse(Day(2010, 5, 12), 0);
    record.AddUse(Day(2009, 12, 31), 0);
    EXPECT_EQ(VekItem(Day(2010, 5, 12), 0).ToWord(), 12u) << "day 12 of month index 0";

    auto archive = std::make_unique<RecordArchive>(true);
    record.Serialize(*archive);
    std::vector<BYTE> blocks(RecordArchive::kBlockSize);
    archive->ToBlocks(blocks.data());
    VekDaten loaded;
    archive->FromBlocks(blocks.data(), 1);
    loaded.Serialize(*archive);
    ASSERT_EQ(loaded.GetUseCount(), 2);
    EXPECT_TRUE(loaded.GetUse(0)->GetDate() == Day(2015, 1, 12));
    // Only the day survives for a date before 2015, so 31 December 2009 becomes 31 January 2015.
    EXPECT_TRUE(loaded.GetUse(1)->GetDate() == Day(2015, 1, 31));

    const struct {
        int period;
        int expected;
    } cases[] = {{0, 1}, {2, 2}, {7, 1}};
    // Today, 12 May 2010, is likewise taken as 12 January 2015. The use on the 12th counts for
    // today, both count for the month, and the one on the 31st is in the future for the last 31
    // days. Held and loaded records must agree although the held one still has its original dates.
    for (const auto& c : cases) {
        EXPECT_EQ(loaded.CountFreeUses(c.period), c.expected) << "loaded, period " << c.period;
        EXPECT_EQ(record.CountFreeUses(c.period), c.expected) << "held, period " << c.period;
    }

    const std::string log = testing::internal::GetCapturedStderr();
    const size_t first = log.find("before January 2015");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("before January 2015", first + 1), std::string::npos) << "logged once: " << log;
}

TEST(VekDatenTest, MemberRecordIsCreatedAndExtendedInTheProcessStore)
{
    TempFolder folder;
    VekDaten record;
    record.GetStore().SetFileName((folder / "vek.vdt").c_str());
    EXPECT_EQ(record.LoadRecord(4711), LoadResult::notFound);

    // The first round creates the record, as none was found above, and the second adds to the
    // stored one.
    for (DWORD fee : { 0u, 250u })
        ASSERT_TRUE(record.UpdateRecord(4711, [&] {
            record.AddUse(Day(2024, 3, 17), fee);
            record.SetLastDuration(2, 900);
            return true;
        }));

    VekDaten loaded;
    ASSERT_EQ(loaded.LoadRecord(4711), LoadResult::found);
    EXPECT_EQ(loaded.GetId(), 4711u);
    EXPECT_EQ(loaded.GetType(), VekDaten::kType);
    ASSERT_EQ(loaded.GetUseCount(), 2);
    EXPECT_EQ(loaded.GetUse(1)->GetFee(), 250u);
    EXPECT_EQ(loaded.GetLastDuration(2), 900u);
    EXPECT_EQ(loaded.GetBlockCount(), 1u);

    loaded.Reset();
    EXPECT_EQ(loaded.GetUseCount(), 0);
    EXPECT_EQ(loaded.GetId(), 0u);
    EXPECT_EQ(loaded.GetLastDuration(2), 0u);
    // Tests that run later in this process use the same store and must not inherit the temporary
    // file.
    record.GetStore().SetFileName("daten.vdt");
}

} // namespace
