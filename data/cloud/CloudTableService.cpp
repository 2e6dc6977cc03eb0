#include "data/cloud/CloudTableService.h"

#include "foundation/system/Folders.h"

void CloudTableService::Reset()
{
    m_tables.RemoveAll();
    m_client.Reset();
}

CloudTableService& GetCloudTableService()
{
    static CloudTableService service;
    return service;
}

XTableArray& GetCloudTables()
{
    return GetCloudTableService().GetTables();
}

DriveClient& GetDriveClient()
{
    return GetCloudTableService().GetClient();
}

CString FilesPath(const CString& name)
{
    const CString folder = GetCurrentFolder() + "files";
    if (name.IsEmpty())
        return folder;
    const CString confined = ConfineToFolder(name);
    if (confined.IsEmpty())
        return CString();
    return folder + "/" + confined;
}
