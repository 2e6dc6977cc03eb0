/*
 * Connects a TcpSocket to real loopback listeners of both address families, then checks that text
 * which is no numeric address is refused with EINVAL.
 */
#include "data/net/TcpSocket.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "tests/support/LoopbackSockets.h"

namespace {

TEST(TcpSocket, ConnectsToIpv4AndIpv6AddressesAndRefusesOtherText)
{
    for (const auto& [family, address] : {std::pair<int, const char*> {AF_INET, "127.0.0.1"}, {AF_INET6, "::1"}}) {
        SCOPED_TRACE(address);
        int port = 0;
        const int listener = ListenOnLoopback(port, family);
        // A machine without IPv6 skips that pass; a missing IPv4 listener fails the test below.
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
    // "localhost" is refused as well: ConnectAddress looks up no names.
    for (const char* text : {"::1x", "127.0.0.256", "localhost", ""}) {
        EXPECT_FALSE(socket.ConnectAddress(text, 80)) << text;
        EXPECT_EQ(socket.GetLastError(), EINVAL) << text;
    }
}

} // namespace
