/*
 * Gives a record one interface for two homes: the local store and, while the cloud service is
 * active, a cloud table whose rows travel as JSON. Nearly every operation first asks InCloud and
 * then works on GetStore or Table. ToJson and FromJson convert between the record and a row, and
 * MarkWritten gives it its uuid and stamp before a write. In the cloud, enumeration runs on
 * m_cursor, where -1 means none is under way. Buffered writes collect in pending lists that Flush
 * sends, so a series of them must end with Flush.
 */
#include "data/cloud/records/VarData3.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

#include "data/archive/RecordArchive.h"
#include "data/cloud/CloudProgress.h"
#include "data/cloud/CloudTableService.h"
#include "data/cloud/tables/TableStatus.h"
#include "data/cloud/tables/XTable.h"
#include "data/store/CVarBase.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/bytes/Md5.h"
#include "foundation/system/ComputerName.h"
#include "platform/Clock.h"

namespace {

constexpr int kBlockBytes = 256;

std::atomic<uint32_t> g_uuidCounter {0};
std::once_flag g_uuidSeeded;

uint32_t NextUuidCounter()
{
    std::call_once(g_uuidSeeded, [] {
        std::srand(unsigned(GetTickCount()));
        g_uuidCounter.store(SeedUuidCounter(std::rand() & 0x7FFF));
    });
    uint32_t current = g_uuidCounter.load();
    uint32_t next = StepUuidCounter(current);
    // A failed exchange reloads current with the value another thread stored, so the step is
    // computed anew. Two callers therefore never take the same step.
    while (!g_uuidCounter.compare_exchange_weak(current, next))
        next = StepUuidCounter(current);
    return next;
}

// The first three characters of the computer name's MD5 text, made once.
const CString& ComputerDigestPrefix()
{
    static const CString prefix = Md5Hex(GetComputerNameCached()).Left(3);
    return prefix;
}

void AppendBigEndian(ByteArray& bytes, uint32_t value, int count)
{
    // Writes the lowest count bytes, highest first: the value 0x1234 with count 2 gives 0x12 and
    // then 0x34.
    for (int shift = (count - 1) * 8; shift >= 0; shift -= 8)
        bytes.Add(static_cast<unsigned char>(value >> shift));
}

// The UTC date-time read as local time, as mktime would read it (daylight saving as the zone
// has it at that moment). mktime itself re-reads the zone at every call, which races with the
// zone reads of other threads; localtime_r reads it once.
uint32_t UtcSecondsThroughLocalTime()
{
    CDateTime now;
    now.SetNowUtc();
    std::tm fields {};
    fields.tm_year = now.GetYear() - 1900;
    fields.tm_mon = now.GetMonth() - 1;
    fields.tm_mday = now.GetDay();
    fields.tm_hour = now.GetHour();
    fields.tm_min = now.GetMinute();
    fields.tm_sec = now.GetSecond();
    const std::time_t asUtc = timegm(&fields);
    // Example for a zone one hour ahead: 12:00 UTC is first taken as the moment, its offset of
    // 3600 s gives 11:00, and the second pass takes the offset valid at 11:00. The passes differ
    // only near a change of daylight saving.
    std::time_t moment = asUtc;
    for (int pass = 0; pass < 2; ++pass) {  // the zone's offset at the moment found so far
        std::tm local {};
        if (!localtime_r(&moment, &local))
            break;
        moment = asUtc - local.tm_gmtoff;
    }
    return static_cast<uint32_t>(static_cast<long long>(moment));
}

DWORD RowId(const XJsonValue& row)
{
    return static_cast<DWORD>(row.Get("id").GetInt());
}

void SortIds(CDWordArray& ids)
{
    std::sort(ids.begin(), ids.end());
}

bool InSortedIds(const CDWordArray& ids, DWORD id)
{
    // The binary search needs ascending ids; MoveNextOf sorts them when an enumeration starts.
    const auto found = std::lower_bound(ids.begin(), ids.end(), id);
    return found != ids.end() && *found == id;
}

void ClearRows(XJsonValue& rows)
{
    rows = XJsonValue();
}

} // namespace

