#pragma once
// The simulated member service (tools/member_service.py) for tests of the web API and of what
// stands on it. MemberService runs one instance over HTTPS with a test CA and drives its
// control port; MemberServiceTest is a test fixture around it: a fresh program folder whose
// settings point the web API login at the service, an account the service knows, the HTTP
// client trusting the test CA, a fake user interface and a recording offline notice.
//
//   TEST_F(MemberServiceTest, Example) {
//       ASSERT_TRUE(service.SetMembers({{{"id", "1"}, {"ausweis", "0a1b"}}}));
//       ASSERT_TRUE(LogIn());
//       ... GetApiSession().Call("member.php", lines, result) ...
//       EXPECT_EQ(service.Requests("member.php").back().Field("typ"), "0,2");
//   }
//
// Failures are queued per script ("*" for every script) with Fail; Down and Up take the API
// port away and give it back (connections are refused meanwhile). Start, Stop and the control
// calls belong to the test's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devices/webapi/CloudOffline.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "tests/foundation/SettingsFolder.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"

class MemberService {
public:
    // One request as the service received it; body holds the raw bytes.
    struct Request {
        std::string script;
        std::string path;
        std::string contentType;
        std::string userAgent;
        std::string status;  // what the service answered: "200", "404", "500", "closed"
        CString body;
        std::string connection;  // the client's port: requests on one connection share it

        // The body's "name=value" lines in order, cut at the first "=".
        std::vector<std::pair<CString, CString>> Fields() const;
        // The first field of that name; empty when absent.
        CString Field(const char* name) const;
    };
    using Row = std::vector<std::pair<std::string, CString>>;  // field name -> ANSI text

    MemberService() = default;
    ~MemberService() { Stop(); }
    MemberService(const MemberService&) = delete;
    MemberService& operator=(const MemberService&) = delete;

    // Makes the test certificates in folder and starts the service. The HTTP client must trust
    // CaFile() (HttpSettings::caFile) before it talks to the service.
    bool Start(const std::string& folder);
    void Stop();

    const std::string& CaFile() const { return m_certs.caFile; }
    int Port() const { return m_process.Port(); }
    // "127.0.0.1:<port>", the value of the maker host setting that leads the login here.
    CString Host() const;
    // The base address the service names in its login replies.
    CString BaseUrl() const;

    // One control command or an array of them, as JSON text; true when the service took all.
    bool Command(const std::string& json);
    bool Reset() { return Command(R"({"op":"reset"})"); }
    bool AddAccount(const CString& userName, const CString& password, DWORD userId);
    // Replaces every member; every member counts as changed at the service's current time.
    bool SetMembers(const std::vector<Row>& rows);
    // Adds or replaces (by "id") one member, changed now.
    bool PutMember(const Row& row);
    bool DeleteMember(DWORD id);
    // The member fields the service lists in its "names" line, in that order.
    bool SetMemberFields(const std::vector<std::string>& names);
    // kind "gruppen" or "standorte".
    bool SetGroups(const std::string& kind, const std::vector<std::pair<DWORD, CString>>& entries);
    bool SetOptions(const std::vector<std::pair<CString, CString>>& values);
    // "YYYY-MM-DD hh:mm:ss" fixes the service's clock; empty returns to the real time.
    bool SetNow(const std::string& time);
    // The base address in login replies; empty returns to BaseUrl().
    bool SetLoginUrl(const CString& url);
    // The next `times` requests of script (-1: all until ClearFaults) are answered in mode:
    // "status500", "noresult", "result0", "crlf", "nourl", "nocount", "close" (connection closed
    // without an answer), "slow" (delayMs late).
    bool Fail(const std::string& script, const std::string& mode, int times = 1, int delayMs = 2000);
    // The next `times` requests of script get this reply body, byte for byte.
    bool FailWithReply(const std::string& script, const std::string& body, int times = 1);
    bool ClearFaults() { return Command(R"({"op":"clear_faults"})"); }
    bool ClearRequests() { return Command(R"({"op":"clear_requests"})"); }
    bool Down() { return Command(R"({"op":"down"})"); }
    bool Up() { return Command(R"({"op":"up"})"); }

    // Every request received (of one script when given), oldest first.
    std::vector<Request> Requests(const std::string& script = {});
    // The accepted bookings: their request fields by name.
    std::vector<std::map<std::string, CString>> Bookings();
    // The stored options, plain text.
    std::map<CString, CString> Options();

private:
    bool ControlPost(const std::string& body, CString& reply);
    std::vector<std::map<std::string, CString>> Records(const std::string& path);

    TestCertificates m_certs;
    SimulatorProcess m_process;
    int m_controlPort = 0;
};

// Counts how often the terminal's offline notice was asked to show.
class RecordingOfflineNotice : public CloudOfflineNotice {
public:
    void Show() override { ++shown; }
    std::atomic<int> shown {0};
};

class MemberServiceTest : public SettingsFolderTest {
protected:
    static constexpr const char* kUserName = "studio";
    static constexpr const char* kPassword = "geheim";
    static constexpr DWORD kUserId = 4711;

    void SetUp() override;
    void TearDown() override;

    // Logs in to the service with the fixture's account into the process-wide session.
    bool LogIn();
    // Stores the fixture's account (or another) in the settings, as the account dialog does.
    void StoreAccount(const CString& userName = kUserName, const CString& password = kPassword);

    MemberService service;
    TrustedTestCa trustedCa;
    platform::ScopedFakeUi ui;
    RecordingOfflineNotice offlineNotice;
};
