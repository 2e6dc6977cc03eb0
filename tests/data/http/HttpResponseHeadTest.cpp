#include "data/http/HttpResponseHead.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpResponseHead, StatusLineAndFields)
{
    HttpResponseHead head;
    ASSERT_TRUE(ParseHttpResponseHead("HTTP/1.1 101 Switching Protocols\r\nUpgrade:websocket\r\n"
                                      "X-Empty:\r\nupgrade: again \t\r\nX-Colon: a:b",
                                      head));
    EXPECT_EQ(head.status, 101);
    EXPECT_EQ(head.reason, "Switching Protocols");
    ASSERT_EQ(head.fields.size(), 4u);
    EXPECT_EQ(head.Field("UPGRADE"), "websocket") << "the first of that name, in any case";
    EXPECT_TRUE(head.HasField("x-empty"));
    EXPECT_EQ(head.Field("X-Empty"), "");
    EXPECT_EQ(head.Field("X-Colon"), "a:b");
    EXPECT_FALSE(head.HasField("Location"));
    EXPECT_EQ(head.Field("Location"), "");

    ASSERT_TRUE(ParseHttpResponseHead("HTTP/1.0 404", head));
    EXPECT_EQ(head.status, 404);
    EXPECT_EQ(head.reason, "");
    EXPECT_TRUE(head.fields.empty()) << "a new head forgets the old one";
}

TEST(HttpResponseHead, MalformedHeadsAreRefusedWhole)
{
    const char* heads[] = {
        "", "HTTP/1.1", "HTTP/1.1 20", "HTTP/1.1 2000", "HTTP/1.1 abc OK", "HTTP/11 200 OK", "http/1.1 200 OK",
        " HTTP/1.1 200 OK", "HTTP/1.1 200 OK\r\nno colon", "HTTP/1.1 200 OK\r\n: no name",
        "HTTP/1.1 200 OK\r\nBad Name: x", "HTTP/1.1 200 OK\r\n folded: line",
    };
    for (const char* text : heads) {
        HttpResponseHead head;
        head.status = 7;
        EXPECT_FALSE(ParseHttpResponseHead(text, head)) << text;
        EXPECT_EQ(head.status, 0) << text;
        EXPECT_TRUE(head.fields.empty()) << text;
    }
    HttpResponseHead head;
    EXPECT_FALSE(ParseHttpResponseHead(std::string_view("HTTP/1.1 200 OK\r\nA: b\0c", 22), head)) << "a zero byte";
}

} // namespace
