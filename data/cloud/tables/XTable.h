#pragma once
// XTable: the local copy of one table of the cloud drive. Every row is kept as an XJsonValue
// object, a member of the rows object named by the row's "id" as decimal text. The copy is kept
// in step with the drive by timed incremental queries ("stamp" at or after the drive's time of
// the last query), by checks of the drive's id list when the row counts differ, by the table's
// cache file, read once when the tables are opened, and by live changes of other clients. The
// writes go to the drive first and are merged into the copy with the drive's ids and stamps.
// While the drive client is offline nothing is sent: reads are answered from the copy, writes
// fail.
//
// Threads: the rows are used by the thread that works with the records and by the main
// window's thread, which applies live changes. A re-entrant mutex guards the rows, the changed
// flag, the last server time and the next refresh tick; every lock waits at most 2000 ms, and a
// wait that fails skips the guarded work (merges, removals and clears then do nothing). Readers
// get copies made under the lock: a row read in place could be freed by a live change. No
// request is made while the lock is held. The name, page size, skip-schema flag, refresh interval
// and schema are set up before the table is shared and only read afterwards.
#include <atomic>
#include <vector>

#include "data/cloud/tables/TableStatus.h"
#include "foundation/json/XJsonValue.h"
#include "foundation/time/CDateTime.h"
#include "platform/Collections.h"
#include "platform/CString.h"
#include "platform/SyncObjects.h"
#include "platform/WinTypes.h"

class DriveClient;

class XTable {
public:
    static constexpr DWORD kLockWaitMs = 2000;
    static constexpr int kRefreshIntervalMs = 60000;

    // client: the drive client of every request; null for the process-wide one.
    explicit XTable(DriveClient* client = nullptr);
    ~XTable() = default;
    XTable(const XTable&) = delete;
    XTable& operator=(const XTable&) = delete;

    // Back to a new table's values: no status, neither changed nor open, refresh due at once,
    // interval 60000 ms, no name, schema, time, page size or rows, schema announced.
    void Reset();
    void SetDriveClient(DriveClient* client) { m_client = client; }

