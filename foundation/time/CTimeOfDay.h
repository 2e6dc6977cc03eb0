#pragma once
// An hour and minute of a day, or "not set" (hour -1). Plain value.
#include "platform/CString.h"

class CTimeOfDay {
public:
    CTimeOfDay() = default;

    // Stores hour 0-23 with minute 0-59, or -1 with 0 (not set); false and unchanged otherwise.
    bool Set(int hour, int minute);
    bool IsSet() const { return m_hour >= 0; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }

    // A time that is not set is earlier than every set time.
    bool operator>(const CTimeOfDay& other) const;
    bool operator<(const CTimeOfDay& other) const;
    bool operator==(const CTimeOfDay& other) const { return m_hour == other.m_hour && m_minute == other.m_minute; }

    // "09:30 Uhr" (string 29020, translated); the empty text when not set.
    CString Format() const;
    // "9:30", "9.30", "930", "0930", "9"; the empty text gives "not set".
    bool Parse(const CString& text);

private:
    int m_hour = -1;
    int m_minute = 0;
};
