// A cloud table against the simulated cloud drive: refreshes, id checks, reads and writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/cloud/tables/XTable.h"
#include "data/cloud/tables/XTableArray.h"
#include "foundation/text/TextHelpers.h"
#include "tests/data/cloud/CloudDriveFixture.h"
#include "tests/data/cloud/tables/TableTestSupport.h"

namespace {

using table_test::Json;
using table_test::Names;
using table_test::RowText;

// Runs a table against the simulated drive and judges it from two sides: the rows left in its
// cache and the requests the drive recorded. The fixture logs in, pins the drive's time and loads
// the absent cache file, because a table that has not loaded refuses to refresh. The tests then
// seed the drive, call the table and compare both sides; Clear empties the request record between
// steps but leaves the drive's rows. A second fixture puts several tables into an array and checks
// how opening them together settles which of them still need a refresh.
constexpr const char* kNow = "2026-03-14 09:26:53";
constexpr const char* kLater = "2026-03-14 09:30:00";

class XTableDriveTest : public CloudDriveTest {
protected:
    void SetUp() override
    {
        CloudDriveTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves just that function, so the failure has to
        // be asked for here before the drive is used.
        if (HasFatalFailure())
            return;
        LogIn();
        // Stamps and server times come from the drive's clock; with it pinned, the tests can
        // compare them as exact text.
        ASSERT_TRUE(drive.SetTime(kNow));
        table.SetName("kunden");
        // The page size comes back in the expected paths as "limit=0,1000".
        table.SetPageSize(1000);
        ASSERT_TRUE(table.LoadCacheFile());  // no file: open and empty
    }

    // Gives method and path of the item requests in their order, so that one comparison covers
    // their number, sequence and query.
    std::vector<std::string> ItemPaths()
    {
        std::vector<std::string> paths;
        for (const auto& request : RequestsOf("items"))
            paths.push_back(request.method + " " + DrivePath(request));
        return paths;
    }
    // Takes the newest request of whatever kind, so a request must have been recorded before;
    // back() of an empty list is undefined.
    CString LastBody() { return drive.Requests().back().body; }

    // The client is a member of the base fixture and so outlives the table that points to it.
    XTable table {&client};
};

TEST_F(XTableDriveTest, ARefreshAsksForAllRowsThenForThoseChangedSinceTheDrivesTime)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1,\"n\":1},{\"id\":2,\"n\":1}]")));
    EXPECT_TRUE(table.Refresh(false));
    EXPECT_EQ(ItemPaths(), std::vector<std::string> {"GET items/kunden?limit=0,1000"}) << "nothing cached: all rows";
    EXPECT_EQ(Names(table), "1,2");
    EXPECT_EQ(table.GetLastServerTime().FormatSql(), kNow);

    // Not due: nothing is asked.
    ASSERT_TRUE(drive.Clear());
    EXPECT_TRUE(table.Refresh(false));
    // One millisecond short of the interval is still not due; the Advance(1) further down reaches
    // the interval exactly, and that is enough.
    m_clock.Advance(XTable::kRefreshIntervalMs - 1);
    EXPECT_TRUE(table.Refresh(false));
    EXPECT_TRUE(drive.Requests().empty());

    ASSERT_TRUE(drive.SetTime(kLater));
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":3,\"n\":1}]")));
    m_clock.Advance(1);
    EXPECT_TRUE(table.Refresh(false));
    // Unescaped, the query is {"stamp":{"gte":"2026-03-14 09:26:53"}}, the time kept from the
    // first refresh. With "gte" a row stamped later in that same second is not lost; a row sent
    // twice merely replaces itself. No id check follows, as the counts agree.
    EXPECT_EQ(ItemPaths(), std::vector<std::string> {"GET items/kunden?q=%7b%22stamp%22:%7b%22gte%22:"
                                                     "%222026%2d03%2d14%2009:26:53%22%7d%7d&limit=0,1000"});
    EXPECT_EQ(Names(table), "1,2,3");
    EXPECT_EQ(table.GetLastServerTime().FormatSql(), kLater);

    // Forced: at once, and with the newer time.
    EXPECT_TRUE(table.Refresh(true));
    EXPECT_NE(DrivePath(drive.Requests().back()).find("2026%2d03%2d14%2009:30:00"), std::string::npos);
}