uint32_t SeedUuidCounter(int random15)
{
    // Maps 0 to 0x100000 and 0x7FFF to 0xF00000. The product is formed in 64 bits because 0x7FFF
    // times 0xE00000 does not fit in 32.
    return static_cast<uint32_t>(uint64_t(random15 & 0x7FFF) * 0xE00000 / 0x7FFF + 0x100000);
}

uint32_t StepUuidCounter(uint32_t counter)
{
    // After 0xFFFFFF the counter returns to 0x100000, not to 0, so it keeps six hex digits and
    // fits the three bytes that NewUuid gives it.
    return counter >= 0xFFFFFF ? 0x100000 : counter + 1;
}

VarData3::VarData3(DWORD type) : CVarData(type) {}

VarData3::~VarData3() = default;

void VarData3::Reset()
{
    CVarData::Reset();
    m_uuid.Empty();
    m_stamp.Clear();
    m_cursor = -1;
}

void VarData3::Serialize(RecordArchive& archive)
{
    CVarData::Serialize(archive);
    // The base class has just loaded another record's content, so the stamp and uuid still held
    // here would belong to the previous one.
    if (archive.IsLoading()) {
        m_stamp.Clear();
        m_uuid.Empty();
    }
}

CString VarData3::NewUuid()
{
    // Twelve bytes: four of time, three characters of the computer's digest, two of the process id
    // and three of the counter. The counter separates ids made by one process within the same
    // second.
    ByteArray bytes;
    AppendBigEndian(bytes, UtcSecondsThroughLocalTime(), 4);
    const CString& prefix = ComputerDigestPrefix();
    for (int i = 0; i < 3; ++i)
        bytes.Add(static_cast<unsigned char>(i < prefix.GetLength() ? prefix[i] : 0));
    AppendBigEndian(bytes, static_cast<uint32_t>(getpid()) & 0xFFFF, 2);
    AppendBigEndian(bytes, NextUuidCounter() & 0xFFFFFF, 3);
    return bytes.ToHex();
}

CString VarData3::GetColumnType(const XJsonValue& member)
{
    switch (member.GetType()) {
    case JsonType::Integer:
        return member.GetName().CompareNoCase("id") == 0 ? "id" : "int";
    case JsonType::String:
        return member.GetName().Left(5).CompareNoCase("stamp") == 0 ? "timestamp" : "text";
    case JsonType::Boolean:
    case JsonType::Decimal:
        return "int";
    default:
        return "text";
    }
}

CString VarData3::GetTableName()
{
    return m_tableName;
}

bool VarData3::FromJson(const XJsonValue& row)
{
    const DWORD id = RowId(row);
    SetId(id);
    // Id 0 stands for a record that is not stored yet, so only a row with an id makes the record
    // live.
    SetLive(id != 0);
    // A row without a stamp must not keep the stamp of the row read before it.
    m_stamp.Clear();
    m_stamp.SetFromFixedText(row.Get("stamp").GetString());
    m_uuid = row.Get("_uuid").GetString();
    return true;
}

bool VarData3::ToJson(XJsonValue& row)
{
    row.SetInt("id", static_cast<int>(GetId()));
    row.SetString("stamp", m_stamp.FormatSql());
    row.SetString("_uuid", m_uuid);
    return true;
}

bool VarData3::ReservedHookA() { return false; }
bool VarData3::CanInsert() { return true; }
bool VarData3::CanUpdate() { return true; }
bool VarData3::CanDelete() { return true; }

bool VarData3::InCloud()
{
    return GetCloudTableService().IsActive();
}

XTable& VarData3::Table()
{
    return GetCloudTables().FindTable(GetTableName());
}

