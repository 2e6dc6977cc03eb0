// The cloud database's table registry and its row cache files: the built-in "files" table,
// copies and the name order of the registry; the cache file's bytes, file time and rules (no
// rows, differing field counts, an oversized row); the account state's own registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "data/cloud/CloudState.h"
#include "data/cloud/SqlTable.h"
#include "data/rows/RowCacheFile.h"
#include "platform/files/CTime.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using recordbytes::Record;
using recordbytes::Text;
using recordbytes::Word;

// ListTables fills the vector with pointers to the registry's own tables, so the names are copied
// out here and the order of the listing is kept for the comparison.
std::vector<CString> Names(const SqlTableRegistry& registry)
{
    std::vector<SqlTable*> tables;
    registry.ListTables(tables);
    std::vector<CString> names;
    for (const SqlTable* table : tables)
        names.push_back(table->m_name);
    return names;
}

// The table's name decides both cache paths: "kunden" gives "kundenv2.cache" for the current file
// and "kunden.cache" for the old one. A test starts with no rows and without a stamp, and adds
// what it needs.
class RowCacheFileTest : public SettingsFolderTest {
protected:
    RowCacheFileTest() { table.m_name = "kunden"; }

    // A row is one text of "name:=value" fields parted by tabs, and a negative result means it was
    // not taken. The assertion leaves only this helper, so a test runs on after a failed row,
    // though it is marked as failed.
    void AddRow(const char* line) { ASSERT_GE(table.m_rows.AddParsed(line), 0); }
    std::string CacheFile() const { return DataFile("kundenv2.cache"); }
    std::string OldCacheFile() const { return DataFile("kunden.cache"); }

    SqlTable table;
};

} // namespace

TEST(SqlTableRegistryTest, TheRegistryStartsWithTheFilesTableAndKeepsTheFirstOfAName)
{
    SqlTableRegistry registry;
    ASSERT_TRUE(registry.Contains("files"));
    EXPECT_FALSE(registry.Contains("FILES")) << "names compare exactly";
    std::vector<SqlTable*> tables;
    // The count returned is that of the tables listed, and the pointers lead into the registry, so
    // they are valid only as long as it keeps the tables.
    ASSERT_EQ(registry.ListTables(tables), 1);
    const SqlTable& files = *tables[0];
    const struct {
        const char* name;
        DWORD type;
        DWORD size;
        const char* defaultText;
    } columns[] = {
        {"id", 0, 0, ""},     {"stamp", 4, 0, "0000-00-00 00:00:00"}, {"name", 1, 100, ""},
        {"prgid", 0, 0, "0"}, {"size", 0, 0, "0"},                    {"tmpname", 1, 40, ""},
    };
    ASSERT_EQ(files.m_columnNames.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(files.m_columnNames[i], columns[i].name);
        EXPECT_EQ(files.m_columnTypes[i], columns[i].type) << columns[i].name;
        EXPECT_EQ(files.m_columnSizes[i], columns[i].size) << columns[i].name;
        EXPECT_EQ(files.m_defaults[i], columns[i].defaultText) << columns[i].name;
    }

    // The second "files" has one column, unlike the built-in six, so the column count below tells
    // which of the two was kept.
    SqlTable other;
    other.m_name = "files";
    other.AddColumn("nur", SqlTable::kTypeText, 10, "");
    registry.AddTable(other);
    other.m_name.Empty();
    registry.AddTable(other);
    ASSERT_EQ(registry.ListTables(tables), 1) << "neither a second \"files\" nor an empty name";
    EXPECT_EQ(tables[0]->m_columnNames.GetCount(), 6);

    // DeleteAll takes the built-in table too and does not create it again.
    registry.DeleteAll();
    EXPECT_FALSE(registry.Contains("files"));
    EXPECT_TRUE(Names(registry).empty());
}

TEST(SqlTableRegistryTest, TablesAreListedInByteOrderOfTheirNames)
{
    SqlTableRegistry registry;
    for (const char* name : {"kunden", "Files", "\xC4rzte", "Zeiten"}) {
        SqlTable table;
        table.m_name = name;
        registry.AddTable(table);
    }
    // The names sort by unsigned byte: F is 70, Z 90, f 102, k 107 and \xC4 196. A comparison by
    // signed char would put the last one first, and one that ignores case would put "Zeiten" after
    // "kunden".
    EXPECT_EQ(Names(registry), (std::vector<CString>{"Files", "Zeiten", "files", "kunden", "\xC4rzte"}));
}

