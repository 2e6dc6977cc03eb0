#pragma once
// The running cycle of a device as its tile shows it, on the 64-bit tick count (GetTickCount64):
// a 32-bit tick wraps after 49.7 days, and elapsed milliseconds x 1000 overflow 32 bits after
// about 36 minutes of a cycle.
#include "platform/WinTypes.h"

// Share of the cycle that has passed, in per mille, for the tile's progress bar: 0 when no cycle
// runs (the channel is off, or it has no start tick); otherwise 1 to 1000, so that the bar shows
// from the first second; 1000 for a cycle of no length.
int CycleProgress(bool running, ULONGLONG startTick, ULONGLONG cycleSeconds, ULONGLONG now);

// Whole seconds until the deadline, at least 1 while it lies ahead; 0 once it has passed.
int RemainingSeconds(ULONGLONG deadline, ULONGLONG now);