TEST_F(XTableDriveTest, ARefreshFailsClosedAndStaysDueAfterAFailureAndAsksNothingOffline)
{
    // Never loaded, so even the forced refresh is refused.
    XTable closed {&client};
    closed.SetName("kunden");
    EXPECT_FALSE(closed.Refresh(true));
    EXPECT_FALSE(closed.CheckIds());
    EXPECT_FALSE(closed.Reload());

    ASSERT_TRUE(drive.FailWithStatus("items", 404, ""));
    EXPECT_FALSE(table.Refresh(false));
    // The clock has not moved since the failure, so a failed refresh must not start a new
    // interval. The two recorded requests prove that this call really asked.
    EXPECT_TRUE(table.Refresh(false)) << "due again at once";
    EXPECT_EQ(RequestsOf("items").size(), 2u);

    client.SetOffline(true);
    ASSERT_TRUE(drive.Clear());
    // Offline counts as success for these three calls, even when forced; the writes, in contrast,
    // fail offline.
    EXPECT_TRUE(table.Refresh(true));
    EXPECT_TRUE(table.CheckIds());
    EXPECT_TRUE(table.Reload());
    EXPECT_TRUE(drive.Requests().empty());
}

TEST_F(XTableDriveTest, ACountDifferenceChecksTheIdsAndReloadsWhenTheyStillDiffer)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1},{\"id\":2},{\"id\":3}]")));
    ASSERT_TRUE(table.Refresh(true));

    // Row 2 deleted by another client: the count differs, the id check drops it.
    XJsonValue ids = Json("[2]");
    // The deletion goes through the client and bypasses the table, whose cache still holds three
    // rows. A query for changed rows cannot report a row that is gone.
    ASSERT_TRUE(client.DeleteItems("kunden", ids));
    ASSERT_TRUE(drive.Clear());
    EXPECT_TRUE(table.Refresh(true));
    EXPECT_EQ(Names(table), "1,3");
    auto paths = ItemPaths();
    ASSERT_EQ(paths.size(), 2u);
    // Request 0 is the query for changed rows; the ids follow because the drive has two rows and
    // the cache three.
    EXPECT_EQ(paths[1], "GET items/kunden?fields=id");

    // A row with a stamp before the drive's time: the refresh misses it, the id check finds
    // more ids than rows, and the table is reloaded.
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":9,\"stamp\":\"2020-01-01 00:00:00\"}]")));
    ASSERT_TRUE(drive.Clear());
    EXPECT_TRUE(table.Refresh(true));
    EXPECT_EQ(Names(table), "1,3,9");
    paths = ItemPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], "GET items/kunden?fields=id");
    // Dropping unknown ids cannot supply row 9, so two rows still face three ids. The reload asks
    // without the stamp filter, which had hidden the row.
    EXPECT_EQ(paths[2], "GET items/kunden?limit=0,1000");
}

TEST_F(XTableDriveTest, GetReadsTheCacheWhenAskedAndOfflineAndElseTheDrive)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1,\"name\":\"Anna\"},{\"id\":2,\"name\":\"Ben\"}]")));
    // The cached name differs from the drive's, so the text returned tells which of the two
    // answered.
    table.MergeRow(Json("{\"id\":1,\"name\":\"alt\"}"));
    XJsonValue row;
    EXPECT_TRUE(table.Get(1, row, true));
    EXPECT_EQ(row.Get("name").GetText(), "alt");
    EXPECT_TRUE(drive.Requests().empty());

    EXPECT_TRUE(table.Get(2, row, true)) << "not cached: from the drive";
    EXPECT_EQ(row.Get("name").GetText(), "Ben");
    EXPECT_EQ(RowText(table, 2), row.ToText().str());
    // With false the drive is asked although row 1 is cached, and its answer replaces the cached
    // row: the offline Get below reads "Anna", no longer "alt".
    EXPECT_TRUE(table.Get(1, row, false));
    EXPECT_EQ(row.Get("name").GetText(), "Anna");
    EXPECT_EQ(RequestsOf("items").size(), 2u);
    EXPECT_FALSE(table.Get(5, row, false));

    client.SetOffline(true);
    ASSERT_TRUE(drive.Clear());
    // Offline, the cache answers even though the argument asks for the drive; an id that is not
    // cached fails without a request.
    EXPECT_TRUE(table.Get(1, row, false));
    EXPECT_EQ(row.Get("name").GetText(), "Anna");
    EXPECT_FALSE(table.Get(5, row, true));
    EXPECT_TRUE(drive.Requests().empty());
}

