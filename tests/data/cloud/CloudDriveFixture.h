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
// "apikey" header it carried in fields. The drive's files and rows are put in place with AddFile
// and AddRows, the drive's clock fixed with SetTime.
#include <atomic>
#include <string>
#include <vector>

#include "data/cloud/DriveClient.h"
#include "data/cloud/DriveOfflineBar.h"
#include "foundation/json/XJsonValue.h"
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

    // A file of the user's drive, its name as Windows-1252 text.
    bool AddFile(const CString& user, const CString& folder, const CString& name, const CString& bytes,
                 const CString& stamp);
    // Rows added to the user's table, each under its own "id" where it has one, else the next.
    bool AddRows(const CString& user, const CString& table, const XJsonValue& rows);
    // The drive's time for stamps and "now" ("yyyy-mm-dd hh:mm:ss"; empty: the clock's).
    bool SetTime(const CString& now);
    // Every query answered from here on says "found" is that number, whatever it finds.
    bool OverstateFound(int found);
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
    // anna's drive 7 at the simulator's "/d/", the client logged in to it, the requests forgotten.
    void LogIn(const CString& token = "abc");
    std::vector<CloudSimulator::Request> RequestsOf(const std::string& route);

public:
    // The path of a request after the drive's "/d/".
    static std::string DrivePath(const CloudSimulator::Request& request);

protected:
    CloudDrive drive;
    RecordingOfflineBar offlineBar;
    DriveClient client;

private:
    CString m_savedProductCode;
};
