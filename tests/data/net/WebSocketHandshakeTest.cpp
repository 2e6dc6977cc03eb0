/*
 * Checks both halves of the client's opening handshake: the key and request it sends, and the test
 * it puts the server's answer to. The accept value ties the two together, since an answer counts
 * only when it carries the value computed from the key that was sent. The fixed pair below makes
 * that value known in advance.
 */
#include "data/net/WebSocketHandshake.h"

#include <gtest/gtest.h>

#include "data/net/WebSocketUrl.h"

namespace {

// The sample of RFC 6455 section 1.3.
constexpr const char* kKey = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr const char* kAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

TEST(WebSocketHandshake, AcceptValueIsTheSha1OfKeyAndGuid)
{
    EXPECT_EQ(WebSocketAcceptFor(kKey), kAccept);
    const CString key = NewWebSocketKey();
    // Base64 turns 16 bytes into five full groups of four characters and one padded group: 24.
    EXPECT_EQ(key.GetLength(), 24);  // 16 bytes
    EXPECT_NE(key, NewWebSocketKey());
}

TEST(WebSocketHandshake, OnlyAnAnswerWithTheKeysAcceptIsTaken)
{
    // Field names match in any case, but the accept value does not, because case carries meaning
    // in Base64. "1010" makes sure that the status is compared as a whole and not by its first
    // three digits. The heads come without the closing empty line.
    const struct {
        const char* what;
        const char* head;
        bool accepted;
    } cases[] = {
        {"answer of the RFC",
         "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=",
         true},
        {"name in any case, blanks around the value",
         "HTTP/1.1 101\r\nsec-websocket-accept:  s3pPLMBiTxaQ9kYGzzhZRbK+xOo= ", true},
        {"LF alone", "HTTP/1.1 101 OK\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", true},
        {"no accept", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket", false},
        {"accept of another key", "HTTP/1.1 101 x\r\nSec-WebSocket-Accept: HSmrc0sMlYUkAGmm5OPpG2HaGWk=", false},
        {"the key itself", "HTTP/1.1 101 x\r\nSec-WebSocket-Accept: dGhlIHNhbXBsZSBub25jZQ==", false},
        {"accept in another case", "HTTP/1.1 101 x\r\nSec-WebSocket-Accept: S3PPLMBITXAQ9KYGZZHZRBK+XOO=", false},
        {"status 200", "HTTP/1.1 200 OK\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", false},
        {"status 1010", "HTTP/1.1 1010 x\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", false},
        {"no HTTP", "ICY 101 x\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", false},
        {"a line that is no field", "HTTP/1.1 101 x\r\nSec-WebSocket-Accept s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptedHandshake(c.head, kKey), c.accepted) << c.what;
}

TEST(WebSocketHandshake, RequestNamesThePortOnlyWhenNotDefault)
{
    WebSocketUrl url;
    url.Parse("ws://live.test/wss");
    // The whole text is compared, so the order of the fields and the empty line at the end are
    // fixed too.
    EXPECT_EQ(BuildWebSocketRequest(url, "a2V5a2V5a2V5a2V5a2V5YQ=="),
              "GET /wss HTTP/1.1\r\n"
              "Host: live.test\r\n"
              "Upgrade: websocket\r\n"
              "Connection: Upgrade\r\n"
              "Sec-WebSocket-Key: a2V5a2V5a2V5a2V5a2V5YQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n"
              "\r\n");
    // The default depends on the scheme: 80 is left out for "ws" but has to be named for "wss",
    // whose default is 443. An empty path becomes "/".
    const struct {
        const char* url;
        const char* start;
    } cases[] = {
        {"ws://live.test:8765/", "GET / HTTP/1.1\r\nHost: live.test:8765\r\n"},
        {"wss://live.test", "GET / HTTP/1.1\r\nHost: live.test\r\n"},
        {"wss://live.test:80", "GET / HTTP/1.1\r\nHost: live.test:80\r\n"},
    };
    for (const auto& c : cases) {
        url.Parse(c.url);
        // Position 0 means that the request begins with this text; the fields after it are not
        // looked at here.
        EXPECT_EQ(BuildWebSocketRequest(url, "k").Find(c.start), 0) << c.url;
    }
}

} // namespace
