/*
 * Checks how a time of day is read from typed text, refused, formatted and ordered. An hour of -1
 * with minute 0 stands for "not set".
 */
#include <gtest/gtest.h>

#include "foundation/time/CTimeOfDay.h"

TEST(CTimeOfDay, ParseReadsLooseForms)
{
    // Without a separator the last two of three or four digits are the minutes, so "930" is 9:30,
    // while a lone "9" is an hour.
    struct Case { const char* text; int hour; int minute; } cases[] = {
        {"930", 9, 30}, {"0930", 9, 30}, {"9", 9, 0}, {"9.30", 9, 30}, {"7:5", 7, 5}, {"23:59", 23, 59},
        {"", -1, 0}, {"-1:0", -1, 0}, {"00:00", 0, 0},
    };
    for (const auto& c : cases) {
        CTimeOfDay time;
        time.Set(12, 12);
        EXPECT_TRUE(time.Parse(c.text)) << c.text;
        EXPECT_EQ(time.GetHour(), c.hour) << c.text;
        EXPECT_EQ(time.GetMinute(), c.minute) << c.text;
    }
}

TEST(CTimeOfDay, RefusedTextsLeaveTheTime)
{
    for (const char* text : {"24:00", "12345", "12:60", "-1", "-1:5", "9:-1", "2400"}) {
        CTimeOfDay time;
        // A valid start time shows that a refused text changes neither field.
        time.Set(8, 15);
        EXPECT_FALSE(time.Parse(text)) << text;
        EXPECT_EQ(time.GetHour(), 8) << text;
        EXPECT_EQ(time.GetMinute(), 15) << text;
    }
}

TEST(CTimeOfDay, FormatAndOrder)
{
    CTimeOfDay morning, unset, midnight;
    morning.Set(9, 5);
    midnight.Set(0, 0);
    EXPECT_EQ(morning.Format(), "09:05 Uhr");
    EXPECT_EQ(unset.Format(), "");
    // Unset sorts before midnight.
    EXPECT_TRUE(unset < midnight);
    EXPECT_TRUE(morning > midnight);
    EXPECT_FALSE(morning < morning);
    EXPECT_FALSE(morning.Set(9, 60));
    EXPECT_FALSE(morning.Set(-1, 5));
}
