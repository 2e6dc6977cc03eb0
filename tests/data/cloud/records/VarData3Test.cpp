// Cloud-switchable records: a test record type on a store in a fresh folder, switched between the
// store and a cached table of the simulated cloud drive; the identifiers, the column types, the
// conditions, the buffered writes and the copies between the two stores; the service's file paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/archive/RecordArchive.h"
#include "data/cloud/CloudProgress.h"
#include "data/cloud/CloudTableService.h"
#include "data/cloud/records/VarData3.h"
#include "data/cloud/tables/TableStatus.h"
#include "data/store/CVarBase.h"
#include "foundation/bytes/Md5.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "tests/data/cloud/records/RecordTestSupport.h"
#include "tests/data/cloud/service/CloudServiceFixture.h"
#include "tests/data/cloud/tables/TableTestSupport.h"
#include "tests/data/store/StoreFixture.h"

namespace {

using record_test::RecordingProgress;
using record_test::Visit;
using table_test::Json;

// The process-wide drive client logged in to anna's drive.
class VarData3Test : public CloudServiceTest {
protected:
    void SetUp() override
    {
        CloudServiceTest::SetUp();
        // An assertion that fails in the base SetUp returns only from there, so it is asked for
        // here before the login builds on a drive that may not have started.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(GetDriveClient().SetCredentialsAndLogin("anna", "geheim"));
        // The login's own requests are forgotten, so that a test's list holds only what its
        // records sent. Rows on the drive are not touched by this.
        ASSERT_TRUE(drive.Clear());
    }

    // The record type's table registered and opened (no cache file: empty), the store switched on.
    void SwitchOn(Visit& visit)
    {
        // Name and columns of the table come from the record itself. The table is opened before it
        // is handed over, because the list of tables owns it from then on and the local pointer is
        // empty.
        std::unique_ptr<XTable> table = visit.CreateTable();
        ASSERT_TRUE(table->LoadCacheFile());
        GetCloudTables().AddTable(std::move(table));
        // Activated last, when the table can already be found: from here on the record's calls go
        // to the drive's table and no longer to the store.
        GetCloudTableService().SetActive(true);
    }
    XTable& Table() { return GetCloudTables().FindTable("besuche"); }

