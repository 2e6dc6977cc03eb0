// The drive client's files, tables and items against the simulated cloud drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/cloud/DriveAnswers.h"
#include "data/cloud/DriveClient.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/time/CDateTime.h"
#include "tests/data/cloud/CloudDriveFixture.h"

namespace {

// Calls a drive client against a simulated drive and checks both sides of each exchange: the
// requests that arrived, and what the client left in the caller's values or local files. A typical
// test seeds rows or files, or prepares one answer or failure, then makes the call and reads the
// recorded requests. The fixture logs in and sets the drive's time first, because without a login
// the client sends nothing. The last tests need no drive and call the helpers for file times,
// missing names and answer parsing directly. Names once found missing stay known for the whole
// process, so tests must not reuse such a name for a file they expect to download.
constexpr const char* kNow = "2026-03-14 09:26:53";

XJsonValue Json(const char* text)
{
    XJsonValue value;
    // A fatal assertion cannot be used in a function that returns a value, so a text that does not
    // parse marks the test failed and the test runs on.
    EXPECT_TRUE(value.Parse(text)) << text;
    return value;
}

// count rows {"kind": kind, "n": first...}.
XJsonValue Rows(int count, const char* kind, int first = 0)
{
    XJsonValue rows;
    for (int i = 0; i < count; ++i) {
        XJsonValue row;
        row.SetString("kind", kind);
        // The running number lets a test see order, gaps and repeats: Rows(3, "a") gives n = 0, 1,
        // 2.
        row.SetInt("n", first + i);
        rows.Append(row);
    }
    return rows;
}

// Keeps the order of arrival, so one comparison with the expected list checks the number, order
// and content of the requests.
std::vector<std::string> PathsOf(const std::vector<CloudSimulator::Request>& requests)
{
    std::vector<std::string> paths;
    for (const auto& request : requests)
        paths.push_back(CloudDriveTest::DrivePath(request));
    return paths;
}

class DriveItemsTest : public CloudDriveTest {
protected:
    void SetUp() override
    {
        CloudDriveTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // login would run against a drive that may not have started.
        if (HasFatalFailure())
            return;
        LogIn();
        // The drive answers with this time as "now" and writes it for "now()", which makes both
        // exactly comparable.
        ASSERT_TRUE(drive.SetTime(kNow));
    }

    std::string Local(const char* name) const { return (m_folder / name).string(); }
};

// The offset of each page is the number of rows received so far: 250 + 250 + 100 rows make 600, so
// the third request, at offset 500, is the last.
TEST_F(DriveItemsTest, AQueryPagesUntilEveryMatchingRowIsThere)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Rows(600, "a")));
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Rows(10, "b")));
    XJsonValue result;
    // The condition goes in through the same value that brings the result back; the call takes "q"
    // out again, as the last check shows.
    result.Set("q", Json("{\"kind\":\"a\"}"));
    EXPECT_TRUE(client.QueryItems("kunden", result, 250, CString()));

    const std::string q = "q=%7b%22kind%22:%22a%22%7d";
    EXPECT_EQ(PathsOf(RequestsOf("items")),
              (std::vector<std::string> {"items/kunden?" + q + "&limit=0,250", "items/kunden?" + q + "&limit=250,250",
                                         "items/kunden?" + q + "&limit=500,250"}));
    const XJsonValue& items = result.Get("items");
    ASSERT_EQ(items.GetCount(), 600);
    // n equals the index only if no page was skipped, repeated or appended out of turn.
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(items.At(i).Get("n").GetInt(), i) << "in order, none twice";
    // The count covers the 10 rows of the other kind too, 600 + 10, so it cannot tell when all
    // matching rows have arrived.
    EXPECT_EQ(result.Get("rows").GetInt(), 610) << "the table's";
    EXPECT_EQ(result.Get("now").GetText(), kNow);
    EXPECT_FALSE(result.Has("q"));
}

