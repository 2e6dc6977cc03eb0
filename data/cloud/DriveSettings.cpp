#include "data/cloud/DriveSettings.h"

#include "foundation/settings/CUniStammdaten.h"

CString GetDriveLiveServiceHost()
{
    CUniStammdaten store;
    CString value = store.ReadGlobal(kDriveLiveServiceHostKey, "");
    value.Trim();
    return value;
}
