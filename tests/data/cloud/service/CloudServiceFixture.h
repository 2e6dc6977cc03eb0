#pragma once
// The process-wide cloud table service against the simulated cloud drive (CloudDriveFixture.h):
// anna's drive 7 with the password "geheim", a record store in the test's folder for the record
// types a test registers, and a stand-in login dialog that records what it was shown and gives
// back what the test set. TearDown puts the service back as it is built: switch off, no tables,
// no record types, no account, the client logged out, no dialog and no progress runner.
#include <memory>
#include <vector>

#include "data/cloud/CloudProgressRunner.h"
#include "data/cloud/CloudTableService.h"
#include "data/cloud/service/CloudLoginDialog.h"
#include "data/store/CVarBase.h"
#include "tests/data/cloud/CloudDriveFixture.h"
#include "tests/data/cloud/records/RecordTestSupport.h"

class CloudServiceTest : public CloudDriveTest {
protected:
    void SetUp() override
    {
        CloudDriveTest::SetUp();
        if (HasFatalFailure())
            return;
        store.SetFileName((m_folder / "vek.vdt").c_str());
        ASSERT_TRUE(drive.AddAccount("anna", "geheim", "abc", 7));
    }
    void TearDown() override
    {
        SetCloudLoginDialog(nullptr);
        SetCloudProgressRunner(nullptr);
        Service().SetActive(false);
        Service().Reset();
        Service().RemoveAll();
        Service().SetUser(CString());
        Service().SetPassword(CString());
        CloudDriveTest::TearDown();
    }

    static CloudTableService& Service() { return GetCloudTableService(); }

    // A record type of visits in the table, registered with the service.
    record_test::Visit& AddVisits(const char* table = "besuche", DWORD type = record_test::Visit::kType)
    {
        auto visits = std::make_unique<record_test::Visit>(store, table, type);
        record_test::Visit& added = *visits;
        Service().AddRecordType(std::move(visits));
        return added;
    }
    void SwitchOn(const CString& password = "geheim")
    {
        Service().SetActive(true);
        Service().SetUser("anna");
        Service().SetPassword(password);
    }

    // The stand-in login dialog: confirm false is Cancel; with true, answer becomes the login.
    void InstallLoginDialog(bool confirm, const CloudLogin& answer)
    {
        SetCloudLoginDialog([this, confirm, answer](CloudLogin& login, CWnd* parent) {
            shownLogins.push_back(login);
            loginParents.push_back(parent);
            if (confirm)
                login = answer;
            return confirm;
        });
    }
    // Requests of the route other than the control routes.
    size_t CountOf(const std::string& route) { return RequestsOf(route).size(); }

    CVarBase store;
    std::vector<CloudLogin> shownLogins;
    std::vector<CWnd*> loginParents;
};
