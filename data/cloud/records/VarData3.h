#pragma once
// VarData3: the base of the records that live either in the local record store or in a table of
// the cloud drive. A record type derives from it, sets its record type and table name, and
// overrides Serialize (local form) and FromJson/ToJson (cloud form) for its own fields.
//
// Every data operation reads the cloud table service's switch (../CloudTableService.h) at the
// moment of the call: off, it works on the record store as a CVarData does; on, on the cached
// cloud table of the record's table name (XTableArray::FindTable; a name that is not registered
// gives the empty table, which is never open and has no name). A running enumeration does not
// notice a change of the switch.
//
// In the cloud form a record is one row object with "id" (integer), "stamp"
// ("yyyy-mm-dd hh:mm:ss") and "_uuid" (24 upper-case hexadecimal digits), plus the columns of the
// derived ToJson. Writes in cloud mode can be buffered and are sent in batches (Flush); nothing
// flushes them when the object is destroyed.
//
// The record belongs to one thread at a time; an upload or download given a progress runs on the
// progress dialog's worker. The identifier counter is process-wide.
#include <cstdint>
#include <memory>

#include "data/store/CVarData.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/time/CDateTime.h"
#include "platform/CString.h"
#include "platform/Collections.h"

class CloudProgress;
class RecordArchive;
class XTable;
struct TableStatus;

class VarData3 : public CVarData {
public:
    static constexpr int kRefreshIntervalMs = 60000;
    static constexpr int kPageSize = 1000;
    static constexpr int kBatchSize = 250;

    // A record type passes its type number (the base's is 0).
    explicit VarData3(DWORD type = 0);
    // Pending rows and ids are dropped unsent.
    ~VarData3() override;

    // The CVarData fields but the type cleared; _uuid and stamp emptied, cursor before the first
    // row. The pending lists stay.
    void Reset() override;
    // As CVarData's; a load empties the stamp and the _uuid.
    void Serialize(RecordArchive& archive) override;

    // A new identifier: 12 bytes as 24 upper-case hexadecimal digits; bytes 0-3 the current UTC
    // date-time read as local time by mktime, 4-6 the first three characters of the MD5 text of
    // the computer name, 7-8 the process id, 9-11 the process-wide counter.
    virtual CString NewUuid();
    // The schema type text of a member of ToJson's row: "id", "int", "text" or "timestamp".
    virtual CString GetColumnType(const XJsonValue& member);
    virtual CString GetTableName();
    // id (integer or the number a text starts with), live = id is not 0, stamp, _uuid.
    virtual bool FromJson(const XJsonValue& row);
    // Sets "id", "stamp" (zeros when empty) and "_uuid".
    virtual bool ToJson(XJsonValue& row);
    // Hooks without a caller; false.
    virtual bool ReservedHookA();
    virtual bool CanInsert();
    virtual bool CanUpdate();
    virtual bool CanDelete();

    // Cloud: refreshed when due, then from the cache while the live channel is connected, else
    // from the drive.
    virtual bool LoadById(DWORD id);
    // Cloud: from the drive (offline from the cache).
    virtual bool LoadByIdFromServer(DWORD id);
    // The enumerations give false at their end; the call after starts again.
    virtual bool MoveNext();
    // Always the local store.
    virtual bool MoveNextLocal();
    virtual bool ReservedHookB();
    // The next record whose id is in the list, which is sorted ascending when the enumeration
    // starts.
    virtual bool MoveNextOf(CDWordArray& ids);
    // Cloud: the next row that the conditions match (XJsonValue::MatchesConditions). Local: the
    // conditions are not applied.
    virtual bool MoveNextWhere(const XJsonValue& conditions);
    // The next MoveNext ends the running enumeration.
    virtual void EndEnumeration();
    virtual void EndEnumerationLocal();

