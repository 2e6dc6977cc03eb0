#pragma once
// A calendar day. Plain value: copy freely, no locking.
//
// The calendar has a leap day in every year divisible by 4 (no century rule). The stored
// day may exceed its month's length (31.02 after stepping months back from 31.03); every
// reader of the day goes through GetDay, which clamps it.
#include "platform/CString.h"

class CDate {
public:
    CDate() = default;
    // A value above 10000000 with month and year 0 is read as yyyymmdd and stored unchecked;
    // otherwise Set(day, month, year), leaving the date empty when Set refuses.
    CDate(int dayOrPacked, int month, int year);
    // The copy gets the clamped day.
    CDate(const CDate& other);
    CDate& operator=(const CDate& other) = default;

    // Clamps a day beyond the month's length, maps two-digit years (0-50 to 20xx, 51-99 to
    // 19xx) and refuses (unchanged, false) a day outside 1-31, a month outside 1-12 or a
    // year outside 0-2100.
    bool Set(int day, int month, int year);
    // Stores the values as they are when day 1-31, month 1-12 and year 1-2999; else empty.
    void SetChecked(int day, int month, int year);
    void SetToday();
    void Clear() { m_day = m_month = m_year = 0; }

    bool IsEmpty() const { return m_day <= 0; }
    int GetDay() const;
    int GetMonth() const { return m_month; }
    int GetYear() const { return m_year; }

    bool operator==(const CDate& other) const;
    bool operator<(const CDate& other) const;
    bool operator>(const CDate& other) const { return other < *this; }
    bool operator>=(const CDate& other) const { return !(*this < other); }
    bool operator<=(const CDate& other) const { return *this < other || *this == other; }

    // Day arithmetic on a non-empty date; an empty date stays empty.
    CDate& AddDays(int days);
    CDate& SubtractDays(int days);
    void AddPeriod(int days, int months, int years);
    void SubtractPeriod(int days, int months, int years);
    // Days from an earlier date to this one (negative when other is later).
    int DaysFrom(const CDate& other) const;
    // Whole months between the two dates, in either order.
    int MonthsBetween(const CDate& other) const;
    // 0 Monday to 6 Sunday; -1 for the empty date; 0 for years before 1900.
    int GetWeekday() const;
    // yyyymmdd of the stored day; 0 for the empty date.
    int ToPacked() const;

    // The form chosen by DateFormatIndex; the empty text for the empty date.
    CString Format() const;
    // dd.mm.yyyy whatever the display form: the form dates are stored in.
    CString FormatGerman() const;

    // A date typed by staff, in the order of DateFormatIndex, in many loose forms.
    bool Parse(const CString& text);
    bool ParseByFormat(const CString& text);
    // day.month.year, missing parts from today: the reader of stored dates.
    bool ParseDotted(const CString& text);
    // yyyymmdd or year-month-day; clears the date when the text is neither.
    void ParseIsoText(const CString& text);
    // yyyymmdd, yyyy-mm-dd or yyyy-mm-dd hh:mm:ss at fixed positions (server texts).
    void ParseIso(const CString& text);

    static bool IsLeapYear(int year);
    // 28-31; 31 for a month outside 1-12.
    static int MonthLength(int month, int year);

private:
    // Days since a fixed origin; exact for this calendar in both directions.
    static long long Serial(int day, int month, int year);
    void SetFromSerial(long long serial);
    bool SetInRange(int day, int month, int year);
    void ShiftMonths(long long months);

    int m_day = 0;
    int m_month = 0;
    int m_year = 0;
};
