#pragma once
// The fee, free-use and drinks dialogs on the off-screen host: the device control fixture with
// the studio's shared options cleared before and after, the drinks dialog installed, and, for
// the tests that need it, the simulated member service (tests/devices/MemberServiceFixture.h)
// logged in, which records every "setopt.php" and serves "groups.php".
#include <string>

#include "devices/Stammdaten.h"
#include "devices/webapi/ApiLogin.h"
#include "devices/webapi/ApiSession.h"
#include "devices/webapi/CloudOptions.h"
#include "foundation/settings/Branding.h"
#include "terminal/dialogs/GetraenkRelaisDlg.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/terminal/dialogs/DeviceControlFixture.h"
#include "tests/support/TrustedTestCa.h"

namespace dialogtest {

class FeeSettingsTest : public DeviceControlTest {
protected:
    FeeSettingsTest()
    {
        GetCloudOptions().RemoveAll();
        InstallGetraenkRelaisDialog();
    }
    ~FeeSettingsTest() override
    {
        SetGetraenkRelaisDialog(nullptr);
        GetApiSession().Clear();
        GetCloudOptions().RemoveAll();  // the next first call starts afresh
        GetGroupList() = GroupList(GetGroupList().GetCacheFile(), GetGroupList().GetKind());
    }

    // Starts the member service with the shared options given and logs in to it.
    void StartService(const std::vector<std::pair<CString, CString>>& options = {})
    {
        ASSERT_TRUE(service.Start(folder.Path()));
        trustedCa.Trust(service.CaFile());
        Stammdaten().WriteGlobal(kMakerHostKey, service.Host());
        ASSERT_TRUE(service.AddAccount("studio", "geheim", 4711));
        if (!options.empty()) ASSERT_TRUE(service.SetOptions(options));
        ASSERT_TRUE(ApiLogin("studio", "geheim", GetApiSession()));
    }
    // The "setopt.php" requests' fields in order, without those of the session.
    std::vector<std::vector<std::pair<CString, CString>>> OptionWrites()
    {
        std::vector<std::vector<std::pair<CString, CString>>> writes;
        for (const MemberService::Request& request : service.Requests("setopt.php")) {
            auto& fields = writes.emplace_back();
            for (const auto& field : request.Fields())
                if (field.first != "apiid" && field.first != "user" && field.first != "key") fields.push_back(field);
        }
        return writes;
    }
    static CString Setting(const char* key) { return Stammdaten().ReadGlobal(key, "(none)"); }

    MemberService service;
    TrustedTestCa trustedCa;
};

} // namespace dialogtest
