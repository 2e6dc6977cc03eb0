/*
 * Checks how a web-socket address is split into host, port, path and scheme, and how its host is
 * resolved to a numeric address. Parse fills the parts and Resolve works on them, so each Resolve
 * here follows a Parse.
 */
#include "data/net/WebSocketUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(WebSocketUrl, ParsesHostPortAndPath)
{
    // Blanks around the text are dropped and letters become lower case. The last "/" after the
    // scheme starts the path, so "host/a/b" has the host "host/a". A missing or empty port gives
    // the scheme's default, and ToText writes it out.
    const struct {
        const char* url;
        const char* host;
        int port;
        const char* path;
        const char* text;
        bool secure = false;
    } cases[] = {
        {"  ws://Live.Example.COM:8080/WSS ", "live.example.com", 8080, "wss", "ws://live.example.com:8080/wss"},
        {"ws://host/", "host", 80, "", "ws://host:80"},
        {"plainhost", "plainhost", 80, "", "ws://plainhost:80"},
        {"ws://host:/wss", "host", 80, "wss", "ws://host:80/wss"},
        {"ws://host/a/b", "host/a", 80, "b", "ws://host/a:80/b"},
        {"WSS://Drive.Example", "drive.example", 443, "", "wss://drive.example:443", true},
        {"wss://drive.example:8443/live", "drive.example", 8443, "live", "wss://drive.example:8443/live", true},
        {"wss://drive.example:", "drive.example", 443, "", "wss://drive.example:443", true},
    };
    for (const auto& c : cases) {
        WebSocketUrl url;
        ASSERT_TRUE(url.Parse(c.url));
        EXPECT_EQ(url.GetHost(), c.host) << c.url;
        EXPECT_EQ(url.GetPort(), c.port) << c.url;
        EXPECT_EQ(url.GetPath(), c.path) << c.url;
        EXPECT_EQ(url.ToText(), c.text) << c.url;
        EXPECT_EQ(url.IsSecure(), c.secure) << c.url;
    }
}

TEST(WebSocketUrl, ResolvesPreferringIpv4)
{
    WebSocketUrl url;
    // The port plays no part in the lookup; nothing needs to listen there.
    url.Parse("ws://localhost:9/wss");
    ASSERT_TRUE(url.Resolve());
    EXPECT_EQ(url.GetAddress(), "127.0.0.1");
    EXPECT_FALSE(url.IsIpv6());

    // An address with only an IPv6 form; the port comes after the last ":" of the text.
    url.Parse("ws://::1:9/wss");
    ASSERT_TRUE(url.Resolve());
    EXPECT_EQ(url.GetAddress(), "::1");
    EXPECT_TRUE(url.IsIpv6());

    // A new parse forgets the address.
    url.Parse("");
    EXPECT_TRUE(url.GetAddress().IsEmpty());
    // Without a host there is nothing to resolve.
    EXPECT_FALSE(url.Resolve());
}

} // namespace
