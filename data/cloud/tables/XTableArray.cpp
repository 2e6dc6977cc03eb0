/*
 * Start-up makes two passes over the tables: the first gathers schemas and loads cache files, the
 * second compares each cached copy with the status the drive answered and sets when its next
 * refresh is due. Live changes take a separate path, straight to the table they name.
 */
#include "data/cloud/tables/XTableArray.h"

#include "data/cloud/DriveClient.h"
#include "foundation/json/XJsonValue.h"

int XTableArray::AddTable(std::unique_ptr<XTable> table)
{
    if (table)
        table->SetDriveClient(m_client);
    return Add(std::move(table));
}

XTable& XTableArray::GetBuiltIn() const
{
    // A caller may have changed this table through the reference it got earlier, so it is reset
    // before it is handed out again.
    XTable& empty = ClassVector<XTable>::GetBuiltIn();
    empty.Reset();
    return empty;
}

DriveClient& XTableArray::Client() const
{
    return m_client ? *m_client : GetDriveClient();
}

bool XTableArray::OpenAll()
{
    XJsonValue announcement;
    announcement.MakeContainer(JsonType::Object);
    for (XTable& table : Elements()) {
        if (!table.IsSkipSchema())
            announcement.Set(table.GetName(), table.GetSchema());
        table.LoadCacheFile();
    }
    DriveClient& client = Client();
    if (client.IsOffline())
        return true;
    if (announcement.GetCount() > 0 && !client.PostTables(announcement))
        return false;

    for (XTable& table : Elements()) {
        table.ClearServerStatus();
        // PostTables leaves the drive's answer in the announcement itself, under the same table
        // names.
        const XJsonValue& answer = announcement.Get(table.GetName());
        bool current = false;
        if (!table.IsSkipSchema() && answer.Has("status")) {
            table.ParseStatus(answer.Get("status"));
            const TableStatus& status = table.GetServerStatus();
            const CDateTime lastServerTime = table.GetLastServerTime();
            // With 120 rows on both sides the copy is current only if its time is not before the
            // status time; two empty tables need no time.
            current = table.GetRowCount() == status.rows
                && (status.rows == 0 || (!status.time.IsEmpty() && lastServerTime >= status.time));
        }
        if (current)
            table.ScheduleRefresh();
        else
            table.SetNextRefreshTick(0);
    }
    return true;
}

bool XTableArray::ApplyLiveChange(const XJsonValue& change)
{
    const CString name = change.Get("class").GetText();
    if (name.IsEmpty())
        return false;
    const int index = IndexOfTable(name);
    return index >= 0 && GetAt(index).ApplyChange(change);
}