bool VarData3::LoadById(DWORD id)
{
    if (!InCloud())
        return GetStore().LoadById(*this, id);
    XTable& table = Table();
    table.Refresh(false);
    XJsonValue row;
    // The last argument follows the state of the live channel; LoadByIdFromServer passes false in
    // its place.
    if (!table.Get(id, row, GetDriveClient().GetLiveChannel().IsConnected()))
        return false;
    return FromJson(row);
}

bool VarData3::LoadByIdFromServer(DWORD id)
{
    if (!InCloud())
        return GetStore().LoadById(*this, id);
    XJsonValue row;
    if (!Table().Get(id, row, false))
        return false;
    return FromJson(row);
}

template <typename Accept>
bool VarData3::MoveNextCached(Accept accept)
{
    XTable& table = Table();
    // The table is refreshed only when an enumeration starts. Doing it at every step could move
    // rows under the cursor.
    if (m_cursor < 0)
        table.Refresh(false);
    // Each row is a copy made under the table's lock: a live change may shift the positions
    // meanwhile, but never frees a row in hand.
    for (;;) {
        ++m_cursor;
        XJsonValue row;
        if (m_cursor >= table.GetRowCount() || !table.CopyRowAt(m_cursor, row)) {
            // Back to -1, so the call after the end starts a new enumeration. A loop that is left
            // early must call EndEnumeration, or the next loop continues in the middle.
            m_cursor = -1;
            return false;
        }
        if (accept(row))
            return FromJson(row);
    }
}

bool VarData3::MoveNext()
{
    if (!InCloud())
        return CVarData::MoveNext();
    return MoveNextCached([](const XJsonValue&) { return true; });
}

bool VarData3::MoveNextLocal()
{
    return CVarData::MoveNext();
}

bool VarData3::ReservedHookB() { return false; }

bool VarData3::MoveNextOf(CDWordArray& ids)
{
    if (!InCloud()) {
        // Sorted once, at the first step, and in the caller's own array: its order changes, and
        // its content must stay as it is until the enumeration ends.
        if (!IsEnumerating())
            SortIds(ids);
        while (CVarData::MoveNext())
            if (InSortedIds(ids, GetId()))
                return true;
        return false;
    }
    if (m_cursor < 0)
        SortIds(ids);
    return MoveNextCached([&ids](const XJsonValue& row) { return InSortedIds(ids, RowId(row)); });
}

bool VarData3::MoveNextWhere(const XJsonValue& conditions)
{
    if (!InCloud())
        return MoveNext();
    return MoveNextCached([&conditions](const XJsonValue& row) { return conditions.MatchesConditions(row); });
}

void VarData3::EndEnumeration()
{
    if (!InCloud()) {
        SkipToEnumerationEnd();
        return;
    }
    if (m_cursor >= 0)
        m_cursor = Table().GetRowCount();
}

void VarData3::EndEnumerationLocal()
{
    SkipToEnumerationEnd();
}

void VarData3::MarkWritten()
{
    // The uuid is made once and then kept, so it identifies the record across later writes, while
    // the stamp is renewed at each one.
    if (m_uuid.IsEmpty())
        m_uuid = NewUuid();
    m_stamp.SetNowUtc();
}

bool VarData3::Save()
{
    MarkWritten();
    if (!CanUpdate())
        return false;
    if (!InCloud()) {
        // Outside the cloud a record without an id cannot replace a stored one, so it is inserted
        // instead.
        if (GetId() != 0)
            return GetStore().Save(*this);
        return GetStore().Insert(*this, TRUE);
    }
    XJsonValue row;
    ToJson(row);
    XTable& table = Table();
    if (!(m_patchMode ? table.Patch(row) : table.Update(row)))
        return false;
    return FromJson(row);
}

bool VarData3::SaveAsNew()
{
    // Without id and uuid the record counts as new: Insert goes through MarkWritten, which makes a
    // fresh uuid, and the row it was loaded from is left alone.
    SetId(0);
    m_uuid.Empty();
    return Insert();
}

