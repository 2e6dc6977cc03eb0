/*
 * Checks date-time values by setting, reading, shifting or converting them and then mostly
 * comparing the FormatSql() text, which makes that text the common yardstick. The first group of
 * tests works on fixed values, the second on a clock and a time zone that the test chooses. Both
 * groups use one fixture, which starts each test in UTC0 with date form 0 and a fixed clock. Zone
 * and clock are shared by the whole process, so a zone test sets them before it asks for the time.
 */
#include <gtest/gtest.h>

#include "tests/foundation/time/CalendarFixture.h"
#include "foundation/time/CDateTime.h"

namespace {

// Takes the year first, while Set takes the day first. The result of Set is dropped, so a field
// out of range yields an empty value here, not a failure.
CDateTime At(int year, int month, int day, int hour, int minute, int second)
{
    CDateTime value;
    value.Set(day, month, year, hour, minute, second);
    return value;
}

} // namespace

using CDateTimeTest = CalendarTest;
using CDateTimeZones = CalendarTest;

TEST_F(CDateTimeTest, ValidityChecksRangesNotMonthLengths)
{
    // 30 February passes because the day is only held against a fixed upper bound, not against the
    // length of its month.
    EXPECT_TRUE(At(2024, 2, 30, 0, 0, 0).IsValid());
    EXPECT_FALSE(At(2024, 2, 30, 0, 0, 0).IsEmpty());
    CDateTime value;
    // Each row breaks exactly one field by the smallest step past its bound, such as hour 24 or
    // year 1599, so a failure points at a single range check.
    for (auto [d, m, y, h, mi, s] : {std::tuple{1, 13, 2024, 0, 0, 0}, {32, 1, 2024, 0, 0, 0}, {1, 1, 1599, 0, 0, 0},
                                      {1, 1, 3001, 0, 0, 0}, {1, 1, 2024, 24, 0, 0}, {1, 1, 2024, 0, 60, 0}, {1, 1, 2024, 0, 0, 60}}) {
        EXPECT_FALSE(value.Set(d, m, y, h, mi, s));
        EXPECT_TRUE(value.IsEmpty());
    }
    EXPECT_TRUE(value.Set(0, 99, 99, 99, 99, 99)) << "day 0 is the empty value, whatever the rest";
}

TEST_F(CDateTimeTest, FormsForServersAndScreen)
{
    EXPECT_EQ(CDateTime().FormatSql(), "0000-00-00 00:00:00");
    EXPECT_EQ(At(2024, 5, 6, 7, 8, 9).FormatSql(), "2024-05-06 07:08:09");
    EXPECT_EQ(At(2024, 5, 6, 7, 8, 9).FormatDisplay(), "06.05.2024 07:08 Uhr");
    // Form 5 puts the year first and changes the separator; the time part keeps its form and still
    // drops the seconds.
    SetDateFormatIndex(5);
    EXPECT_EQ(At(2024, 5, 6, 17, 8, 9).FormatDisplay(), "2024-05-06 17:08 Uhr");
}

TEST_F(CDateTimeTest, FixedPositionReader)
{
    // Three outcomes are told apart: a text of an accepted length is stored, one of another length
    // leaves the value alone, and one of an accepted length with a field out of range empties it.
    // The row with T and Z shows that the separator is not compared and that what follows the
    // seconds is ignored.
    struct Case { const char* text; const char* expected; } cases[] = {
        {"2024-05-06", "2024-05-06 00:00:00"},
        {"2024-05-06 07:08", "2024-05-06 07:08:00"},
        {"2024-05-06 07:08:09", "2024-05-06 07:08:09"},
        {"2024-05-06T07:08:09.123Z", "2024-05-06 07:08:09"},
        {"2024-05-06 07:08:0", "2000-01-01 01:01:01"}, // 18 characters: unchanged
        {"2024-05-06 07:08:", "2000-01-01 01:01:01"},  // 17 characters: unchanged
        {"2999-05-06 07:08", "0000-00-00 00:00:00"},
        {"2024-13-06", "0000-00-00 00:00:00"},
        {"2024-05-06 25:08", "0000-00-00 00:00:00"},
        {"", "2000-01-01 01:01:01"},
    };
    for (const auto& c : cases) {
        // The start value is neither empty nor equal to an expected result, so "unchanged" and
        // "emptied" give different texts.
        CDateTime value = At(2000, 1, 1, 1, 1, 1);
        value.SetFromFixedText(c.text);
        EXPECT_EQ(value.FormatSql(), c.expected) << c.text;
    }
}

