#pragma once
// The simulated cloud drive (tools/cloud_drive.py) for the drive client's tests. CloudDrive runs
// one instance and drives it through its control routes; CloudDriveTest adds it to the live
// channel's fixture (LiveChannelFixture.h: program folder, test CA, "DriveLiveServiceHost", test
// clock, fake user interface) with the setting "DriveServiceHost" pointing at the drive, the
// product code "vek" (the request log is "vek-KASSE-1-log.txt"), a recording offline bar and a
// client of the test's own.
//
//   TEST_F(CloudDriveTest, Example) {
//       ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc", 7));
//       ASSERT_TRUE(drive.Fail("health", "close"));   // the next health check closes unanswered
//       ASSERT_TRUE(client.SetCredentialsAndLogin("anna", "geheim"));
//       EXPECT_TRUE(client.CheckHealth());
//       EXPECT_EQ(drive.Requests().size(), 3u);
//   }
//
// Routes: "login", "health", "files", "tables", "items", "unknown"; each request's record has the
// "apikey" header it carried in fields.
#include <atomic>
#include <string>

#include "data/cloud/DriveClient.h"
#include "data/cloud/DriveOfflineBar.h"
#include "platform/CString.h"
#include "tests/data/cloud/CloudSimulator.h"
#include "tests/data/cloud/LiveChannelFixture.h"

class CloudDrive : public CloudSimulator {
public:
    CloudDrive() : CloudSimulator("cloud_drive.py") {}

    // "127.0.0.1:<port>", as the setting takes it.
    CString Host() const;
    // "https://127.0.0.1:<port>" followed by the path.
    CString Url(const char* path) const;

    // An account whose login hands out the token and names the drive (driveUrl empty: the
    // simulator's "https://127.0.0.1:<port>/d/"). Given again, the next login hands out the new
    // token.
    bool AddAccount(const CString& user, const CString& password, const CString& token, int driveId,
                    const CString& driveUrl = CString());
    // Accounts, faults and requests forgotten.
    bool Reset() { return Control("reset", "{}"); }
};

class RecordingOfflineBar : public DriveOfflineBar {
public:
    void Show() override { ++shown; }
    std::atomic<int> shown {0};
};

class CloudDriveTest : public LiveChannelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The request log as it stands.
    std::string RequestLog() const;

    CloudDrive drive;
    RecordingOfflineBar offlineBar;
    DriveClient client;

private:
    CString m_savedProductCode;
};