TEST(SqlTableRegistryTest, ARegisteredTableIsACopyWithoutRowsStampOrFilters)
{
    SqlTable table;
    table.m_name = "kunden";
    table.AddColumn("id", SqlTable::kTypeInteger, 0, "");
    // AddColumn compares names without regard to case, unlike the registry with its table names.
    // This one is dropped as a repeat of "id", so "name" becomes column 1 with its size of 60.
    table.AddColumn("ID", SqlTable::kTypeText, 5, "x");
    table.AddColumn("name", SqlTable::kTypeText, 60, "");
    table.m_keyNames.Add("id");
    table.m_ids.Add(17);
    table.m_counters[2] = 5;
    table.m_state = 3;
    table.m_stamp.Set(1, 5, 2024, 1, 2, 3);
    table.m_secondTime.Set(2, 5, 2024, 0, 0, 0);
    // The rows' server time goes into the copy although the rows themselves do not, so it is set
    // to a day of its own, the 3rd, to tell it from the other two times.
    table.m_rows.m_serverTime.Set(3, 5, 2024, 0, 0, 0);
    table.m_rows.AddParsed("id:=17");
    table.m_filters.Add(std::make_unique<SqlFilterItem>());

    SqlTableRegistry registry;
    registry.AddTable(table);
    // Added after the registration, so it would show up in the registry only if that shared the
    // table instead of copying it.
    table.m_columnNames.Add("spaeter");
    std::vector<SqlTable*> tables;
    registry.ListTables(tables);
    // Index 1, because "files" sorts before "kunden".
    const SqlTable& copy = *tables[1];
    ASSERT_EQ(copy.m_name, "kunden");
    EXPECT_EQ(copy.m_columnNames.GetCount(), 2) << "\"ID\" was the same column; later changes stay behind";
    EXPECT_EQ(copy.m_columnSizes[1], 60u);
    EXPECT_EQ(copy.m_keyNames.GetCount(), 1);
    EXPECT_EQ(copy.m_ids.GetCount(), 1);
    EXPECT_EQ(copy.m_counters[2], 5u);
    EXPECT_EQ(copy.m_state, 3);
    EXPECT_EQ(copy.m_secondTime.GetDay(), 2);
    EXPECT_EQ(copy.m_rows.m_serverTime.GetDay(), 3);
    EXPECT_TRUE(copy.m_stamp.IsEmpty());
    EXPECT_EQ(copy.m_rows.GetCount(), 0);
    EXPECT_EQ(copy.m_filters.GetCount(), 0);

    // Clear works on the original here: it resets the columns, the second time and the state,
    // which goes back to 1 rather than 0.
    table.Clear();
    EXPECT_EQ(table.m_columnNames.GetCount(), 0);
    EXPECT_EQ(table.m_state, 1);
    EXPECT_TRUE(table.m_secondTime.IsEmpty());
    EXPECT_EQ(table.m_rows.GetCount(), 1) << "Clear keeps the rows, the name and the stamp";
    EXPECT_FALSE(table.m_stamp.IsEmpty());
}

TEST(CloudStateTest, ResetEmptiesUsageListsAndItsOwnRegistryAndKeepsTheLimits)
{
    CloudState state;
    EXPECT_FALSE(state.tables.Contains("files")) << "the first reset drops the built-in table";
    // The limits and the name are set before Reset along with the usage values, so one call shows
    // both what it empties and what it leaves.
    state.limitBytes[0] = 1000;
    state.name = "studio";
    state.usedBytes[1] = 10;
    state.usedCount = 3;
    state.names.Add("a");
    state.timeStamps.Add(std::make_unique<CTimeStamp>());
    SqlTable table;
    table.m_name = "kunden";
    state.tables.AddTable(table);
    state.Reset();
    EXPECT_EQ(state.usedBytes[1], 0u);
    EXPECT_EQ(state.usedCount, 0u);
    EXPECT_EQ(state.names.GetCount(), 0);
    EXPECT_EQ(state.timeStamps.GetCount(), 0);
    EXPECT_FALSE(state.tables.Contains("kunden"));
    EXPECT_EQ(state.limitBytes[0], 1000u);
    EXPECT_EQ(state.name, "studio");
    // Each call gives the same object, so its callers share one state.
    EXPECT_EQ(&GetCloudState(), &GetCloudState());
}