TEST_F(CDateTimeTest, LooseReader)
{
    // Here a failure has one outcome: the old value is replaced by the empty one, even for an
    // empty text. Single digits and a lone hour are enough, so "2024-5-6 7" reads as seven
    // o'clock.
    struct Case { const char* text; const char* expected; } cases[] = {
        {"2024-05-06", "2024-05-06 00:00:00"},
        {"2024-5-6 7", "2024-05-06 07:00:00"},
        {"2024-05-06 07:08", "2024-05-06 07:08:00"},
        {"2024-05-06 07:08:09", "2024-05-06 07:08:09"},
        {"2024-05", "0000-00-00 00:00:00"},
        {"2024-05-06 25:00", "0000-00-00 00:00:00"},
        {"06.05.2024", "0000-00-00 00:00:00"},
        {"", "0000-00-00 00:00:00"},
    };
    for (const auto& c : cases) {
        CDateTime value = At(2000, 1, 1, 1, 1, 1);
        value.Parse(c.text);
        EXPECT_EQ(value.FormatSql(), c.expected) << c.text;
    }
}

TEST_F(CDateTimeTest, PackedWordsRoundTrip)
{
    const CDateTime value = At(2024, 5, 6, 7, 8, 9);
    // The day sits in the low byte, the month in the next and the year in the upper 16 bits, which
    // makes 0x07E80506 for 6 May 2024. The time is laid out likewise from the hour upwards:
    // 0x00090807.
    EXPECT_EQ(value.GetPackedDate(), 6u | 5u << 8 | 2024u << 16);
    EXPECT_EQ(value.GetPackedTime(), 7u | 8u << 8 | 9u << 16);
    CDateTime back;
    back.SetPacked(value.GetPackedDate(), value.GetPackedTime());
    EXPECT_TRUE(back == value);
    back.SetPacked(0, 0);
    EXPECT_TRUE(back.IsEmpty());
    // Unlike Set, SetPacked keeps fields that are out of range. Emptying them would lose the
    // stored record as soon as it is written back.
    back.SetPacked(6u | 13u << 8 | 2024u << 16, 25u); // damaged record: month 13, hour 25
    EXPECT_FALSE(back.IsEmpty());
    EXPECT_FALSE(back.IsValid());
    EXPECT_EQ(back.GetMonth(), 13);
    EXPECT_EQ(back.GetPackedDate(), 6u | 13u << 8 | 2024u << 16) << "written back as it was read";
    EXPECT_EQ(back.GetPackedTime(), 25u);
}

