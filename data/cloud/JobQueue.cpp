/*
 * Asks a running job to stop and polls its busy flag until it drops or time runs out.
 */
#include "data/cloud/JobQueue.h"

#include "platform/Clock.h"

void JobQueue::StopAndWait()
{
    if (!busy.load()) return;
    stop.store(true);
    const ULONGLONG start = ::GetTickCount64();
    while (busy.load() && ::GetTickCount64() - start < kStopWaitMs) ::Sleep(kStopStepMs);
    // After a timeout the flag stays set, so a job still running can see it later.
    if (!busy.load()) stop.store(false);
}

JobQueue& GetJobQueue()
{
    static JobQueue queue;
    return queue;
}
