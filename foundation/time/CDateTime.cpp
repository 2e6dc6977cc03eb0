/*
 * Holds a date and a time of day to the second, filled from texts, packed words or the system
 * clock. Set is the checked way in and empties the value on bad fields, while the calendar and
 * packed routes store directly. Time arithmetic works on the clock fields here and hands whole
 * days to CDate, whose calendar and limits then apply. Day 0 marks a value without a date.
 */
#include "foundation/time/CDateTime.h"

#include <algorithm>

#include "foundation/time/CTimeOfDay.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/time/WallClock.h"

namespace {

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int IntAt(const CString& text, int first, int count) { return ReadLeadingInt(text.Mid(first, count)); }

// The day is tested against 31 whatever the month, so 31.02 passes.
bool FieldsInRange(int day, int month, int year, int hour, int minute, int second)
{
    return year >= 1600 && year <= 3000 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
        minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

} // namespace

// Goes through Set, so a source with fields out of range, as SetPacked can leave them, arrives
// empty.
CDateTime& CDateTime::operator=(const CDateTime& other)
{
    Set(other.m_day, other.m_month, other.m_year, other.m_hour, other.m_minute, other.m_second);
    return *this;
}

void CDateTime::Clear() { m_day = m_month = m_year = m_hour = m_minute = m_second = 0; }

bool CDateTime::IsValid() const
{
    // With day 0 the other fields are not looked at.
    return m_day == 0 || FieldsInRange(m_day, m_month, m_year, m_hour, m_minute, m_second);
}

// Stores first and checks afterwards, so a refused call loses the previous value, unlike
// CDate::Set.
bool CDateTime::Set(int day, int month, int year, int hour, int minute, int second)
{
    m_day = day;
    m_month = month;
    m_year = year;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    if (IsValid())
        return true;
    Clear();
    return false;
}

bool CDateTime::operator==(const CDateTime& other) const
{
    return m_day == other.m_day && m_month == other.m_month && m_year == other.m_year && m_hour == other.m_hour &&
        m_minute == other.m_minute && m_second == other.m_second;
}

bool CDateTime::operator>(const CDateTime& other) const
{
    const int a[] = {m_year, m_month, m_day, m_hour, m_minute, m_second};
    const int b[] = {other.m_year, other.m_month, other.m_day, other.m_hour, other.m_minute, other.m_second};
    // The arguments are swapped: this value is greater when the other one sorts before it, from
    // year down to second.
    return std::lexicographical_compare(std::begin(b), std::end(b), std::begin(a), std::end(a));
}

CString CDateTime::FormatSql() const
{
    return FormatString("%04d-%02d-%02d %02d:%02d:%02d", m_year, m_month, m_day, m_hour, m_minute, m_second);
}

// The date part takes CDate's rules: a day beyond the month's end is cut, and a year above 2100 is
// refused, which leaves that part blank.
CString CDateTime::FormatDisplay() const
{
    CDate date;
    date.Set(m_day, m_month, m_year);
    CTimeOfDay time;
    time.Set(m_hour, m_minute);
    return FormatString("%s %s", date.Format().GetString(), time.Format().GetString());
}

void CDateTime::SetFromFixedText(const CString& text)
{
    const int length = text.GetLength();
    if (length == 10) {
        Set(IntAt(text, 8, 2), IntAt(text, 5, 2), IntAt(text, 0, 4), 0, 0, 0);
        return;
    }
    // 16 characters are a text without seconds, such as "2024-03-15 10:30". Other unsuitable
    // lengths leave the value unchanged, while a bad year below clears it.
    if (length != 16 && length < 19)
        return;
    const int year = IntAt(text, 0, 4);
    if (year < 1 || year > 2998) {
        Clear();
        return;
    }
    Set(IntAt(text, 8, 2), IntAt(text, 5, 2), year, IntAt(text, 11, 2), IntAt(text, 14, 2), length >= 19 ? IntAt(text, 17, 2) : 0);
}

// Takes numbers of any width, as in "2024-3-5 7:05"; missing time parts are 0. The value is
// cleared first, so the early returns leave it empty.
void CDateTime::Parse(const CString& text)
{
    Clear();
    if (text.IsEmpty())
        return;
    const std::vector<CString> pieces = SplitAt(text, " ");
    const std::vector<CString> date = SplitAt(pieces[0], "-");
    if (date.size() != 3)
        return;
    int hour = 0, minute = 0, second = 0;
    if (pieces.size() > 1) {
        const std::vector<CString> time = SplitAt(pieces[1], ":");
        hour = ReadLeadingInt(time[0]);
        minute = time.size() > 1 ? ReadLeadingInt(time[1]) : 0;
        second = time.size() > 2 ? ReadLeadingInt(time[2]) : 0;
    }
    Set(ReadLeadingInt(date[2]), ReadLeadingInt(date[1]), ReadLeadingInt(date[0]), hour, minute, second);
}

void CDateTime::SetFromCalendar(const std::tm& fields)
{
    // std::tm counts months from 0 and years from 1900.
    m_day = fields.tm_mday;
    m_month = fields.tm_mon + 1;
    m_year = fields.tm_year + 1900;
    m_hour = fields.tm_hour;
    m_minute = fields.tm_min;
    m_second = std::min(fields.tm_sec, 59); // a leap second shows as :59
}

void CDateTime::SetFromTime(std::time_t moment)
{
    std::tm fields{};
    if (ToLocalCalendar(moment, fields)) {
        SetFromCalendar(fields);
        return;
    }
    // A failed conversion leaves day 0, which IsValid accepts, and the -1 fields keep it distinct
    // from a cleared value under operator==.
    m_day = m_month = m_year = 0;
    m_hour = m_minute = m_second = -1;
}

void CDateTime::SetPacked(uint32_t dateWord, uint32_t timeWord)
{
    // Stored as they come, not through Set: a damaged record keeps its fields, so IsValid
    // reports it and it is never taken for (and written back as) the empty date.
    Clear();
    if (dateWord != 0) {
        // The day is in the lowest byte, the month in the next and the year in the upper half:
        // 15.03.2024 is 0x07E8030F. The time word has hour, minute and second in the same places,
        // so 10:30:45 is 0x002D1E0A.
        m_day = int(dateWord & 0xFF);
        m_month = int((dateWord >> 8) & 0xFF);
        m_year = int(dateWord >> 16);
    }
    if (timeWord != 0) {
        m_hour = int(timeWord & 0xFF);
        m_minute = int((timeWord >> 8) & 0xFF);
        m_second = int(timeWord >> 16);
    }
}

uint32_t CDateTime::GetPackedDate() const
{
    if (IsEmpty())
        return 0;
    return uint32_t(m_day & 0xFF) | uint32_t(m_month & 0xFF) << 8 | uint32_t(m_year & 0xFFFF) << 16;
}

uint32_t CDateTime::GetPackedTime() const
{
    // Depends on the date: a time without a date packs to 0.
    if (IsEmpty())
        return 0;
    return uint32_t(m_hour & 0xFF) | uint32_t(m_minute & 0xFF) << 8 | uint32_t(m_second & 0xFFFF) << 16;
}

void CDateTime::SetNow() { SetFromTime(WallClockNow()); }

void CDateTime::SetNowUtc()
{
    // UTC straight from the clock: one reading, whatever zone and summer time are in force.
    const std::time_t now = WallClockNow();
    std::tm fields{};
    if (gmtime_r(&now, &fields))
        SetFromCalendar(fields);
    else
        Clear();
}

// The lower limit keeps the sign change from overflowing for the smallest int.
void CDateTime::AddMinutes(int minutes) { SubtractTime(0, -std::max(minutes, -0x7FFFFFFF), 0); }

void CDateTime::SubtractTime(int days, int minutes, int seconds)
{
    if (IsEmpty())
        return;
    // Borrows (and, for negative amounts, carries) from second to minute to hour to day.
    const long long second = (long long)m_second - seconds;
    const long long minute = (long long)m_minute - minutes + FloorDiv(second, 60);
    const long long hour = (long long)m_hour + FloorDiv(minute, 60);
    // Positive means forward. 00:10 less 20 minutes reaches hour -1, so the shift is -1 and the
    // time 23:50; 23:50 plus 20 minutes reaches hour 24 and shifts by 1.
    const long long dayShift = FloorDiv(hour, 24) - days;
    m_second = int(second - FloorDiv(second, 60) * 60);
    m_minute = int(minute - FloorDiv(minute, 60) * 60);
    m_hour = int(hour - FloorDiv(hour, 24) * 24);
    if (dayShift != 0)
        ApplyDays(dayShift);
}

void CDateTime::ApplyDays(long long days)
{
    CDate date;
    date.Set(m_day, m_month, m_year);
    // CDate's period methods ignore days below 1, so the amount is passed as positive and the sign
    // chooses the method.
    const int step = int(std::clamp<long long>(days < 0 ? -days : days, 0, 0x7FFFFFFF));
    if (days > 0)
        date.AddPeriod(step, 0, 0);
    else
        date.SubtractPeriod(step, 0, 0);
    m_day = date.GetDay();
    m_month = date.GetMonth();
    m_year = date.GetYear();
}

// CDate::Set refuses years above 2100, and the returned date is then empty.
CDate CDateTime::GetDate() const
{
    CDate date;
    date.Set(m_day, m_month, m_year);
    return date;
}

// Reads the fields as UTC and replaces them by local time. They are overwritten only after the
// checks have passed, so a false result leaves the value as it was.
bool CDateTime::UtcToLocal()
{
    if (IsEmpty() || !FieldsInRange(m_day, m_month, m_year, m_hour, m_minute, m_second))
        return false;
    std::tm utc{};
    utc.tm_year = m_year - 1900;
    utc.tm_mon = m_month - 1;
    utc.tm_mday = m_day;
    utc.tm_hour = m_hour;
    utc.tm_min = m_minute;
    utc.tm_sec = m_second;
    const std::time_t moment = timegm(&utc);
    std::tm local{};
    // Times before 1970 give a negative moment and are refused.
    if (moment < 0 || !ToLocalCalendar(moment, local) || local.tm_year + 1900 > 3000)
        return false;
    SetFromCalendar(local);
    return true;
}

int GetUtcOffsetMinutes(std::time_t moment)
{
    std::tm local{};
    if (!ToLocalCalendar(moment, local))
        return 0;
    // tm_gmtoff is in seconds east of UTC: 7200 gives 120. A failed conversion also gives 0, like
    // UTC itself.
    return int(local.tm_gmtoff / 60);
}

int GetUtcOffsetMinutes() { return GetUtcOffsetMinutes(WallClockNow()); }
