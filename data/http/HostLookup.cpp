#include "data/http/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0) {
        char text[INET6_ADDRSTRLEN] = {};
        for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET &&
                inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text))
                ipv4.emplace_back(text);
            else if (entry->ai_family == AF_INET6 &&
                     inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr, text, sizeof text))
                ipv6.emplace_back(text);
        }
        freeaddrinfo(list);
    }
    std::vector<std::string> all;
    for (auto* family : {&ipv4, &ipv6})
        for (std::string& address : *family)
            if (std::find(all.begin(), all.end(), address) == all.end())
                all.push_back(std::move(address));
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
    unsigned char numeric[16];
    if (inet_pton(AF_INET, host.c_str(), numeric) == 1 || inet_pton(AF_INET6, host.c_str(), numeric) == 1) {
        addresses.push_back(host);
        return HostLookupResult::Found;
    }
    if (host.empty())
        return HostLookupResult::NotFound;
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
        lookup->finished.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kStopPoll, deadline - now));
    }
}
