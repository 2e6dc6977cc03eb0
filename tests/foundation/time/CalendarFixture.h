#pragma once
// A fixed "now" and a chosen time zone for calendar tests; both are restored afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/translation/RegionalSettings.h"
#include "foundation/time/WallClock.h"

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetZone("UTC0");
        SetNowUtc(2031, 6, 15, 12, 0, 0);
        SetWallClockForTesting(&FixedNow);
        SetDateFormatIndex(0);
    }
    void TearDown() override
    {
        SetWallClockForTesting(nullptr);
        SetDateFormatIndex(0);
        unsetenv("TZ");
        tzset();
    }

    static void SetZone(const char* posixZone)
    {
        setenv("TZ", posixZone, 1);
        tzset();
    }
    static void SetNowUtc(int year, int month, int day, int hour, int minute, int second)
    {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        s_now = timegm(&fields);
    }
    static void AdvanceClock(std::time_t seconds) { s_now += seconds; }

private:
    static std::time_t FixedNow() { return s_now; }
    static inline std::time_t s_now = 0;
};

// Central European time with its summer time rules, written out so that no zone database
// is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";
