/*
 * Keeps a copy of one drive table's rows in memory and carries reads and writes between it and the
 * drive client. Rows sit in a JSON object whose member names are the decimal ids, guarded by
 * m_mutex; methods ending in Locked expect the caller to hold it. Refresh merges what changed
 * since the last server time, and falls back to CheckIds and then Reload when the row counts
 * disagree. Writes go to the drive first and reach the cached rows only after it has accepted
 * them, so they fail while offline. Requests run with the lock released.
 */
#include "data/cloud/tables/XTable.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "data/cloud/DriveAnswers.h"
#include "data/cloud/DriveClient.h"
#include "foundation/text/TextHelpers.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kNowStamp = "now()";

// A row is an object with members; anything else in a list of rows is passed over.
bool IsRow(const XJsonValue& row)
{
    return row.GetType() == JsonType::Object && row.GetCount() > 0;
}

DWORD IdOfName(const CString& name)
{
    return DWORD(std::atol(name.GetString()));
}

// A missing "id" reads as 0, so rows without one share the name "0" and replace each other in the
// cache.
DWORD IdOfRow(const XJsonValue& row)
{
    return DWORD(ReadAnswerNumber(row.Get("id")));
}

CString NameOfId(DWORD id)
{
    return FormatString("%u", unsigned(id));
}

// The member name of a row in the rows object: its "id" as decimal text ("007" and 7 name one row).
CString RowName(const XJsonValue& row)
{
    return NameOfId(IdOfRow(row));
}

