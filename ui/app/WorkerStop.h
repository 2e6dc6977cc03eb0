#pragma once
// The bounded stop of a framework worker, described by two flags that owner and worker share: the
// owner sets stop, the worker clears running when it ends. When the worker runs, StopWorker sets
// stop and waits while running stays set, at most boundMs from the start, looking every 50 ms
// (Sleep, so a test clock moves through it). When the worker ended, stop is cleared again; when
// not, it stays set and the caller goes on: the worker must then hold its flags (and all it reads)
// itself, as the cloud bar's shared record does. Waits without the UI loop; owner's thread.
#include <atomic>

#include "platform/WinTypes.h"

inline constexpr DWORD kWorkerStopBoundMs = 5000;
inline constexpr DWORD kWorkerStopStepMs = 50;

void StopWorker(std::atomic<bool>& stop, const std::atomic<bool>& running, DWORD boundMs = kWorkerStopBoundMs);