TEST_F(XTableDriveTest, WritesSendNowAndTakeTheDrivesIdsAndStamps)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1,\"name\":\"Anna\"}]")));
    XJsonValue row = Json("{\"name\":\"Ben\"}");
    EXPECT_TRUE(table.Insert(row));
    // The table sends "now()" as the stamp and leaves the actual time to the drive.
    EXPECT_EQ(Json(Utf8ToAnsi(LastBody())).ToText(), "[{\"name\":\"Ben\",\"stamp\":\"now()\"}]");
    // The caller's row is completed from the answer: the time takes the place of "now()" and the
    // new id is appended, hence this member order. The cache gets the same row.
    EXPECT_EQ(row.ToText(), CString("{\"name\":\"Ben\",\"stamp\":\"") + kNow + "\",\"id\":2}");
    EXPECT_EQ(RowText(table, 2), row.ToText().str());

    ASSERT_TRUE(drive.SetTime(kLater));
    row = Json("{\"id\":2,\"name\":\"Bernd\"}");
    EXPECT_TRUE(table.Update(row));
    EXPECT_EQ(drive.Requests().back().method, "PUT");
    EXPECT_EQ(Json(Utf8ToAnsi(LastBody())).At(0).Get("stamp").GetText(), "now()");
    EXPECT_EQ(row.Get("stamp").GetText(), kLater);
    EXPECT_EQ(RowText(table, 2), row.ToText().str());

    // Row 1 is not cached yet and brings a stamp of its own, which must give way to the drive's.
    // Row 2 is replaced in place and row 1 appended, so the order becomes 2,1.
    XJsonValue rows = Json("[{\"id\":1,\"name\":\"Anna\",\"stamp\":\"x\"},{\"id\":2,\"name\":\"B\"}]");
    EXPECT_TRUE(table.UpdateMany(rows));
    EXPECT_EQ(Names(table), "2,1");
    EXPECT_EQ(Json(RowText(table, 1).c_str()).Get("stamp").GetText(), kLater);

    XJsonValue fresh = Json("[{\"name\":\"C\"},{\"name\":\"D\"}]");
    EXPECT_TRUE(table.InsertMany(fresh));
    EXPECT_EQ(Names(table), "2,1,3,4");
    // The answer is matched to the rows by position: the drive had ids 1 and 2, so the second new
    // row gets 4.
    EXPECT_EQ(fresh.At(1).Get("id").GetInt(), 4);
}

TEST_F(XTableDriveTest, AnInsertAnsweredWithFewerRowsFailsAndMergesNothing)
{
    // One answered row for two sent ones: not even the row that was answered may reach the cache.
    ASSERT_TRUE(drive.AnswerRaw("items", "[{\"id\":41,\"stamp\":\"2026-01-02 03:04:05\"}]"));
    XJsonValue rows = Json("[{\"name\":\"C\"},{\"name\":\"D\"}]");
    EXPECT_FALSE(table.InsertMany(rows));
    EXPECT_EQ(table.GetRowCount(), 0);

    ASSERT_TRUE(drive.AnswerRaw("items", "{\"error\":\"voll\"}"));
    XJsonValue row = Json("{\"name\":\"C\"}");
    EXPECT_FALSE(table.Insert(row));
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST_F(XTableDriveTest, APatchSendsOnlyTheMembersThatDifferFromTheCache)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden",
                              Json("[{\"id\":1,\"name\":\"Anna\",\"ort\":\"Rom\"},{\"id\":2,\"name\":\"Ben\"}]")));
    // The refresh fills the cache that the patches are compared with.
    ASSERT_TRUE(table.Refresh(true));
    ASSERT_TRUE(drive.SetTime(kLater));

    XJsonValue same = Json(RowText(table, 1).c_str());
    EXPECT_TRUE(table.Patch(same));
    // Nothing differs from the cache, yet the request still goes out with the id and a new stamp.
    // The caller's row keeps the members that were not sent, such as "ort".
    EXPECT_EQ(LastBody(), "[{\"id\":1,\"stamp\":\"now()\"}]");
    EXPECT_EQ(same.Get("stamp").GetText(), kLater);
    EXPECT_EQ(same.Get("ort").GetText(), "Rom");

    XJsonValue rows = Json("[{\"id\":1,\"name\":\"Anna\",\"ort\":\"Ulm\"},{\"id\":2,\"name\":\"Ben\",\"neu\":1},"
                           "{\"id\":7,\"name\":\"Nie\"}]");
    // Row 7 reaches the drive after the refresh, so the cache has nothing to compare it with and
    // all its members are sent. Of row 1 only "ort" differs (Rom, now Ulm) and "name" is left out;
    // of row 2 only "neu" is new.
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":7}]")));
    EXPECT_TRUE(table.PatchMany(rows));
    EXPECT_EQ(Utf8ToAnsi(LastBody()), "[{\"id\":1,\"ort\":\"Ulm\",\"stamp\":\"now()\"},"
                                      "{\"id\":2,\"neu\":1,\"stamp\":\"now()\"},"
                                      "{\"id\":7,\"name\":\"Nie\",\"stamp\":\"now()\"}]");
    EXPECT_EQ(Json(RowText(table, 1).c_str()).Get("ort").GetText(), "Ulm");
    EXPECT_EQ(Json(RowText(table, 7).c_str()).Get("stamp").GetText(), kLater);
    XJsonValue check;
    // Reads the row from the drive itself: a member left out of the patch must survive there.
    ASSERT_TRUE(client.GetItem("kunden", 1, check));
    EXPECT_EQ(check.Get("ort").GetText(), "Ulm");
    EXPECT_EQ(check.Get("name").GetText(), "Anna");

    // An answer without the row fails the patch, and the cache keeps the old name.
    ASSERT_TRUE(drive.AnswerRaw("items", "[]"));
    XJsonValue unanswered = Json("{\"id\":2,\"name\":\"Bea\"}");
    EXPECT_FALSE(table.Patch(unanswered));
    EXPECT_EQ(Json(RowText(table, 2).c_str()).Get("name").GetText(), "Ben");
}