    const CString& GetKey() const { return m_name; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // Rows per query page; 0 asks for all rows at once.
    int GetPageSize() const { return m_pageSize; }
    void SetPageSize(int rows) { m_pageSize = rows; }
    // A table that skips the schema announcement gets no status and refreshes on first use.
    bool IsSkipSchema() const { return m_skipSchema; }
    void SetSkipSchema(bool skip) { m_skipSchema = skip; }
    int GetRefreshInterval() const { return m_refreshIntervalMs; }
    void SetRefreshInterval(int ms) { m_refreshIntervalMs = ms; }
    // One member per column: its name and its type text ("id", "int", "text", "timestamp").
    XJsonValue& GetSchema() { return m_schema; }
    const XJsonValue& GetSchema() const { return m_schema; }

    const TableStatus& GetServerStatus() const { return m_status; }
    void ClearServerStatus() { m_status.Clear(); }
    // Fills the server status from the drive's status object; true.
    bool ParseStatus(const XJsonValue& status);

    // Open once the cache file was read (whatever it held); a closed table neither refreshes
    // nor checks nor reloads.
    bool IsOpen() const { return m_open.load(); }
    // Set whenever a merge or a removal changed the rows; cleared when the cache file is read.
    bool IsChanged() const { return m_changed.load(); }
    // The drive's "now" of the last query that brought rows, or the cache file's time.
    CDateTime GetLastServerTime() const;
    // The monotonic tick (GetTickCount64) from which the next incremental refresh is due.
    ULONGLONG GetNextRefreshTick() const;
    void SetNextRefreshTick(ULONGLONG tick);
    // The next refresh due one refresh interval from now.
    void ScheduleRefresh();

    // The rows, each read under the lock: 0, false or empty when the lock is not had.
    int GetRowCount() const;
    // A copy of the row at the position (the order in which the rows were cached).
    bool CopyRowAt(int index, XJsonValue& row) const;
    // A copy of the row of the id; false when it is not cached.
    bool CopyRow(DWORD id, XJsonValue& row) const;
    XJsonValue CopyRows() const;

    // Replaces the cached row of the row's "id" by a copy, or appends one. A value that is not
    // an object with members is no row and is ignored.
    void MergeRow(const XJsonValue& row);
    // Merges a list of rows (one row on its own is taken too). A row whose id is cached
    // replaces it, also one that an earlier row of the same list brought, so that every id
    // is cached once.
    void MergeRows(const XJsonValue& rows);
    // Removes the rows whose ids are in the JSON array (numbers or numeric texts).
    void RemoveIds(const XJsonValue& ids);
    // Removes the rows whose ids are not in the list.
    void RetainIds(const CDWordArray& ids);
    void Clear();

    // The incremental refresh, when due (or forced): the rows changed since the last server
    // time, all rows when nothing is cached; an id check when the drive's row count differs from
    // the cached one. False when closed or when the query fails (the refresh stays due); true
    // offline, without a request.
    bool Refresh(bool force);
    // Keeps only the rows whose ids the drive still has; reloads when the counts still differ.
    bool CheckIds();
    // Every row anew from the drive.
    bool Reload();
    // The row of the id: from the copy when useCache is set or offline, else (and when it is
    // not cached) from the drive, merged into the copy. False offline for an id not cached.
    bool Get(DWORD id, XJsonValue& row, bool useCache);
    // Writes the row (the rows) with "stamp" "now()"; the drive's id and stamp are copied into
    // it and it is merged into the copy.
    bool Update(XJsonValue& row);
    bool UpdateMany(XJsonValue& rows);
    // As Update, sending of a cached row only "id", "stamp" and the members that differ from
    // the copy; the rows take the drive's answer. False when fewer rows are answered than sent.
    bool Patch(XJsonValue& row);
    bool PatchMany(XJsonValue& rows);
    // New rows with "stamp" "now()"; they take the drive's ids and stamps and are merged into
    // the copy. False, with nothing merged, when fewer rows are answered than sent.
    bool Insert(XJsonValue& row);
    bool InsertMany(XJsonValue& rows);
    // Deletes the rows of the ids and removes those the drive deleted from the copy; no ids:
    // true without a request.
    bool DeleteId(DWORD id);
    bool DeleteIds(const CDWordArray& ids);
    bool DeleteAll();

    // "<name>.bson" in the data folder: the table's cache file, which this program only reads.
    CString GetCacheFilePath() const;
    // Opens the table with the rows and time of its cache file (binary JSON: "time" and the
    // rows object "items"). A file that cannot be read, or is empty, opens the table empty:
    // true. One that does not decode, or whose "items" is no object, is deleted and logged in
    // the drive's request log; the table opens empty: false.
    bool LoadCacheFile();
    // A live change of the table: "delete" of the rows in "ids" (all rows when it has none),
    // "update" and "insert" merge "items". False for any other "op", with nothing changed.
    bool ApplyChange(const XJsonValue& change);

private:
    DriveClient& Client() const;
    // The rows' lock, held for the life of the object when Locked() says so.
    class RowsLock {
    public:
        explicit RowsLock(CMutex& mutex) : m_lock(&mutex) { m_lock.Lock(kLockWaitMs); }
        bool Locked() const { return m_lock.IsLocked(); }

    private:
        CSingleLock m_lock;
    };

    // Under the rows' lock.
    int RowCountLocked() const;
    void ClearLocked();
    void MergeRowLocked(const XJsonValue& row);
    void MergeRowsLocked(const XJsonValue& rows);
    const XJsonValue* FindRowLocked(const CString& name) const;
    // Erases the rows whose flag is set; true when one was.
    bool EraseRowsLocked(const std::vector<bool>& erase);
    // Writes the row as a list of one through writeRows; on success the row takes the answer.
    bool WriteOneRow(XJsonValue& row, bool (XTable::*writeRows)(XJsonValue&));
    // PUT (update) or POST (insert) of the rows stamped "now()", merged on success.
    bool SendRows(XJsonValue& rows, bool insert);

    DriveClient* m_client = nullptr;
    std::atomic<bool> m_changed {false};
    std::atomic<bool> m_open {false};
    ULONGLONG m_nextRefreshTick = 0;
    mutable CMutex m_mutex;
    TableStatus m_status;
    CString m_name;
    int m_pageSize = 0;
    bool m_skipSchema = false;
    int m_refreshIntervalMs = kRefreshIntervalMs;
    XJsonValue m_schema;
    CDateTime m_lastServerTime;
    XJsonValue m_rows;
};
