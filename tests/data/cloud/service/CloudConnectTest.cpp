// The cloud table service's connect loop against the simulated cloud drive: the switch, the
// tables it builds and opens, and its reactions to a failed login (the boxes as the fake user
// interface saw them, the stand-in login dialog, going on offline from the tables' cache files).
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>

#include "data/cloud/DriveSettings.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/translation/Translation.h"
#include "tests/data/cloud/service/CloudServiceFixture.h"
#include "tests/data/cloud/tables/TableTestSupport.h"
#include "tests/support/UnusedPort.h"

namespace {

using table_test::Json;
using table_test::ToBinary;

// The tests set up the account, the record types and the drive's behaviour, run ConnectTables()
// once per case and then compare the service, the client, the global table list and the recorded
// boxes. Those objects outlive a single case, so the loops below reset what they compare.
class CloudConnectTest : public CloudServiceTest {
protected:
    // The login failing without an answer, both ways the client knows.
    void Unreachable(bool refused)
    {
        // A refused connection comes from a host setting that points at a port nobody listens on,
        // so the drive sees no request. Otherwise the drive closes the connection on two logins,
        // because the client sends a failed login twice before it reports the failure.
        if (refused) {
            CUniStammdaten settings;
            ASSERT_TRUE(settings.WriteGlobal(kDriveServiceHostKey, FormatString("127.0.0.1:%d", UnusedPort())));
        } else {
            ASSERT_TRUE(drive.Fail("login", "close", 2));
        }
    }
};

TEST_F(CloudConnectTest, SwitchedOffTheLoopDropsTheTablesLogsOutAndSendsNothing)
{
    AddVisits();
    // The client gets a token and the list a table before the call, so that there is something to
    // drop although the service was not switched on.
    ASSERT_TRUE(GetDriveClient().SetCredentialsAndLogin("anna", "geheim"));
    GetCloudTables().AddTable(Service().GetAt(0).CreateTable());
    // The login above must not count, as the request list is expected to be empty after
    // ConnectTables().
    ASSERT_TRUE(drive.Clear());
    // With a complete account in the service, the switch alone is the reason for the false result.
    Service().SetUser("anna");
    Service().SetPassword("geheim");

    EXPECT_FALSE(Service().ConnectTables());
    EXPECT_EQ(GetCloudTables().GetCount(), 0);
    EXPECT_FALSE(GetDriveClient().HasToken());
    EXPECT_EQ(GetDriveClient().GetUser(), "anna") << "the account stays in the client";
    EXPECT_TRUE(drive.Requests().empty());
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(CloudConnectTest, OnlineEveryRecordTypeGetsItsOpenTableInOrder)
{
    // Both registrations use the default record type and differ in the table name; their order is
    // the order expected of the opened tables.
    AddVisits("besuche");
    AddVisits("kurse");
    SwitchOn();

    ASSERT_TRUE(Service().ConnectTables());
    EXPECT_TRUE(GetDriveClient().HasToken());
    EXPECT_FALSE(GetDriveClient().IsOffline());
    ASSERT_EQ(GetCloudTables().GetCount(), 2);
    EXPECT_EQ(GetCloudTables()[0].GetKey(), "besuche");
    EXPECT_EQ(GetCloudTables()[1].GetKey(), "kurse");
    EXPECT_TRUE(GetCloudTables()[0].IsOpen());
    EXPECT_TRUE(GetCloudTables()[1].IsOpen());
    EXPECT_EQ(CountOf("login"), 1u);
    EXPECT_EQ(CountOf("tables"), 1u) << "the schemas announced once";
    EXPECT_EQ(offlineBar.shown, 0);
    EXPECT_TRUE(m_ui.boxes.empty());

    // A second connect starts from nothing: the same two tables, not four.
    ASSERT_TRUE(Service().ConnectTables());
    EXPECT_EQ(GetCloudTables().GetCount(), 2);
}

TEST_F(CloudConnectTest, AWrongPasswordAsksForTheLoginAndLogsInAgainOnlyWhenItChanged)
{
    // connected decides all the expectations that differ between the cases: the number of logins,
    // the token, the tables, the password kept and whether the settings were stored.
    struct Case {
        const char* name;
        bool confirm;
        const char* password;
        bool connected;
    };
    // Confirming "falsch" again changes nothing, so it must end like a cancel instead of sending
    // the same wrong login once more.
    const Case cases[] = {
        {"cancelled", false, "geheim", false},
        {"confirmed unchanged", true, "falsch", false},
        {"password changed", true, "geheim", true},
    };
    AddVisits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changed login is written to this file, so a leftover from another case would spoil
        // the check for its existence.
        std::filesystem::remove(DataFile("local.ini"));
        m_ui.boxes.clear();
        shownLogins.clear();
        SwitchOn("falsch");
        InstallLoginDialog(c.confirm, CloudLogin {true, "anna", c.password});
        ASSERT_TRUE(drive.Clear());

        EXPECT_EQ(Service().ConnectTables(), c.connected);
        // At least one box is needed before boxes[0] may be read; the exact count follows further
        // down.
        ASSERT_GE(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].text, TextFromId(CloudTableService::kWrongLoginText));
        EXPECT_EQ(m_ui.boxes[0].style, UINT(MB_ICONEXCLAMATION));
        EXPECT_EQ(m_ui.boxes[0].captions, "");
        EXPECT_EQ(m_ui.boxes[0].autoCloseSeconds, 0);
        EXPECT_EQ(m_ui.boxes.size(), 1u);
        ASSERT_EQ(shownLogins.size(), 1u) << "the dialog follows the box";
        EXPECT_TRUE(shownLogins[0].enabled);
        EXPECT_EQ(shownLogins[0].user, "anna");
        EXPECT_EQ(shownLogins[0].password, "falsch");
        EXPECT_EQ(loginParents.back(), nullptr) << "the main window";

        EXPECT_EQ(std::filesystem::exists(DataFile("local.ini")), c.connected);
        // "falsch" is sent twice in each case. After the change to "geheim" one more login
        // succeeds, which makes 2 + 1 = 3.
        EXPECT_EQ(CountOf("login"), c.connected ? 3u : 2u) << "a failed login is sent twice";
        EXPECT_EQ(GetDriveClient().HasToken(), c.connected);
        EXPECT_EQ(GetCloudTables().GetCount(), c.connected ? 1 : 0);
        EXPECT_EQ(Service().GetPassword(), c.connected ? "geheim" : "falsch");
    }
}