TEST_F(XTableDriveTest, DeletesRemoveWhatTheDriveDeleted)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1},{\"id\":2},{\"id\":3}]")));
    ASSERT_TRUE(table.Refresh(true));
    table.MergeRow(Json("{\"id\":5}"));  // cached, unknown to the drive
    ASSERT_TRUE(drive.Clear());

    EXPECT_TRUE(table.DeleteIds(CDWordArray()));
    EXPECT_TRUE(drive.Requests().empty()) << "no ids, no request";

    CDWordArray ids;
    ids.Add(1);
    ids.Add(5);
    // A partial deletion is still a success: the drive deletes 1 and does not know 5, so 5 stays
    // cached.
    EXPECT_TRUE(table.DeleteIds(ids));
    EXPECT_EQ(LastBody(), "[1,5]");
    EXPECT_EQ(Names(table), "2,3,5") << "only what the drive deleted";

    EXPECT_TRUE(table.DeleteId(2));
    EXPECT_EQ(Names(table), "3,5");
    EXPECT_FALSE(table.DeleteId(2)) << "nothing deleted";

    // Unlike the deletion by ids, this also clears row 5, which the drive never had.
    EXPECT_TRUE(table.DeleteAll());
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST_F(XTableDriveTest, OfflineWritesFailWithoutARequest)
{
    table.MergeRow(Json("{\"id\":1,\"name\":\"Anna\"}"));
    client.SetOffline(true);
    ASSERT_TRUE(drive.Clear());
    XJsonValue row = Json("{\"id\":1,\"name\":\"Ben\"}");
    XJsonValue rows = Json("[{\"id\":1,\"name\":\"Ben\"}]");
    CDWordArray ids;
    EXPECT_FALSE(table.Update(row));
    EXPECT_FALSE(table.UpdateMany(rows));
    EXPECT_FALSE(table.Patch(row));
    EXPECT_FALSE(table.PatchMany(rows));
    EXPECT_FALSE(table.Insert(row));
    EXPECT_FALSE(table.InsertMany(rows));
    // The list is empty, which online succeeds without a request; offline it fails all the same.
    EXPECT_FALSE(table.DeleteIds(ids));
    EXPECT_FALSE(table.DeleteId(1));
    EXPECT_FALSE(table.DeleteAll());
    EXPECT_TRUE(drive.Requests().empty());
    // A write that was not sent must leave no trace in the cache.
    EXPECT_EQ(RowText(table, 1), "{\"id\":1,\"name\":\"Anna\"}");
}

// Adds an array of tables to the fixture; the helpers register tables and write their cache files
// before OpenAll reads them.
class XTableArrayDriveTest : public XTableDriveTest {
protected:
    XTable& Add(const char* name, bool skipSchema)
    {
        auto added = std::make_unique<XTable>();
        added->SetName(name);
        added->SetSkipSchema(skipSchema);
        added->GetSchema().SetString("name", "text");
        XTable& result = *added;
        tables.AddTable(std::move(added));
        // Moving the unique_ptr into the array does not move the table itself, so the reference
        // stays valid while the array holds it.
        return result;
    }
    void WriteCache(const char* name, const char* content)
    {
        WriteFile(DataFile((std::string(name) + ".bson").c_str()), table_test::ToBinary(Json(content)));
    }

