// Refreshes of the member directory against the simulated member service.
#include <gtest/gtest.h>

#include "devices/webapi/ApiSession.h"
#include "devices/members/MemberDirectory.h"
#include "tests/devices/MemberServiceFixture.h"

namespace {

using Row = MemberService::Row;

// Every row has the same six fields, with an empty parseid, typ 0 and grp 4, so the tests differ
// only in id, card and standort. The test of changed fields depends on this, as it later moves the
// service to eight fields.
Row Member(const char* id, const char* ausweis, const char* standort = "1")
{
    return {{"id", id}, {"ausweis", ausweis}, {"parseid", ""}, {"standort", standort}, {"typ", "0"}, {"grp", "4"}};
}

// Each test gets an empty directory and works on the simulated service of the base class, whose
// clock, members and faults it sets before each refresh. The service keeps a list of requests,
// which shows whether a refresh asked for changes, for the ids or for everyone.
class MemberRefreshTest : public MemberServiceTest {
protected:
    // Three members changed at 10:00:00, fetched at 10:01:00 by a first refresh.
    void RefreshThreeMembers()
    {
        ASSERT_TRUE(service.SetNow("2024-05-01 10:00:00"));
        ASSERT_TRUE(service.SetMembers({Member("1", "0a1b2c3d4e"), Member("2", "CD34AB12"), Member("3", "12345")}));
        // The minute between change and fetch puts the stamp, 10:00:59, after the change at
        // 10:00:00. A later refresh therefore does not get these three members again.
        ASSERT_TRUE(service.SetNow("2024-05-01 10:01:00"));
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(directory.Refresh(false));
        ASSERT_EQ(directory.GetCount(), 3);
        // The login and the first fetch must not count in the request numbers the tests check
        // afterwards.
        ASSERT_TRUE(service.ClearRequests());
    }
    size_t Requests(const char* script) { return service.Requests(script).size(); }

