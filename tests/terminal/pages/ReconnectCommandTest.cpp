// Command 32806 against the simulated member service: the one re-login of the first reconnect,
// a failed one keeping the bar, an empty account hiding it, and the options read again after
// an offline start.
#include <gtest/gtest.h>

#include "devices/webapi/ApiSession.h"
#include "foundation/text/MoneyText.h"
#include "terminal/app/TerminalServices.h"
#include "terminal/pages/ReconnectCommand.h"
#include "tests/devices/MemberServiceFixture.h"

namespace {

class ReconnectCommandTest : public MemberServiceTest {
protected:
    void SetUp() override
    {
        MemberServiceTest::SetUp();
        // The flag outlives a test, and a successful first reconnect clears it, so it is raised
        // again before each one.
        FirstReconnectFlag() = true;
    }
};

// hidesBar is what HandleApiReconnected returns. flagAfter stays true after a failed login, so the
// next reconnect may try again.
struct ReconnectCase {
    const char* name;
    bool storedAccount;
    bool loginFails;
    bool hidesBar;
    bool flagAfter;
    bool asks;  // a login request went out
};

class ReconnectCommandCases : public ReconnectCommandTest, public ::testing::WithParamInterface<ReconnectCase> {};

TEST_P(ReconnectCommandCases, FirstReconnectLogsInOnceAtMost)
{
    const ReconnectCase& c = GetParam();
    if (c.storedAccount)
        StoreAccount();
    if (c.loginFails)
        ASSERT_TRUE(service.Fail("apilogin.php", "status500", -1));
    EXPECT_EQ(HandleApiReconnected(), c.hidesBar);
    EXPECT_EQ(FirstReconnectFlag(), c.flagAfter);
    EXPECT_EQ(!service.Requests("apilogin.php").empty(), c.asks);
    // A session exists only if there was an account and the login worked: StoredAccount gives
    // false || false, so not empty; the other two cases give true.
    EXPECT_EQ(GetApiSession().IsEmpty(), !c.storedAccount || c.loginFails);
}

// gtest accepts only letters, digits and underscores in the names the lambda returns, and they
// must differ.
INSTANTIATE_TEST_SUITE_P(Cases, ReconnectCommandCases,
                         ::testing::Values(ReconnectCase{"StoredAccount", true, false, true, false, true},
                                           ReconnectCase{"FailedLogin", true, true, false, true, true},
                                           ReconnectCase{"EmptyAccount", false, false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReconnectCommandTest, OnlyTheFirstReconnectLogsInAndAValidSessionIsKept)
{
    StoreAccount();
    ASSERT_TRUE(LogIn());
    EXPECT_TRUE(HandleApiReconnected());
    // The one request is LogIn's own. The first reconnect finds a valid session, adds no request
    // and still lowers the flag, so the later one does not log in although the session is gone.
    EXPECT_EQ(service.Requests("apilogin.php").size(), 1u) << "the session was valid";
    EXPECT_FALSE(FirstReconnectFlag());

    GetApiSession().Clear();
    EXPECT_TRUE(HandleApiReconnected());
    EXPECT_EQ(service.Requests("apilogin.php").size(), 1u) << "a later 32806 never logs in again";
}

TEST_F(ReconnectCommandTest, AfterAnOfflineStartTheFirstReconnectReadsTheOptions)
{
    ASSERT_TRUE(service.SetOptions({{"Waehrung", "CHF"}, {"Komma", "."}}));
    StoreAccount();
    // No login has happened yet, so the options set above are not read and EUR stays. The first
    // reconnect logs in and applies them, which gives CHF and the point.
    ApplyCloudMoneyTexts();  // start-up without the service: the defaults
    EXPECT_EQ(GetCurrencyCode(), "EUR");

    EXPECT_TRUE(HandleApiReconnected());
    EXPECT_EQ(GetCurrencyCode(), "CHF");
    EXPECT_EQ(GetDecimalSeparator(), ".");
}

} // namespace
