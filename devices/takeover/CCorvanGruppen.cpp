/*
 * Fills a fixed table of ids and names from the group file and answers lookups by position. Load
 * brings the whole file into memory, and Read then takes the records in order from an archive over
 * those bytes. A failed read keeps the entries filled so far, so the table can be partly loaded
 * after false.
 */
#include "devices/takeover/CCorvanGruppen.h"

#include <algorithm>
#include <string>

#include "devices/takeover/CorvanArchive.h"
#include "devices/takeover/CorvanPaths.h"
#include "foundation/system/MessageBoxes.h"
#include "platform/Exceptions.h"

namespace Corvan {

CCorvanGruppen::CCorvanGruppen() { Clear(); }

CString CCorvanGruppen::GetFileName() { return GetCorvanDataPath(m_fileName); }

void CCorvanGruppen::Clear()
{
    // m_count is public, so it is clamped before it bounds a loop over the fixed arrays: 250
    // becomes 100, -3 becomes 0.
    const int count = std::clamp(m_count, 0, kMaxCount);
    for (int i = 0; i < count; ++i) {
        m_ids[size_t(i)] = -1;
        m_names[size_t(i)].Empty();
    }
}

CString CCorvanGruppen::GetName(int index) const
{
    return index >= 0 && index < kMaxCount ? m_names[size_t(index)] : CString();
}

int CCorvanGruppen::GetId(int index) const { return index >= 0 && index < kMaxCount ? m_ids[size_t(index)] : -1; }

bool CCorvanGruppen::Read(CorvanArchive& archive)
{
    const int count = std::clamp(m_count, 0, kMaxCount);
    try {
        for (int i = 0; i < count; ++i) {
            // The id waits in a local until the name is read, so a record cut off inside its name
            // leaves its entry unchanged.
            const int id = archive.ReadInt32();
            m_names[size_t(i)] = archive.ReadString();
            m_ids[size_t(i)] = id;
        }
    } catch (const CException&) {
        return false;
    }
    return true;
}

bool CCorvanGruppen::Load()
{
    const CString path = GetFileName();
    std::string bytes;
    switch (ReadCorvanFile(path, bytes)) {
    case CorvanFileResult::Read:
        break;
    case CorvanFileResult::NotOpened:
        ShowSystemError(path);
        return false;
    default:
        return false;
    }
    CorvanArchive archive(bytes);
    return Read(archive);
}

} // namespace Corvan
