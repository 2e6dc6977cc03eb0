/*
 * Converts local calendar fields to the stored seconds with mktime, and back through Local, which
 * Format and the field getters share.
 */
#include "platform/files/CTime.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = dst;
    // Checked first because mktime would carry month 13 into the next January instead of failing;
    // here it gives 0.
    const bool valid = year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                       hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    const time_t t = valid ? mktime(&parts) : time_t(-1);
    m_time = t == time_t(-1) ? 0 : t;
}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

std::tm CTime::Local() const
{
    std::tm parts {};
    localtime_r(&m_time, &parts);
    return parts;
}

CString CTime::Format(const char* format) const
{
    char text[256];
    const std::tm parts = Local();
    // strftime returns 0 when the text does not fit, so that gives an empty string, as a null
    // format does.
    const size_t n = format ? strftime(text, sizeof text, format, &parts) : 0;
    return CString(text, int(n));
}
