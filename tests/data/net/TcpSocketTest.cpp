#include "data/net/TcpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// A socket listening on a free port of the loopback address of the family; -1 without one.
int Listen(int family, int& port)
{
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage address {};
    socklen_t length;
    if (family == AF_INET6) {
        auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&address);
        ipv6->sin6_family = AF_INET6;
        ipv6->sin6_addr = in6addr_loopback;
        length = sizeof *ipv6;
    } else {
        auto* ipv4 = reinterpret_cast<sockaddr_in*>(&address);
        ipv4->sin_family = AF_INET;
        ipv4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *ipv4;
    }
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 2) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                    : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    return fd;
}

TEST(TcpSocket, ConnectsToIpv4AndIpv6AddressesAndRefusesOtherText)
{
    for (const auto& [family, address] : {std::pair<int, const char*> {AF_INET, "127.0.0.1"}, {AF_INET6, "::1"}}) {
        SCOPED_TRACE(address);
        int port = 0;
        const int listener = Listen(family, port);
        if (listener < 0 && family == AF_INET6) {
            GTEST_LOG_(INFO) << "no IPv6 loopback here";
            continue;
        }
        ASSERT_GE(listener, 0);
        TcpSocket socket;
        EXPECT_TRUE(socket.ConnectAddress(address, port)) << socket.GetErrorText().GetString();
        EXPECT_TRUE(socket.IsOpen());
        close(listener);
    }
    TcpSocket socket;
    for (const char* text : {"::1x", "127.0.0.256", "localhost", ""}) {
        EXPECT_FALSE(socket.ConnectAddress(text, 80)) << text;
        EXPECT_EQ(socket.GetLastError(), EINVAL) << text;
    }
}

} // namespace