TEST_F(DriveItemsTest, QueryPartsAreSentInOrderAndOnlyWhereTheyApply)
{
    XJsonValue rows = Rows(3, "a");
    rows.At(0).SetString("name", "J\xf6rg");  // Windows-1252
    ASSERT_TRUE(drive.AddRows("anna", "kunden", rows));
    // One row per combination of condition, page size and field list. A null condition, a page
    // size of 0 and an empty field list each leave their part out of the address.
    struct Case {
        const char* condition;  // nullptr: none
        int pageSize;
        CString fields;
        std::string path;
        int items;
    };
    // The parts follow the order q, limit, fields. In the last case n >= 1 matches the rows 1 and
    // 2, which fill the page of 2 exactly; the found count is reached, so no second page is asked
    // for.
    const std::vector<Case> cases = {
        {nullptr, 0, CString(), "items/kunden", 3},
        {nullptr, 0, "id,n", "items/kunden?fields=id%2cn", 3},
        {nullptr, 5, CString(), "items/kunden?limit=0,5", 3},
        // The condition travels as UTF-8.
        {"{\"name\":\"J\xf6rg\"}", 0, CString(), "items/kunden?q=%7b%22name%22:%22J%c3%b6rg%22%7d", 1},
        {"{\"n\":{\"gte\":1}}", 2, "id", "items/kunden?q=%7b%22n%22:%7b%22gte%22:1%7d%7d&limit=0,2&fields=id", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Forgets the requests of the previous case but keeps the table's rows, so each case can
        // expect exactly one request.
        ASSERT_TRUE(drive.Clear());
        XJsonValue result;
        if (c.condition)
            result.Set("q", Json(c.condition));
        EXPECT_TRUE(client.QueryItems("kunden", result, c.pageSize, c.fields));
        const auto requests = RequestsOf("items");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(DrivePath(requests[0]), c.path);
        EXPECT_EQ(result.Get("items").GetCount(), c.items);
    }
}

// Paging has two ends: the found count is reached, which is success, or a request brings no new
// rows, which is failure. The second keeps a wrong count from causing endless requests.
TEST_F(DriveItemsTest, AQueryEndsWhenFoundIsReachedOrNoFurtherRowsCanCome)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Rows(3, "a")));
    struct Case {
        const char* name;
        const char* table;
        int overstatedFound;  // 0: as found
        int pageSize;
        bool result;
        std::vector<std::string> paths;
        int items;
    };
    // With three rows and a higher count reported, pages of 2 bring 2, 1 and 0 rows at the offsets
    // 0, 2 and 3. The empty page ends the query with false, yet the three rows stay in the result.
    const std::vector<Case> cases = {
        {"found 0 ends after the first page", "leer", 0, 10, true, {"items/leer?limit=0,10"}, 0},
        {"a page that adds nothing ends it; the earlier pages' rows stay", "kunden", 5, 2, false,
         {"items/kunden?limit=0,2", "items/kunden?limit=2,2", "items/kunden?limit=3,2"}, 3},
        {"without a page size the same request would only repeat", "kunden", 5, 0, false, {"items/kunden"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(drive.Clear());
        if (c.overstatedFound) {
            ASSERT_TRUE(drive.OverstateFound(c.overstatedFound));
        }
        XJsonValue result;
        EXPECT_EQ(client.QueryItems(c.table, result, c.pageSize, CString()), c.result);
        EXPECT_EQ(PathsOf(RequestsOf("items")), c.paths);
        EXPECT_EQ(result.Get("items").GetCount(), c.items);
        // The status is 200 even where the query returned false, so a caller must look at the
        // return value and not only at the status.
        EXPECT_EQ(client.GetLastStatus(), 200);
    }
}

TEST_F(DriveItemsTest, AFailedQueryLeavesAnEmptyResult)
{
    ASSERT_TRUE(drive.FailWithStatus("items", 404, "{\"error\":\"keine Tabelle\"}"));
    XJsonValue result;
    result.Set("q", Json("{\"n\":1}"));
    // Stale input that must not survive: after the failure rows is 0, the condition is gone and
    // "now" is the zero date.
    result.SetInt("rows", 99);
    EXPECT_FALSE(client.QueryItems("kunden", result, 0, CString()));
    EXPECT_EQ(client.GetLastStatus(), 404);
    EXPECT_EQ(client.GetErrorText(), "keine Tabelle");
    EXPECT_EQ(result.ToText(), "{\"now\":\"0000-00-00 00:00:00\",\"rows\":0,\"items\":{}}");
}

// A row counts only if its id is the one asked for; an answer that merely parses is not enough.
TEST_F(DriveItemsTest, GetItemWantsTheRowOfTheIdAskedFor)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":7,\"name\":\"Anna\"}]")));
    XJsonValue row;
    EXPECT_TRUE(client.GetItem("kunden", 7, row));
    EXPECT_EQ(row.Get("name").GetText(), "Anna");
    EXPECT_EQ(DrivePath(drive.Requests().back()), "items/kunden/7");

    struct Case {
        CString answer;
        bool result;
    };
    // The id may come as a number or as text, so "7" matches 7. Another id, no id, or an array in
    // place of the row makes the call fail.
    const std::vector<Case> cases = {
        {"{\"id\":8,\"name\":\"Ben\"}", false},
        {"{\"id\":\"7\"}", true},
        {"{\"name\":\"Anna\"}", false},
        {"[7]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.GetString());
        // A prepared answer serves one request only, which is why the call for id 12 after the
        // loop reaches the table again and gets its 404.
        ASSERT_TRUE(drive.AnswerRaw("items", c.answer));
        EXPECT_EQ(client.GetItem("kunden", 7, row), c.result);
    }
    EXPECT_FALSE(client.GetItem("kunden", 12, row)) << "404";
    EXPECT_EQ(client.GetLastStatus(), 404);
}

