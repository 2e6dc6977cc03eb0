/*
 * Reads the host settings from the store at each call and keeps nothing itself.
 */
#include "data/cloud/DriveSettings.h"

#include "foundation/settings/CUniStammdaten.h"

CString GetDriveLiveServiceHost()
{
    return CUniStammdaten().ReadGlobalTrimmed(kDriveLiveServiceHostKey);
}

CString GetDriveServiceHost()
{
    return CUniStammdaten().ReadGlobalTrimmed(kDriveServiceHostKey);
}

CString GetDriveServiceBaseUrl()
{
    const CString host = GetDriveServiceHost();
    return host.IsEmpty() ? host : "https://" + host;
}