    void InsertLocal(const char* name, int count)
    {
        // A new record for each call has no id yet, so the store numbers the records 1, 2, 3 in
        // the order of the calls. This is the store only while the service is not active.
        Visit visit(store);
        visit.name = name;
        visit.count = count;
        ASSERT_TRUE(visit.Insert());
    }
    // The local records of the type as "name:count" in store order.
    std::vector<std::string> LocalVisits()
    {
        std::vector<std::string> found;
        Visit visit(store);
        // MoveNextLocal reads the store even while the table is switched on, so a test can check
        // that nothing went there by mistake.
        while (visit.MoveNextLocal())
            found.push_back(std::string(visit.name.str()) + ":" + std::to_string(visit.count));
        return found;
    }
    // The names MoveNextOf gives for the ids (unsorted on purpose).
    static std::vector<std::string> NamesOf(Visit& visit, std::initializer_list<DWORD> list)
    {
        CDWordArray ids;
        for (DWORD id : list)
            ids.Add(id);
        std::vector<std::string> names;
        // MoveNextOf takes the whole list on each call and keeps its place in the record, so the
        // same list has to be given until it returns false.
        while (visit.MoveNextOf(ids))
            names.push_back(visit.name.str());
        return names;
    }
    // The methods of the item requests in the order the drive got them. A batch counts once
    // however many rows it carries, which is how the tests see the buffering.
    std::vector<std::string> ItemRequests()
    {
        std::vector<std::string> found;
        for (const auto& request : RequestsOf("items"))
            found.push_back(request.method);
        return found;
    }
};

TEST(VarData3Uuid, TheCounterSeedsWithinItsRangeAndWrapsToItsStart)
{
    // The random number 0 to 0x7FFF is spread over 0x100000 to 0xF00000. For 0x4000 the product is
    // 240518168576, too large for 32 bits, hence the 64-bit factor; divided by 0x7FFF it is
    // 0x7000E0, which gives the seed 0x8000E0.
    EXPECT_EQ(SeedUuidCounter(0), 0x100000u);
    EXPECT_EQ(SeedUuidCounter(0x7FFF), 0xF00000u);
    EXPECT_EQ(SeedUuidCounter(0x4000), 0x100000u + uint32_t(0x4000ull * 0xE00000 / 0x7FFF));
    // The counter always fills six hex digits: after 0xFFFFFF it goes back to 0x100000 and not to
    // 0, and a value already beyond the range is brought back the same way.
    const struct {
        uint32_t before, after;
    } steps[] = {{0x100000, 0x100001}, {0xFFFFFE, 0xFFFFFF}, {0xFFFFFF, 0x100000}, {0x1000000, 0x100000}};
    for (const auto& step : steps)
        EXPECT_EQ(StepUuidCounter(step.before), step.after) << std::hex << step.before;
}

TEST(VarData3Uuid, TwoIdentifiersOfOneSecondDifferOnlyInTheCounter)
{
    VarData3 record;
    CString first, second;
    for (int attempt = 0; attempt < 5; ++attempt) {  // the seconds may turn between the two
        first = record.NewUuid();
        second = record.NewUuid();
        // The first eight digits are the seconds, so equal ones mean that both identifiers fall
        // into one second and the rest can be compared.
        if (first.Left(8) == second.Left(8))
            break;
    }
    // The 24 digits are 8 for the seconds, 6 for the computer, 4 for the process and 6 for the
    // counter, which therefore starts at position 18.
    ASSERT_EQ(first.GetLength(), 24);
    EXPECT_EQ(first.Left(18), second.Left(18));
    const unsigned long a = std::stoul(first.Mid(18).str(), nullptr, 16);
    const unsigned long b = std::stoul(second.Mid(18).str(), nullptr, 16);
    // The counter normally grows by one; the other branch covers the rare run in which the first
    // identifier got the last value before the wrap.
    EXPECT_EQ(b, a == 0xFFFFFF ? 0x100000 : a + 1);
    EXPECT_EQ(std::string(first.str()).find_first_not_of("0123456789ABCDEF"), std::string::npos) << first.str();

    const CString digest = Md5Hex(GetComputerNameCached()).Left(3);
    CString expected;
    // The three digest characters are written as their byte values, two hex digits each: "a1b"
    // would become 613162. Of the process id only the low 16 bits are kept, so it always fits four
    // digits.
    expected.Format("%02X%02X%02X%04X", BYTE(digest[0]), BYTE(digest[1]), BYTE(digest[2]), unsigned(getpid()) & 0xFFFF);
    EXPECT_EQ(first.Mid(8, 10), expected) << "computer digest and process id";
}

// The zone of the test, put back afterwards.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
    {
        // The text behind getenv may change with the next setenv, so it is copied into the member
        // before the zone is replaced.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", zone, 1);
        // The time functions take up a changed TZ reliably only after tzset, so it follows the
        // change here and again when the old zone is put back.
        tzset();
    }
    ~ScopedZone()
    {
        // A variable that was not set before is removed again, since an empty TZ would not mean
        // the same as none.
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(VarData3Uuid, TheSecondsAreTheUtcTimeReadAsLocalTime)
{
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        ScopedZone scoped(zone);
        const std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        // With -1 mktime decides by itself whether summer time holds for these clock fields. The 0
        // that gmtime_r leaves there would put the result an hour off in summer.
        utc.tm_isdst = -1;
        // The UTC clock fields are read as if they were local time. In a CET winter, 12:00 UTC is
        // taken as 12:00 CET, so the value is 3600 lower than the true seconds; only in the first
        // zone are the two equal.
        const long long expected = static_cast<long long>(std::mktime(&utc));
        const long long seconds = std::stoll(VarData3().NewUuid().Left(8).str(), nullptr, 16);
        // The identifier has room for the low 32 bits only, so the expected value is cut to them.
        // Two seconds are allowed because the clock was read before the identifier was made.
        EXPECT_LE(std::llabs(seconds - (expected & 0xFFFFFFFF)), 2) << zone;
    }
}

TEST(VarData3Columns, TypesFollowTheMembersValueAndName)
{
    // The name is looked at as well as the value: "ID" gives an id in any case of letters, and
    // "stampX" a timestamp although its value is the text "a", while "stam" stays a text.
    // Fractions and truth values become "int" too; null and lists become "text".
    const struct {
        const char* row;
        const char* type;
    } cases[] = {
        {"{\"ID\":5}", "id"},          {"{\"count\":5}", "int"},     {"{\"stampX\":\"a\"}", "timestamp"},
        {"{\"stam\":\"a\"}", "text"},  {"{\"preis\":1.25}", "int"},  {"{\"ok\":true}", "int"},
        {"{\"leer\":null}", "text"},   {"{\"liste\":[1]}", "text"},
    };
    VarData3 record;
    for (const auto& c : cases)
        EXPECT_EQ(record.GetColumnType(Json(c.row).At(0)), c.type) << c.row;
}

TEST(VarData3Columns, ARowReadsItsIdThroughTheLeadingNumberAndWritesZerosForNoStamp)
{
    VarData3 record;
    EXPECT_TRUE(record.FromJson(Json("{\"id\":\"12abc\",\"stamp\":\"2026-03-14 09:26:53\",\"_uuid\":\"AB\"}")));
    EXPECT_EQ(record.GetId(), 12u);
    EXPECT_TRUE(record.IsLive());
    EXPECT_EQ(record.GetStamp().FormatSql(), "2026-03-14 09:26:53");
    // The same record reads a second row that lacks all three members. They must be reset and not
    // kept, or the row would pass for record 12.
    EXPECT_TRUE(record.FromJson(Json("{\"name\":\"x\"}")));
    EXPECT_EQ(record.GetId(), 0u);
    EXPECT_FALSE(record.IsLive());
    EXPECT_TRUE(record.GetStamp().IsEmpty()) << "no stamp of the row before";
    XJsonValue row;
    record.ToJson(row);
    EXPECT_EQ(row.ToText(), "{\"id\":0,\"stamp\":\"0000-00-00 00:00:00\",\"_uuid\":\"\"}");
}

TEST(VarData3Conditions, EachOpComparesTheRowsValueWithTheConditions)
{
    const XJsonValue row = Json("{\"n\":5,\"name\":\"Anna\"}");
    // The row's value stands on the left. Op 0 is equal, 1 less (5 < 6 holds, 5 < 5 does not), 2
    // greater and 3 less or equal; 4 holds for equal values and 5 does not. An op given as the
    // text "2" works like the number, and the unknown 6 matches nothing. A column the row lacks
    // never matches here, even with op 5. All conditions have to hold. "Anna" is greater than
    // "anita" only because case is ignored; by bytes, A (65) would come before a (97).
    const struct {
        const char* conditions;
        bool matches;
    } cases[] = {
        {"{}", true},
        {"{\"n\":{\"op\":0,\"value\":5}}", true},
        {"{\"n\":{\"op\":0,\"value\":4}}", false},
        {"{\"n\":{\"op\":1,\"value\":6}}", true},
        {"{\"n\":{\"op\":1,\"value\":5}}", false},
        {"{\"n\":{\"op\":2,\"value\":4}}", true},
        {"{\"n\":{\"op\":3,\"value\":5}}", true},
        {"{\"n\":{\"op\":3,\"value\":4}}", false},
        {"{\"n\":{\"op\":4,\"value\":5}}", true},
        {"{\"n\":{\"op\":5,\"value\":5}}", false},
        {"{\"n\":{\"op\":\"2\",\"value\":4}}", true},
        {"{\"n\":{\"op\":6,\"value\":5}}", false},
        {"{\"ort\":{\"op\":5,\"value\":1}}", false},
        {"{\"n\":{\"op\":0,\"value\":5},\"name\":{\"op\":0,\"value\":\"Ben\"}}", false},
        {"{\"n\":{\"op\":0,\"value\":5},\"name\":{\"op\":2,\"value\":\"anita\"}}", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Json(c.conditions).MatchesConditions(row), c.matches) << c.conditions;
}

TEST_F(VarData3Test, SwitchedOffEveryOperationWorksOnTheStoreAndTheDriveHearsNothing)
{
    // SwitchOn is not called in this test, so the service stays inactive and the same record
    // methods work on the local store.
    InsertLocal("Anna", 1);
    InsertLocal("Ben", 2);
    InsertLocal("Cleo", 3);
    Visit visit(store);
    EXPECT_EQ(visit.GetInsertedIds().GetCount(), 0);
    ASSERT_TRUE(visit.LoadById(2));
    EXPECT_EQ(visit.name, "Ben");
    visit.count = 20;
    EXPECT_TRUE(visit.Save());
    EXPECT_EQ(visit.GetUuid().GetLength(), 24);

    int all = 0;
    // No record has the count 99, so an applied condition would leave 0 instead of 3.
    while (visit.MoveNextWhere(Json("{\"count\":{\"op\":0,\"value\":99}}")))
        ++all;
    EXPECT_EQ(all, 3) << "locally the conditions are not applied";

    // The ids are given as 3, 1 and the records come in the order of their ids.
    EXPECT_EQ(NamesOf(visit, {3, 1}), (std::vector<std::string> {"Anna", "Cleo"}));

    ASSERT_TRUE(visit.MoveNext());
    visit.EndEnumeration();
    // After EndEnumeration the next MoveNext reports the end instead of starting again from the
    // first record.
    EXPECT_FALSE(visit.MoveNext()) << "ended";

    visit.name = "Dora";
    // The record in hand already has an id, but SaveAsNew stores it under a new one, 4, and leaves
    // the record it came from as it was.
    EXPECT_TRUE(visit.SaveAsNew());
    EXPECT_EQ(visit.GetId(), 4u);
    EXPECT_TRUE(visit.DeleteBuffered());
    EXPECT_EQ(visit.GetPendingDeletes(), 0) << "deleted at once";
    EXPECT_TRUE(visit.Flush());
    CDWordArray one;
    one.Add(1);
    // Number 4 has just been deleted and this takes number 1, which leaves the changed Ben and
    // Cleo.
    EXPECT_TRUE(visit.DeleteIds(one));
    EXPECT_EQ(LocalVisits(), (std::vector<std::string> {"Ben:20", "Cleo:3"}));

    TableStatus status;
    EXPECT_TRUE(visit.GetLocalStatus(status));
    EXPECT_EQ(status.rows, 2);
    EXPECT_EQ(status.size, 512);
    // Four ids were given out, and deleting number 4 does not free it, so the next one is 5.
    EXPECT_EQ(status.next, 5);

    // The three calls that need the drive fail while the service is off. They must do so without a
    // request, as the last check shows.
    EXPECT_FALSE(visit.DeleteAllInCloud());
    EXPECT_FALSE(visit.UploadToCloud(nullptr));
    EXPECT_FALSE(visit.DownloadToLocal(nullptr));
    EXPECT_TRUE(drive.Requests().empty());
}

TEST_F(VarData3Test, DeletingAllLocallyLeavesTheRecordsOfOtherTypes)
{
    InsertLocal("Anna", 1);
    InsertLocal("Ben", 2);
    // A record of another type with the id 1, the same as Anna's, so a deletion that went by the
    // id alone would hit it.
    SizedRecord usage(store, 11);
    usage.SetId(1);
    usage.Fill(3, 2);
    ASSERT_TRUE(usage.InsertRecord());

    Visit visit(store);
    EXPECT_TRUE(visit.DeleteAll());
    EXPECT_TRUE(LocalVisits().empty());
    SizedRecord check(store, 11);
    ASSERT_TRUE(store.LoadById(check, 1)) << "the usage record stays";
    EXPECT_EQ(check.version, 3u);

    // A new record for the second way of deleting, which must also stop at the record's own type.
    InsertLocal("Cleo", 3);
    EXPECT_TRUE(visit.DeleteLocalStore());
    EXPECT_TRUE(LocalVisits().empty());
    EXPECT_TRUE(store.LoadById(check, 1));
}

TEST_F(VarData3Test, SwitchedOnTheRecordsLiveInTheCachedTable)
{
    // The rows are put on the drive and not into a cache file, so the table opens empty and
    // fetches them when the record first reads.
    ASSERT_TRUE(drive.AddRows("anna", "besuche",
                              Json("[{\"id\":1,\"name\":\"Anna\",\"count\":1},{\"id\":2,\"name\":\"Ben\",\"count\":5},"
                                   "{\"id\":3,\"name\":\"Cleo\",\"count\":9}]")));
    Visit visit(store);
    SwitchOn(visit);

    std::vector<std::string> all;
    while (visit.MoveNextWhere(Json("{}")))
        all.push_back(visit.name.str());
    EXPECT_EQ(all, (std::vector<std::string> {"Anna", "Ben", "Cleo"}));
    EXPECT_FALSE(visit.MoveNextWhere(Json("{\"ort\":{\"op\":0,\"value\":\"Rom\"}}"))) << "a column no row has";
    std::vector<std::string> more;
    // Op 2 means greater than: of the counts 1, 5 and 9 the last two pass. Here the conditions are
    // applied, unlike in the local store.
    while (visit.MoveNextWhere(Json("{\"count\":{\"op\":2,\"value\":3}}")))
        more.push_back(visit.name.str());
    EXPECT_EQ(more, (std::vector<std::string> {"Ben", "Cleo"}));

    EXPECT_EQ(NamesOf(visit, {3, 1}), (std::vector<std::string> {"Anna", "Cleo"}));

    ASSERT_TRUE(visit.LoadById(2));
    EXPECT_EQ(visit.count, 5);
    visit.count = 6;
    ASSERT_TRUE(visit.Save());
    EXPECT_EQ(ItemRequests().back(), "PUT");
    XJsonValue row;
    // The drive is asked directly, past the cached table, so this proves that the change arrived
    // there and not only in the cache.
    ASSERT_TRUE(GetDriveClient().GetItem("besuche", 2, row));
    EXPECT_EQ(row.Get("count").GetInt(), 6);
    EXPECT_EQ(row.Get("_uuid").GetString(), visit.GetUuid());

    visit.name = "Dora";
    ASSERT_TRUE(visit.SaveAsNew());
    // The drive gives the id and the record takes it over, so the Delete below hits the new row
    // and not Ben's.
    EXPECT_EQ(visit.GetId(), 4u) << "the drive's id";
    ASSERT_EQ(visit.GetInsertedIds().GetCount(), 1);
    EXPECT_EQ(visit.GetInsertedIds()[0], 4u);
    EXPECT_TRUE(visit.Delete());
    EXPECT_FALSE(GetDriveClient().GetItem("besuche", 4, row));
    EXPECT_TRUE(LocalVisits().empty()) << "nothing went to the store";
}

TEST_F(VarData3Test, ARecordTypeWithoutATableReadsNothingAndWritesToTheNamelessTable)
{
    Visit visit(store);
    SwitchOn(visit);
    // The service is active, but no table of the name "fehlt" was registered, so the search for it
    // ends at the table without a name.
    Visit stray(store, "fehlt");
    EXPECT_FALSE(stray.MoveNext());
    EXPECT_FALSE(stray.LoadById(1));
    stray.name = "x";
    // The result is not checked; what counts is the request it causes.
    stray.Insert();
    std::vector<std::string> paths;
    for (const auto& request : RequestsOf("items"))
        paths.push_back(request.method + " " + DrivePath(request));
    // The empty table name shows as nothing between the two slashes. Three calls made only two
    // requests: MoveNext asked the drive for nothing.
    EXPECT_EQ(paths, (std::vector<std::string> {"GET items//1", "POST items/"}));
}

TEST_F(VarData3Test, BufferedDeletesWaitForTheTwoHundredFiftyFirst)
{
    Visit visit(store);
    SwitchOn(visit);
    // None of these rows is on the drive. The ids are only collected, and 250 of them still fit
    // without a request.
    for (DWORD id = 1; id <= 250; ++id) {
        visit.SetId(id);
        ASSERT_TRUE(visit.DeleteBuffered());
    }
    EXPECT_TRUE(drive.Requests().empty());
    EXPECT_EQ(visit.GetPendingDeletes(), 250);
    visit.SetId(251);
    ASSERT_TRUE(visit.DeleteBuffered());
    // The 251st id triggers the sending: all of them go in one DELETE and the queue is empty
    // afterwards. Deleting ids the drive does not have counts as success.
    EXPECT_EQ(ItemRequests(), (std::vector<std::string> {"DELETE"}));
    EXPECT_EQ(visit.GetPendingDeletes(), 0);

    visit.SetId(0);
    // Id 0 belongs to no stored record, so it is refused at once and does not get into the queue.
    EXPECT_FALSE(visit.DeleteBuffered()) << "no id";
}

TEST_F(VarData3Test, AFailedBatchDropsTheLaterBatchesUnsent)
{
    ASSERT_TRUE(drive.AddRows("anna", "besuche", Json("[{\"id\":1,\"name\":\"Anna\",\"count\":1}]")));
    Visit visit(store);
    SwitchOn(visit);
    ASSERT_TRUE(visit.LoadById(1));
    // One entry goes into each of the three queues, inserts before deletes, so the order of
    // sending below cannot come from the order of the calls.
    ASSERT_TRUE(visit.UpdateBuffered());
    ASSERT_TRUE(visit.InsertBuffered());
    ASSERT_TRUE(visit.DeleteBuffered());
    // The reading of row 1 made requests of its own; they are forgotten so that the next check
    // sees only what the buffered calls sent.
    ASSERT_TRUE(drive.Clear());
    EXPECT_TRUE(drive.Requests().empty()) << "queued";

    ASSERT_TRUE(drive.FailWithStatus("items", 404, "{}", 2));
    // Flush sends deletes first, then updates, then inserts, and stops at the first batch that
    // fails.
    EXPECT_FALSE(visit.Flush());
    for (const auto& method : ItemRequests())
        EXPECT_EQ(method, "DELETE") << "nothing after the failed deletes";
    // The queues are emptied even so: the update and the insert are lost, and a second Flush would
    // have nothing to send.
    EXPECT_EQ(visit.GetPendingDeletes() + visit.GetPendingUpdates() + visit.GetPendingInserts(), 0);

    ASSERT_TRUE(drive.Clear());
    visit.name = "Ben";
    ASSERT_TRUE(visit.UpdateBuffered());
    // With id 0 the record goes to the drive as a new row, and the id comes back in the list of
    // inserted ids.
    visit.SetId(0);
    ASSERT_TRUE(visit.InsertBuffered());
    EXPECT_TRUE(visit.Flush());
    EXPECT_EQ(ItemRequests(), (std::vector<std::string> {"PUT", "POST"})) << "updates before inserts";
    ASSERT_EQ(visit.GetInsertedIds().GetCount(), 1);
    // Row 1 is still on the drive because its deletion failed, so the new row gets 2.
    EXPECT_EQ(visit.GetInsertedIds()[0], 2u);
}

TEST_F(VarData3Test, AnUploadSendsEveryLocalRecordAndADownloadFillsTheStore)
{
    InsertLocal("Anna", 1);
    InsertLocal("Ben", 2);
    InsertLocal("Cleo", 3);
    Visit visit(store);
    SwitchOn(visit);
    RecordingProgress up;
    // The progress gets the table's name, the number of local records as its range and then one
    // position for each record, although the three rows leave in a single request.
    EXPECT_TRUE(visit.UploadToCloud(&up));
    EXPECT_EQ(up.text, "besuche");
    EXPECT_EQ(up.range, 3);
    EXPECT_EQ(up.positions, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(ItemRequests(), (std::vector<std::string> {"POST"})) << "one batch";
    // The upload writes to the drive, so the cached table is made to read again before its rows
    // are counted.
    ASSERT_TRUE(Table().Refresh(true));
    EXPECT_EQ(Table().GetRowCount(), 3);

    // Into an empty store, with the drive's ids.
    ASSERT_TRUE(visit.DeleteLocalStore());
    // The id 9 leaves a gap after 1 to 3. A store that numbered the downloaded rows itself would
    // make this one 4, and the last check would not find it.
    ASSERT_TRUE(drive.AddRows("anna", "besuche", Json("[{\"id\":9,\"name\":\"Ida\",\"count\":4}]")));
    RecordingProgress down;
    EXPECT_TRUE(visit.DownloadToLocal(&down));
    EXPECT_EQ(down.text, "besuche");
    EXPECT_EQ(down.range, 4);
    EXPECT_EQ(down.positions, (std::vector<int> {1, 2, 3, 4}));
    std::vector<std::string> local = LocalVisits();
    // Sorted, because this check is about which records arrived and not about their order in the
    // store.
    std::sort(local.begin(), local.end());
    EXPECT_EQ(local, (std::vector<std::string> {"Anna:1", "Ben:2", "Cleo:3", "Ida:4"}));
    Visit check(store);
    // Switched off so that LoadById reads the store; otherwise it would find row 9 on the drive
    // and prove nothing about the download.
    GetCloudTableService().SetActive(false);
    ASSERT_TRUE(check.LoadById(9));
    EXPECT_EQ(check.name, "Ida");
}

TEST_F(VarData3Test, ACancelledCopyStopsAfterTheRecordInHand)
{
    InsertLocal("Anna", 1);
    InsertLocal("Ben", 2);
    InsertLocal("Cleo", 3);
    Visit visit(store);
    SwitchOn(visit);
    // Cancelled before the second record: the first is dropped unsent, the one in hand still goes.
    struct CancelAfterFirst : RecordingProgress {
        // This version needs no position to be set beforehand: it reports the cancellation as soon
        // as the first record has been counted.
        bool IsCancelled() const override { return !positions.empty(); }
    } cancel;
    // A cancelled copy still returns true, so the result alone does not tell the caller that
    // records are missing.
    EXPECT_TRUE(visit.UploadToCloud(&cancel));
    EXPECT_EQ(cancel.positions, (std::vector<int> {1, 2}));
    ASSERT_TRUE(Table().Refresh(true));
    EXPECT_EQ(Table().GetRowCount(), 1);

    ASSERT_TRUE(visit.DeleteLocalStore());
    RecordingProgress down;
    // The cancellation comes with position 1, while the first row is in hand. That row is still
    // stored, and the second of the two on the drive is not.
    down.cancelAt = 1;
    ASSERT_TRUE(drive.AddRows("anna", "besuche", Json("[{\"id\":9,\"name\":\"Ida\",\"count\":4}]")));
    EXPECT_TRUE(visit.DownloadToLocal(&down));
    EXPECT_EQ(LocalVisits().size(), 1u) << "the row in hand only";
}

TEST_F(VarData3Test, TheSwitchTakesEffectAtTheNextCall)
{
    Visit visit(store);
    std::unique_ptr<XTable> table = visit.CreateTable();
    EXPECT_EQ(table->GetName(), "besuche");
    EXPECT_EQ(table->GetPageSize(), 1000);
    EXPECT_EQ(table->GetRefreshInterval(), 60000);
    // The columns follow the order in which the record writes its members, first the shared three,
    // then the type's own. The types come from an empty record: the count 0 gives "int" and the
    // empty name "text".
    EXPECT_EQ(table->GetSchema().ToText(),
              "{\"id\":\"id\",\"stamp\":\"timestamp\",\"_uuid\":\"text\",\"name\":\"text\",\"count\":\"int\"}");

    visit.name = "Anna";
    ASSERT_TRUE(visit.Insert());
    EXPECT_TRUE(drive.Requests().empty());
    SwitchOn(visit);
    visit.name = "Ben";
    // The record still has the id the store gave it for Anna, so SaveAsNew is needed to make a new
    // row of it on the drive.
    ASSERT_TRUE(visit.SaveAsNew());
    EXPECT_EQ(ItemRequests(), (std::vector<std::string> {"POST"}));
    // The count was never set, hence the 0. Ben is missing because the same object wrote to the
    // drive this time.
    EXPECT_EQ(LocalVisits(), (std::vector<std::string> {"Anna:0"}));
    GetCloudTableService().SetActive(false);
    ASSERT_TRUE(visit.MoveNext());
    EXPECT_EQ(visit.name, "Anna") << "the store again";
}

using FilesPathTest = SettingsFolderTest;

TEST_F(FilesPathTest, RemoteFilesStayInTheFilesFolder)
{
    // The current folder already ends with a separator, so the name is put on directly.
    const CString folder = GetCurrentFolder() + "files";
    EXPECT_EQ(FilesPath(), folder);
    // Only the part after the last slash or backslash is used, so a name from the drive cannot
    // lead out of the folder: "../x" becomes "x" within it. For ".." and for a name that ends in a
    // slash no file name is left and the path is empty, which callers have to take as no file.
    const struct {
        const char* name;
        CString path;
    } cases[] = {
        {"a.txt", folder + "/a.txt"}, {"../x", folder + "/x"}, {"sub\\x", folder + "/x"}, {"..", ""}, {"a/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilesPath(c.name), c.path) << c.name;
}

} // namespace