// The rows passed in are also the output: after a successful write the id and stamp from the
// answer are merged into them, and other fields stay.
TEST_F(DriveItemsTest, WrittenRowsTakeTheirIdAndStampFromTheAnswer)
{
    // These rows take the ids 1 to 4, so the two inserted next get 5 and 6.
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Rows(4, "alt")));
    XJsonValue inserted = Json("[{\"name\":\"Anna\",\"stamp\":\"now()\"},{\"name\":\"Ben\",\"stamp\":\"now()\"}]");
    EXPECT_TRUE(client.PostItems("kunden", inserted));
    EXPECT_EQ(inserted.ToText(),
              CString("[{\"name\":\"Anna\",\"stamp\":\"") + kNow + "\",\"id\":5},{\"name\":\"Ben\",\"stamp\":\"" + kNow +
                  "\",\"id\":6}]");
    const auto post = drive.Requests().back();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(DrivePath(post), "items/kunden");
    // The body travels as UTF-8 and is converted before parsing. It must still hold "now()", since
    // the drive and not the client replaces it.
    EXPECT_EQ(Json(Utf8ToAnsi(post.body)).At(0).Get("stamp").GetText(), "now()") << "the rows as they were";

    // An update of a known and an unknown id: the unknown row stays as it was.
    ASSERT_TRUE(drive.SetTime("2026-03-15 10:00:00"));
    // The call succeeds although id 99 does not exist, so true does not mean that each row was
    // updated; the row left with "now()" shows which one was not.
    XJsonValue updated = Json("[{\"id\":6,\"name\":\"Bernd\",\"stamp\":\"now()\"},{\"id\":99,\"stamp\":\"now()\"}]");
    EXPECT_TRUE(client.PutItems("kunden", updated));
    EXPECT_EQ(drive.Requests().back().method, "PUT");
    EXPECT_EQ(updated.ToText(),
              "[{\"id\":6,\"name\":\"Bernd\",\"stamp\":\"2026-03-15 10:00:00\"},{\"id\":99,\"stamp\":\"now()\"}]");
    // Reads the row back to prove that the drive stored the new name, not just that the local copy
    // changed.
    XJsonValue row;
    ASSERT_TRUE(client.GetItem("kunden", 6, row));
    EXPECT_EQ(row.Get("name").GetText(), "Bernd");

    // An answer shorter than the rows sent, with an id as text, updates the rows it answers.
    XJsonValue rows = Json("[{\"stamp\":\"now()\"},{\"stamp\":\"now()\"}]");
    // These rows have no ids to match by, so the single answer goes to the first row by position.
    // The text "41" becomes the number 41.
    ASSERT_TRUE(drive.AnswerRaw("items", "[{\"id\":\"41\",\"stamp\":\"2026-01-02 03:04:05\"}]"));
    EXPECT_TRUE(client.PostItems("kunden", rows));
    EXPECT_EQ(rows.ToText(), "[{\"stamp\":\"2026-01-02 03:04:05\",\"id\":41},{\"stamp\":\"now()\"}]");

    // A failed write must leave the caller's rows exactly as they were.
    ASSERT_TRUE(drive.FailWithStatus("items", 404, ""));
    EXPECT_FALSE(client.PutItems("kunden", rows));
    EXPECT_EQ(rows.ToText(), "[{\"stamp\":\"2026-01-02 03:04:05\",\"id\":41},{\"stamp\":\"now()\"}]");
}