    MemberDirectory directory;
};

TEST_F(MemberRefreshTest, FirstRefreshFetchesEveryoneThenOnlyChanges)
{
    RefreshThreeMembers();
    EXPECT_EQ(directory.GetStamp().FormatSql(), "2024-05-01 10:00:59") << "a second behind the server";
    EXPECT_TRUE(directory.IsChanged());
    EXPECT_FALSE(directory.IsRefreshDue());
    // Member 2 holds CD34AB12, which is 12AB34CD with its byte pairs reversed, so the lookup finds
    // row 1.
    EXPECT_EQ(directory.FindByCardId("12ab34cd"), 1);

    ASSERT_TRUE(service.SetNow("2024-05-01 10:05:00"));
    // Both changes carry the time 10:05:00, later than the stamp sent. Member 2 is known and keeps
    // row 1, while member 4 is new and goes to the end as row 3.
    ASSERT_TRUE(service.PutMember(Member("2", "99887766", "5")));
    ASSERT_TRUE(service.PutMember(Member("4", "0000004711")));
    ASSERT_TRUE(directory.Refresh(false));
    const auto requests = service.Requests("member.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Field("typ"), "0,2");
    EXPECT_EQ(requests[0].Field("stamp"), "2024-05-01 10:00:59");
    EXPECT_EQ(Requests("getids.php"), 0u) << "the counts agree";
    ASSERT_EQ(directory.GetCount(), 4);
    EXPECT_EQ(directory.GetRow(1).GetString("ausweis"), "99887766") << "replaced in its place";
    EXPECT_EQ(directory.GetRow(1).GetInt("standort"), 5);
    // The old card of member 2 must stop matching, so the lookup has to follow a replaced row.
    EXPECT_EQ(directory.FindByCardId("12ab34cd"), -1);
    // The stored 0000004711 is compared as a number, so its leading zeros do not matter.
    EXPECT_EQ(directory.FindByCardId("4711"), 3);
    EXPECT_EQ(directory.GetStamp().FormatSql(), "2024-05-01 10:04:59");
}

TEST_F(MemberRefreshTest, MembersGoneFromTheServiceAreDropped)
{
    RefreshThreeMembers();
    // Saving resets the changed flag, so the flag checked at the end can only come from the
    // dropped member.
    ASSERT_TRUE(directory.SaveCache());
    ASSERT_TRUE(service.DeleteMember(2));
    // A deleted member does not appear among the changes. Only the count shows it: three are held
    // and the service reports two, so the refresh fetches the ids and drops member 2.
    ASSERT_TRUE(directory.Refresh(false));
    EXPECT_EQ(Requests("getids.php"), 1u);
    EXPECT_EQ(Requests("member.php"), 1u) << "no full reload once the counts agree";
    ASSERT_EQ(directory.GetCount(), 2);
    EXPECT_EQ(directory.GetIds().GetAt(1), 3u);
    // Member 3 moved up from row 2 to row 1, and the card lookup must return the new position.
    EXPECT_EQ(directory.FindByCardId("12345"), 1);
    EXPECT_TRUE(directory.IsChanged());
}

TEST_F(MemberRefreshTest, FullReloadWhenCountsStillDifferOrTheFieldsChange)
{
    RefreshThreeMembers();
    // With this fault the numbers do not agree even after the ids were compared. The refresh then
    // asks for members a second time with an empty stamp, which fetches everyone.
    ASSERT_TRUE(service.Fail("member.php", "nocount"));
    ASSERT_TRUE(directory.Refresh(false));
    auto requests = service.Requests("member.php");
    ASSERT_EQ(requests.size(), 2u) << "after getids.php the numbers still differ";
    EXPECT_EQ(Requests("getids.php"), 1u);
    EXPECT_EQ(requests[1].Field("stamp"), "");
    EXPECT_EQ(directory.GetCount(), 3);

    ASSERT_TRUE(service.ClearRequests());
    ASSERT_TRUE(service.SetNow("2024-05-01 10:10:00"));
    ASSERT_TRUE(service.SetMemberFields({"id", "ausweis", "parseid", "standort", "typ", "grp", "name", "email"}));
    ASSERT_TRUE(service.PutMember({{"id", "3"}, {"ausweis", "12345"}, {"email", "erika@example.org"}}));
    ASSERT_TRUE(directory.Refresh(false));
    requests = service.Requests("member.php");
    ASSERT_EQ(requests.size(), 2u) << "a row with one field more reloads everything at once";
    EXPECT_NE(requests[0].Field("stamp"), "");
    EXPECT_EQ(requests[1].Field("stamp"), "");
    ASSERT_EQ(directory.GetCount(), 3);
    // Member 1 was not changed, so its eight fields prove that the whole directory was reloaded
    // and not just the changed row.
    EXPECT_EQ(directory.GetRow(0).GetFieldCount(), 8);
    EXPECT_EQ(directory.GetRow(2).GetString("email"), "erika@example.org");
}

TEST_F(MemberRefreshTest, FailuresLeaveTheDirectoryAsItWas)
{
    RefreshThreeMembers();
    const ULONGLONG lastRefresh = directory.GetLastRefresh();
    const CString stamp = directory.GetStamp().FormatSql();
    // This pending member makes a partly applied refresh visible, as the count would rise from 3
    // to 4.
    ASSERT_TRUE(service.PutMember(Member("4", "44")));
    for (const char* mode : {"result0", "noresult", "status500", "close"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(service.Fail("member.php", mode, 4));
        EXPECT_FALSE(directory.Refresh(false));
        EXPECT_EQ(directory.GetCount(), 3);
        EXPECT_EQ(directory.GetStamp().FormatSql(), stamp);
        EXPECT_EQ(directory.GetLastRefresh(), lastRefresh);
        ASSERT_TRUE(service.ClearFaults());
    }
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(directory.Refresh(false));
    EXPECT_EQ(directory.GetCount(), 3);
    EXPECT_GT(offlineNotice.shown, 0) << "an unreachable service starts the reconnect handling";
    ASSERT_TRUE(service.Up());

    // A reply of getids.php without its list removes nobody.
    ASSERT_TRUE(service.FailWithReply("getids.php", "result=1\n"));
    // The next refresh first merges the pending member 4 and then holds four members against three
    // in the service. That difference is what makes it ask for the ids.
    ASSERT_TRUE(service.DeleteMember(1));
    EXPECT_FALSE(directory.Refresh(false));
    EXPECT_EQ(directory.FindById(1), 0);

    GetApiSession().Clear();
    ASSERT_TRUE(service.ClearRequests());
    EXPECT_FALSE(directory.Refresh(true));
    EXPECT_EQ(Requests("member.php"), 0u) << "nothing is sent without a session";
    EXPECT_EQ(directory.GetCount(), 4) << "the members merged before getids.php failed stay";
}

TEST_F(MemberRefreshTest, CacheCarriesTheStampToTheNextRun)
{
    RefreshThreeMembers();
    ASSERT_TRUE(directory.SaveCache());
    EXPECT_FALSE(directory.IsChanged());

    // A second directory stands for the next start of the program and knows only what the cache
    // file holds.
    MemberDirectory nextRun;
    ASSERT_TRUE(nextRun.LoadCache());
    EXPECT_TRUE(nextRun.IsRefreshDue()) << "loaded, never refreshed";
    ASSERT_TRUE(nextRun.Refresh(false));
    // The saved stamp goes out with the first request, so the loaded members are not fetched
    // again.
    EXPECT_EQ(service.Requests("member.php").at(0).Field("stamp"), "2024-05-01 10:00:59");
    EXPECT_EQ(nextRun.GetCount(), 3);
    EXPECT_FALSE(nextRun.IsChanged()) << "nothing new came";

    // A damaged cache is ignored and the members come from the service again.
    WriteFile(DataFile(MemberDirectory::kCacheFileName), "damaged");
    MemberDirectory afterDamage;
    EXPECT_FALSE(afterDamage.LoadCache());
    ASSERT_TRUE(afterDamage.Refresh(false));
    // This is the second member request of the test. Its stamp is empty because the damaged file
    // supplied none.
    EXPECT_EQ(service.Requests("member.php").at(1).Field("stamp"), "");
    EXPECT_EQ(afterDamage.GetCount(), 3);
}

} // namespace
