#pragma once
// MFC's CTime: a point in time as seconds since 1970 (UTC), broken down in local time.
#include <ctime>

#include "platform/CString.h"

class CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // Local time; dst -1 lets the system decide daylight saving. An invalid date gives 0.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    // 1 = Sunday ... 7 = Saturday
    int GetDayOfWeek() const { return Local().tm_wday + 1; }
    // strftime format, local time.
    CString Format(const char* format) const;

    friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend auto operator<=>(CTime a, CTime b) { return a.m_time <=> b.m_time; }

private:
    std::tm Local() const;

    time_t m_time { 0 };
};
