/*
 * Keeps a day, month and year, computes with them and turns them into text and back. Day
 * arithmetic goes through a serial day number, while month and year steps change the fields
 * directly and may leave a day beyond its month's end, which GetDay cuts on reading. The text
 * readers differ in strictness: typed input is tried in several shapes and may be completed from
 * today's date, and the ISO readers clear the date when the text does not fit.
 */
#include "foundation/time/CDate.h"

#include <algorithm>

#include "foundation/text/ParseHelpers.h"
#include "foundation/translation/RegionalSettings.h"
#include "foundation/time/WallClock.h"

namespace {

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Day arithmetic is bounded to some ten thousand years either way.
constexpr int kMaxDayStep = 3660000;

// Rounds down where C++ division rounds towards zero: FloorDiv(-1, 12) is -1, not 0. The month and
// day arithmetic needs this for remainders that are not negative.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Years 100 to 1799 fall between the two accepted ranges; 0 to 99 pass because Set completes them
// to four digits.
bool InReadRange(int day, int month, int year)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && ((year >= 1800 && year <= 2100) || (year >= 0 && year <= 99));
}

CDate Today()
{
    CDate today;
    today.SetToday();
    return today;
}

// Today, read from the clock only when a text leaves a part of the date out: reading the
// local calendar costs more than parsing a whole date (a list sorts thousands of them).
class TodayWhenNeeded {
public:
    const CDate& Get()
    {
        // One reading serves later calls too, so day, month and year come from the same moment.
        if (!m_read) {
            m_today = Today();
            m_read = true;
        }
        return m_today;
    }
    int Day() { return Get().GetDay(); }
    int Month() { return Get().GetMonth(); }
    int Year() { return Get().GetYear(); }

private:
    CDate m_today;
    bool m_read = false;
};

int IntAt(const CString& text, int first, int count) { return ReadLeadingInt(text.Mid(first, count)); }

int PieceInt(const std::vector<CString>& pieces, size_t index) { return ReadLeadingInt(pieces[index]); }

} // namespace

CDate::CDate(int dayOrPacked, int month, int year)
{
    // 20240315 splits into year 2024, month 3 and day 15.
    if (dayOrPacked > 10000000 && month == 0 && year == 0) {
        m_year = dayOrPacked / 10000;
        m_month = (dayOrPacked % 10000) / 100;
        m_day = dayOrPacked % 100;
    } else {
        Set(dayOrPacked, month, year);
    }
}

// Only copy construction cuts the day: 31.02.2023 is copied as 28.02.2023, whereas the defaulted
// assignment keeps the stored 31.
CDate::CDate(const CDate& other) : m_day(other.GetDay()), m_month(other.m_month), m_year(other.m_year) {}

// 1900 and 2100 count as leap years here. Serial, SetFromSerial and GetWeekday build on the same
// rule and must change together with it.
bool CDate::IsLeapYear(int year) { return (year - 1992) % 4 == 0; }

int CDate::MonthLength(int month, int year)
{
    // GetDay may ask with month 0 or another month outside the table, so this check also guards
    // the index below.
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

bool CDate::Set(int day, int month, int year)
{
    // The year is still as passed in, perhaps with two digits. The leap test gives the same answer
    // after completion, since 1900 and 2000 are both divisible by 4: Set(31, 2, 24) stores
    // 29.02.2024.
    if (month >= 1 && month <= 12)
        day = std::min(day, MonthLength(month, year));
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0 || year > 2100)
        return false;
    m_day = day;
    m_month = month;
    m_year = year <= 50 ? year + 2000 : year < 100 ? year + 1900 : year;
    return true;
}

void CDate::SetChecked(int day, int month, int year)
{
    // Unlike Set, this neither cuts the day nor completes the year: 31.02 is stored as such, and
    // year 24 stays 24.
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1 && year <= 2999) {
        m_day = day;
        m_month = month;
        m_year = year;
    } else {
        Clear();
    }
}

