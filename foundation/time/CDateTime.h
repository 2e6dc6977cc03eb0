#pragma once
// A day with hour, minute and second. Plain value: copy freely, no locking.
//
// All six fields 0 is the empty value. A value is valid when it is empty (day 0) or has
// year 1600-3000, month 1-12, day 1-31, hour 0-23, minute 0-59 and second 0-59; the day is
// not checked against its month (30 February is valid).
#include <cstdint>
#include <ctime>

#include "foundation/time/CDate.h"
#include "platform/CString.h"

class CDateTime {
public:
    CDateTime() = default;
    CDateTime(const CDateTime& other) = default;
    // Copies; a result that is not valid is cleared.
    CDateTime& operator=(const CDateTime& other);

    void Clear();
    bool IsValid() const;
    bool IsEmpty() const { return m_day == 0; }
    // Sets the six fields; false, and cleared, when the result is not valid.
    bool Set(int day, int month, int year, int hour, int minute, int second);

    int GetDay() const { return m_day; }
    int GetMonth() const { return m_month; }
    int GetYear() const { return m_year; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSecond() const { return m_second; }

    bool operator==(const CDateTime& other) const;
    bool operator>(const CDateTime& other) const;
    bool operator>=(const CDateTime& other) const { return *this == other || *this > other; }

    // "yyyy-mm-dd hh:mm:ss"; the empty value gives "0000-00-00 00:00:00".
    CString FormatSql() const;
    // The date in the display form, a blank and the time of day ("09:30 Uhr").
    CString FormatDisplay() const;

    // yyyy-mm-dd, yyyy-mm-dd hh:mm or yyyy-mm-dd hh:mm:ss by position; other lengths leave
    // the value unchanged; a result that is not valid is cleared.
    void SetFromFixedText(const CString& text);
    // yyyy-mm-dd, optionally followed by a blank and hh, hh:mm or hh:mm:ss; cleared first.
    void Parse(const CString& text);

    // The local calendar fields of a C time value; when it cannot be converted the date
    // is 0 and hour, minute and second are -1.
    void SetFromTime(std::time_t moment);
    // The two 32-bit words of the record archive: day, month and year in bits 0-7, 8-15 and
    // 16-31 of the first, hour, minute and second likewise in the second (a word 0 gives
    // zero fields). Impossible fields are kept as stored, so that IsValid then says false.
    void SetPacked(uint32_t dateWord, uint32_t timeWord);
    uint32_t GetPackedDate() const;
    uint32_t GetPackedTime() const;

    void SetNow();
    // The current date and time in UTC.
    void SetNowUtc();

    // Moves the value forward (or, for a negative amount, back).
    void AddMinutes(int minutes);
    void SubtractTime(int days, int minutes, int seconds);

    // The date part through CDate::Set (empty when refused).
    CDate GetDate() const;
    // Converts the value, taken as UTC, to local time; false (unchanged) when it is empty,
    // out of range or outside 1970-3000.
    bool UtcToLocal();

private:
    void ApplyDays(long long days);
    void SetFromCalendar(const std::tm& fields);

    int m_day = 0;
    int m_month = 0;
    int m_year = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};

// Local time minus UTC in minutes, taken from the zone rules at each call, so that a
// change to or from summer time shows at once.
int GetUtcOffsetMinutes();
// The same for a given moment.
int GetUtcOffsetMinutes(std::time_t moment);
