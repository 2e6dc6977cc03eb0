// Fee bookings against the simulated member service, and the staff's list of bookings whose
// outcome is not known.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "data/http/HttpSettings.h"
#include "devices/webapi/ApiSession.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/UncertainBookings.h"
#include "tests/devices/MemberRows.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/support/Eventually.h"

namespace {

// One line of the staff's list: the reference and what it says of the booking.
struct ListLine {
    std::string text;
    std::string Reference() const
    {
        const size_t at = text.find("\tbooking=") + 9;
        return text.substr(at, text.find('\t', at) - at);
    }
    std::string State() const { return text.substr(text.rfind('\t') + 1); }
};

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
    std::vector<ListLine> List() const
    {
        std::vector<ListLine> lines;
        std::istringstream text(ReadFile(DataFile(kUncertainBookingsFileName)));
        for (std::string line; std::getline(text, line);) lines.push_back({line});
        return lines;
    }
    // The last booking's two lines: sent first, then its outcome under the same reference.
    std::string LastOutcome() const
    {
        const auto lines = List();
        if (lines.size() < 2) return "(no second line)";
        const ListLine& sent = lines[lines.size() - 2];
        const ListLine& ended = lines.back();
        EXPECT_EQ(sent.State(), "sent, no answer");
        EXPECT_EQ(sent.Reference(), ended.Reference());
        EXPECT_EQ(sent.Reference().size(), 16u);
        EXPECT_EQ(sent.text.substr(0, 2), "20") << "the time comes first";
        return ended.State();
    }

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
    EXPECT_EQ(LastOutcome(), "booked");
    EXPECT_NE(List().back().text.find("\tmember=17\tarticle=-21\tprice=250\tust=700\tstandort=3\t"), std::string::npos);

    // A member the directory does not hold is booked for location 0; a VAT index beyond the
    // three rates books 0.
    EXPECT_TRUE(directory.BookFee(99, -20, 120, 3));
    const auto second = service.Requests("addbon.php").at(1);
    EXPECT_EQ(second.Field("standort"), "0");
    EXPECT_EQ(second.Field("ust"), "0");
    EXPECT_EQ(second.Field("aid"), "-20");
    EXPECT_EQ(LastOutcome(), "booked");
    EXPECT_NE(List()[0].Reference(), List()[2].Reference()) << "each booking its own reference";
}

TEST_F(FeeBookingTest, RefusedBookingFails)
{
    EXPECT_FALSE(directory.BookFee(5, -21, 250, 2)) << "a member the service does not know";
    EXPECT_EQ(LastOutcome(), "refused") << "a refusal is a known outcome";
    ASSERT_TRUE(service.Fail("addbon.php", "result0"));
    EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
    EXPECT_EQ(service.Requests("addbon.php").size(), 2u);
    EXPECT_EQ(LastOutcome(), "refused");
}

// Once the request may have reached the service, it is never sent again: the booking fails,
// and the staff's list says that its outcome is unknown.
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
        lines += 2;
        EXPECT_EQ(List().size(), lines);
        EXPECT_EQ(LastOutcome().rfind(std::string("outcome unknown: ") + c.reason, 0), 0u) << List().back().text;
        EXPECT_NE(List().back().text.find("\tmember=17\tarticle=-21\tprice=250\tust=1900\tstandort=3\t"),
                  std::string::npos);
        ASSERT_TRUE(service.ClearFaults());
    }
    EXPECT_GT(offlineNotice.shown, 0);
}

// The line is in the list before the request leaves: a terminal that dies while the member
// service works on it leaves "sent, no answer" behind.
TEST_F(FeeBookingTest, WhileTheRequestIsUnderWayTheListSaysSentNoAnswer)
{
    ASSERT_TRUE(service.Fail("addbon.php", "slow", 1, 1500));
    const FeeBookingRequest booking = directory.PrepareBooking(17, -21, 250, 2);
    bool booked = false;
    std::thread terminal([&] { booked = SendFeeBooking(booking); });
    const bool arrived = Eventually([&] { return service.Requests("addbon.php").size() == 1; }, 10000);
    const auto meanwhile = List();
    terminal.join();
    ASSERT_TRUE(arrived);
    ASSERT_EQ(meanwhile.size(), 1u);
    EXPECT_EQ(meanwhile[0].State(), "sent, no answer");
    EXPECT_TRUE(booked);
    EXPECT_EQ(LastOutcome(), "booked");
}

TEST_F(FeeBookingTest, UnreachableServiceBooksNothing)
{
    ASSERT_TRUE(service.Down());
    EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
    EXPECT_GT(offlineNotice.shown, 0);
    ASSERT_TRUE(service.Up());
    EXPECT_EQ(LastOutcome().rfind("not sent: no connection", 0), 0u) << List().back().text;
    EXPECT_TRUE(service.Bookings().empty());

    GetApiSession().Clear();
    const size_t lines = List().size();
    EXPECT_FALSE(directory.BookFee(17, -21, 250, 2));
    EXPECT_TRUE(service.Requests("addbon.php").empty());
    EXPECT_EQ(List().size(), lines) << "without a session nothing is sent or listed";
}

} // namespace
