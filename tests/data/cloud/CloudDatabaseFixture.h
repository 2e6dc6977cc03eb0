#pragma once
// The simulated cloud database (tools/cloud_database.py) for the cloud database client's tests.
// CloudDatabase runs one instance over HTTPS with a test CA and drives it through its control
// routes; CloudDatabaseTest gives each test a fresh program folder, the client's login address
// pointing at the simulator, the HTTP client trusting the test CA, the process-wide client reset
// and a fake user interface that answers and records the boxes.
//
//   TEST_F(CloudDatabaseTest, Example) {
//       ASSERT_TRUE(database.AddAccount("anna", "geheim"));
//       ASSERT_TRUE(database.Fail("login", "close"));       // the next login closes unanswered
//       CSqlItem row;
//       EXPECT_TRUE(client.Login("anna", "geheim", row));
//       EXPECT_EQ(database.Requests().size(), 2u);
//   }
//
// The routes are the commands' names ("login", "ping" ...; "framing" for a body that could not be
// read). Start, Stop and the control calls belong to the test's thread.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/cloud/CloudClient.h"
#include "platform/CString.h"
#include "tests/data/cloud/CloudSimulator.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/TrustedTestCa.h"

class CloudDatabase : public CloudSimulator {
public:
    using Row = std::vector<std::pair<CString, CString>>;

    CloudDatabase() : CloudSimulator("cloud_database.py") {}

    // "127.0.0.1:<port>/sqlphp_m1/sqlphplogin.php", as the framework's start builds it.
    CString LoginAddress() const;

    // An account that may log in; its row defaults to id 1 and the user name.
    bool AddAccount(const CString& user, const CString& password, const Row& row = {});
    // The next `times` requests of route answered with "result==<result>".
    bool FailWithResult(const std::string& route, int result, int times = 1);
};

class CloudDatabaseTest : public SettingsFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CloudDatabase database;
    TrustedTestCa trustedCa;
    platform::ScopedFakeUi ui;
    CloudClient& client = GetCloudClient();
};
