// A cloud table's cache file and the live changes of other clients.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/cloud/DriveLog.h"
#include "data/cloud/tables/XTable.h"
#include "data/cloud/tables/XTableArray.h"
#include "foundation/json/JsonMessages.h"
#include "foundation/text/TextHelpers.h"
#include "platform/Messages.h"
#include "tests/data/cloud/CloudDriveFixture.h"
#include "tests/data/cloud/tables/TableTestSupport.h"

namespace {

using table_test::Json;
using table_test::Names;
using table_test::RowText;
using table_test::ToBinary;

// Checks the two ways rows reach a table without a request for items: its binary cache file and
// the changes that other clients publish. The file tests write a file, put a stray row into the
// table and load, so that rows, time, return value and log show what the load replaced. The change
// tests apply JSON changes to a table directly, then through the live channel, where a change is
// posted as a message and applied by whoever takes it. The last test applies changes on one thread
// while another reads the rows.
class XTableFileTest : public CloudDriveTest {
protected:
    void SetUp() override
    {
        CloudDriveTest::SetUp();
        if (HasFatalFailure())
            return;
        // The file is not loaded here, as each test first has to write it; the table's name gives
        // the file name used below.
        table.SetName("kunden");
    }

    std::string CacheFile() const { return DataFile("kunden.bson"); }

    XTable table {&client};
};

TEST_F(XTableFileTest, TheCacheFileGivesTheRowsAndTheTime)
{
    const std::string content =
        ToBinary(Json("{\"time\":\"2026-03-14 09:26:53\",\"items\":{\"3\":{\"id\":3,\"name\":\"Anna\"},\"5\":{\"id\":5}}}"));
    // Reading ends with the root object, so trailing bytes do no harm. The space after \x09 also
    // ends the hex escape.
    WriteFile(CacheFile(), content + "\x09 what follows is not read");
    // This row marks the table as changed and must vanish: loading replaces the rows, does not
    // merge them, and clears the mark.
    table.MergeRow(Json("{\"id\":1}"));
    EXPECT_TRUE(table.LoadCacheFile());
    EXPECT_TRUE(table.IsOpen());
    EXPECT_FALSE(table.IsChanged());
    EXPECT_EQ(Names(table), "3,5");
    EXPECT_EQ(RowText(table, 3), "{\"id\":3,\"name\":\"Anna\"}");
    EXPECT_EQ(table.GetLastServerTime().FormatSql(), "2026-03-14 09:26:53");
    EXPECT_TRUE(std::filesystem::exists(CacheFile())) << "read, not removed";
}

TEST_F(XTableFileTest, AFileThatIsMissingOrEmptyOpensTheTableEmpty)
{
    // An empty file, one without "items" and one whose "items" has no members count alike as no
    // rows, not as damage.
    const std::vector<std::string> contents = {"", ToBinary(Json("{\"time\":\"2026-03-14 09:26:53\"}")),
                                               ToBinary(Json("{\"items\":{}}"))};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        WriteFile(CacheFile(), content);
        table.MergeRow(Json("{\"id\":1}"));
        EXPECT_TRUE(table.LoadCacheFile());
        EXPECT_TRUE(table.IsOpen());
        EXPECT_EQ(table.GetRowCount(), 0);
    }
    // The last file read has no time, so the table is left with the zero time.
    EXPECT_EQ(table.GetLastServerTime().FormatSql(), "0000-00-00 00:00:00");
    std::filesystem::remove(CacheFile());
    EXPECT_TRUE(table.LoadCacheFile());
    std::filesystem::create_directory(CacheFile());  // a folder in the file's place cannot be read
    EXPECT_TRUE(table.LoadCacheFile());
    // None of these cases may write to the log, unlike a file that does not decode.
    EXPECT_EQ(RequestLog(), "");
}

TEST_F(XTableFileTest, AFileThatDoesNotDecodeIsDeletedAndLoggedOnce)
{
    // The second content is cut inside a string: 1 byte type, 4 count, 5 for "time" with its end,
    // 1 type and 19 characters make 30, so the closing zero is missing. The last three decode as
    // binary JSON but have the wrong shape: "items" as an array, "items" as a number, an array as
    // root.
    const std::vector<std::string> contents = {
        "garbage",
        ToBinary(Json("{\"time\":\"2026-03-14 09:26:53\",\"items\":{\"3\":{\"id\":3}}}")).substr(0, 30),
        ToBinary(Json("{\"time\":\"2026-03-14 09:26:53\",\"items\":[{\"id\":3}]}")),
        ToBinary(Json("{\"items\":17}")),
        ToBinary(Json("[{\"id\":3}]")),
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // Each round starts without a log, so the comparison below proves exactly one line for its
        // two loads.
        std::filesystem::remove(GetDriveLogPath().str());
        WriteFile(CacheFile(), content);
        table.MergeRow(Json("{\"id\":1}"));
        // The load reports the damage, yet leaves the table open and empty, so that it can be used
        // and filled again.
        EXPECT_FALSE(table.LoadCacheFile());
        EXPECT_TRUE(table.IsOpen());
        EXPECT_EQ(table.GetRowCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(CacheFile()));
        EXPECT_TRUE(table.LoadCacheFile()) << "the file is gone";
        EXPECT_EQ(RequestLog(), "-- kunden.bson deleted / invalid json format\n");
    }
}

