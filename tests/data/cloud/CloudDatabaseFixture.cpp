/*
 * Sends the simulated database its accounts and faults as JSON commands and puts a running
 * simulator around each test. The commands go through the base class's Control and Fault, so true
 * means that the simulator took them. SetUp starts the simulator first, because the CA file and
 * the port in the login address come from it.
 */
#include "tests/data/cloud/CloudDatabaseFixture.h"

#include "data/cloud/CloudClientSettings.h"
#include "foundation/json/XJsonValue.h"

CString CloudDatabase::LoginAddress() const
{
    return FormatString("127.0.0.1:%d/sqlphp_m1/sqlphplogin.php", Port());
}

bool CloudDatabase::AddAccount(const CString& user, const CString& password, const Row& row)
{
    XJsonValue command;
    command.SetString("user", user);
    command.SetString("pw", password);
    if (!row.empty()) {
        XJsonValue fields;
        for (const auto& [name, value] : row)
            fields.SetString(name, value);
        command.Set("row", fields);
    }
    return Control("account", command.ToUtf8Text().str());
}

bool CloudDatabase::FailWithResult(const std::string& route, int result, int times)
{
    return Fault({{"route", route.c_str()},
                  {"mode", "result"},
                  {"times", FormatString("%d", times)},
                  {"value", FormatString("%d", result)}});
}

void CloudDatabaseTest::SetUp()
{
    SettingsFolderTest::SetUp();
    ASSERT_TRUE(database.Start(m_folder.string()));
    trustedCa.Trust(database.CaFile());
    SetCloudLoginAddress(database.LoginAddress());
    SetCloudTlsSwitch(1);
    // The client is process-wide, so it is reset both here and in TearDown to keep one test's
    // state from the next.
    ResetCloudClientForTesting();
}

void CloudDatabaseTest::TearDown()
{
    ResetCloudClientForTesting();
    SetCloudLoginAddress(CString());
    database.Stop();
    SettingsFolderTest::TearDown();
}