TEST_F(CDateTimeTest, ArithmeticCarriesAcrossDaysMonthsYears)
{
    // The amounts are subtracted, so negative ones move forward: 23:00 less -90 minutes is 00:30
    // on the next day. The row with 366 days crosses the whole leap year 2024, and the March rows
    // land on 29 February.
    struct Case { CDateTime from; int days, minutes, seconds; const char* expected; } cases[] = {
        {At(2024, 12, 31, 23, 0, 0), 0, -90, 0, "2025-01-01 00:30:00"},
        {At(2024, 1, 1, 0, 0, 0), 0, 0, 1, "2023-12-31 23:59:59"},
        {At(2024, 3, 1, 12, 0, 0), 1, 0, 0, "2024-02-29 12:00:00"},
        {At(2024, 3, 1, 0, 10, 0), 0, 11, 0, "2024-02-29 23:59:00"},
        {At(2024, 1, 1, 0, 0, 0), 0, -60 * 24 * 366, 0, "2025-01-01 00:00:00"},
        {At(2024, 6, 15, 10, 0, 0), 0, 0, -3600, "2024-06-15 11:00:00"},
    };
    for (auto& c : cases) {
        c.from.SubtractTime(c.days, c.minutes, c.seconds);
        EXPECT_EQ(c.from.FormatSql(), c.expected);
    }
    CDateTime value = At(2024, 12, 31, 23, 0, 0);
    value.AddMinutes(90);
    EXPECT_EQ(value.FormatSql(), "2025-01-01 00:30:00");
    // Continues from the sum above: 00:30 on 1 January less 31 minutes goes back over the year's
    // end.
    value.AddMinutes(-31);
    EXPECT_EQ(value.FormatSql(), "2024-12-31 23:59:00");
    CDateTime empty;
    // The empty value has no day to count from, so arithmetic leaves it empty.
    empty.SubtractTime(0, 0, 1);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(CDateTimeTest, OrderIsLexicographic)
{
    EXPECT_TRUE(At(2024, 1, 1, 0, 0, 1) > At(2024, 1, 1, 0, 0, 0));
    EXPECT_TRUE(At(2025, 1, 1, 0, 0, 0) > At(2024, 12, 31, 23, 59, 59));
    EXPECT_FALSE(At(2024, 1, 1, 0, 0, 0) > At(2024, 1, 1, 0, 0, 0));
    EXPECT_TRUE(At(2024, 1, 1, 0, 0, 0) >= At(2024, 1, 1, 0, 0, 0));
    // GetDate pulls an impossible day back to the last one of its month, 30 to 29 in February
    // 2024. UtcToLocal treats the same day differently and carries it into March.
    EXPECT_EQ(At(2024, 2, 30, 8, 0, 0).GetDate().FormatGerman(), "29.02.2024");
}

// The same moment, 23:30 UTC on 15 January, seen from three zones.
TEST_F(CDateTimeZones, NowUnderDifferentZones)
{
    SetNowUtc(2024, 1, 15, 23, 30, 0);
    // POSIX zone texts count hours west of Greenwich as positive, so the sign is the reverse of
    // the offset: "IST-5:30" lies east and gives +330 minutes.
    struct Case { const char* zone; const char* local; int offset; } cases[] = {
        {"UTC0", "2024-01-15 23:30:00", 0},
        {kCentralEurope, "2024-01-16 00:30:00", 60},
        {kUsEastern, "2024-01-15 18:30:00", -300},
        {"IST-5:30", "2024-01-16 05:00:00", 330},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        CDateTime local, utc;
        local.SetNow();
        utc.SetNowUtc();
        EXPECT_EQ(local.FormatSql(), c.local) << c.zone;
        EXPECT_EQ(utc.FormatSql(), "2024-01-15 23:30:00") << c.zone;
        EXPECT_EQ(GetUtcOffsetMinutes(), c.offset) << c.zone;
        CDate today;
        today.SetToday();
        // Today must follow the local day: in Central Europe it is already the 16th while UTC
        // still has the 15th.
        EXPECT_EQ(today.FormatGerman(), local.GetDate().FormatGerman()) << c.zone;
    }
}

// A terminal running across the change to and from summer time is right the next minute.
TEST_F(CDateTimeZones, OffsetFollowsSummerTimeWithinOneProcess)
{
    SetZone(kCentralEurope);
    SetNowUtc(2024, 3, 31, 0, 59, 0);
    EXPECT_EQ(GetUtcOffsetMinutes(), 60);
    CDateTime before;
    before.SetNow();
    EXPECT_EQ(before.FormatSql(), "2024-03-31 01:59:00");

    // The zone is not set again here, so an offset remembered from the first call would still give
    // 60. Local time jumps from 01:59 to 03:00 while UTC moves on by one minute.
    AdvanceClock(60);
    EXPECT_EQ(GetUtcOffsetMinutes(), 120);
    CDateTime after, utc;
    after.SetNow();
    utc.SetNowUtc();
    EXPECT_EQ(after.FormatSql(), "2024-03-31 03:00:00");
    EXPECT_EQ(utc.FormatSql(), "2024-03-31 01:00:00");

    // Summer time ends at this very moment: 03:00 summer time becomes 02:00 standard time.
    SetNowUtc(2024, 10, 27, 1, 0, 0);
    EXPECT_EQ(GetUtcOffsetMinutes(), 60);
    CDateTime autumn;
    autumn.SetNow();
    EXPECT_EQ(autumn.FormatSql(), "2024-10-27 02:00:00");
}

TEST_F(CDateTimeZones, UtcToLocal)
{
    SetZone(kCentralEurope);
    // The offset belongs to the converted moment, not to the clock. The fixture's clock stands in
    // June, so using its offset would turn the January row into 12:00 instead of 11:00. Values
    // before 1970 and the empty value are refused and stay as they were.
    struct Case { CDateTime utc; bool ok; const char* expected; } cases[] = {
        {At(2024, 7, 1, 10, 0, 0), true, "2024-07-01 12:00:00"},
        {At(2024, 1, 1, 10, 0, 0), true, "2024-01-01 11:00:00"},
        {At(2024, 12, 31, 23, 30, 0), true, "2025-01-01 00:30:00"},
        {At(2024, 2, 30, 12, 0, 0), true, "2024-03-01 13:00:00"},
        {At(1969, 12, 31, 23, 0, 0), false, "1969-12-31 23:00:00"},
        {CDateTime(), false, "0000-00-00 00:00:00"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.utc.UtcToLocal(), c.ok);
        EXPECT_EQ(c.utc.FormatSql(), c.expected);
    }
}
