/*
 * A detached thread resolves the name while the caller waits in short slices. Both share one
 * record: the worker fills it under the mutex and signals, and the caller reads it under the same
 * mutex. Numeric and empty hosts are answered without a thread.
 */
#include "data/http/HostLookup.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "data/net/HostAddresses.h"

namespace {

constexpr auto kStopPoll = std::chrono::milliseconds(50);

struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool found = false;
    std::vector<std::string> addresses;
};

void Resolve(const std::string& host, Lookup& lookup)
{
    // The slow call runs before the lock is taken, so the waiting caller can still wake and check
    // its deadline.
    std::vector<std::string> all = AddressesOfHost(host);
    std::lock_guard<std::mutex> lock(lookup.mutex);
    lookup.addresses = std::move(all);
    lookup.found = !lookup.addresses.empty();
    lookup.done = true;
    lookup.finished.notify_all();
}

} // namespace

HostLookupResult LookUpHost(const std::string& host, std::vector<std::string>& addresses,
                            std::chrono::steady_clock::time_point deadline, const std::function<bool()>& stop)
{
    addresses.clear();
    if (IsNumericAddress(host)) {
        addresses.push_back(host);
        return HostLookupResult::Found;
    }
    if (host.empty())
        return HostLookupResult::NotFound;
    // Shared ownership keeps the record alive for the worker after the caller has timed out or
    // aborted.
    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host] { Resolve(host, *lookup); }).detach();
    } catch (const std::system_error&) {
        Resolve(host, *lookup);  // no thread to be had: wait for the lookup itself
    }
    std::unique_lock<std::mutex> lock(lookup->mutex);
    for (;;) {
        if (lookup->done) {
            addresses = std::move(lookup->addresses);
            return lookup->found ? HostLookupResult::Found : HostLookupResult::NotFound;
        }
        if (stop && stop())
            return HostLookupResult::Aborted;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return HostLookupResult::TimedOut;
        // With 20 ms left the wait is 20 ms, not 50. A spurious wake-up only repeats the checks,
        // where a finished result comes before a passed deadline.
        lookup->finished.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kStopPoll, deadline - now));
    }
}
