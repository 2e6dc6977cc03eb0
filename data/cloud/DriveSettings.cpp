#include "data/cloud/DriveSettings.h"

#include "foundation/settings/CUniStammdaten.h"

namespace {

CString ReadHostSetting(const char* key)
{
    CUniStammdaten store;
    CString value = store.ReadGlobal(key, "");
    value.Trim();
    return value;
}

} // namespace

CString GetDriveLiveServiceHost()
{
    return ReadHostSetting(kDriveLiveServiceHostKey);
}

CString GetDriveServiceHost()
{
    return ReadHostSetting(kDriveServiceHostKey);
}

CString GetDriveServiceBaseUrl()
{
    const CString host = GetDriveServiceHost();
    return host.IsEmpty() ? host : "https://" + host;
}
