#pragma once
// The monotonic millisecond clock behind GetTickCount64 and Sleep. Deadlines use the 64-bit
// count: the 32-bit GetTickCount wraps after 49.7 days, and a terminal runs longer.
// Tests install their own clock (see ManualClock.h) for the whole process.
#include "platform/WinTypes.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual ULONGLONG NowMs() = 0;
    virtual void SleepMs(DWORD ms) = 0;
};

// nullptr restores the system clock. The installed clock must outlive every caller;
// install it before threads that read the clock start.
void SetClock(Clock* clock);
Clock& GetClock();

// Installs a clock for the life of the object, then restores the one before.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

} // namespace platform

ULONGLONG GetTickCount64();
// The low 32 bits of GetTickCount64; compare such values only by unsigned difference.
DWORD GetTickCount();
void Sleep(DWORD ms);