bool VarData3::Insert()
{
    MarkWritten();
    if (!CanInsert())
        return false;
    if (!InCloud()) {
        if (!GetStore().Insert(*this, TRUE))
            return false;
    } else {
        XJsonValue row;
        ToJson(row);
        if (!Table().Insert(row))
            return false;
        // Takes over the row as the table left it. This must come before the id is noted below,
        // because GetId still holds the old value until then.
        FromJson(row);
    }
    m_insertedIds.Add(GetId());
    return true;
}

bool VarData3::InsertBuffered()
{
    if (!InCloud())
        return GetId() != 0 ? Insert() : SaveAsNew();
    if (!CanInsert())
        return false;
    MarkWritten();
    XJsonValue row;
    ToJson(row);
    // The row is a snapshot: the caller may load or change this record before Flush without
    // altering what is queued.
    m_pendingInserts.Append(row);
    if (m_pendingInserts.GetCount() >= m_batchSize)
        Flush();
    return true;
}

bool VarData3::Delete()
{
    if (!CanDelete() || GetId() == 0)
        return false;
    if (!InCloud()) {
        // Deleting locally means saving the record with its live flag cleared.
        SetLive(FALSE);
        return GetStore().Save(*this);
    }
    return Table().DeleteId(GetId());
}

bool VarData3::DeleteBuffered()
{
    if (!InCloud())
        return Delete();
    if (!CanDelete() || GetId() == 0)
        return false;
    m_pendingDeletes.Add(GetId());
    if (m_pendingDeletes.GetCount() > m_batchSize)
        Flush();
    return true;
}

bool VarData3::UpdateBuffered()
{
    if (!CanUpdate())
        return false;
    if (!InCloud())
        return Save();
    MarkWritten();
    XJsonValue row;
    ToJson(row);
    m_pendingUpdates.Append(row);
    if (m_pendingUpdates.GetCount() >= m_batchSize)
        Flush();
    return true;
}

bool VarData3::Flush()
{
    if (!InCloud()) {
        // Outside the cloud the buffered calls write at once, so anything still pending was queued
        // while the cloud was active and is dropped.
        DiscardPending();
        return true;
    }
    XTable& table = Table();
    bool ok = true;
    // Deletes go first, then updates, then inserts. After a failure the later groups are not sent,
    // yet every list is emptied, so a second Flush does not repeat a failed batch.
    if (!m_pendingDeletes.IsEmpty()) {
        ok = table.DeleteIds(m_pendingDeletes);
        m_pendingDeletes.RemoveAll();
    }
    if (m_pendingUpdates.GetCount() > 0) {
        if (ok)
            ok = m_patchMode ? table.PatchMany(m_pendingUpdates) : table.UpdateMany(m_pendingUpdates);
        ClearRows(m_pendingUpdates);
    }
    if (m_pendingInserts.GetCount() > 0) {
        if (ok) {
            ok = table.InsertMany(m_pendingInserts);
            // The ids are read from the rows after the call and before the list is cleared.
            if (ok)
                for (int i = 0; i < m_pendingInserts.GetCount(); ++i)
                    m_insertedIds.Add(RowId(m_pendingInserts.At(i)));
        }
        ClearRows(m_pendingInserts);
    }
    return ok;
}

void VarData3::DiscardPending()
{
    ClearRows(m_pendingInserts);
    ClearRows(m_pendingUpdates);
    m_pendingDeletes.RemoveAll();
}

bool VarData3::DeleteLocalRecords()
{
    // The ids first: the records are freed once the enumeration has ended.
    CDWordArray ids;
    while (CVarData::MoveNext())
        ids.Add(GetId());
    bool ok = true;
    for (DWORD id : ids) {
        if (!GetStore().LoadById(*this, id))
            continue;
        SetLive(FALSE);
        // Save stands left of the && so that it runs for each record even after an earlier one
        // failed.
        ok = GetStore().Save(*this) && ok;
    }
    return ok;
}

