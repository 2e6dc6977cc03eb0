#pragma once
// The staff's list of uses the terminal could not write into a member's usage record (the
// record was locked by another terminal past the store's retries, or the store failed): the
// device ran or the drink was served, but the record does not show it, so the free uses it
// counts may be too many. One line per use is appended to "vek_uses_unrecorded.txt" in the data
// folder (StaffList.h):
//
//   2024-05-01 10:15:00<TAB>member=17<TAB>channel=3<TAB>fee=250
//   2024-05-01 10:16:00<TAB>member=17<TAB>drink<TAB>fee=0
//
// (local time; channel 1-8; fee in cents). Any thread.
#include "platform/WinTypes.h"

inline constexpr const char* kUnrecordedUsesFileName = "vek_uses_unrecorded.txt";
inline constexpr int kDrinkUse = -1;  // in place of a channel index

// channel: 0-7, or kDrinkUse. False when the list cannot be written.
bool LogUnrecordedUse(DWORD memberId, int channel, int fee);
