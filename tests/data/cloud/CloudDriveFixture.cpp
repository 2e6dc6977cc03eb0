#include "tests/data/cloud/CloudDriveFixture.h"

#include "data/cloud/DriveLog.h"
#include "data/cloud/DriveSettings.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/settings/ProductDescriptor.h"

CString CloudDrive::Host() const
{
    return FormatString("127.0.0.1:%d", Port());
}

CString CloudDrive::Url(const char* path) const
{
    return "https://" + Host() + path;
}

bool CloudDrive::AddAccount(const CString& user, const CString& password, const CString& token, int driveId,
                            const CString& driveUrl)
{
    XJsonValue command;
    command.SetString("user", user);
    command.SetString("password", password);
    command.SetString("token", token);
    command.SetInt("id", driveId);
    if (!driveUrl.IsEmpty())
        command.SetString("url", driveUrl);
    return Control("account", command.ToUtf8Text().str());
}

void CloudDriveTest::SetUp()
{
    LiveChannelTest::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(drive.Start(m_certs));
    CUniStammdaten settings;
    ASSERT_TRUE(settings.WriteGlobal(kDriveServiceHostKey, drive.Host()));
    m_savedProductCode = GetProductDescriptor().productCode;
    GetProductDescriptor().productCode = "vek";
    InstallDriveOfflineBar(&offlineBar);
}

void CloudDriveTest::TearDown()
{
    // The client's live channel ends before its folder and its channel go.
    client.Reset();
    InstallDriveOfflineBar(nullptr);
    GetProductDescriptor().productCode = m_savedProductCode;
    drive.Stop();
    LiveChannelTest::TearDown();
}

std::string CloudDriveTest::RequestLog() const
{
    return ReadFile(GetDriveLogPath().str());
}