    XTableArray tables {&client};
};

TEST_F(XTableArrayDriveTest, OpenAllAnnouncesTheSchemasAndMarksTheCurrentTables)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1,\"stamp\":\"2026-03-01 10:00:00\"}]")));
    ASSERT_TRUE(drive.AddRows("anna", "alt", Json("[{\"id\":1,\"stamp\":\"2026-03-01 10:00:00\"}]")));
    ASSERT_TRUE(drive.AddRows("anna", "lokal", Json("[{\"id\":1}]")));
    // The files decide the outcome by their time against the drive's newest stamp, 2026-03-01
    // 10:00:00: kunden with 03-02 is newer, alt with 02-01 is older. Each file holds as many rows
    // as the drive, so no refresh below adds an id check.
    WriteCache("kunden", "{\"time\":\"2026-03-02 00:00:00\",\"items\":{\"1\":{\"id\":1}}}");
    WriteCache("alt", "{\"time\":\"2026-02-01 00:00:00\",\"items\":{\"1\":{\"id\":1}}}");
    WriteCache("lokal", "{\"time\":\"2026-03-02 00:00:00\",\"items\":{\"1\":{\"id\":1}}}");
    XTable& kunden = Add("kunden", false);
    XTable& alt = Add("alt", false);
    XTable& leer = Add("leer", false);
    XTable& lokal = Add("lokal", true);
    ASSERT_TRUE(drive.Clear());

    EXPECT_TRUE(tables.OpenAll());
    // One request announces all schemas together; lokal skips the schema and is missing from the
    // body.
    ASSERT_EQ(drive.Requests().size(), 1u);
    EXPECT_EQ(DrivePath(drive.Requests()[0]), "tables");
    EXPECT_EQ(LastBody(), "{\"kunden\":{\"name\":\"text\"},\"alt\":{\"name\":\"text\"},\"leer\":{\"name\":\"text\"}}");
    for (XTable* opened : {&kunden, &alt, &leer, &lokal})
        EXPECT_TRUE(opened->IsOpen()) << opened->GetName();
    EXPECT_EQ(kunden.GetServerStatus().rows, 1);
    EXPECT_FALSE(lokal.GetServerStatus().valid) << "no status without the schema";

    // Current: kunden (the file is as new as the drive's rows) and leer (no rows); alt's file is
    // older than the drive's rows, lokal has no status.
    ASSERT_TRUE(drive.Clear());
    for (XTable* current : {&kunden, &leer})
        EXPECT_TRUE(current->Refresh(false));
    EXPECT_TRUE(drive.Requests().empty());
    EXPECT_TRUE(alt.Refresh(false));
    EXPECT_TRUE(lokal.Refresh(false));
    // One request each for alt and lokal.
    EXPECT_EQ(RequestsOf("items").size(), 2u);
}

TEST_F(XTableArrayDriveTest, OfflineOpenAllReadsTheFilesOnlyAndAFailedAnnouncementFails)
{
    WriteCache("kunden", "{\"time\":\"2026-03-02 00:00:00\",\"items\":{\"1\":{\"id\":1}}}");
    XTable& kunden = Add("kunden", false);
    client.SetOffline(true);
    EXPECT_TRUE(tables.OpenAll());
    EXPECT_TRUE(drive.Requests().empty());
    EXPECT_EQ(Names(kunden), "1");

    client.SetOffline(false);
    // Online the announcement is part of opening, so its failure makes OpenAll fail.
    ASSERT_TRUE(drive.FailWithStatus("tables", 404, ""));
    EXPECT_FALSE(tables.OpenAll());

    // Only tables that skip the schema: nothing to announce.
    XTableArray quiet {&client};
    auto lokal = std::make_unique<XTable>();
    lokal->SetName("lokal");
    lokal->SetSkipSchema(true);
    quiet.AddTable(std::move(lokal));
    ASSERT_TRUE(drive.Clear());
    EXPECT_TRUE(quiet.OpenAll());
    EXPECT_TRUE(drive.Requests().empty());
    EXPECT_TRUE(quiet.FindTable("lokal").IsOpen());
}

} // namespace