void CDate::SetToday()
{
    std::tm fields{};
    if (ToLocalCalendar(WallClockNow(), fields)) {
        m_day = fields.tm_mday;
        m_month = fields.tm_mon + 1;
        m_year = fields.tm_year + 1900;
    } else {
        Clear();
    }
}

// No month is shorter than 28 days, so smaller days need no look at the month.
int CDate::GetDay() const { return m_day < 29 ? m_day : std::min(m_day, MonthLength(m_month, m_year)); }

// Compares the cut days, so a stored 31.02.2023 equals 28.02.2023; operator< does the same, which
// keeps the two consistent.
bool CDate::operator==(const CDate& other) const
{
    return GetDay() == other.GetDay() && m_month == other.m_month && m_year == other.m_year;
}

bool CDate::operator<(const CDate& other) const
{
    if (m_year != other.m_year)
        return m_year < other.m_year;
    if (m_month != other.m_month)
        return m_month < other.m_month;
    return GetDay() < other.GetDay();
}

// The month must be 1 to 12, which the callers check, as it indexes the table. FloorDiv(y + 3, 4)
// counts the leap days of the years from 0 up to the one before; the year's own is added from
// March on. 1 January of year 0 is 1; 29.02.2024 is 739326 and 01.03.2024 is 739327.
long long CDate::Serial(int day, int month, int year)
{
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const long long y = year;
    long long serial = 365 * y + FloorDiv(y + 3, 4) + kDaysBefore[month - 1] + day;
    if (month > 2 && IsLeapYear(year))
        ++serial;
    return serial;
}

// Reverses Serial. Four years make 1461 days, and the first year of such a cycle is the leap year
// with 366. For 739327 the index is 739326, which is 506 cycles (year 2024) and a rest of 60;
// taking off 31 and 29 leaves 0 in month 3, hence 01.03.2024.
void CDate::SetFromSerial(long long serial)
{
    const long long index = serial - 1;
    const long long cycle = FloorDiv(index, 1461);
    long long rest = index - cycle * 1461;
    long long year = cycle * 4;
    if (rest >= 366) {
        year += 1 + (rest - 366) / 365;
        rest = (rest - 366) % 365;
    }
    int month = 1;
    while (rest >= MonthLength(month, int(year))) {
        rest -= MonthLength(month, int(year));
        ++month;
    }
    m_day = int(rest) + 1;
    m_month = month;
    m_year = int(year);
}

CDate& CDate::AddDays(int days)
{
    // Limited before the sign is turned, because the smallest int has no positive counterpart. The
    // turned value is positive, so the two methods do not call each other endlessly.
    if (days < 0)
        return SubtractDays(-std::max(days, -kMaxDayStep));
    if (!IsEmpty() && m_month >= 1 && m_month <= 12)
        SetFromSerial(Serial(m_day, m_month, m_year) + std::min(days, kMaxDayStep));
    return *this;
}

CDate& CDate::SubtractDays(int days)
{
    if (days < 0)
        return AddDays(-std::max(days, -kMaxDayStep));
    if (!IsEmpty() && m_month >= 1 && m_month <= 12)
        SetFromSerial(Serial(GetDay(), m_month, m_year) - std::min(days, kMaxDayStep));
    return *this;
}

void CDate::ShiftMonths(long long months)
{
    // Months are counted from January of year 0. January 2024 less one month is 24287, which gives
    // year 2023 and a rest of 11, so December. The day is left alone, even if the new month is
    // shorter.
    const long long index = (long long)m_year * 12 + (m_month - 1) + std::clamp<long long>(months, -120000, 120000);
    m_year = int(FloorDiv(index, 12));
    m_month = int(index - FloorDiv(index, 12) * 12) + 1;
}

