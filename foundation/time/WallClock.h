#pragma once
// The computer's clock as the calendar code reads it (seconds since 1970, UTC). The only
// source of "today" and "now"; tests may put a fixed moment in its place.
#include <ctime>

std::time_t WallClockNow();

// Replaces the clock; nullptr restores the computer's. For tests only.
void SetWallClockForTesting(std::time_t (*clock)());

// The local calendar fields of a moment; false when the C library cannot convert it.
bool ToLocalCalendar(std::time_t moment, std::tm& fields);
