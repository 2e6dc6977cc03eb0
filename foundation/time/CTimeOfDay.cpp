/*
 * Checks, compares, shows and reads an hour and minute. The fields change through Set, which Parse
 * also ends in, so a refused text leaves the previous time standing. "Not set" is stored as hour
 * -1 with minute 0, which lets the comparisons sort it before midnight without a special case.
 */
#include "foundation/time/CTimeOfDay.h"

#include "foundation/text/ParseHelpers.h"
#include "foundation/translation/Translation.h"

namespace {
constexpr UINT kTimeOfDayText = 29020; // "%02d:%02d Uhr"
} // namespace

bool CTimeOfDay::Set(int hour, int minute)
{
    const bool valid = (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59) || (hour == -1 && minute == 0);
    if (valid) {
        m_hour = hour;
        m_minute = minute;
    }
    return valid;
}

bool CTimeOfDay::operator>(const CTimeOfDay& other) const
{
    return m_hour > other.m_hour || (m_hour == other.m_hour && m_minute > other.m_minute);
}

bool CTimeOfDay::operator<(const CTimeOfDay& other) const
{
    return m_hour < other.m_hour || (m_hour == other.m_hour && m_minute < other.m_minute);
}

CString CTimeOfDay::Format() const
{
    CString text;
    if (IsSet())
        FormatText(text, kTimeOfDayText, m_hour, m_minute);
    return text;
}

bool CTimeOfDay::Parse(const CString& text)
{
    if (text.IsEmpty())
        return Set(-1, 0);
    // A colon takes precedence; the point separates only when there is no colon.
    const char* separator = text.Find(':') < 0 && text.Find('.') >= 0 ? "." : ":";
    const std::vector<CString> pieces = SplitAt(text, separator);
    if (pieces.size() == 1) {
        int hour = ReadLeadingInt(text), minute = 0;
        const int length = text.GetLength();
        if (length == 3 || length == 4) {
            // The last two digits are the minutes: "930" gives 9 and 30, "0930" gives 09 and 30.
            hour = ReadLeadingInt(text.Left(length - 2));
            minute = ReadLeadingInt(text.Right(2));
        }
        // A negative hour is refused here, because Set would accept -1 with minute 0 as "not set".
        return hour >= 0 && Set(hour, minute);
    }
    return Set(ReadLeadingInt(pieces[0]), ReadLeadingInt(pieces[1]));
}