// Years and months are applied before days, and days below 1 are ignored. 31.01.2023 plus one
// month and one day passes through 31.02, is cut to 28.02 and ends at 01.03.2023.
void CDate::AddPeriod(int days, int months, int years)
{
    if (IsEmpty() || m_month < 1 || m_month > 12)
        return;
    m_year += std::clamp(years, -10000, 10000);
    ShiftMonths(months);
    if (days >= 1) {
        // AddDays counts from the stored day, so a day beyond the month's end has to be cut first.
        m_day = GetDay();
        AddDays(days);
    }
}

void CDate::SubtractPeriod(int days, int months, int years)
{
    if (IsEmpty() || m_month < 1 || m_month > 12)
        return;
    m_year -= std::clamp(years, -10000, 10000);
    // Widened before the sign is turned, so that the smallest int does not overflow.
    ShiftMonths(-(long long)months);
    if (days >= 1) {
        SubtractDays(days);
        m_day = GetDay();
    }
}

// An empty date on either side gives 0, the same result as for two equal dates.
int CDate::DaysFrom(const CDate& other) const
{
    if (IsEmpty() || other.IsEmpty() || m_month < 1 || m_month > 12 || other.m_month < 1 || other.m_month > 12)
        return 0;
    const long long days = Serial(GetDay(), m_month, m_year) - Serial(other.GetDay(), other.m_month, other.m_year);
    return int(std::clamp<long long>(days, -kMaxDayStep * 4LL, kMaxDayStep * 4LL));
}

int CDate::MonthsBetween(const CDate& other) const
{
    const bool otherIsLater = !(*this > other);
    const CDate& later = otherIsLater ? other : *this;
    const CDate& earlier = otherIsLater ? *this : other;
    const bool earlierAtMonthEnd = earlier.GetDay() == MonthLength(earlier.m_month, earlier.m_year);
    const long long count = (long long)(later.m_year - earlier.m_year) * 12 + (later.m_month - earlier.m_month);
    long long result = count;
    // The last month is not complete when the later day lies before the earlier one, unless both
    // are the last of their month. 31.01.2023 to 28.02.2023 is one month; 30.01.2023 to 28.02.2023
    // is none.
    if (earlier.GetDay() > later.GetDay()) {
        const bool laterAtMonthEnd = later.GetDay() >= MonthLength(later.m_month, later.m_year);
        if (!(laterAtMonthEnd && earlierAtMonthEnd))
            result = count - 1;
    }
    return int(std::clamp<long long>(result, -1000000, 1000000));
}