TEST_F(DriveItemsTest, DeletingRows)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Rows(3, "a")));
    // The list is input and output: all three ids are sent, and 99, which has no row, is missing
    // from what comes back.
    XJsonValue ids = Json("[1,3,99]");
    EXPECT_TRUE(client.DeleteItems("kunden", ids));
    EXPECT_EQ(ids.ToText(), "[1,3]") << "the ids the drive deleted";
    const auto request = drive.Requests().back();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.body, "[1,3,99]");

    XJsonValue gone = Json("[1]");
    // Row 1 is already gone, so the call fails and empties the list. Success needs at least one
    // deleted row.
    EXPECT_FALSE(client.DeleteItems("kunden", gone)) << "nothing deleted";
    EXPECT_EQ(gone.GetCount(), 0);

    // Row 2 is still there for this call to remove. The request for all rows differs from one with
    // ids by its empty body.
    EXPECT_TRUE(client.DeleteAllItems("kunden"));
    EXPECT_EQ(drive.Requests().back().body, "");
    XJsonValue result;
    EXPECT_TRUE(client.QueryItems("kunden", result, 0, CString()));
    EXPECT_EQ(result.Get("items").GetCount(), 0);
}

// Offline, changes and file calls fail before anything is sent, while row queries still reach the
// drive.
TEST_F(DriveItemsTest, OfflineTheChangesAndFilesAreRefusedAndReadingGoesOn)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Json("[{\"id\":1}]")));
    ASSERT_TRUE(drive.AddFile("anna", "bilder", "a.png", "PNG", kNow));
    client.SetOffline(true);
    const std::string file = Local("a.png");
    struct Case {
        const char* name;
        // Each call is wrapped so that it builds its own arguments and runs inside the loop, after
        // the recorded requests are cleared.
        std::function<bool()> call;
        bool result;
        size_t requests;
    };
    // Deleting with an empty id list succeeds even offline, because there is nothing to send; it
    // must not turn into a request without ids, which would delete all rows.
    const std::vector<Case> cases = {
        {"ListFiles", [&] { CStringArray names; return client.ListFiles("bilder", names); }, false, 0},
        {"DownloadFile", [&] { return client.DownloadFile("bilder", "a.png", file.c_str()); }, false, 0},
        {"PostTables", [&] { XJsonValue s = Json("{\"kunden\":{}}"); return client.PostTables(s); }, false, 0},
        {"PutItems", [&] { XJsonValue r = Json("[{\"id\":1}]"); return client.PutItems("kunden", r); }, false, 0},
        {"PostItems", [&] { XJsonValue r = Json("[{}]"); return client.PostItems("kunden", r); }, false, 0},
        {"DeleteItems", [&] { XJsonValue i = Json("[1]"); return client.DeleteItems("kunden", i); }, false, 0},
        {"DeleteItems without ids", [&] { XJsonValue i = Json("[]"); return client.DeleteItems("kunden", i); }, true,
         0},
        {"DeleteAllItems", [&] { return client.DeleteAllItems("kunden"); }, false, 0},
        {"GetItem", [&] { XJsonValue row; return client.GetItem("kunden", 1, row); }, true, 1},
        {"QueryItems", [&] { XJsonValue r; return client.QueryItems("kunden", r, 0, CString()); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(drive.Clear());
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(drive.Requests().size(), c.requests);
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    client.SetOffline(false);
    ASSERT_TRUE(drive.Clear());
    XJsonValue none = Json("[]");
    EXPECT_TRUE(client.DeleteItems("kunden", none)) << "online no ids send nothing either";
    EXPECT_TRUE(drive.Requests().empty());
}

TEST_F(DriveItemsTest, WithoutALoginNothingIsSent)
{
    // Drops the login made in SetUp; the calls below must then fail without a request and without
    // a message box.
    client.Reset();
    XJsonValue result, row, rows = Json("[{}]");
    CStringArray names;
    EXPECT_FALSE(client.QueryItems("kunden", result, 0, CString()));
    EXPECT_FALSE(client.GetItem("kunden", 1, row));
    EXPECT_FALSE(client.PostItems("kunden", rows));
    EXPECT_FALSE(client.ListFiles("bilder", names));
    EXPECT_FALSE(client.DownloadFile("bilder", "nie.png", Local("nie.png").c_str()));
    EXPECT_TRUE(drive.Requests().empty());
    // The fake interface's records are read under its lock.
    const auto lock = m_ui.Locked();
    EXPECT_TRUE(m_ui.boxes.empty());
}

// Each schema is replaced by the table's status. Two rows with the ids 1 and 2 give rows 2 and
// next 3; the new table starts with 0 rows.
TEST_F(DriveItemsTest, PostTablesReplacesTheSchemasByTheStatusOfEachTable)
{
    ASSERT_TRUE(drive.AddRows("anna", "kunden", Rows(2, "a")));
    XJsonValue schemas = Json("{\"kunden\":{\"name\":\"text\"},\"neu\":{}}");
    EXPECT_TRUE(client.PostTables(schemas));
    EXPECT_EQ(DrivePath(drive.Requests().back()), "tables");
    EXPECT_EQ(schemas.Get("kunden").Get("status").Get("rows").GetInt(), 2);
    EXPECT_EQ(schemas.Get("kunden").Get("status").Get("next").GetInt(), 3);
    EXPECT_EQ(schemas.Get("neu").Get("status").Get("rows").GetInt(), 0);
}

TEST_F(DriveItemsTest, ListFilesNamesTheFilesOfTheFolder)
{
    ASSERT_TRUE(drive.AddFile("anna", "bilder", "b.png", "B", kNow));
    ASSERT_TRUE(drive.AddFile("anna", "bilder", "a b.png", "A", kNow));
    ASSERT_TRUE(drive.AddFile("anna", "andere", "c.png", "C", kNow));
    CStringArray names;
    // An entry from before the call, to show that the list is replaced and not appended to.
    names.Add("vorher");
    EXPECT_TRUE(client.ListFiles("bilder", names));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "a b.png");
    EXPECT_EQ(names[1], "b.png");
    EXPECT_EQ(DrivePath(drive.Requests().back()), "files/bilder");
    // A folder without files is a success with an empty list, not an error.
    EXPECT_TRUE(client.ListFiles("leer", names));
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(DriveItemsTest, ADownloadReplacesTheLocalFileWithTheDrivesBytes)
{
    // The length is given because the bytes contain a zero; without it the text would end after
    // six bytes and the test would miss a download cut off there.
    const CString bytes("\x89PNG\r\n\0\xff", 8);
    struct Case {
        CString name;
        std::string path;
    };
    // A file name is sent as its Windows-1252 bytes, so the umlaut becomes %e4 and not UTF-8 as in
    // a query condition. Slashes, and the dots of a name that is only "..", are encoded so that
    // the name stays one path segment.
    const std::vector<Case> cases = {
        {"logo.png", "files/bilder/logo.png"},
        {"mein logo.png", "files/bilder/mein%20logo.png"},
        {"B\xe4r.png", "files/bilder/B%e4r.png"},  // Windows-1252
        {"../logo.png", "files/bilder/..%2flogo.png"},  // one piece of the path, never another folder
        {"..", "files/bilder/%2e%2e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(drive.AddFile("anna", "bilder", c.name, bytes, "2025-12-24 18:30"));
        const std::string local = Local("bild.png");
        WriteFile(local, "the old picture");
        ASSERT_TRUE(drive.Clear());
        EXPECT_TRUE(client.DownloadFile("bilder", c.name, local.c_str()));
        EXPECT_EQ(DrivePath(drive.Requests().back()), c.path);
        EXPECT_EQ(ReadFile(local), bytes.str());
    }
}

// A 404 is remembered for the process under folder and encoded name, so the blank in the key is
// %20. Later downloads of that name fail without a request, even once the drive has the file.
TEST_F(DriveItemsTest, AFileAnswered404IsNotAskedForAgain)
{
    const std::string local = Local("weg.png");
    EXPECT_FALSE(client.DownloadFile("bilder", "weg 1.png", local.c_str()));
    EXPECT_EQ(client.GetLastStatus(), 404);
    EXPECT_TRUE(DriveClient::IsKnownMissing("bilder/weg%201.png"));
    ASSERT_TRUE(drive.AddFile("anna", "bilder", "weg 1.png", "da", kNow));  // too late for this process
    ASSERT_TRUE(drive.Clear());
    EXPECT_FALSE(client.DownloadFile("bilder", "weg 1.png", local.c_str()));
    EXPECT_TRUE(drive.Requests().empty());
    EXPECT_NE(RequestLog().find("-- 404 bilder/weg%201.png\n"), std::string::npos) << RequestLog();
    {
        // The inner block releases the lock before the downloads that follow.
        const auto lock = m_ui.Locked();
        EXPECT_TRUE(m_ui.boxes.empty()) << "downloads ask nobody";
    }

    // Other failures are asked for again.
    ASSERT_TRUE(drive.FailWithStatus("files", 500, ""));
    EXPECT_FALSE(client.DownloadFile("bilder", "kaputt.png", local.c_str()));
    EXPECT_FALSE(DriveClient::IsKnownMissing("bilder/kaputt.png"));
    ASSERT_TRUE(drive.AddFile("anna", "bilder", "kaputt.png", "heil", kNow));
    EXPECT_TRUE(client.DownloadFile("bilder", "kaputt.png", local.c_str()));
    EXPECT_EQ(ReadFile(local), "heil");
}

TEST_F(DriveItemsTest, TheFileAnswerIsReadStrictly)
{
    struct Case {
        CString answer;
        bool result;
        std::string bytes;  // when it succeeds
    };
    // Both alphabets are accepted, with or without padding: "-_8=" and "+/8" give the same two
    // bytes. An unreadable stamp does no harm, and empty data makes an empty file, but missing
    // data fails, as do blanks, line breaks and padding inside the text.
    const std::vector<Case> cases = {
        {"{\"data64\":\"QUJD\",\"stamp\":\"2025-12-24\"}", true, "ABC"},
        {"{\"data64\":\"-_8=\"}", true, "\xfb\xff"},  // the URL-safe alphabet
        {"{\"data64\":\"+/8\"}", true, "\xfb\xff"},
        {"{\"data64\":\"QQ==\",\"stamp\":\"kein Datum\"}", true, "A"},
        {"{\"data64\":\"\"}", true, ""},
        {"{\"data64\":\"QU JD\"}", false, ""},
        {"{\"data64\":\"QQ=A\"}", false, ""},
        {"{\"data64\":\"QU\\nJD\"}", false, ""},
        {"{\"stamp\":\"2025-12-24\"}", false, ""},
        {"keine Antwort", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.GetString());
        const std::string local = Local("strikt.bin");
        // The old content must survive a refused answer, so the data has to be checked before the
        // local file is touched.
        WriteFile(local, "old");
        ASSERT_TRUE(drive.AnswerRaw("files", c.answer));
        EXPECT_EQ(client.DownloadFile("bilder", "strikt.bin", local.c_str()), c.result);
        EXPECT_EQ(ReadFile(local), c.result ? c.bytes : "old");
    }
}

TEST_F(DriveItemsTest, ADownloadThatCannotBeWrittenFailsAndLeavesNothingBehind)
{
    ASSERT_TRUE(drive.AddFile("anna", "bilder", "a.png", "PNG", kNow));
    const std::filesystem::path folder = m_folder / "ziel";
    std::filesystem::create_directories(folder / "a.png");  // a folder where the file should go
    WriteFile((folder / "datei").string(), "");
    // Three ways for writing to fail: the target is a folder, its parent is a file, or its parent
    // does not exist.
    const std::vector<std::string> targets = {(folder / "a.png").string(), (folder / "datei" / "a.png").string(),
                                              (folder / "fehlt" / "a.png").string()};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(client.DownloadFile("bilder", "a.png", target.c_str()));
        // The transfer itself worked; only the return value tells that the file could not be
        // written.
        EXPECT_EQ(client.GetLastStatus(), 200);
    }
    // The listing would show a temporary file left behind, or the missing folder if the download
    // had created it.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"a.png", "datei"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "a.png"));
}

TEST(DriveFileTime, NeedsAFileAndLeavesItsLastWriteTime)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vek-drive-file-time.bin";
    std::filesystem::remove(file);
    CDateTime stamp;
    stamp.Set(24, 12, 2025, 18, 30, 0);
    EXPECT_FALSE(SetFileTimeFromStamp(file.c_str(), stamp));
    { std::ofstream(file) << "x"; }
    // The stream is closed by now, so no late write can move the time. The stamp lies on another
    // date, so a changed last write time would show.
    const auto written = std::filesystem::last_write_time(file);
    EXPECT_TRUE(SetFileTimeFromStamp(file.c_str(), stamp));
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    std::filesystem::remove(file);
}

TEST(DriveKnownMissing, NamesAreAddedOnceAndComparedExactly)
{
    // The list of names is shared by the whole process; the address in the name keeps it apart
    // from the names of other tests.
    const CString name = "kennt/keiner-" + FormatString("%p", (void*)&name);
    EXPECT_FALSE(DriveClient::IsKnownMissing(name));
    std::vector<std::thread> adders;
    // All four threads add the same 50 names at once. Each add returns true, so true means the
    // name is known and not that it was new.
    for (int t = 0; t < 4; ++t)
        adders.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                EXPECT_TRUE(AddUniqueName(name + FormatString("/%d", i)));
        });
    for (auto& adder : adders)
        adder.join();
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(DriveClient::IsKnownMissing(name + FormatString("/%d", i)));
    // The threads stop at 49, so this name was never added although its beginning matches; the
    // next check shows that case counts as well.
    EXPECT_FALSE(DriveClient::IsKnownMissing(name + "/50"));
    CString upper = name + "/1";
    EXPECT_FALSE(DriveClient::IsKnownMissing(upper.MakeUpper()));
}