    // A new _uuid when empty and the stamp set to now first; then rewritten (or, without an id,
    // inserted with a new one). Cloud: updated (patched in patch mode) with the drive's answer.
    virtual bool Save();
    // Id 0 and _uuid emptied, then Insert.
    virtual bool SaveAsNew();
    // A new _uuid when empty and the stamp set to now first; local with a new id, cloud with the
    // drive's. The id joins the inserted ids.
    virtual bool Insert();
    // Cloud: queued, and the queues flushed once 250 inserts are pending.
    virtual bool InsertBuffered();
    // Local: freed in the store. Both need an id.
    virtual bool Delete();
    // Cloud: queued, and the queues flushed once more than 250 deletes are pending.
    virtual bool DeleteBuffered();
    // Cloud: queued, and the queues flushed once 250 updates are pending.
    virtual bool UpdateBuffered();
    // Cloud: deletes, then updates, then inserts; after the first failed batch the later ones are
    // dropped unsent and the result is false. Local: the queues dropped; true.
    virtual bool Flush();
    virtual void DiscardPending();
    // Local: the records of this record type in the store (the other types keep theirs). Cloud:
    // every row of the table.
    virtual bool DeleteAll();
    // Cloud only.
    virtual bool DeleteAllInCloud();
    // Always local: the records of this record type in the store.
    virtual bool DeleteLocalStore();
    virtual bool DeleteIds(CDWordArray& ids);
    // Cloud only: every local record of the type queued for insertion and sent. A cancel drops
    // what is pending and still sends the record in hand.
    virtual bool UploadToCloud(CloudProgress* progress);
    // Cloud only: every cached row, after a forced refresh, inserted into the local store with
    // its cloud id (a new one when it has none). The store is not emptied first. A cancel ends
    // after the row in hand.
    virtual bool DownloadToLocal(CloudProgress* progress);

    // A new table for the cloud table service: this record's table name, page size, skip-schema
    // flag and refresh interval, and one schema column per member of ToJson.
    std::unique_ptr<XTable> CreateTable();
    // This type's records in the local store: rows, size (256 bytes a block), the store's next id
    // and the latest stamp (emptied when the latest is no valid date-time).
    bool GetLocalStatus(TableStatus& status);

    const CString& GetUuid() const { return m_uuid; }
    void SetUuid(const CString& uuid) { m_uuid = uuid; }
    const CDateTime& GetStamp() const { return m_stamp; }
    void SetStamp(const CDateTime& stamp) { m_stamp = stamp; }
    bool IsPatchMode() const { return m_patchMode; }
    void SetPatchMode(bool patch) { m_patchMode = patch; }
    // Every id this object inserted; never emptied.
    const CDWordArray& GetInsertedIds() const { return m_insertedIds; }
    int GetPendingInserts() const { return m_pendingInserts.GetCount(); }
    int GetPendingUpdates() const { return m_pendingUpdates.GetCount(); }
    int GetPendingDeletes() const { return m_pendingDeletes.GetCount(); }

protected:
    // The record type's own settings, set in its constructor.
    void SetTableName(const CString& name) { m_tableName = name; }
    void SetPageSize(int rows) { m_pageSize = rows; }
    void SetSkipSchema(bool skip) { m_skipSchema = skip; }
    void SetRefreshInterval(int ms) { m_refreshIntervalMs = ms; }

private:
    static bool InCloud();
    XTable& Table();
    // The cloud enumerations: the next cached row that accept takes, loaded.
    template <typename Accept>
    bool MoveNextCached(Accept accept);
    // _uuid when empty; stamp now.
    void MarkWritten();
    // Frees every record of this type in the local store.
    bool DeleteLocalRecords();

    bool m_patchMode = false;
    XJsonValue m_pendingUpdates;
    XJsonValue m_pendingInserts;
    CDWordArray m_insertedIds;
    CDWordArray m_pendingDeletes;
    CString m_uuid;
    CDateTime m_stamp;
    CString m_tableName;
    int m_refreshIntervalMs = kRefreshIntervalMs;
    int m_pageSize = kPageSize;
    int m_batchSize = kBatchSize;
    bool m_skipSchema = false;
    int m_cursor = -1;
};

// The identifier counter's steps, on their own so that they can be checked: the seed from a
// 15-bit random value (0x100000..0xF00000), and the value after the next step (0x100000 after
// 0xFFFFFF or more).
uint32_t SeedUuidCounter(int random15);
uint32_t StepUuidCounter(uint32_t counter);
