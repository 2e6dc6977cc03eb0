#pragma once
// The web API's reconnect thread: after a request could not reach the member service it tries
// every 30 s until the service is back, then posts WM_COMMAND kApiReconnectedCommand to the main
// window (through the platform's UI seam) and ends; the main frame then hides its offline notice.
// With a session it pings the API; without one (the service was away when the terminal
// started) it logs in with the stored account, so the thread only ends once a session exists.
//
// One thread at a time. Start and Stop may be called from any thread; the thread's first try
// comes at once unless the previous run's next try is still ahead.
#include "platform/WinTypes.h"

inline constexpr UINT kApiReconnectedCommand = 32806;
inline constexpr DWORD kApiPingIntervalMs = 30000;

// Nothing when the thread runs already.
void StartApiPingThread();
// Asks the thread to end and waits at most 1000 ms for it; a try under way is aborted.
void StopApiPingThread();
bool IsApiPingThreadRunning();
