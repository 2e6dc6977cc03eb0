// The cloud account: the stored account in the settings file, and the row cache files that
// SaveTableCaches writes for the tables of the process-wide registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/cloud/CloudAccount.h"
#include "data/cloud/CloudClient.h"
#include "data/cloud/SqlTable.h"
#include "foundation/bytes/Scrambler.h"
#include "foundation/settings/CUniStammdaten.h"
#include "tests/foundation/SettingsFolder.h"

namespace {

class CloudAccountTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        // The registry is shared by the whole process, so it is emptied before and after each
        // test; a table left over would get a cache file in the next one.
        GetSqlTableRegistry().DeleteAll();
    }
    void TearDown() override
    {
        GetSqlTableRegistry().DeleteAll();
        CloudAccount& account = GetCloudAccount();
        account.useCloud = 0;
        account.writeCaches = 0;
        // The handler refers to a counter that is local to its test and is gone by now, so it must
        // not stay in the account, where a later run would write through it.
        account.transferHandler.reset();
        GetCloudClient().m_loggedIn = FALSE;
        SettingsFolderTest::TearDown();
    }

    // Registers a table and gives the registered copy one row.
    void Register(const char* name)
    {
        SqlTable table;
        table.m_name = name;
        GetSqlTableRegistry().AddTable(table);
        // The row goes to the entry found by name, because a row added to the local table after
        // AddTable would not reach the registered copy.
        std::vector<SqlTable*> tables;
        GetSqlTableRegistry().ListTables(tables);
        for (SqlTable* registered : tables)
            if (registered->m_name == name)
                registered->m_rows.AddParsed("id:=1\tname:=eins");
    }
    // The file is named after the table with "v2.cache" behind it: "kunden" gives
    // "kundenv2.cache".
    bool CacheExists(const std::string& table) const { return std::filesystem::exists(DataFile((table + "v2.cache").c_str())); }
};

class RecordingHandler : public CloudTransferHandler {
public:
    explicit RecordingHandler(int& runs) : m_runs(runs) {}
    // Counts before it compares, so the first run already returns true.
    bool Run(CWnd*) override { return ++m_runs > 0; }

private:
    int& m_runs;
};

} // namespace

TEST_F(CloudAccountTest, SaveStoresTheAccountScrambledInTheGlobalSection)
{
    CloudAccount& account = GetCloudAccount();
    account.user = "anna";
    account.password = "geheim";
    account.useCloud = 1;
    account.Save();
    CUniStammdaten settings;
    // The stored text must differ from the password, and the lines below show that unscrambling
    // brings it back.
    EXPECT_NE(settings.ReadGlobal("cloudpw", ""), "geheim");
    EXPECT_EQ(UnscrambleText(settings.ReadGlobal("clouduser", "")), "anna");
    EXPECT_EQ(UnscrambleText(settings.ReadGlobal("cloudpw", "")), "geheim");
    EXPECT_EQ(settings.ReadGlobal("usecloud", ""), "1");

    // A file set here takes the place of the default settings file in Save. It is emptied again
    // after the save, or the account, which outlives the test, would go on writing there.
    account.settingsFile = DataFile("cloud.ini").c_str();
    account.useCloud = 0;
    account.Save();
    account.settingsFile.Empty();
    EXPECT_EQ(CUniStammdaten(DataFile("cloud.ini").c_str()).ReadGlobal("usecloud", ""), "0");
    EXPECT_EQ(settings.ReadGlobal("usecloud", ""), "1") << "the default file stays as it was";
}

TEST_F(CloudAccountTest, SaveTableCachesWritesEveryRegisteredTableButFiles)
{
    Register("kunden");
    Register("Files");
    Register("files");
    CloudAccount& account = GetCloudAccount();
    account.useCloud = 1;
    account.writeCaches = 1;
    EXPECT_TRUE(account.SaveTableCaches());
    EXPECT_TRUE(CacheExists("kunden"));
    EXPECT_FALSE(CacheExists("files"));
    EXPECT_FALSE(CacheExists("Files")) << "\"files\" in any case";
}

TEST_F(CloudAccountTest, SaveTableCachesWritesNothingWithoutTheCloudOrItsCaches)
{
    // Having nothing to write is a success, so each case expects TRUE together with an empty
    // folder. The last one has both switches on and is stopped by the table's name alone.
    const struct {
        const char* name;
        int useCloud;
        int writeCaches;
        const char* table;
    } cases[] = {
        {"use cloud 0", 0, 1, "kunden"},
        {"caches not written", 1, 0, "kunden"},
        {"only files registered", 1, 1, "files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the tables of the earlier cases would still be registered, and "kunden"
        // would be written in the third.
        GetSqlTableRegistry().DeleteAll();
        Register(c.table);
        GetCloudAccount().useCloud = c.useCloud;
        GetCloudAccount().writeCaches = c.writeCaches;
        EXPECT_TRUE(GetCloudAccount().SaveTableCaches());
        EXPECT_TRUE(std::filesystem::is_empty(m_folder / "daten"));
    }
}

TEST_F(CloudAccountTest, TheFirstTableThatCannotBeWrittenStopsTheRest)
{
    Register("aaa");
    Register("bbb");
    // A directory in the file's place makes the write fail even for a user whom file permissions
    // do not stop. "aaa" is both registered first and first by name, so it comes before "bbb" in
    // either order.
    std::filesystem::create_directory(DataFile("aaav2.cache"));  // cannot be replaced by a file
    CloudAccount& account = GetCloudAccount();
    account.useCloud = 1;
    account.writeCaches = 1;
    EXPECT_FALSE(account.SaveTableCaches());
    EXPECT_FALSE(CacheExists("bbb"));
}

TEST_F(CloudAccountTest, TheTransferHandlerRunsOnlyWhileLoggedIn)
{
    int runs = 0;
    CloudAccount& account = GetCloudAccount();
    EXPECT_FALSE(account.RunTransferHandler(nullptr)) << "no handler";
    account.transferHandler = std::make_unique<RecordingHandler>(runs);
    // Any address will do, since only the length of the list is checked: the run that goes through
    // must leave it empty.
    account.pointers.Add(&runs);
    EXPECT_FALSE(account.RunTransferHandler(nullptr));
    EXPECT_EQ(runs, 0);
    // From here the login state is the only thing that differs from the refused call above.
    GetCloudClient().m_loggedIn = TRUE;
    EXPECT_TRUE(account.RunTransferHandler(nullptr));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(account.pointers.GetCount(), 0);
}
