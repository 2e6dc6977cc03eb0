/*
 * Turns a host name into numeric address texts with getaddrinfo; numeric input is returned without
 * a lookup.
 */
#include "data/net/HostAddresses.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>

bool IsNumericAddress(const std::string& text)
{
    // 16 bytes fit the longer of the two forms, IPv6; only the parse result counts.
    unsigned char address[16];
    return inet_pton(AF_INET, text.c_str(), address) == 1 || inet_pton(AF_INET6, text.c_str(), address) == 1;
}

std::vector<std::string> AddressesOfHost(const std::string& host)
{
    if (host.empty())
        return {};
    if (IsNumericAddress(host))
        return {host};
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo would list each address once for every type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0)
        return {};
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6;
    // One buffer serves all entries, as emplace_back copies the text out before the next one
    // overwrites it.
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
    std::vector<std::string> all;
    // The resolver's order is kept within each family, and repeats are dropped.
    for (auto* family : {&ipv4, &ipv6})
        for (std::string& address : *family)
            if (std::find(all.begin(), all.end(), address) == all.end())
                all.push_back(std::move(address));
    return all;
}
