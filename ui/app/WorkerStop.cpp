/*
 * Asks a worker to end through a shared flag and waits for it within a bound.
 */
#include "ui/app/WorkerStop.h"

#include "platform/Clock.h"

void StopWorker(std::atomic<bool>& stop, const std::atomic<bool>& running, DWORD boundMs)
{
    if (!running) return;
    stop = true;
    const ULONGLONG start = GetTickCount64();
    while (running && GetTickCount64() - start < boundMs) Sleep(kWorkerStopStepMs);
    if (!running) stop = false;
}