TEST_F(RowCacheFileTest, TheFileHasTheSharedLayoutAndTheStampAsItsTime)
{
    table.m_stamp.Set(1, 5, 2024, 1, 2, 3);
    AddRow("id:=1\tname:=Anna");
    AddRow("id:=2\tname:=B\xE4r");
    // A file under the old name is put there first, since a successful write has to remove it.
    TempFolder::WriteBytes(OldCacheFile(), "alt");

    ASSERT_TRUE(table.WriteCacheFile());
    // The stamp comes first as two words: 0x07E80501 is year 2024 (0x07E8), month 5, day 1, and
    // 0x00030201 is second 3, minute 2, hour 1. A record with the column count and the names
    // follows, then one record of bare values for each row.
    EXPECT_EQ(TempFolder::ReadBytes(CacheFile()), Word(0x07E80501) + Word(0x00030201) +
                                                      Record(Word(2) + Text("id") + Text("name")) +
                                                      Record(Text("1") + Text("Anna")) +
                                                      Record(Text("2") + Text("B\xE4r")));
    EXPECT_FALSE(std::filesystem::exists(OldCacheFile()));
    struct stat info {};
    ASSERT_EQ(stat(CacheFile().c_str(), &info), 0);
    // The file's modification time is the table's stamp read as local time, not the moment of
    // writing.
    EXPECT_EQ(info.st_mtime, CTime(2024, 5, 1, 1, 2, 3).GetTime());

    CDateTime stamp;
    SqlResult rows(true);
    ASSERT_TRUE(ReadRowCacheFile(CacheFile().c_str(), stamp, rows));
    EXPECT_EQ(stamp.FormatSql(), "2024-05-01 01:02:03");
    ASSERT_EQ(rows.GetCount(), 2);
    EXPECT_EQ(rows.GetRow(1).GetString("name"), "B\xE4r");
}

// An empty table has nothing to cache, so writing it removes the files under both names. Otherwise
// the rows of an earlier state would be read back later.
TEST_F(RowCacheFileTest, NoRowsDeleteBothFiles)
{
    TempFolder::WriteBytes(CacheFile(), "neu");
    TempFolder::WriteBytes(OldCacheFile(), "alt");
    EXPECT_TRUE(table.WriteCacheFile());
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_FALSE(std::filesystem::exists(OldCacheFile()));
    EXPECT_TRUE(table.WriteCacheFile()) << "nor when there are none";
}

TEST_F(RowCacheFileTest, RowsOfDifferingFieldCountsLeaveTheFileAlone)
{
    TempFolder::WriteBytes(CacheFile(), "vorher");
    // Two fields here and one in the next row: the layout names the columns once for all rows, so
    // these cannot share a file. Nothing is written, the bytes already there stay, and the call
    // still reports success.
    AddRow("id:=1\tname:=Anna");
    AddRow("id:=2");
    EXPECT_TRUE(table.WriteCacheFile());
    EXPECT_EQ(TempFolder::ReadBytes(CacheFile()), "vorher");
}

TEST_F(RowCacheFileTest, ARowOf60000BytesOrMoreIsLeftOut)
{
    AddRow("id:=1\tname:=a");
    // With "2" and the two zero bytes the record is exactly 60000 bytes.
    AddRow(("id:=2\tname:=" + std::string(59997, 'n')).c_str());
    // One byte shorter: 1 for "3", 59996 for the name and 2 zero bytes make 59999, the longest
    // record that is kept.
    AddRow(("id:=3\tname:=" + std::string(59996, 'n')).c_str());
    ASSERT_TRUE(table.WriteCacheFile());
    CDateTime stamp;
    SqlResult rows(true);
    ASSERT_TRUE(ReadRowCacheFile(CacheFile().c_str(), stamp, rows));
    ASSERT_EQ(rows.GetCount(), 2);
    // The row after the oversized one is still written, so the limit drops a single row and does
    // not end the file.
    EXPECT_EQ(rows.GetRow(1).GetInt("id"), 3);
    // The table never had a stamp, and the file gives back an empty one.
    EXPECT_TRUE(stamp.IsEmpty());
}
