#include "data/http/HttpUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpUrl, LocationsAreResolvedAgainstTheRequestsUrl)
{
    const char* base = "https://api.example.com:8443/v1/members/find?card=12";
    const struct {
        const char* location;
        const char* url;
    } cases[] = {
        {"http://other.org/x?y=1", "http://other.org/x?y=1"},
        {"HTTPS://Other.org", "HTTPS://Other.org"},
        {"//cdn.example.com/a/b", "https://cdn.example.com/a/b"},
        {"/login?next=/v1", "https://api.example.com:8443/login?next=/v1"},
        {"list", "https://api.example.com:8443/v1/members/list"},
        {"./list?page=2", "https://api.example.com:8443/v1/members/list?page=2"},
        {"../../up", "https://api.example.com:8443/up"},
        {"../../../../above/root", "https://api.example.com:8443/above/root"},
        {"a/./b/../c", "https://api.example.com:8443/v1/members/a/c"},
        {"?card=13", "https://api.example.com:8443/v1/members/find?card=13"},
        {" /padded#fragment ", "https://api.example.com:8443/padded"},
        {"#only-a-fragment", "https://api.example.com:8443/v1/members/find?card=12"},
        {"ftp://files.example.com/x", "ftp://files.example.com/x"},  // left for the redirect rule to refuse
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveLocation(base, c.location), c.url) << c.location;
    EXPECT_EQ(ResolveLocation("http://host", "x"), "http://host/x");
    EXPECT_EQ(ResolveLocation("not a url", "/x"), "");
}

TEST(HttpUrl, AbsoluteUrlsGiveSchemeHostPortAndTarget)
{
    const struct {
        const char* text;
        bool valid;
        bool tls;
        const char* host;
        int port;
        const char* target;
    } cases[] = {
        {"https://Api.Example.com/v1?x=1#top", true, true, "Api.Example.com", 443, "/v1?x=1"},
        {"http://host:8080", true, false, "host", 8080, "/"},
        {"http://host?q", true, false, "host", 80, "/?q"},
        {"http://user:pw@host:1/", true, false, "host", 1, "/"},
        {"http://[::1]:8080/x", true, false, "::1", 8080, "/x"},
        {"http://host:0/", false, false, "", 0, ""},
        {"http://host:65536/", false, false, "", 0, ""},
        {"http://host:80x/", false, false, "", 0, ""},
        {"http://:80/", false, false, "", 0, ""},
        {"http://bad host/", false, false, "", 0, ""},
        {"ftp://host/", false, false, "", 0, ""},
        {"host/x", false, false, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HttpUrl url;
        ASSERT_EQ(ParseHttpUrl(c.text, url), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(url.tls, c.tls);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.target, c.target);
    }
    EXPECT_EQ(HostAndPort("::1", 443, true), "[::1]");
    EXPECT_EQ(HostAndPort("host", 8080, false), "host:8080");
    EXPECT_EQ(HostAndPort("host", 443, true, true), "host:443");
}

} // namespace
