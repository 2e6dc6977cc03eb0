// Customer groups and locations against the simulated member service.
#include <gtest/gtest.h>

#include <filesystem>

#include "devices/webapi/ApiSession.h"
#include "devices/webapi/GroupList.h"
#include "tests/devices/MemberServiceFixture.h"

namespace {

using GroupListTest = MemberServiceTest;

TEST_F(GroupListTest, ServiceListReplacesTheCacheAndIsSavedBack)
{
    // The cache starts with Gold alone, so Silber can only come from the service's answer. Each
    // cache line holds a name, an equals sign and an id, ended by CR LF.
    WriteFile(DataFile("gruppen.txt"), "Gold=7\r\n");
    ASSERT_TRUE(service.SetGroups("gruppen", {{7, "Gold"}, {8, "Silber"}}));
    ASSERT_TRUE(LogIn());
    GroupList groups("gruppen.txt", "gruppen");
    EXPECT_TRUE(groups.Load());
    EXPECT_TRUE(groups.IsLoaded());
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_EQ(groups.GetNameById(8), "Silber");
    EXPECT_EQ(groups.GetIdAt(0), 7u);
    EXPECT_TRUE(groups.SaveCache());
    EXPECT_EQ(ReadFile(DataFile("gruppen.txt")), "Gold=7\r\nSilber=8\r\n");

    // The list is already loaded, so this call succeeds without a second request.
    EXPECT_TRUE(groups.Load());
    const auto requests = service.Requests("groups.php");
    ASSERT_EQ(requests.size(), 1u);  // loaded once per run
    EXPECT_EQ(requests[0].Field("typ"), "gruppen");
}

TEST_F(GroupListTest, ProcessWideListsAskForTheirKind)
{
    ASSERT_TRUE(service.SetGroups("standorte", {{3, "Nord"}}));
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(GetGroupList().GetCacheFile(), "gruppen.txt");
    EXPECT_EQ(GetGroupList().GetKind(), "gruppen");
    // GetGroupList was only asked for its file and kind, not loaded, so the first request recorded
    // by the service is the one for the locations.
    GroupList& locations = GetLocationList();
    locations.Load();
    EXPECT_EQ(locations.GetNameById(3), "Nord");
    EXPECT_EQ(service.Requests("groups.php").at(0).Field("typ"), "standorte");
    EXPECT_TRUE(locations.SaveCache());
    EXPECT_EQ(ReadFile(DataFile("standorte.txt")), "Nord=3\r\n");
}

TEST_F(GroupListTest, FailingServiceKeepsTheCachedNames)
{
    WriteFile(DataFile("gruppen.txt"), "Gold=7\r\nSilber=8\r\n");
    // The service holds a different group from the cache, so finding Silber under id 8 proves that
    // the names came from the file.
    ASSERT_TRUE(service.SetGroups("gruppen", {{9, "Neu"}}));
    ASSERT_TRUE(LogIn());
    for (const char* mode : {"result0", "status500"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(service.Fail("groups.php", mode, 2));
        // A fresh list for each mode starts without the names of the round before.
        GroupList groups("gruppen.txt", "gruppen");
        EXPECT_TRUE(groups.Load());
        EXPECT_TRUE(groups.IsLoaded());
        EXPECT_EQ(groups.GetCount(), 2);
        EXPECT_EQ(groups.GetNameById(8), "Silber");
    }
}

TEST_F(GroupListTest, WithoutCacheAndServiceTheNextLoadTriesAgain)
{
    GroupList groups("gruppen.txt", "gruppen");
    EXPECT_TRUE(groups.Load());  // no session: nothing asked
    EXPECT_FALSE(groups.IsLoaded());
    EXPECT_TRUE(service.Requests().empty());

    ASSERT_TRUE(service.SetGroups("gruppen", {{7, "Gold"}}));
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(service.Fail("groups.php", "noresult", 2));
    groups.Load();
    EXPECT_FALSE(groups.IsLoaded());
    groups.Load();
    EXPECT_TRUE(groups.IsLoaded());
    EXPECT_EQ(groups.GetNameAt(0), "Gold");
    // Two failed requests and one good one: the first Load uses up both failures, the second gets
    // the third answer.
    EXPECT_EQ(service.Requests("groups.php").size(), 3u);
}

TEST_F(GroupListTest, SavingWritesOnlyWhatWasLoaded)
{
    WriteFile(DataFile("standorte.txt"), "Alt=1\r\n");
    GroupList never("standorte.txt", "standorte");
    // A list that was never loaded is empty, and writing it would wipe the names in the file, so
    // SaveCache refuses.
    EXPECT_FALSE(never.SaveCache());
    EXPECT_EQ(ReadFile(DataFile("standorte.txt")), "Alt=1\r\n");

    // Every group deleted in the service: the cache must not bring them back.
    WriteFile(DataFile("gruppen.txt"), "Gold=7\r\n");
    ASSERT_TRUE(LogIn());
    GroupList groups("gruppen.txt", "gruppen");
    groups.Load();
    EXPECT_EQ(groups.GetCount(), 0);
    EXPECT_TRUE(groups.SaveCache());
    // An empty list is saved by removing the file, not by writing one without lines.
    EXPECT_FALSE(std::filesystem::exists(DataFile("gruppen.txt")));
}

TEST_F(GroupListTest, SaveWaitsForTheLockOfTheSettingsFile)
{
    // There is no log-in here: the cache file alone makes the list loaded, which SaveCache
    // requires.
    WriteFile(DataFile("standorte.txt"), "Nord=3\r\n");
    GroupList locations("standorte.txt", "standorte");
    locations.Load();
    // Removed so that the file can only be back if the save has written it.
    std::filesystem::remove(DataFile("standorte.txt"));
    ExpectSaveWaitsForTheSettingsLock([&] { EXPECT_TRUE(locations.SaveCache()); }, DataFile("standorte.txt"));
}

} // namespace