TEST_F(XTableFileTest, LiveChangesDeleteAndMergeRows)
{
    struct Case {
        const char* change;
        bool result;
        std::string names;
        std::string row2;
    };
    // Each case starts with the rows 1, 2 and 3. A delete with empty or absent ids clears the
    // table, and an id may be text, as "3" is. Insert and update both merge: known ids are
    // replaced, others appended. An update without items succeeds and does nothing; an unknown or
    // absent op fails and leaves the rows alone.
    const std::vector<Case> cases = {
        {"{\"op\":\"delete\",\"ids\":[]}", true, "", "-"},
        {"{\"op\":\"delete\"}", true, "", "-"},
        {"{\"op\":\"delete\",\"ids\":[1,\"3\"]}", true, "2", "{\"id\":2,\"n\":0}"},
        {"{\"op\":\"insert\",\"items\":[{\"id\":2,\"n\":5}]}", true, "1,2,3", "{\"id\":2,\"n\":5}"},
        {"{\"op\":\"update\",\"items\":[{\"id\":4},{\"id\":2,\"n\":6}]}", true, "1,2,3,4", "{\"id\":2,\"n\":6}"},
        {"{\"op\":\"update\"}", true, "1,2,3", "{\"id\":2,\"n\":0}"},
        {"{\"op\":\"upsert\",\"items\":[{\"id\":4}]}", false, "1,2,3", "{\"id\":2,\"n\":0}"},
        {"{\"ids\":[]}", false, "1,2,3", "{\"id\":2,\"n\":0}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        XTable changed;  // never opened nor refreshed: changes apply all the same
        changed.MergeRows(Json("[{\"id\":1},{\"id\":2,\"n\":0},{\"id\":3}]"));
        changed.SetNextRefreshTick(77);
        EXPECT_EQ(changed.ApplyChange(Json(c.change)), c.result);
        EXPECT_EQ(Names(changed), c.names);
        EXPECT_EQ(RowText(changed, 2), c.row2);
        EXPECT_EQ(changed.GetNextRefreshTick(), 77u) << "the timed refresh stays";
    }
}

TEST_F(XTableFileTest, AChangeOfAnotherClientArrivesOverTheLiveChannelAndIsApplied)
{
    LogIn();
    // A change published before the subscription stands would not reach this client.
    ASSERT_TRUE(Eventually([&] { return client.GetLiveChannel().IsSubscribed(); }));
    XTableArray tables {&client};
    auto kunden = std::make_unique<XTable>();
    kunden->SetName("kunden");
    kunden->MergeRows(Json("[{\"id\":1},{\"id\":2}]"));
    tables.AddTable(std::move(kunden));

    ASSERT_TRUE(m_channel.Publish(
        "7", "{\"class\":\"kunden\",\"op\":\"update\",\"from\":\"PC-2.17\",\"items\":[{\"id\":2,\"name\":\"B\\u00e4r\"}]}"));
    ASSERT_TRUE(Eventually([&] { return PostedCount() > 0; }));
    std::vector<std::unique_ptr<XJsonValue>> changes;
    {
        // The list of posted messages is shared with the thread that posts, so it is read and
        // emptied under its lock.
        const auto lock = m_ui.Locked();
        for (const auto& message : m_ui.posted) {
            ASSERT_EQ(message.wParam, JSON_CLOUD_CHANGE);
            // The message carries the JSON as a pointer; taking it hands over ownership, so it
            // must happen once per message.
            changes.push_back(TakeJsonRequest(message.lParam));
        }
        m_ui.posted.clear();
    }
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_TRUE(changes[0]);
    EXPECT_TRUE(tables.ApplyLiveChange(*changes[0]));
    EXPECT_EQ(RowText(tables.FindTable("kunden"), 2), "{\"id\":2,\"name\":\"B\xe4r\"}");
}

TEST(XTableConcurrency, LiveChangesWhileAnotherThreadEnumeratesTheRows)
{
    XTableArray tables;
    auto kunden = std::make_unique<XTable>();
    kunden->SetName("kunden");
    tables.AddTable(std::move(kunden));
    XTable& table = tables.FindTable("kunden");

    std::string rows = "[";
    for (int i = 1; i <= 40; ++i)
        rows += FormatString("%s{\"id\":%d,\"name\":\"Kunde %d\"}", i > 1 ? "," : "", i, i).str();
    rows += "]";
    const XJsonValue insert = Json(("{\"class\":\"kunden\",\"op\":\"insert\",\"items\":" + rows + "}").c_str());
    const XJsonValue removeSome = Json("{\"class\":\"kunden\",\"op\":\"delete\",\"ids\":[1,5,9,13,17,40]}");
    const XJsonValue removeAll = Json("{\"class\":\"kunden\",\"op\":\"delete\",\"ids\":[]}");

    std::atomic<bool> done {false};
    // Of the rounds 0 to 299 those divisible by 3 end with an empty table. Round 299 is not among
    // them, so the final state is the 40 rows less the six removed.
    std::thread changes([&] {
        for (int round = 0; round < 300; ++round) {
            tables.ApplyLiveChange(insert);
            tables.ApplyLiveChange(removeSome);
            if (round % 3 == 0)
                tables.ApplyLiveChange(removeAll);
        }
        done = true;
    });
    while (!done) {
        XJsonValue row;
        // Count and copy are two separate calls, so a row may disappear between them; CopyRowAt
        // then returns false and the index is passed over.
        for (int i = 0; i < table.GetRowCount(); ++i)
            if (table.CopyRowAt(i, row)) {
                // Whichever row is found, its parts must belong together: row 7 has to read "Kunde
                // 7". An ASSERT here would leave the function with the thread still joinable,
                // which ends the program.
                EXPECT_EQ(row.Get("name").GetText(), "Kunde " + row.GetName());
            }
    }
    changes.join();
    EXPECT_EQ(Names(table), "2,3,4,6,7,8,10,11,12,14,15,16,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,"
                            "37,38,39");
}

} // namespace
