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
// Start, Stop and the control calls belong to the test's thread.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/cloud/CloudClient.h"
#include "platform/CString.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"

class CloudDatabase {
public:
    // One request as the simulator logged it.
    struct Request {
        std::string route;   // the command's name ("login", "ping" ...), "framing" for a bad body
        std::string path;
        std::string answer;  // "200", "500", "closed", "silent"
        CString body;        // the raw bytes
    };
    using Row = std::vector<std::pair<CString, CString>>;

    CloudDatabase() = default;
    ~CloudDatabase() { Stop(); }
    CloudDatabase(const CloudDatabase&) = delete;
    CloudDatabase& operator=(const CloudDatabase&) = delete;

    // Makes the test certificates in folder and starts the simulator. The HTTP client must
    // trust CaFile() before the control calls.
    bool Start(const std::string& folder);
    void Stop();

    const std::string& CaFile() const { return m_certs.caFile; }
    int Port() const { return m_process.Port(); }
    // "127.0.0.1:<port>/sqlphp_m1/sqlphplogin.php", as the framework's start builds it.
    CString LoginAddress() const;

    // An account that may log in; its row defaults to id 1 and the user name.
    bool AddAccount(const CString& user, const CString& password, const Row& row = {});
    // The next `times` requests of route ("*": any; -1: until cleared) are answered in mode
    // "close", "silent", "slow" (delayMs late), ...
    bool Fail(const std::string& route, const std::string& mode, int times = 1, int delayMs = 0);
    // ... with "result==<result>" ...
    bool FailWithResult(const std::string& route, int result, int times = 1);
    // ... or with the HTTP status and the body's bytes.
    bool FailWithStatus(const std::string& route, int status, const CString& body, int times = 1);
    // Faults and requests forgotten; the accounts stay.
    bool Clear();

    std::vector<Request> Requests();

private:
    bool Control(const std::string& op, const std::string& json);

    TestCertificates m_certs;
    SimulatorProcess m_process;
};

class CloudDatabaseTest : public SettingsFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CloudDatabase database;
    platform::ScopedFakeUi ui;
    CloudClient& client = GetCloudClient();
};
