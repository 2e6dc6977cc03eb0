#pragma once
// Name resolution for the HTTP client that a thread's abort condition and the connect
// time-out can end: the lookup runs on a thread of its own, which finishes alone when nobody
// waits for it any more. Any thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

enum class HostLookupResult { Found, NotFound, TimedOut, Aborted };

// The host's addresses as numeric text, IPv4 ones first, then IPv6 ones, each once; a numeric
// address is its own answer without a lookup. Waits until deadline at most, looking at stop
// (may be empty) every 50 ms.
HostLookupResult LookUpHost(const std::string& host, std::vector<std::string>& addresses,
                            std::chrono::steady_clock::time_point deadline, const std::function<bool()>& stop);
