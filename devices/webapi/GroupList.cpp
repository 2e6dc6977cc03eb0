/*
 * Fills a list from its cache file and then from the service, and saves it again at the end of the
 * run. The loaded flag links both halves: it stops repeated loading and permits saving.
 */
#include "devices/webapi/GroupList.h"

#include "devices/webapi/ApiSession.h"
#include "foundation/system/Folders.h"

bool GroupList::Load()
{
    if (m_loaded)
        return true;
    const CString cachePath = GetDataPath(m_cacheFile);
    // The flag is set before the service is asked, so cached names remain in use when that request
    // fails.
    if (FileExists(cachePath) && IdNameList::Load(cachePath))
        m_loaded = true;
    ApiSession& session = GetApiSession();
    if (session.IsEmpty())
        return true;

    CMyStringArray lines;
    lines.Add("typ=" + m_kind);
    ApiResult reply;
    if (!session.Call("groups.php", lines, reply) || reply.m_header.GetInt("result") != 1)
        return true;
    // Cached entries go only after a good answer.
    RemoveAll();
    for (int i = 0; i < reply.m_rows.GetCount(); ++i) {
        const CSqlItem& row = reply.m_rows.GetRow(i);
        Add(row.GetString("name"), DWORD(row.GetLong("id")));
    }
    m_loaded = true;
    return true;
}

bool GroupList::SaveCache() const
{
    // Without this check a list that was never read would count as empty and delete a good cache
    // file.
    if (!m_loaded)
        return false;
    const CString cachePath = GetDataPath(m_cacheFile);
    // An empty list writes no file; the old one would bring back groups the service deleted.
    if (GetCount() == 0)
        return !FileExists(cachePath) || RemoveFile(cachePath);
    // Other terminals on the data folder save the same file.
    return WithDataFolderLock([&] { return IdNameList::Save(cachePath); });
}

GroupList& GetGroupList()
{
    static GroupList groups("gruppen.txt", "gruppen");
    return groups;
}

GroupList& GetLocationList()
{
    static GroupList locations("standorte.txt", "standorte");
    return locations;
}
