/*
 * Checks how the update learns of a newer version: the fetch over HTTP or TLS, the reading of the
 * name=value lines in the reply's body, and the comparison with the running version. A test puts a
 * reply into the server's folder and calls one of the query functions, and the next request gets
 * that reply. Results come back through a flag and output values. A version of -1 means that no
 * usable reply was had, while 0 means a page without a version line.
 */
#include "data/update/UpdateCheck.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "data/http/HttpSettings.h"
#include "data/update/InstallerSignature.h"
#include "data/update/UpdateHttp.h"
#include "data/update/VersionQuery.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "platform/profile/AppProfile.h"
#include "tests/data/update/UpdateServerFixture.h"

namespace {

std::string Page(const std::string& body) { return "<html><head></head><body>" + body + "</body></html>"; }

class UpdateCheckTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        // FindNewerVersion makes no request without a usable key, so every test starts with one.
        ASSERT_TRUE(ConfigureKey("maker"));
    }
};

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedOnlyWhenTheReplySaysSo)
{
    // In the row with bytes above 127 the literal is split after \xE4, since the 4 and 0 that
    // follow are hexadecimal digits and would be read into the escape. In the row with
    // "version=150=x" the number ends at the second equals sign.
    const struct {
        const char* name;
        std::string reply;
        bool offered;
        int version;
        int size;
    } cases[] = {
        {"140 against 132", Page("version=140\nsize=2048\nfile=other.exe\n"), true, 140, 2048},
        {"the own version", Page("version=132\nsize=2048\n"), false, 132, 2048},
        {"an older version", Page("version=131\n"), false, 131, 0},
        {"no version line", Page("size=2048\nfile=vekupd.exe\n"), false, 0, 2048},
        {"names in any case, CR LF lines", Page("VERSION=140\r\nSize=9\r\n"), true, 140, 9},
        {"a TAB inside the name", Page("ver\tsion=140\n"), true, 140, 0},
        {"bytes above 127 vanish", Page("version=1\xE4" "40\nsi\xFC" "ze=5\n"), true, 140, 5},
        {"lines without = and other names", Page("hello\nversion\nbuild=999\nversion=150=x\n"), true, 150, 0},
        {"tags in upper case", "<HTML><BODY>version=140\n</BODY></HTML>", false, -1, 0},
        {"no end tag", "<html><body>version=140\n", false, -1, 0},
        {"a negative version", Page("version=-5\n"), false, -5, 0},
        {"a size below 1 is not known", Page("version=140\nsize=-4096\n"), true, 140, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve("getversion.php", c.reply);
        // No row expects 7, so an output left untouched fails the comparison.
        int version = 7;
        int size = 7;
        EXPECT_EQ(FindNewerVersion(132, version, size), c.offered);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(size, c.size);
    }
    const auto requests = Requests();
    // One request for each row: none is repeated, and none is answered from an earlier reply.
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests.front(), "/getversion.php?pid=vek nubilo/1.0");
}

TEST_F(UpdateCheckTest, QueryVersionReadsTheRecordAndFailsWithoutAReply)
{
    Serve("getversion.php", Page("file=setup.exe\r\nsize=77\n"));
    VersionInfo info;
    ASSERT_TRUE(QueryVersion("vek", info));
    // A page without a version line is still a reply: the query succeeds and the number is 0.
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.installerSize, 77);
    // Lines are cut at the line feed alone, so the carriage return stays in the file name.
    EXPECT_EQ(info.installerFileName, "setup.exe\r");

    Serve("getversion.php", "no page at all");
    EXPECT_FALSE(QueryVersion("vek", info));
    // The record still held 77 from the reply before; a failed query clears it.
    EXPECT_EQ(info.installerSize, 0);

    server.Stop();
    int version = 0;
    int size = 0;
    EXPECT_FALSE(GetLatestVersion(version, size)) << "no server";
    // Started at 0, so -1 was written by the failed call.
    EXPECT_EQ(version, -1);
    EXPECT_EQ(size, 0);
}

