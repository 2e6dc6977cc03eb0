#pragma once
// The cloud drive's process-wide job record: a busy flag while a job of the drive runs, a stop flag
// the job reads, and the names of the files queued. Built on first use. The program's shut-down
// waits on it (StopAndWait); nothing of the drive runs jobs yet, so it stays idle.
#include <atomic>
#include <mutex>

#include "platform/Collections.h"

class JobQueue {
public:
    static constexpr unsigned kStopWaitMs = 10000;
    static constexpr unsigned kStopStepMs = 200;

    std::atomic<bool> busy{false};
    std::atomic<bool> stop{false};
    std::mutex lock;  // guards names
    CStringArray names;

    // When busy: sets the stop flag and waits up to 10000 ms, in 200 ms sleeps, for busy to drop;
    // the stop flag is cleared only when it dropped. Returns at once when idle.
    void StopAndWait();
};

JobQueue& GetJobQueue();