TEST_F(CloudConnectTest, WithoutAnAnswerTheOperatorRetriesGoesOfflineOrCancels)
{
    // The cached table that going on offline opens.
    WriteFile(DataFile("besuche.bson"),
              ToBinary(Json("{\"time\":\"2026-03-14 09:26:53\",\"items\":{\"3\":{\"id\":3,\"name\":\"Anna\"},"
                            "\"5\":{\"id\":5,\"name\":\"Ben\"}}}")));
    struct Case {
        const char* name;
        bool refused;
        int answer;
        bool connected;
        bool offline;
    };
    // There is no retry for the refused connection: the host setting would still point at the
    // unused port, so a second attempt would fail as well.
    const Case cases[] = {
        {"closed, started offline", false, IDNO, true, true},
        {"refused, started offline", true, IDNO, true, true},
        {"closed, cancelled", false, IDCANCEL, false, false},
        {"closed, retried into a working drive", false, IDYES, true, false},
    };
    // The type is registered once, outside the loop, since a registration per case would add
    // further tables and break the expected count of 1.
    AddVisits();
    SwitchOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUniStammdaten settings;
        // A refused case leaves the host setting on the unused port, so it is pointed back at the
        // drive before the next failure is prepared.
        ASSERT_TRUE(settings.WriteGlobal(kDriveServiceHostKey, drive.Host()));
        ASSERT_TRUE(drive.Clear());
        Unreachable(c.refused);
        m_ui.boxes.clear();
        m_ui.boxAnswers = {c.answer};
        m_ui.boxAnswer = IDCANCEL;  // a second box ends the loop
        offlineBar.shown = 0;

        // The second case begins with the client still offline from the first, and ConnectTables()
        // must try the login again all the same.
        EXPECT_EQ(Service().ConnectTables(), c.connected);
        ASSERT_EQ(m_ui.boxes.size(), 1u);
        EXPECT_EQ(m_ui.boxes[0].text, TextFromId(DriveClient::kNoConnectionBoxText));
        // The captions belong to the answers in the order yes, no, cancel: IDYES retries, IDNO
        // starts offline and IDCANCEL gives up.
        EXPECT_EQ(m_ui.boxes[0].captions, "Wiederholen|Offline starten|Abbrechen");
        EXPECT_EQ(m_ui.boxes[0].style, UINT(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(m_ui.boxes[0].autoCloseSeconds, 0);

        EXPECT_EQ(GetDriveClient().IsOffline(), c.offline);
        EXPECT_EQ(offlineBar.shown, c.offline ? 1 : 0);
        // Starting offline counts as connected but leaves no token, so a true result of
        // ConnectTables() does not mean that the client is logged in.
        EXPECT_EQ(GetDriveClient().HasToken(), c.connected && !c.offline);
        if (!c.connected) {
            EXPECT_EQ(GetCloudTables().GetCount(), 0);
            continue;
        }
        ASSERT_EQ(GetCloudTables().GetCount(), 1);
        EXPECT_TRUE(GetCloudTables()[0].IsOpen());
        if (c.offline) {
            // The cache file written above holds the items 3 and 5, hence two rows.
            EXPECT_EQ(GetCloudTables()[0].GetRowCount(), 2) << "from the cache file";
            EXPECT_EQ(CountOf("tables"), 0u) << "offline nothing is announced";
        }
    }
}

TEST_F(CloudConnectTest, AnyOtherStatusShowsTheDrivesErrorAndEndsTheLoop)
{
    AddVisits();
    SwitchOn();
    // Both sendings of the failed login have to get the status 500, or the second one would
    // succeed and no box would appear.
    ASSERT_TRUE(drive.FailWithStatus("login", 500, "{\"error\":\"Wartung\"}", 2));
    // The dialog is installed so that the empty shownLogins below proves it was not asked for,
    // rather than that there was none.
    InstallLoginDialog(true, CloudLogin {true, "anna", "geheim"});

    EXPECT_FALSE(Service().ConnectTables());
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    const CString& text = m_ui.boxes[0].text;
    EXPECT_NE(text.Find("<h1><red>Clouddrive Fehler 500</red></h1>"), -1) << text;
    EXPECT_NE(text.Find("den Fehler 500 zur"), -1) << text;
    // The drive's own error text stands at the very end, after two line breaks; the compared tail
    // is 8 + 7 = 15 characters long.
    EXPECT_EQ(text.Right(int(strlen("<br><br>Wartung"))), "<br><br>Wartung");
    EXPECT_EQ(m_ui.boxes[0].style, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_ui.boxes[0].captions, "");
    EXPECT_TRUE(shownLogins.empty());
    EXPECT_EQ(GetCloudTables().GetCount(), 0);
    EXPECT_EQ(offlineBar.shown, 0);
}

} // namespace