TEST_F(UpdateCheckTest, WithoutAUsableKeyNoRequestIsMade)
{
    Serve("getversion.php", Page("version=140\n"));
    // No key at all, and a proper PEM frame around a text that doesn't decode.
    for (const char* key : {"", "-----BEGIN PUBLIC KEY-----\nnot base64\n-----END PUBLIC KEY-----\n"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(platform::GetAppProfile().WriteProfileString(kUpdateProfileSection, kInstallerKeyEntry, key));
        int version = 0;
        int size = 0;
        EXPECT_FALSE(FindNewerVersion(132, version, size));
        // The same value as for a failed query, although the server had 140 to offer.
        EXPECT_EQ(version, -1);
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(UpdateCheckTest, TheProgramFolderHereIsNoNetworkShare)
{
    EXPECT_FALSE(IsProgramOnNetworkShare());
}

TEST_F(UpdateCheckTest, HttpGetTextFailsOnAnErrorStatusAndOnAnOverlongReply)
{
    Serve("getversion.php", Page("version=140\n"));
    CString text;
    EXPECT_TRUE(HttpGetText(Host(), "getversion.php?pid=vek", text));
    // The whole page arrives, tags included; the body is not cut out at this level.
    EXPECT_EQ(text, Page("version=140\n"));

    EXPECT_FALSE(HttpGetText(Host(), "getversion.php?pid=vek&status=500", text)) << "an error page is no reply";
    EXPECT_FALSE(HttpGetText(Host(), "missing.php", text));

    // The tags add 39 bytes to the x's, 25 before and 14 after, so the reply is that much over the
    // bound.
    Serve("getversion.php", Page(std::string(kVersionReplyLimit, 'x')));
    EXPECT_FALSE(HttpGetText(Host(), "getversion.php", text));
    Serve("getversion.php", std::string(kVersionReplyLimit, 'x'));
    EXPECT_TRUE(HttpGetText(Host(), "getversion.php", text)) << "a reply of exactly the bound";

    // In turn port 0, a port above 65535, a letter after the digits, and a blank in the host name.
    for (const char* bad : {"127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:8x", "bad host"})
        EXPECT_FALSE(HttpGetText(bad, "getversion.php", text)) << bad;
}

TEST_F(UpdateCheckTest, TheQueryUsesTlsWhenTheHostSaysHttps)
{
    const CString tlsHost = StartTlsServer();
    ASSERT_FALSE(tlsHost.IsEmpty());
    Serve("getversion.php", Page("version=140\n"));
    // Replaces the plain address that SetUp stored. Both servers answer from the same folder, so
    // the reply above is there for this one too.
    CUniStammdaten().WriteGlobal(kMakerHostKey, tlsHost);
    int version = 0;
    int size = 0;
    EXPECT_TRUE(FindNewerVersion(132, version, size));

    SetHttpSettings(HttpSettings());  // the test CA is not trusted any more
    EXPECT_FALSE(FindNewerVersion(132, version, size));
    // Requests asks the plain server, so an empty list shows that a failed TLS query doesn't fall
    // back to plain HTTP.
    EXPECT_TRUE(Requests().empty()) << "nothing went to the plain server";
}

TEST_F(UpdateCheckTest, ProxiesOfTheEnvironmentAreIgnored)
{
    Serve("getversion.php", Page("version=140\n"));
    for (const char* name : {"no_proxy", "NO_PROXY"})
        unsetenv(name);
    setenv("http_proxy", "http://127.0.0.1:1", 1);  // nobody listens there
    int version = 0;
    int size = 0;
    const bool offered = FindNewerVersion(132, version, size);
    // The environment belongs to the whole process, so later tests would inherit the dead proxy.
    unsetenv("http_proxy");
    EXPECT_TRUE(offered);
}

} // namespace
