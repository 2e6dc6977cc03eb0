// The web API's wire forms without a server: reply parsing, escaped values, the login key.
#include <gtest/gtest.h>

#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiResult.h"
#include "devices/webapi/ApiValues.h"

namespace {

TEST(ApiReply, TableReplyGivesHeaderRowsAndServerTime)
{
    ApiResult result;
    // The escaped ";" in the second item is decoded after the row has been split into fields, so
    // it ends up inside the name instead of starting a third field. The "names", "item" and "now"
    // lines do not become header fields, which leaves "result" as the only one.
    ASSERT_TRUE(ParseApiReply("result=1\nnames=id;name\nitem=7;Gold\nitem=8;Sil\\x3bber\nnow=2024-05-01 10:20:30\n", result));
    EXPECT_EQ(result.m_header.GetString("result"), "1");
    EXPECT_EQ(result.m_header.GetFieldCount(), 1);
    ASSERT_EQ(result.m_rows.GetCount(), 2);
    EXPECT_EQ(result.m_rows.GetRow(0).GetLong("id"), 7);
    EXPECT_EQ(result.m_rows.GetRow(0).GetString("name"), "Gold");
    EXPECT_EQ(result.m_rows.GetRow(1).GetString("name"), "Sil;ber");
    EXPECT_EQ(result.m_rows.m_serverTime.FormatSql(), "2024-05-01 10:20:30");
}

TEST(ApiReply, LineRules)
{
    ApiResult result;
    // The first two lines, one without a name and one without "=", are dropped. "ITEM" and "Now"
    // work in any case, whereas "NAMES" is kept as a plain header field, so the row takes its
    // single field "x" from the lower-case line.
    ParseApiReply("=skipped\nno equals\nNAMES=a;b\nnames=x\nITEM=1\nurl=https://h/p?a=b&c=d\nids=1,2\r\nNow=2024-01-02\n"
                  "result=1",
                  result);
    const CSqlItem& header = result.m_header;
    EXPECT_FALSE(header.HasField(""));
    EXPECT_EQ(header.GetString("NAMES"), "a;b");           // only "names" in lower case lists fields
    EXPECT_EQ(header.GetString("url"), "https://h/p?a=b&c=d");  // cut at the first "=" only
    EXPECT_EQ(header.GetString("ids"), "1,2");             // the CR before the LF goes
    EXPECT_EQ(header.GetString("result"), "1");            // the last line needs no LF
    ASSERT_EQ(result.m_rows.GetCount(), 1);
    EXPECT_EQ(result.m_rows.GetRow(0).GetString("x"), "1");
    EXPECT_EQ(result.m_rows.m_serverTime.FormatSql(), "2024-01-02 00:00:00");
}

TEST(ApiReply, LinesEndedByCrLfKeepNoCr)
{
    // The second reply has two CRs before one LF and ends in a CR with no LF: the url keeps one CR
    // and the name keeps its own.
    const struct {
        const char* reply;
        const char* url;
        const char* name;  // the last field of the row
    } cases[] = {
        {"result=1\r\nurl=https://h/api\r\nnames=id;name\r\nitem=7;Gold\r\n", "https://h/api", "Gold"},
        {"result=1\nurl=https://h/api\r\r\nnames=id;name\nitem=7;Gold\r", "https://h/api\r", "Gold\r"},
        {"result=1\nurl=\r\nnames=id;name\nitem=7;\r\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ApiResult result;
        ASSERT_TRUE(ParseApiReply(c.reply, result));
        EXPECT_EQ(result.m_header.GetString("result"), "1");
        EXPECT_EQ(result.m_header.GetString("url"), c.url) << "one CR before each LF goes, no more";
        ASSERT_EQ(result.m_rows.GetCount(), 1);
        EXPECT_EQ(result.m_rows.GetRow(0).GetString("name"), c.name) << "a CR without LF after it stays";
    }
}

TEST(ApiReply, NewReplyReplacesEverything)
{
    // The same object takes both replies, so anything left over from the first would show up in
    // the checks after the second.
    ApiResult result;
    ASSERT_TRUE(ParseApiReply("result=1\nnames=id\nitem=5\nnow=2024-05-01 10:00:00\nurl=x", result));
    // Rows before any "names" carry no fields; no "result" makes the parse fail.
    EXPECT_FALSE(ParseApiReply("item=9;Gold\ncount=1", result));
    // The parse failed, but the object still holds the new reply: the old url and server time are
    // gone, and the new count and row are there.
    EXPECT_FALSE(result.m_header.HasField("url"));
    EXPECT_EQ(result.m_header.GetString("count"), "1");
    ASSERT_EQ(result.m_rows.GetCount(), 1);
    EXPECT_EQ(result.m_rows.GetRow(0).GetFieldCount(), 0);
    EXPECT_TRUE(result.m_rows.m_serverTime.IsEmpty());
}

TEST(ApiValues, EscapedFormKeepsEachValueOnOneLine)
{
    // A line is cut at its first "=", so that sign is written as "&#61;", while line breaks, tabs,
    // quotes and backslashes get a backslash form. Bytes above ASCII turn into a hex escape, and
    // ";" stays as it is.
    const struct {
        const char* plain;
        const char* escaped;
    } cases[] = {
        {"EUR", "EUR"},
        {"a=b", "a&#61;b"},
        {"Zeile 1\nZeile 2", "Zeile 1\\nZeile 2"},
        {"C:\\Bilder", "C:\\\\Bilder"},
        {"Getr\xe4nke", "Getr\\xe4nke"},
        {"\"x\"=1;\t", "\\\"x\\\"&#61;1;\\t"},
    };
    for (const auto& c : cases) {
        // Each pair is checked in both directions, so a change to one function that the other does
        // not follow fails here.
        EXPECT_EQ(EscapeApiValue(c.plain), c.escaped) << c.plain;
        EXPECT_EQ(UnescapeApiValue(c.escaped), c.plain) << c.escaped;
    }
}

TEST(ApiLoginKey, Md5OverMd5AndSaltOfTheAnsiBytes)
{
    EXPECT_EQ(MakeApiLoginKey("geheim"), "4fbfb21008768c84540e8e9bade7f7ba");
    // The literal is split before the "e" because that letter is a hex digit and would otherwise
    // be read as part of the escape. The bytes are the Windows-1252 form of the word; a UTF-8 form
    // would give another key.
    EXPECT_EQ(MakeApiLoginKey("Gr\xfc\xdf" "e"), "f31060b4c84d00307c75cb0cb380bd31");
    EXPECT_EQ(MakeApiLoginKey(""), "8cddf22058a1ea16f523b0d74b68cc67");
}

} // namespace
