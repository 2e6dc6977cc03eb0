// Fee bookings against the simulated member service.
#include <gtest/gtest.h>

#include "data/http/HttpSettings.h"
#include "devices/webapi/ApiSession.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/UncertainBookings.h"
#include "tests/devices/MemberRows.h"
#include "tests/devices/MemberServiceFixture.h"

namespace {

class FeeBookingTest : public MemberServiceTest {
protected:
    void SetUp() override
    {
        MemberServiceTest::SetUp();
        ASSERT_TRUE(service.SetOptions({{"Mwst", "0,700,1900"}}));
        ASSERT_TRUE(service.SetMembers({{{"id", "17"}, {"standort", "3"}}, {{"id", "99"}}}));
        SqlResult rows(false);
        FillRows(rows, kMemberFields, {"17;0a1b;;3;0;"});
        directory.MergeRows(rows);
        ASSERT_TRUE(LogIn());
    }
    std::string Log() const { return ReadFile(DataFile(kUncertainBookingsFileName)); }

    MemberDirectory directory;
};

TEST_F(FeeBookingTest, BookingLinesInOrder)
{
    EXPECT_TRUE(directory.BookFee(17, -21, 250, 1));
    const auto requests = service.Requests("addbon.php");
    ASSERT_EQ(requests.size(), 1u);
    const auto fields = requests[0].Fields();
    ASSERT_EQ(fields.size(), 9u);
    const std::pair<CString, CString> expected[] = {
        {"id", "17"}, {"aid", "-21"}, {"preis", "250"}, {"ust", "700"}, {"anzahl", "1"}, {"standort", "3"},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(fields[3 + i], expected[i]) << i;
    ASSERT_EQ(service.Bookings().size(), 1u);

    // A member the directory does not hold is booked for location 0; a VAT index beyond the
    // three rates books 0.
    EXPECT_TRUE(directory.BookFee(99, -20, 120, 3));
    const auto second = service.Requests("addbon.php").at(1);
    EXPECT_EQ(second.Field("standort"), "0");
    EXPECT_EQ(second.Field("ust"), "0");
    EXPECT_EQ(second.Field("aid"), "-20");
    EXPECT_EQ(Log(), "");
}

TEST_F(FeeBookingTest, RefusedBookingFails)
{
    EXPECT_FALSE(directory.BookFee(5, -21, 250, 2)) << "a member the service does not know";
    ASSERT_TRUE(service.Fail("addbon.php", "result0"));
    EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
    EXPECT_EQ(service.Requests("addbon.php").size(), 2u);
    EXPECT_EQ(Log(), "") << "a refusal is a known outcome";
}

// Once the request may have reached the service, it is never sent again: the booking fails,
// and the staff's list names it.
TEST_F(FeeBookingTest, UncertainOutcomeIsSentOnceAndListed)
{
    HttpSettings settings = GetHttpSettings();
    settings.receiveTimeoutMs = 500;
    SetHttpSettings(settings);
    const struct {
        const char* mode;
        const char* reason;
    } cases[] = {
        {"status500", "HTTP status 500"},
        {"noresult", "reply without result"},
        {"close", "no complete answer"},
        {"slow", "no answer within the time-out"},
    };
    size_t lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(service.ClearRequests());
        ASSERT_TRUE(service.Fail("addbon.php", c.mode, 2, 1500));
        EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
        EXPECT_EQ(service.Requests("addbon.php").size(), 1u);
        const std::string log = Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), long(++lines));
        const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        EXPECT_NE(last.find("\tmember=17\tarticle=-21\tprice=250\tust=1900\tstandort=3\t"), std::string::npos) << last;
        EXPECT_NE(last.find(c.reason), std::string::npos) << last;
        EXPECT_EQ(last.substr(0, 2), "20") << "the time comes first";
        ASSERT_TRUE(service.ClearFaults());
    }
    EXPECT_GT(offlineNotice.shown, 0);
}

TEST_F(FeeBookingTest, UnreachableServiceBooksNothingAndListsNothing)
{
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
    EXPECT_GT(offlineNotice.shown, 0);
    ASSERT_TRUE(service.Up());
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(service.Bookings().empty());

    GetApiSession().Clear();
    EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
    EXPECT_TRUE(service.Requests("addbon.php").empty());
    EXPECT_EQ(Log(), "");
}

} // namespace
