/*
 * Checks a date class: its calendar rules, arithmetic, ordering, display forms and several text
 * readers. A date keeps the day it was given and cuts it to the month's length when it is shown or
 * compared, which explains many of the results below. The display form is process-wide and also
 * selects how Parse reads text, so tests set the index before they parse or format. Dates without
 * a year or month are completed from the clock, which the fixture replaces.
 */
#include <gtest/gtest.h>

#include "tests/foundation/time/CalendarFixture.h"
#include "foundation/time/CDate.h"

namespace {

// Today is 15.06.2031 in every test here (CalendarTest).
CString German(const CDate& date) { return date.FormatGerman(); }

// Goes through Set, so it cuts days to the month's length and maps two-digit years. If Set refuses
// the values, the result is an empty date.
CDate Date(int day, int month, int year)
{
    CDate date;
    date.Set(day, month, year);
    return date;
}

} // namespace

using CDateParse = CalendarTest;
using CDateCalendar = CalendarTest;
using CDateFormat = CalendarTest;

TEST_F(CDateCalendar, LeapYearsHaveNoCenturyRule)
{
    // Every fourth year is a leap year, including 1900 and 2100, which are none in the Gregorian
    // calendar.
    struct Case { int year; bool leap; } cases[] = {
        {2024, true}, {2023, false}, {2000, true}, {1900, true}, {2100, true}, {1993, false}, {1992, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDate::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(CDate::MonthLength(2, 2023), 28);
    EXPECT_EQ(CDate::MonthLength(2, 2100), 29);
    EXPECT_EQ(CDate::MonthLength(4, 2024), 30);
    EXPECT_EQ(CDate::MonthLength(12, 2024), 31);
}

TEST_F(CDateCalendar, SetClampsMapsTwoDigitYearsAndRefuses)
{
    EXPECT_EQ(German(Date(29, 2, 2023)), "28.02.2023");
    EXPECT_EQ(German(Date(99, 4, 2024)), "30.04.2024");
    EXPECT_EQ(German(Date(29, 2, 2100)), "29.02.2100");
    // Set puts the turn of the century between 50 and 51: 50 is 2050 and 51 is 1951. Parse draws
    // it one year earlier for dotted text.
    EXPECT_EQ(German(Date(1, 1, 50)), "01.01.2050");
    EXPECT_EQ(German(Date(1, 1, 51)), "01.01.1951");
    CDate date = Date(5, 3, 2024);
    // A day above the month's length is cut, but a day below 1, a month outside 1 to 12 or a year
    // outside the range is refused, and the date keeps its old value.
    for (auto [d, m, y] : {std::tuple{0, 1, 2024}, {1, 13, 2024}, {1, 0, 2024}, {1, 1, 2101}, {1, 1, -1}, {-4, 1, 2024}}) {
        EXPECT_FALSE(date.Set(d, m, y)) << d << "." << m << "." << y;
        EXPECT_EQ(German(date), "05.03.2024");
    }
}

TEST_F(CDateCalendar, PackedValueKeepsDayBeyondMonthEnd)
{
    // This constructor takes year, month and day packed into one number and keeps day 31 as given.
    // GetDay and Format show 29, while ToPacked still returns the 31.
    const CDate stored(20240231, 0, 0);
    EXPECT_EQ(stored.GetDay(), 29);
    EXPECT_EQ(stored.ToPacked(), 20240231);
    EXPECT_EQ(stored.Format(), "29.02.2024");
    // Copying stores the cut day, so the copy packs to 20240229 and the original 31 is lost.
    const CDate copy(stored);
    EXPECT_EQ(copy.ToPacked(), 20240229);
    EXPECT_EQ(CDate().ToPacked(), 0);
    EXPECT_EQ(CDate(5, 3, 2024).ToPacked(), 20240305);
}

TEST_F(CDateCalendar, DayArithmeticAcrossMonthsAndYears)
{
    struct Case { CDate from; int days; const char* expected; } cases[] = {
        {Date(2, 3, 2024), -3, "28.02.2024"},
        {Date(28, 2, 2024), 1, "29.02.2024"},
        {Date(28, 2, 2023), 1, "01.03.2023"},
        {Date(31, 12, 2024), 1, "01.01.2025"},
        {Date(1, 1, 2024), -1, "31.12.2023"},
        {Date(28, 2, 2023), 366, "29.02.2024"},
        {Date(1, 1, 2000), 36525, "01.01.2100"}, // 25 four-year cycles
        {Date(1, 3, 2100), -1, "29.02.2100"},
    };
    // AddDays changes the date itself and returns it, so the cases cannot be const.
    for (auto& c : cases)
        EXPECT_EQ(German(c.from.AddDays(c.days)), c.expected) << c.days;
    CDate empty;
    EXPECT_TRUE(empty.AddDays(5).IsEmpty());
    CDate far = Date(1, 1, 2024);
    // The largest int as a day count goes far beyond the supported years; going there and back
    // must still end on the start date.
    far.AddDays(0x7FFFFFFF);
    far.SubtractDays(0x7FFFFFFF);
    EXPECT_EQ(German(far), "01.01.2024");
}

TEST_F(CDateCalendar, PeriodsKeepTheStoredDayWhenSteppingMonths)
{
    // The arguments are days, months and years, in that order. The object remembers day 31 through
    // the short month: one step back shows 29.02, the next 31.01 again, and 13 more months give
    // 31.12.2022.
    CDate date = Date(31, 3, 2024);
    date.SubtractPeriod(0, 1, 0);
    EXPECT_EQ(German(date), "29.02.2024");
    date.SubtractPeriod(0, 1, 0);
    EXPECT_EQ(German(date), "31.01.2024");
    date.SubtractPeriod(0, 13, 0);
    EXPECT_EQ(German(date), "31.12.2022");

    CDate marchFirst = Date(1, 3, 2024);
    marchFirst.SubtractPeriod(1, 0, 0);
    EXPECT_EQ(German(marchFirst), "29.02.2024");

    CDate leapDay = Date(29, 2, 2024);
    leapDay.AddPeriod(0, 0, 1);
    EXPECT_EQ(German(leapDay), "28.02.2025");

    // Adding days starts from the cut day, so a stored 31 February counts as the 29th and one day
    // more is 1 March.
    CDate stored(20240231, 0, 0);
    stored.AddPeriod(1, 0, 0);
    EXPECT_EQ(German(stored), "01.03.2024");

    CDate monthEnd = Date(31, 1, 2024);
    monthEnd.AddPeriod(0, 1, 0);
    EXPECT_EQ(German(monthEnd), "29.02.2024");
}

TEST_F(CDateCalendar, DaysAndMonthsBetween)
{
    // The result is the receiver minus the argument; 2024 has 366 days, so its two New Year dates
    // differ by that much.
    EXPECT_EQ(Date(1, 3, 2024).DaysFrom(Date(1, 2, 2024)), 29);
    EXPECT_EQ(Date(1, 1, 2025).DaysFrom(Date(1, 1, 2024)), 366);
    EXPECT_EQ(Date(1, 1, 2024).DaysFrom(Date(1, 1, 2024)), 0);

    // Only full months count, so from the 16th to the 15th the last one is missing and the result
    // is 13, not 14. The 31st of January to the 28th of February 2023 counts as a month because
    // both are month ends; the 30th is not one. The order of the two dates does not matter.
    struct Case { CDate a, b; int months; } cases[] = {
        {Date(31, 1, 2023), Date(28, 2, 2023), 1},
        {Date(30, 1, 2023), Date(28, 2, 2023), 0},
        {Date(15, 1, 2023), Date(15, 3, 2024), 14},
        {Date(16, 1, 2023), Date(15, 3, 2024), 13},
        {Date(29, 2, 2024), Date(30, 4, 2024), 2},
        {Date(5, 5, 2024), Date(5, 5, 2024), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.MonthsBetween(c.b), c.months) << German(c.a) << " " << German(c.b);
        EXPECT_EQ(c.b.MonthsBetween(c.a), c.months) << German(c.b) << " " << German(c.a);
    }
}

TEST_F(CDateCalendar, WeekdaysAcrossYears)
{
    // Monday is 0 and Sunday is 6. The 1850 date lies before 29 February 1900, a day that exists
    // only in this calendar, so its weekday is Monday here although the Gregorian one is Tuesday.
    struct Case { CDate date; int weekday; } cases[] = {
        {Date(1, 1, 2024), 0}, {Date(20, 12, 2026), 6}, {Date(29, 2, 2024), 3}, {Date(1, 3, 2024), 4},
        {Date(31, 12, 1999), 4}, {Date(1, 1, 2000), 5}, {Date(1, 1, 2025), 2}, {Date(1, 1, 1901), 1},
        {Date(31, 12, 2099), 3}, {Date(1, 1, 1850), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.date.GetWeekday(), c.weekday) << German(c.date);
    EXPECT_EQ(CDate().GetWeekday(), -1);
}

// A week runs Monday to Sunday: its start is the date minus its weekday.
TEST_F(CDateCalendar, WeekStartsAcrossMonthAndYearEnds)
{
    struct Case { CDate date; const char* monday; } cases[] = {
        {Date(1, 1, 2025), "30.12.2024"}, {Date(5, 1, 2025), "30.12.2024"}, {Date(6, 1, 2025), "06.01.2025"},
        {Date(29, 2, 2024), "26.02.2024"}, {Date(3, 3, 2024), "26.02.2024"}, {Date(1, 1, 2028), "27.12.2027"},
    };
    for (auto& c : cases) {
        // SubtractDays changes its object, so the calculation runs on a copy and c.date stays
        // available for the later checks. For 01.01.2025, a Wednesday, the weekday 2 leads back to
        // 30.12.2024.
        CDate monday(c.date);
        monday.SubtractDays(c.date.GetWeekday());
        EXPECT_EQ(German(monday), c.monday) << German(c.date);
        EXPECT_EQ(monday.GetWeekday(), 0);
        CDate sunday(monday);
        EXPECT_EQ(sunday.AddDays(6).GetWeekday(), 6);
        EXPECT_FALSE(c.date > sunday);
    }
}

TEST_F(CDateCalendar, OrderComparesTheClampedDay)
{
    // The left side is stored with day 31, yet it equals the 29th because comparison uses the cut
    // day.
    EXPECT_TRUE(CDate(20240231, 0, 0) == Date(29, 2, 2024));
    EXPECT_TRUE(Date(31, 12, 2023) < Date(1, 1, 2024));
    EXPECT_TRUE(Date(2, 1, 2024) >= Date(1, 1, 2024));
    EXPECT_TRUE(Date(1, 1, 2024) <= Date(1, 1, 2024));
    EXPECT_FALSE(Date(1, 2, 2024) < Date(31, 1, 2024));
}

TEST_F(CDateFormat, SixDisplayForms)
{
    const CDate date = Date(5, 3, 2024);
    const char* expected[] = {"05.03.2024", "05-03-2024", "05/03/2024", "03/05/2024", "03-05-2024", "2024-03-05", "05.03.2024"};
    // Index 9 lies outside the known forms 0 to 5 and is shown as form 0.
    const int indexes[] = {0, 1, 2, 3, 4, 5, 9};
    for (int i = 0; i < 7; ++i) {
        SetDateFormatIndex(indexes[i]);
        EXPECT_EQ(date.Format(), expected[i]) << indexes[i];
        // FormatGerman ignores the chosen form, so tests can use it to compare dates under any
        // index.
        EXPECT_EQ(date.FormatGerman(), "05.03.2024");
        EXPECT_EQ(CDate().Format(), "");
    }
}

TEST_F(CDateFormat, EveryFormReadsBackWhatItShows)
{
    // Parse reads with the same index that Format used; day-first and month-first forms could not
    // be told apart from the text alone.
    for (int index = 0; index <= 5; ++index) {
        SetDateFormatIndex(index);
        for (const CDate& date : {Date(5, 3, 2024), Date(31, 12, 1999), Date(29, 2, 2028)}) {
            CDate back;
            EXPECT_TRUE(back.Parse(date.Format())) << index << " " << date.Format();
            EXPECT_TRUE(back == date) << index << " " << date.Format();
        }
    }
}

TEST_F(CDateParse, LenientReaderOfIndexZero)
{
    // In a range only the first date counts. Without a year of its own it takes the end's year,
    // moved back if it would then lie after the end: "24.12-02.01.2024" gives 2023. Digits without
    // separators are read by length: 2 for the day, 4 for day and month, 6 or 8 with the year. In
    // dotted text year 50 means 1950, but as "010150" it means 2050.
    struct Case { const char* text; const char* expected; } cases[] = {
        {"31.02.2024", "29.02.2024"}, {"45.1.2024", "31.01.2024"}, {"1.1.50", "01.01.1950"}, {"1.1.49", "01.01.2049"},
        {"010150", "01.01.2050"}, {"24.12-02.01.2024", "24.12.2023"}, {"24.12.2023-02.01.2024", "24.12.2023"},
        {"1.2-3", "01.02.2031"}, {"5", "05.06.2031"}, {"0503", "05.03.2031"}, {"050324", "05.03.2024"},
        {"05032024", "05.03.2024"}, {"1.2.", "01.02.2031"}, {"1.2.224", "01.02.2024"}, {"1.2.150", "01.02.2031"},
        {"2024-02-30", "29.02.2024"}, {"3", "03.06.2031"}, {"7.8", "07.08.2031"},
    };
    for (const auto& c : cases) {
        CDate date;
        EXPECT_TRUE(date.Parse(c.text)) << c.text;
        EXPECT_EQ(German(date), c.expected) << c.text;
    }
}

namespace {
int g_clockReads = 0;
// Stands in for the clock and counts its calls; the fixed time it returns does not affect the
// checks.
std::time_t CountedNow()
{
    ++g_clockReads;
    return 1970000000;
}
} // namespace

// Sorting a list by date parses every row; reading the local calendar for each would cost
// more than the parsing itself.
TEST_F(CDateParse, WholeDatesDoNotReadTheClock)
{
    SetWallClockForTesting(&CountedNow);
    // A text with a full date must not touch the clock at all, and one lacking the year or the
    // month may read it once, not once per missing part.
    struct Case { int index; const char* text; int reads; } cases[] = {
        {0, "24.12.1970", 0}, {0, "24121970", 0}, {0, "1970-12-24", 0}, {0, "24.12.2023-02.01.2024", 0},
        {3, "12/24/1970", 0}, {5, "1970-12-24", 0}, {0, "24.12.", 1}, {0, "24", 1}, {2, "24/12", 1},
    };
    for (const auto& c : cases) {
        SetDateFormatIndex(c.index);
        // The counter is global, so it starts again at zero for each case.
        g_clockReads = 0;
        CDate date;
        EXPECT_TRUE(date.Parse(c.text)) << c.text;
        EXPECT_EQ(g_clockReads, c.reads) << c.index << " " << c.text;
    }
}

TEST_F(CDateParse, RefusedTextsLeaveTheDate)
{
    // Runs of 5 or 7 digits fit none of the digit forms. A bare "32" is refused, although a day
    // too large in a dotted date is cut to the month's end.
    for (const char* text : {"", "12345", "abc", "99.99.9999", "1.1.2101", "0.1.2024", "32", "1234567", "-5"}) {
        CDate date = Date(5, 3, 2024);
        EXPECT_FALSE(date.Parse(text)) << text;
        EXPECT_EQ(German(date), "05.03.2024") << text;
    }
    // Text in year-first form behaves differently when it is refused: the date is emptied instead
    // of keeping its old value.
    CDate iso = Date(5, 3, 2024);
    EXPECT_FALSE(iso.Parse("2024-13-01"));
    EXPECT_TRUE(iso.IsEmpty());
}

TEST_F(CDateParse, ReaderOfTheOtherForms)
{
    // A missing day or year is taken from today, 15.06.2031, so "2024/3" gives the 15th; year 0
    // counts as missing too. The index sets the order of the fields but not the separator, and a
    // full year-first date is accepted under index 3 as well. Text after the date, such as a time,
    // is ignored.
    struct Case { int index; const char* text; const char* expected; } cases[] = {
        {5, "2024/3", "15.03.2024"}, {3, "3/5", "05.03.2031"}, {1, "5-3-24", "05.03.2024"},
        {2, "05/03/2024", "05.03.2024"}, {4, "03-05-2024 10:00", "05.03.2024"}, {1, "5,3,2024", "05.03.2024"},
        {2, "5.3", "05.03.2031"}, {3, "2024-02-30", "29.02.2024"}, {5, "2024-3", "15.03.2024"},
        {1, "7/8/0", "07.08.2031"},
    };
    for (const auto& c : cases) {
        SetDateFormatIndex(c.index);
        CDate date;
        EXPECT_TRUE(date.Parse(c.text)) << c.index << " " << c.text;
        EXPECT_EQ(German(date), c.expected) << c.index << " " << c.text;
    }
    for (int index = 1; index <= 5; ++index) {
        SetDateFormatIndex(index);
        // The refusal must leave the date alone, so it starts with a known value.
        CDate date = Date(5, 3, 2024);
        EXPECT_FALSE(date.Parse("")) << index;
        EXPECT_FALSE(date.Parse("40/40/2024")) << index;
        EXPECT_EQ(German(date), "05.03.2024") << index;
    }
}

TEST_F(CDateParse, StoredAndServerForms)
{
    CDate dotted;
    // ParseDotted refuses a day beyond the month's end, where Parse would cut 45.1.2024 to
    // 31.01.2024.
    EXPECT_FALSE(dotted.ParseDotted("45.1.2024"));
    EXPECT_TRUE(dotted.ParseDotted("3.4"));
    EXPECT_EQ(German(dotted), "03.04.2031");
    EXPECT_TRUE(dotted.ParseDotted("3.4.24"));
    EXPECT_EQ(German(dotted), "03.04.2024");

    // The second column is what ParseIsoText gives and the third what ParseIso gives; "" means an
    // empty date. The first accepts a one-digit month when the day has two digits, and cuts day 32
    // to 31; the second refuses both. For 19000101 it is the other way round: only ParseIso
    // returns a date.
    struct Case { const char* text; const char* isoText; const char* iso; } cases[] = {
        {"20240315", "15.03.2024", "15.03.2024"},
        {"19000101", "", "01.01.1900"},
        {"2024-03-15", "15.03.2024", "15.03.2024"},
        {"2024-3-5", "", ""},
        {"2024-3-15", "15.03.2024", ""},
        {"2024-03-15 10:11:12", "15.03.2024", "15.03.2024"},
        {"2024-03-32", "31.03.2024", ""},
        {"2024-03", "", ""},
        {"0-03-05", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Both dates start filled, so an empty result proves that a refused text clears the date.
        CDate isoText = Date(1, 1, 2020), iso = Date(1, 1, 2020);
        isoText.ParseIsoText(c.text);
        iso.ParseIso(c.text);
        EXPECT_EQ(German(isoText), c.isoText) << c.text;
        EXPECT_EQ(German(iso), c.iso) << c.text;
    }
}
