#pragma once
// What the tests' small servers share: a listening socket on 127.0.0.1 and a wait that a stop
// flag ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>

// A socket listening on a free port of 127.0.0.1; port gets the port.
inline int ListenOnLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    listen(fd, 8);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Waits for the descriptor to become readable, looking at the stop flag every 50 ms; false once
// it is set or the wait fails.
inline bool WaitReadable(int fd, const std::atomic<bool>& stop)
{
    while (!stop) {
        pollfd entry {fd, POLLIN, 0};
        const int ready = poll(&entry, 1, 50);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}