// The count is held at 0 or more, since a negative one cast to size_t would ask for a huge
// reservation.
std::vector<DWORD> SortedIds(const XJsonValue& ids)
{
    std::vector<DWORD> sorted;
    sorted.reserve(size_t(std::max(0, ids.GetCount())));
    for (int i = 0; i < ids.GetCount(); ++i)
        sorted.push_back(DWORD(ReadAnswerNumber(ids.At(i))));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::vector<DWORD> SortedIds(const CDWordArray& ids)
{
    std::vector<DWORD> sorted;
    sorted.reserve(size_t(ids.GetSize()));
    for (int i = 0; i < ids.GetSize(); ++i)
        sorted.push_back(ids[i]);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The list must be in ascending order, as SortedIds returns it; a binary search on any other order
// can miss ids.
bool Contains(const std::vector<DWORD>& sorted, DWORD id)
{
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// The stamp the caller set is dropped in favour of the text "now()", so this computer's clock does
// not enter the row.
void StampForWriting(XJsonValue& row)
{
    ReplaceMember(row, "stamp", XJsonValue(kNowStamp));
}

XJsonValue ListOf(const XJsonValue& row)
{
    XJsonValue list;
    list.MakeContainer(JsonType::Array);
    list.Append(row);
    return list;
}

} // namespace

XTable::XTable(DriveClient* client) : m_client(client)
{
    m_rows.MakeContainer(JsonType::Object);
    m_schema.MakeContainer(JsonType::Object);
}

void XTable::Reset()
{
    m_status.Clear();
    m_changed = false;
    m_open = false;
    m_refreshIntervalMs = kRefreshIntervalMs;
    m_name.Empty();
    m_schema = XJsonValue();
    m_schema.MakeContainer(JsonType::Object);
    m_pageSize = 0;
    m_skipSchema = false;
    // The lock covers the members that the row methods share. Tick 0 makes the next Refresh due at
    // once, and the emptied server time makes it ask for the whole table instead of the changes.
    RowsLock lock(m_mutex);
    m_nextRefreshTick = 0;
    m_lastServerTime.Clear();
    ClearLocked();
}

DriveClient& XTable::Client() const
{
    return m_client ? *m_client : GetDriveClient();
}

bool XTable::ParseStatus(const XJsonValue& status)
{
    m_status.Parse(status);
    return true;
}

CDateTime XTable::GetLastServerTime() const
{
    RowsLock lock(m_mutex);
    return lock.Locked() ? m_lastServerTime : CDateTime();
}

ULONGLONG XTable::GetNextRefreshTick() const
{
    RowsLock lock(m_mutex);
    return m_nextRefreshTick;
}

void XTable::SetNextRefreshTick(ULONGLONG tick)
{
    RowsLock lock(m_mutex);
    if (lock.Locked())
        m_nextRefreshTick = tick;
}

// A negative interval counts as 0, which makes the table due immediately. With 60000 ms, a tick of
// 1000000 gives 1060000.
void XTable::ScheduleRefresh()
{
    SetNextRefreshTick(GetTickCount64() + ULONGLONG(std::max(0, m_refreshIntervalMs)));
}

// ---- the rows --------------------------------------------------------------------------------

int XTable::RowCountLocked() const
{
    return m_rows.GetCount();
}

int XTable::GetRowCount() const
{
    RowsLock lock(m_mutex);
    return lock.Locked() ? RowCountLocked() : 0;
}

bool XTable::CopyRowAt(int index, XJsonValue& row) const
{
    RowsLock lock(m_mutex);
    if (!lock.Locked() || index < 0 || index >= RowCountLocked())
        return false;
    row = m_rows.At(index);
    return true;
}

// The pointer leads into m_rows, so it holds only while the lock is kept: a merge, an erase or a
// clear can move or destroy the row.
const XJsonValue* XTable::FindRowLocked(const CString& name) const
{
    const XJsonArray* rows = m_rows.GetChildren();
    const int index = rows ? rows->IndexOf(name) : -1;
    return index >= 0 ? &rows->At(index) : nullptr;
}

bool XTable::CopyRow(DWORD id, XJsonValue& row) const
{
    RowsLock lock(m_mutex);
    const XJsonValue* cached = lock.Locked() ? FindRowLocked(NameOfId(id)) : nullptr;
    if (!cached)
        return false;
    row = *cached;
    return true;
}

XJsonValue XTable::CopyRows() const
{
    RowsLock lock(m_mutex);
    return lock.Locked() ? m_rows : XJsonValue();
}

// Leaves m_changed alone; callers that must report the loss of rows set it before calling, while
// the count is still known.
void XTable::ClearLocked()
{
    m_rows = XJsonValue();
    m_rows.MakeContainer(JsonType::Object);
}

void XTable::Clear()
{
    RowsLock lock(m_mutex);
    if (!lock.Locked())
        return;
    if (RowCountLocked() > 0)
        m_changed = true;
    ClearLocked();
}

void XTable::MergeRowLocked(const XJsonValue& row)
{
    const CString name = RowName(row);
    XJsonArray* rows = m_rows.GetChildren();
    const int index = rows ? rows->IndexOf(name) : -1;
    if (index >= 0) {
        XJsonValue& cached = rows->At(index);
        cached = row;
        // The assignment replaces the whole row, so the name is set again: it is the key by which
        // FindRowLocked and RemoveIds find the row.
        cached.SetName(name);
    } else {
        m_rows.Set(name, row);
    }
    m_changed = true;
}

void XTable::MergeRow(const XJsonValue& row)
{
    if (!IsRow(row))
        return;
    RowsLock lock(m_mutex);
    if (lock.Locked())
        MergeRowLocked(row);
}

void XTable::MergeRowsLocked(const XJsonValue& rows)
{
    const int count = rows.GetCount();
    if (count == 0)
        return;
    if (count == 1) {
        // An object whose only member is "id" is itself the row; otherwise the single entry is.
        const XJsonValue& row = rows.Has("id") ? rows : rows.At(0);
        if (IsRow(row))
            MergeRowLocked(row);
        return;
    }
    // The position of each cached id; the rows this list appends join it, so that a later row
    // of the same id replaces an earlier one.
    std::unordered_map<DWORD, int> positions;
    // Positions stay valid through the loop because rows are only replaced or appended. With ids 3
    // and 5 cached and 5, 8, 8 arriving, 5 replaces position 1, the first 8 is appended at
    // position 2 and the second 8 replaces it there.
    positions.reserve(size_t(RowCountLocked() + count));
    for (int i = 0; i < RowCountLocked(); ++i)
        positions[IdOfRow(m_rows.At(i))] = i;
    for (int i = 0; i < count; ++i) {
        const XJsonValue& row = rows.At(i);
        if (!IsRow(row))
            continue;
        const DWORD id = IdOfRow(row);
        const auto found = positions.find(id);
        if (found != positions.end()) {
            XJsonValue& cached = m_rows.At(found->second);
            cached = row;
            cached.SetName(NameOfId(id));
        } else if (m_rows.Set(NameOfId(id), row).GetType() != JsonType::Missing) {
            // Only a row that Set really stored gets a position; it is then the last one.
            positions.emplace(id, RowCountLocked() - 1);
        }
    }
    m_changed = true;
}

void XTable::MergeRows(const XJsonValue& rows)
{
    RowsLock lock(m_mutex);
    if (lock.Locked())
        MergeRowsLocked(rows);
}

// Needs one flag per cached row in cache order, worked out under the same lock. The result is
// false, and m_changed stays as it was, when no flag is set.
bool XTable::EraseRowsLocked(const std::vector<bool>& erase)
{
    XJsonArray* rows = m_rows.GetChildren();
    if (!rows)
        return false;
    auto& items = rows->Items();
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (!erase[i])
            items[kept++] = std::move(items[i]);
    if (kept == items.size())
        return false;
    items.erase(items.begin() + ptrdiff_t(kept), items.end());
    m_changed = true;
    return true;
}

void XTable::RemoveIds(const XJsonValue& ids)
{
    const std::vector<DWORD> sorted = SortedIds(ids);
    RowsLock lock(m_mutex);
    if (!lock.Locked() || sorted.empty())
        return;
    const int count = RowCountLocked();
    std::vector<bool> erase(size_t(count), false);
    size_t erased = 0;
    // Stops once as many rows are marked as ids were given. An id that is not cached, or is listed
    // twice, keeps the scan going to the first row.
    for (int i = count - 1; i >= 0 && erased < sorted.size(); --i)
        if (Contains(sorted, IdOfName(m_rows.At(i).GetName()))) {
            erase[size_t(i)] = true;
            ++erased;
        }
    EraseRowsLocked(erase);
}

// An empty list drops every cached row, unlike RemoveIds, where it changes nothing.
void XTable::RetainIds(const CDWordArray& ids)
{
    const std::vector<DWORD> sorted = SortedIds(ids);
    RowsLock lock(m_mutex);
    if (!lock.Locked())
        return;
    const int count = RowCountLocked();
    std::vector<bool> erase(size_t(count), false);
    for (int i = count - 1; i >= 0; --i)
        erase[size_t(i)] = !Contains(sorted, IdOfRow(m_rows.At(i)));
    EraseRowsLocked(erase);
}

// ---- requests --------------------------------------------------------------------------------

bool XTable::Refresh(bool force)
{
    if (!IsOpen())
        return false;
    DriveClient& client = Client();
    // Offline counts as success: the cached rows are used as they are.
    if (client.IsOffline())
        return true;
    XJsonValue result;
    {
        RowsLock lock(m_mutex);
        if (!lock.Locked())
            return false;
        // force skips only this wait; the query below still asks for changes alone when it can.
        if (!force && GetTickCount64() < m_nextRefreshTick)
            return true;
        // With no cached rows the condition is left out and the whole table is fetched. "gte"
        // includes the last server time itself, so a row written later in that same second is not
        // missed; rows that come twice merge by id.
        if (!m_lastServerTime.IsEmpty() && RowCountLocked() > 0) {
            XJsonValue since;
            since.SetString("gte", m_lastServerTime.FormatSql());
            XJsonValue condition;
            condition.Set("stamp", since);
            result.Set("q", condition);
        }
    }
    // A failed query leaves the refresh tick unchanged, so the next call tries again without
    // waiting.
    if (!client.QueryItems(m_name, result, m_pageSize, CString()))
        return false;
    int cached = 0;
    {
        RowsLock lock(m_mutex);
        if (lock.Locked()) {
            m_lastServerTime.Parse(result.Get("now").GetText());
            MergeRowsLocked(result.Get("items"));
            cached = RowCountLocked();
        }
    }
    // A query for changes cannot show deleted rows, but the count does: 10 cached against 9 on the
    // drive starts the id check.
    if (cached != ReadAnswerNumber(result.Get("rows")))
        CheckIds();
    ScheduleRefresh();
    return true;
}

// Fetches only the ids and drops cached rows the drive no longer has. If the counts still differ,
// rows are missing here: 10 kept against 11 ids leads to a full Reload.
bool XTable::CheckIds()
{
    if (!IsOpen())
        return false;
    DriveClient& client = Client();
    if (client.IsOffline())
        return true;
    XJsonValue result;
    if (!client.QueryItems(m_name, result, 0, "id"))
        return false;
    const XJsonValue& items = result.Get("items");
    CDWordArray ids;
    for (int i = 0; i < items.GetCount(); ++i)
        ids.Add(IdOfRow(items.At(i)));
    RetainIds(ids);
    return GetRowCount() == ids.GetSize() || Reload();
}

bool XTable::Reload()
{
    if (!IsOpen())
        return false;
    DriveClient& client = Client();
    if (client.IsOffline())
        return true;
    XJsonValue result;
    if (!client.QueryItems(m_name, result, m_pageSize, CString()))
        return false;
    // The old rows go only after the answer has arrived, and the swap happens under one lock, so a
    // failed query keeps the cache and no reader meets a half-filled table.
    RowsLock lock(m_mutex);
    if (!lock.Locked())
        return false;
    m_lastServerTime.Parse(result.Get("now").GetText());
    if (RowCountLocked() > 0)
        m_changed = true;
    ClearLocked();
    MergeRowsLocked(result.Get("items"));
    return true;
}

bool XTable::Get(DWORD id, XJsonValue& row, bool useCache)
{
    DriveClient& client = Client();
    const bool offline = client.IsOffline();
    // Offline, the cache answers even when useCache is false, and a row not cached there is a
    // failure. A row fetched from the drive joins the cache.
    if ((useCache || offline) && CopyRow(id, row))
        return true;
    if (offline || !client.GetItem(m_name, id, row))
        return false;
    MergeRow(row);
    return true;
}

// Runs a list method on a list of one. The caller's row is overwritten only on success and keeps
// its own member name, which the list entry need not share.
bool XTable::WriteOneRow(XJsonValue& row, bool (XTable::*writeRows)(XJsonValue&))
{
    XJsonValue rows = ListOf(row);
    if (!(this->*writeRows)(rows))
        return false;
    const CString name = row.GetName();
    row = rows.At(0);
    row.SetName(name);
    return true;
}

bool XTable::Update(XJsonValue& row)
{
    return WriteOneRow(row, &XTable::UpdateMany);
}

bool XTable::UpdateMany(XJsonValue& rows)
{
    return SendRows(rows, false);
}

// The rows are changed in place: they carry "now()" before sending, also when the request then
// fails. For an insert, 2 answers to 3 rows give false and none of the three is cached.
bool XTable::SendRows(XJsonValue& rows, bool insert)
{
    DriveClient& client = Client();
    if (client.IsOffline())
        return false;
    for (int i = 0; i < rows.GetCount(); ++i)
        StampForWriting(rows.At(i));
    int answered = 0;
    const bool sent = insert ? client.PostItems(m_name, rows, &answered) : client.PutItems(m_name, rows);
    // New rows are only cached with the ids the drive gave them.
    if (!sent || (insert && answered < rows.GetCount()))
        return false;
    MergeRows(rows);
    return true;
}

bool XTable::Patch(XJsonValue& row)
{
    return WriteOneRow(row, &XTable::PatchMany);
}

// Sends only the members that differ from the cached row. With id 7, a 1, b 2 cached and b changed
// to 3, the request holds id 7, b 3 and the stamp. A row that is not cached goes out whole.
bool XTable::PatchMany(XJsonValue& rows)
{
    DriveClient& client = Client();
    if (client.IsOffline())
        return false;
    XJsonValue request;
    request.MakeContainer(JsonType::Array);
    {
        RowsLock lock(m_mutex);
        if (!lock.Locked())
            return false;
        for (int i = 0; i < rows.GetCount(); ++i) {
            XJsonValue reduced = rows.At(i);
            StampForWriting(reduced);
            if (const XJsonValue* cached = FindRowLocked(RowName(reduced))) {
                XJsonValue::NameList same;
                reduced.CollectEqualMembers(*cached, same);
                // The id must stay even though it is equal, since it names the row to patch; the
                // stamp stays so that the write is dated.
                same.RemoveValue("id");
                same.RemoveValue("stamp");
                reduced.RemoveMembers(same);
            }
            request.Append(reduced);
        }
    }
    int answered = 0;
    if (!client.PutItems(m_name, request, &answered) || answered < request.GetCount())
        return false;
    // Answers are matched to rows by position, which is why a short answer was refused above.
    // Merging rebuilds full rows, as caching the reduced ones would lose the unchanged members.
    for (int i = 0; i < rows.GetCount(); ++i)
        rows.At(i).Merge(request.At(i));
    MergeRows(rows);
    return true;
}

bool XTable::Insert(XJsonValue& row)
{
    return WriteOneRow(row, &XTable::InsertMany);
}

bool XTable::InsertMany(XJsonValue& rows)
{
    return SendRows(rows, true);
}

bool XTable::DeleteId(DWORD id)
{
    CDWordArray ids;
    ids.Add(id);
    return DeleteIds(ids);
}

bool XTable::DeleteIds(const CDWordArray& ids)
{
    DriveClient& client = Client();
    if (client.IsOffline())
        return false;
    XJsonValue deleted;
    deleted.MakeContainer(JsonType::Array);
    for (int i = 0; i < ids.GetSize(); ++i)
        deleted.AppendInt(int(ids[i]));
    if (!client.DeleteItems(m_name, deleted))
        return false;
    // Reached only when the drive accepted the request; after a failure the cached rows stay.
    RemoveIds(deleted);
    return true;
}

bool XTable::DeleteAll()
{
    DriveClient& client = Client();
    if (client.IsOffline() || !client.DeleteAllItems(m_name))
        return false;
    Clear();
    return true;
}
