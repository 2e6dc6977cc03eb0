// The two ways a table comes up to date without a query: its cache file and live changes.
#include "data/cloud/tables/XTable.h"

#include "data/cloud/DriveClient.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/system/Folders.h"
#include "platform/files/CFile.h"

namespace {

// The file's bytes; none when it cannot be opened or read.
ByteArray ReadWholeFile(const CString& path)
{
    ByteArray bytes;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return bytes;
    try {
        bytes.ReadFromFile(file);
    } catch (const CFileException&) {
        bytes.RemoveAll();
    } catch (const std::bad_alloc&) {
        bytes.RemoveAll();
    }
    return bytes;
}

bool IsObject(const XJsonValue& value)
{
    return value.GetType() == JsonType::Object || value.GetType() == JsonType::Empty;
}

// The file's value is an object whose rows, where it has any, are an object too: a list or a
// number would not be rows by id.
bool IsCacheContent(const XJsonValue& content)
{
    return IsObject(content) && (!content.Has("items") || IsObject(content.Get("items")));
}

} // namespace

CString XTable::GetCacheFilePath() const
{
    return GetDataPath(m_name + ".bson");
}

bool XTable::LoadCacheFile()
{
    const ByteArray bytes = ReadWholeFile(GetCacheFilePath());
    XJsonValue content;
    bool decoded = true;
    if (!bytes.IsEmpty()) {
        const BYTE* cursor = bytes.GetData();
        decoded = XJsonValue::ReadBinary(cursor, cursor + bytes.GetCount(), content) && IsCacheContent(content);
    }

    {
        RowsLock lock(m_mutex);
        if (lock.Locked()) {
            ClearLocked();
            m_lastServerTime.Clear();
            if (decoded && !bytes.IsEmpty()) {
                m_lastServerTime.Parse(content.Get("time").GetText());
                const XJsonValue& items = content.Get("items");
                if (items.GetCount() > 0) {
                    m_rows = items;
                    m_rows.SetName("");
                }
            }
            m_changed = false;
        }
    }
    m_open = true;
    if (decoded)
        return true;
    RemoveFile(GetCacheFilePath());
    Client().Log("-- " + m_name + ".bson deleted / invalid json format");
    return false;
}

bool XTable::ApplyChange(const XJsonValue& change)
{
    const CString op = change.Get("op").GetText();
    if (op == "delete") {
        const XJsonValue& ids = change.Get("ids");
        if (ids.GetCount() > 0)
            RemoveIds(ids);
        else
            Clear();
        return true;
    }
    if (op == "update" || op == "insert") {
        MergeRows(change.Get("items"));
        return true;
    }
    return false;
}