bool VarData3::DeleteAll()
{
    if (!InCloud())
        return DeleteLocalRecords();
    return DeleteAllInCloud();
}

bool VarData3::DeleteAllInCloud()
{
    if (!InCloud())
        return false;
    return Table().DeleteAll();
}

bool VarData3::DeleteLocalStore()
{
    return DeleteLocalRecords();
}

bool VarData3::DeleteIds(CDWordArray& ids)
{
    if (InCloud())
        return Table().DeleteIds(ids);
    // Each local record is loaded into this object before it is deleted, so the object's former
    // content is lost. Ids that cannot be loaded are passed over.
    for (DWORD id : ids)
        if (LoadById(id))
            Delete();
    return true;
}

bool VarData3::UploadToCloud(CloudProgress* progress)
{
    if (!InCloud())
        return false;
    TableStatus status;
    // Counts the local records for the progress range. It runs a whole local enumeration of its
    // own, so it must be finished before the loop below starts one.
    GetLocalStatus(status);
    if (progress) {
        progress->SetText(GetTableName());
        progress->SetRange(status.rows);
    }
    int position = 0;
    // The local step is needed here: in the cloud, MoveNext would walk the cloud table, which is
    // the target.
    while (MoveNextLocal()) {
        ++position;
        if (progress) {
            if (progress->IsCancelled()) {
                EndEnumerationLocal();
                DiscardPending();
            }
            progress->SetPos(position);
        }
        InsertBuffered();
    }
    // Sends the last batch, which is usually smaller than m_batchSize and so has not been flushed
    // by InsertBuffered.
    Flush();
    return true;
}

bool VarData3::DownloadToLocal(CloudProgress* progress)
{
    if (!InCloud())
        return false;
    XTable& table = Table();
    table.Refresh(true);
    const int count = table.GetRowCount();
    if (progress) {
        progress->SetText(GetTableName());
        progress->SetRange(count);
    }
    for (int i = 0; i < count; ++i) {
        XJsonValue row;
        // The count was taken once, and a live change may have removed rows since; a position that
        // no longer exists ends the copy.
        if (!table.CopyRowAt(i, row))
            break;
        if (progress)
            progress->SetPos(i + 1);
        FromJson(row);
        GetStore().Insert(*this, GetId() == 0);
        // Checked after the insert, so the row just reported as progress is stored. Rows copied
        // before a cancel stay in the local store.
        if (progress && progress->IsCancelled())
            break;
    }
    return true;
}

std::unique_ptr<XTable> VarData3::CreateTable()
{
    auto table = std::make_unique<XTable>();
    table->Reset();
    table->SetName(GetTableName());
    table->SetPageSize(m_pageSize);
    table->SetSkipSchema(m_skipSchema);
    table->SetRefreshInterval(m_refreshIntervalMs);
    XJsonValue row;
    // The schema is taken from this record's own JSON form, one column per member: id becomes
    // "id", stamp "timestamp" and _uuid "text". A member missing from ToJson gets no column here.
    ToJson(row);
    XJsonValue& schema = table->GetSchema();
    for (int i = 0; i < row.GetCount(); ++i) {
        const XJsonValue& member = row.At(i);
        schema.SetString(member.GetName(), GetColumnType(member));
    }
    return table;
}

bool VarData3::GetLocalStatus(TableStatus& status)
{
    status.valid = true;
    status.next = static_cast<int>(GetStore().GetNextId());
    // The base class's step walks the local records even while the cloud is active, and each step
    // overwrites this object. Sizes count whole blocks: a record of 3 blocks adds 768 bytes.
    while (CVarData::MoveNext()) {
        ++status.rows;
        status.size += static_cast<int>(GetBlockCount()) * kBlockBytes;
        if (m_stamp > status.time) {
            if (m_stamp.IsValid() && !m_stamp.IsEmpty())
                status.time = m_stamp;
            else
                status.time.Clear();
        }
    }
    return true;
}