TEST(DriveAnswers, Base64TextIsEitherAlphabetWithPaddingOnlyAtTheEnd)
{
    for (const char* good : {"", "QUJD", "QQ==", "QUI=", "-_8", "+/8="})
        EXPECT_TRUE(IsBase64Text(good)) << good;
    // Refused are three padding signs, padding before other characters, blanks, line ends, foreign
    // punctuation and bytes above 0x7f.
    for (const char* bad : {"Q===", "=QQ", "QQ=A", "QU JD", "QUJD\r\n", "QU.D", "\xc4QQ"})
        EXPECT_FALSE(IsBase64Text(bad)) << bad;
}

// Fractions are cut off, so 600.75 gives 600, and a text counts up to its first non-digit, so
// "12x" gives 12. Null, empty and missing all give 0, which a caller cannot tell from a real 0.
TEST(DriveAnswers, NumbersAreJsonNumbersOrNumericTexts)
{
    const XJsonValue answer = Json("{\"a\":600,\"b\":\"600\",\"c\":600.75,\"d\":\"12x\",\"e\":null,\"f\":\"\"}");
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadAnswerNumber(answer.Get(name)), 600) << name;
    EXPECT_EQ(ReadAnswerNumber(answer.Get("d")), 12);
    for (const char* name : {"e", "f", "missing"})
        EXPECT_EQ(ReadAnswerNumber(answer.Get(name)), 0) << name;
}

} // namespace