int CDate::GetWeekday() const
{
    static constexpr int kOffsets[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
    if (IsEmpty())
        return -1;
    if (m_year < 1900 || m_month < 1 || m_month > 12)
        return 0;
    const long long y = m_year - 1900;
    // y / 4 already counts the leap day of the current year, which January and February have not
    // reached yet. For 01.01.2024 the sum is 123 + 31 + 0 + 1 - 1 = 154, a multiple of 7, so
    // Monday.
    const int leapShift = (y % 4 == 0 && m_month <= 2) ? 1 : 0;
    const long long value = y - 1 + y / 4 + kOffsets[m_month - 1] + GetDay() - leapShift;
    // The sum can be negative (01.01.1900 gives -1), and the second modulo brings it into 0 to 6.
    return int(((value % 7) + 7) % 7);
}

// The packing constructor reads the result back for years from 1000 on; smaller years give numbers
// it does not take as packed.
int CDate::ToPacked() const
{
    if (IsEmpty())
        return 0;
    const long long packed = (long long)m_year * 10000 + (long long)m_month * 100 + m_day;
    return packed < 0 || packed > 0x7FFFFFFF ? 0 : int(packed);
}

CString CDate::Format() const
{
    if (IsEmpty())
        return CString();
    const int day = GetDay();
    switch (DateFormatIndex()) {
    case 1: return FormatString("%02d-%02d-%04d", day, m_month, m_year);
    case 2: return FormatString("%02d/%02d/%04d", day, m_month, m_year);
    case 3: return FormatString("%02d/%02d/%04d", m_month, day, m_year);
    case 4: return FormatString("%02d-%02d-%04d", m_month, day, m_year);
    case 5: return FormatString("%04d-%02d-%02d", m_year, m_month, day);
    default: return FormatGerman();
    }
}

CString CDate::FormatGerman() const
{
    if (IsEmpty())
        return CString();
    return FormatString("%02d.%02d.%04d", GetDay(), m_month, m_year);
}

static bool IsIsoShaped(const CString& text)
{
    // Looks at the length and the two dashes, not at the digits. "15-03-2024" has its dashes
    // elsewhere and is not taken for this shape.
    return text.GetLength() == 10 && text[4] == '-' && text[7] == '-';
}

// The range check comes first because Set cuts a large day before testing it: day 45 is refused
// here, where Set alone would store the month's last day.
bool CDate::SetInRange(int day, int month, int year)
{
    return InReadRange(day, month, year) && Set(day, month, year);
}

// Tries the shapes in a fixed order: ISO, a range with a dash, dotted parts, then bare digits. A
// text refused in the ISO shape clears the date; the other refusals leave it as it was.
bool CDate::Parse(const CString& fullText)
{
    if (DateFormatIndex() != 0)
        return ParseByFormat(fullText);
    if (IsIsoShaped(fullText)) {
        ParseIsoText(fullText);
        return !IsEmpty();
    }
    const CString text = fullText.Left(78);
    TodayWhenNeeded today;

    if (text.Find('-') >= 0) {
        const std::vector<CString> range = SplitAt(text, "-");
        if (range.size() == 2) {
            const std::vector<CString> first = SplitAt(range[0], ".");
            const std::vector<CString> second = SplitAt(range[1], ".");
            int day = 0, month = 0, year = 0;
            bool shaped = false;
            if (first.size() >= 3) {
                day = PieceInt(first, 0);
                month = PieceInt(first, 1);
                year = PieceInt(first, 2);
                shaped = true;
            } else if (first.size() == 2 && second.size() >= 3) {
                // d.m-d.m.y: a range that may begin in December of the year before.
                day = PieceInt(first, 0);
                month = PieceInt(first, 1);
                year = PieceInt(second, 2);
                // "27.12-2.1.2024" begins on 27.12.2023: the only year given belongs to the
                // January end.
                if (PieceInt(second, 1) == 1 && month == 12)
                    --year;
                shaped = true;
            }
            // A range that does not fit is not refused yet; the text goes on to the dotted reader
            // below.
            if (shaped && InReadRange(day, month, year))
                return Set(day, month, year);
        }
    }

    if (text.Find('.') >= 0) {
        const std::vector<CString> parts = SplitAt(text, ".");
        const int day = PieceInt(parts, 0);
        const int month = parts.size() > 1 ? PieceInt(parts, 1) : today.Month();
        int year = parts.size() > 2 ? PieceInt(parts, 2) : today.Year();
        // Completes short years: 7 becomes 2007, 85 becomes 1985 and 203 becomes 2003. Other
        // values below 1000 are replaced by today's year.
        if (year == 0)
            year = today.Year();
        else if (year >= 1 && year <= 99)
            year += year < 50 ? 2000 : 1900;
        else if (year >= 190 && year <= 299)
            year += 1800;
        if (year < 1000)
            year = today.Year();
        return Set(day, month, year);
    }

    // Without separators the length decides: "15" is a day of this month, "1503" a day and month
    // of this year, and "150324" or "15032024" a full date.
    switch (text.GetLength()) {
    case 0: case 1: case 2:
        return SetInRange(ReadLeadingInt(text), today.Month(), today.Year());
    case 4:
        return SetInRange(IntAt(text, 0, 2), IntAt(text, 2, 2), today.Year());
    case 6: case 8:
        return SetInRange(IntAt(text, 0, 2), IntAt(text, 2, 2), ReadLeadingInt(text.Mid(4)));
    default:
        return false;
    }
}

bool CDate::ParseByFormat(const CString& fullText)
{
    if (fullText.IsEmpty())
        return false;
    if (IsIsoShaped(fullText)) {
        ParseIsoText(fullText);
        return !IsEmpty();
    }
    CString text(fullText);
    // Cuts off a time after the date. Starting at position 8 finds the blank behind both
    // "15/03/24" and "15/03/2024".
    const int blank = text.Find(' ', 8);
    if (blank >= 0)
        text = text.Left(blank);
    const char* separator = text.Find('/') >= 0 ? "/" : text.Find('-') >= 0 ? "-" : text.Find(',') >= 0 ? "," : ".";
    const std::vector<CString> pieces = SplitAt(text, separator);

    TodayWhenNeeded today;
    int order[3]; // which of day (0), month (1), year (2) each piece holds
    switch (DateFormatIndex()) {
    case 3: case 4: order[0] = 1; order[1] = 0; order[2] = 2; break;
    case 5: order[0] = 2; order[1] = 1; order[2] = 0; break;
    default: order[0] = 0; order[1] = 1; order[2] = 2; break;
    }
    int value[3] = {0, 0, 0};
    // With format 3, "03/15/2024" puts 3 into value[1] and 15 into value[0].
    for (size_t i = 0; i < 3 && i < pieces.size(); ++i)
        value[order[i]] = PieceInt(pieces, i);
    // Parts the text leaves out are today's.
    for (size_t i = pieces.size(); i < 3; ++i)
        value[order[i]] = order[i] == 0 ? today.Day() : order[i] == 1 ? today.Month() : today.Year();
    // A year read as 0 means this year, so "00" does not stand for 2000.
    if (value[2] == 0)
        value[2] = today.Year();
    return SetInRange(value[0], value[1], value[2]);
}

// Does not depend on DateFormatIndex, so texts from FormatGerman keep their meaning when the
// display form changes. A refused text leaves the date unchanged.
bool CDate::ParseDotted(const CString& text)
{
    const std::vector<CString> parts = SplitAt(text, ".");
    const CDate today = Today();
    const int day = PieceInt(parts, 0);
    const int month = parts.size() > 1 ? PieceInt(parts, 1) : today.m_month;
    const int year = parts.size() > 2 ? PieceInt(parts, 2) : today.m_year;
    return SetInRange(day, month, year);
}

void CDate::ParseIsoText(const CString& text)
{
    if (text.GetLength() == 8) {
        const int year = IntAt(text, 0, 4), month = IntAt(text, 4, 2), day = IntAt(text, 6, 2);
        if (!(year >= 1901 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && Set(day, month, year)))
            Clear();
        return;
    }
    const std::vector<CString> pieces = SplitAt(text, "-");
    // Pieces may have any width, as in "2024-3-5". Year 0 is ruled out here because Set would turn
    // it into 2000.
    if (text.IsEmpty() || pieces.size() != 3 || PieceInt(pieces, 0) <= 0 || !Set(PieceInt(pieces, 2), PieceInt(pieces, 1), PieceInt(pieces, 0)))
        Clear();
}

// The length alone selects the layout; the characters between the numbers are not looked at, and
// the time in a text of 19 is ignored.
void CDate::ParseIso(const CString& text)
{
    switch (text.GetLength()) {
    case 8:
        SetChecked(IntAt(text, 6, 2), IntAt(text, 4, 2), IntAt(text, 0, 4));
        break;
    case 10: case 19: {
        const int day = IntAt(text, 8, 2);
        if (day < 1 || day > 31)
            Clear();
        else
            SetChecked(day, IntAt(text, 5, 2), IntAt(text, 0, 4));
        break;
    }
    default:
        Clear();
    }
}
