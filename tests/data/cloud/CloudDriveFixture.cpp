/*
 * Fills the simulated drive with accounts, files and table rows, and prepares the process for a
 * client that talks to it. Each helper builds one JSON command and returns whether the simulator
 * took it. SetUp starts the drive on the live channel's certificates and then writes its host into
 * the settings, as the port is known only after the start. TearDown puts the shared product code
 * back and takes the offline bar out.
 */
#include "tests/data/cloud/CloudDriveFixture.h"

#include "data/cloud/DriveLog.h"
#include "data/cloud/DriveSettings.h"
#include "foundation/bytes/ByteArray.h"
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

bool CloudDrive::AddFile(const CString& user, const CString& folder, const CString& name, const CString& bytes,
                         const CString& stamp)
{
    // Hex digits need no escaping in the JSON text, whatever the file contains.
    ByteArray data;
    data.SetFromString(bytes);
    XJsonValue command;
    command.SetString("user", user);
    command.SetString("folder", folder);
    command.SetString("name", name);
    command.SetString("data_hex", data.ToHex());
    command.SetString("stamp", stamp);
    return Control("file", command.ToUtf8Text().str());
}

bool CloudDrive::AddRows(const CString& user, const CString& table, const XJsonValue& rows)
{
    XJsonValue command;
    command.SetString("user", user);
    command.SetString("table", table);
    command.Set("rows", rows);
    return Control("rows", command.ToUtf8Text().str());
}

bool CloudDrive::SetTime(const CString& now)
{
    XJsonValue command;
    command.SetString("now", now);
    return Control("time", command.ToUtf8Text().str());
}

bool CloudDrive::OverstateFound(int found)
{
    // Times -1 keeps the fault until it is cleared; since LogIn clears faults, a test that uses
    // both calls LogIn first.
    return Fault({{"route", "items"}, {"mode", "found"}, {"times", "-1"}, {"value", FormatString("%d", found)}});
}

void CloudDriveTest::SetUp()
{
    LiveChannelTest::SetUp();
    // A failed ASSERT in the base class's SetUp leaves only that function, so without this check
    // the drive would be started on certificates that may not exist.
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

void CloudDriveTest::LogIn(const CString& token)
{
    ASSERT_TRUE(drive.AddAccount("anna", "geheim", token, 7));
    ASSERT_TRUE(client.SetCredentialsAndLogin("anna", "geheim"));
    // Drops the login's own request, so a test counts from zero; the account stays, but faults set
    // before LogIn are gone too.
    ASSERT_TRUE(drive.Clear());
}

std::vector<CloudSimulator::Request> CloudDriveTest::RequestsOf(const std::string& route)
{
    std::vector<CloudSimulator::Request> found;
    for (const auto& request : drive.Requests())
        if (request.route == route)
            found.push_back(request);
    return found;
}

std::string CloudDriveTest::DrivePath(const CloudSimulator::Request& request)
{
    // The prefix counts only at the start: "/d/health" gives "health", while "/Drive/A7/health"
    // comes back whole.
    return request.path.rfind("/d/", 0) == 0 ? request.path.substr(3) : request.path;
}
