// The cached rows of a cloud table and the table list, without a drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/cloud/tables/XTable.h"
#include "data/cloud/tables/XTableArray.h"
#include "tests/data/cloud/tables/TableTestSupport.h"

namespace {

using table_test::Json;
using table_test::Names;
using table_test::RowText;

// Checks the table's cache and the table list in memory, with no client behind them. Rows go in as
// JSON through MergeRows or MergeRow, are removed or retained by id, and are read back as the
// joined names and the text of one row. Most tests walk a list of cases, each with a fresh table.
// The array tests look tables up by name and pass live changes to them, including names that no
// table has.
TEST(XTableRows, MergingRowsReplacesCachedIdsAndAppendsNewOnes)
{
    struct Case {
        const char* name;
        const char* cached;  // merged first
        const char* merged;
        std::string names;
        std::string row2;  // the row of id 2 afterwards
    };
    // A row is known by its id, and its place is fixed when it first arrives. Merging 4 and 2 into
    // 1,2,3 gives 1,2,3,4 with row 2 exchanged where it stands, while a new id given twice beside
    // 1,3 is appended once, with the later content. An id as text finds the same row as the
    // number, but the row keeps the text. Numbers, strings, arrays and objects without members are
    // skipped without stopping the rest.
    const std::vector<Case> cases = {
        {"into an empty cache", "[]", "[{\"id\":2,\"n\":1},{\"id\":1,\"n\":1}]", "2,1", "{\"id\":2,\"n\":1}"},
        {"a cached id is replaced in place", "[{\"id\":1},{\"id\":2,\"n\":1},{\"id\":3}]",
         "[{\"id\":4},{\"id\":2,\"n\":2}]", "1,2,3,4", "{\"id\":2,\"n\":2}"},
        {"an id as text names the row as its number does", "[{\"id\":2,\"n\":1},{\"id\":5}]",
         "[{\"id\":\"2\",\"n\":3},{\"id\":6}]", "2,5,6", "{\"id\":\"2\",\"n\":3}"},
        {"one id twice in an empty cache: the later row", "[]", "[{\"id\":2,\"n\":1},{\"id\":2,\"n\":2}]", "2",
         "{\"id\":2,\"n\":2}"},
        {"one new id twice beside cached rows: the later row", "[{\"id\":1},{\"id\":3}]",
         "[{\"id\":2,\"n\":1},{\"id\":2,\"n\":2}]", "1,3,2", "{\"id\":2,\"n\":2}"},
        {"a list of one row", "[{\"id\":2,\"n\":1}]", "[{\"id\":2,\"n\":4}]", "2", "{\"id\":2,\"n\":4}"},
        {"a bare row", "[{\"id\":1}]", "{\"id\":2}", "1,2", "{\"id\":2}"},
        {"what is no row is passed over", "[{\"id\":1}]", "[7,{},\"x\",[1],{\"id\":2}]", "1,2", "{\"id\":2}"},
        {"a row without members alone", "[{\"id\":1}]", "[{}]", "1", "-"},
        {"nothing", "[{\"id\":1}]", "[]", "1", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XTable table;
        // The first merge builds the cache by the same path that is tested; "[]" leaves it empty.
        table.MergeRows(Json(c.cached));
        table.MergeRows(Json(c.merged));
        EXPECT_EQ(Names(table), c.names);
        EXPECT_EQ(RowText(table, 2), c.row2);
    }
}

TEST(XTableRows, MergedRowsAreCopies)
{
    XTable table;
    XJsonValue row = Json("{\"id\":7,\"name\":\"Anna\"}");
    table.MergeRow(row);
    // Changes the caller's row after the merge; the cached one must not follow.
    row.SetString("name", "Ben");
    EXPECT_EQ(RowText(table, 7), "{\"id\":7,\"name\":\"Anna\"}");
    EXPECT_TRUE(table.IsChanged());
    XJsonValue copy;
    ASSERT_TRUE(table.CopyRowAt(0, copy));
    // The copy carries the row's name, which is the id as text.
    EXPECT_EQ(copy.GetName(), "7");
    // With one row cached, index 0 is the sole valid one; past the end and below zero the call
    // returns false.
    EXPECT_FALSE(table.CopyRowAt(1, copy));
    EXPECT_FALSE(table.CopyRowAt(-1, copy));
}

TEST(XTableRows, RemovingAndRetainingIds)
{
    const char* cached = "[{\"id\":1},{\"id\":2},{\"id\":3},{\"id\":4},{\"id\":10}]";
    struct Case {
        const char* name;
        // Chooses the call and with it the list that is read: RetainIds takes an array of numbers,
        // RemoveIds takes JSON.
        bool retain;
        std::vector<DWORD> ids;  // for RetainIds
        const char* json;        // for RemoveIds
        std::string names;
    };
    // An empty list means opposite things: removing nothing keeps all rows, retaining nothing
    // drops them all. Retaining 4, 1 and 99 gives 1,4, since the cache keeps its own order and an
    // unknown id adds no row. When removing, "3" as text matches row 3, while 99, "x" and a
    // repeated id have no effect.
    const std::vector<Case> cases = {
        {"remove", false, {}, "[4,2]", "1,3,10"},
        {"remove by text and unknown ids", false, {}, "[\"3\",99,\"x\"]", "1,2,4,10"},
        {"remove ids given twice", false, {}, "[10,10,1]", "2,3,4"},
        {"remove nothing", false, {}, "[]", "1,2,3,4,10"},
        {"retain", true, {4, 1, 99}, nullptr, "1,4"},
        {"retain an empty list", true, {}, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XTable table;
        table.MergeRows(Json(cached));
        if (c.retain) {
            CDWordArray ids;
            for (DWORD id : c.ids)
                ids.Add(id);
            table.RetainIds(ids);
        } else {
            table.RemoveIds(Json(c.json));
        }
        EXPECT_EQ(Names(table), c.names);
    }
}

TEST(XTableRows, ResetGivesANewTablesValues)
{
    XTable table;
    table.SetName("kunden");
    table.SetPageSize(1000);
    table.SetSkipSchema(true);
    table.SetRefreshInterval(5);
    table.GetSchema().SetString("name", "text");
    table.SetNextRefreshTick(99);
    // The status accepts a number given as text ("3" becomes 3) and cuts off the fraction (10.5
    // becomes 10).
    table.ParseStatus(Json("{\"rows\":\"3\",\"size\":10.5,\"time\":\"2026-01-02 03:04:05\",\"next\":4}"));
    EXPECT_EQ(table.GetServerStatus().rows, 3);
    EXPECT_EQ(table.GetServerStatus().size, 10);
    EXPECT_EQ(table.GetServerStatus().time.FormatSql(), "2026-01-02 03:04:05");
    table.MergeRows(Json("[{\"id\":1},{\"id\":2}]"));
    // Everything set above has to fall back, settings as well as rows, status and refresh tick.
    table.Reset();
    EXPECT_EQ(table.GetName(), "");
    EXPECT_EQ(table.GetPageSize(), 0);
    EXPECT_FALSE(table.IsSkipSchema());
    // The default interval in milliseconds, in place of the 5 set above.
    EXPECT_EQ(table.GetRefreshInterval(), 60000);
    EXPECT_EQ(table.GetSchema().GetCount(), 0);
    EXPECT_EQ(table.GetNextRefreshTick(), 0u);
    EXPECT_FALSE(table.GetServerStatus().valid);
    EXPECT_EQ(table.GetRowCount(), 0);
    // Merging had marked the table as changed; the reset clears the mark together with the rows.
    EXPECT_FALSE(table.IsChanged());
    EXPECT_FALSE(table.IsOpen());
}

// Builds a table for the array to own; the page size serves as a mark that tells two tables of one
// name apart.
std::unique_ptr<XTable> Table(const char* name, int pageSize = 0)
{
    auto table = std::make_unique<XTable>();
    table->SetName(name);
    table->SetPageSize(pageSize);
    return table;
}

TEST(XTableArrayLookup, TheLaterOfTwoTablesOfOneNameAndTheEmptyTableForAnUnknownName)
{
    XTableArray tables;
    tables.AddTable(Table("kunden", 1));
    tables.AddTable(Table("geraete"));
    tables.AddTable(Table("kunden", 2));
    // Both tables named "kunden" stay registered, at 0 and 2, and the lookup returns the later
    // one; its page size 2 confirms it.
    EXPECT_EQ(tables.IndexOfTable("kunden"), 2);
    EXPECT_EQ(tables.FindTable("kunden").GetPageSize(), 2);
    EXPECT_EQ(tables.IndexOfTable("Kunden"), -1) << "case counts";

    // An unknown name still yields a usable reference, to a table without a name that is not open
    // and therefore refuses to refresh. Callers need no null check, but must not keep anything in
    // it.
    XTable& unknown = tables.FindTable("fehlt");
    EXPECT_EQ(unknown.GetName(), "");
    EXPECT_FALSE(unknown.IsOpen());
    EXPECT_FALSE(unknown.Refresh(true));
    // What a caller leaves in the empty table is gone at the next lookup.
    unknown.MergeRow(Json("{\"id\":1}"));
    unknown.SetName("fehlt");
    EXPECT_EQ(tables.FindTable("auch nicht").GetRowCount(), 0);
    EXPECT_EQ(tables.FindTable("auch nicht").GetName(), "");
    // Lookups of unknown names register nothing, and tables of the same name count separately.
    EXPECT_EQ(tables.GetCount(), 3);
}

TEST(XTableArrayLookup, ALiveChangeNeedsTheClassOfARegisteredTableAndAKnownOp)
{
    XTableArray tables;
    tables.AddTable(Table("kunden"));
    XTable& kunden = tables.FindTable("kunden");
    kunden.MergeRows(Json("[{\"id\":1},{\"id\":2}]"));
    struct Case {
        const char* change;
        bool result;
        std::string names;
    };
    // All cases share one table, so their order matters: the insert that succeeds stands last, and
    // a refused change that took effect would show in the names. A class that is absent, empty or
    // not registered is refused, and so is an op in other case, such as "Delete".
    const std::vector<Case> cases = {
        {"{\"op\":\"delete\",\"ids\":[1]}", false, "1,2"},
        {"{\"class\":\"\",\"op\":\"delete\",\"ids\":[1]}", false, "1,2"},
        {"{\"class\":\"andere\",\"op\":\"delete\",\"ids\":[1]}", false, "1,2"},
        {"{\"class\":\"kunden\",\"op\":\"Delete\",\"ids\":[1]}", false, "1,2"},
        {"{\"class\":\"kunden\",\"op\":\"replace\",\"items\":[{\"id\":3}]}", false, "1,2"},
        {"{\"class\":\"kunden\",\"op\":\"insert\",\"items\":[{\"id\":3}]}", true, "1,2,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(tables.ApplyLiveChange(Json(c.change)), c.result);
        EXPECT_EQ(Names(kunden), c.names);
    }
}

} // namespace
