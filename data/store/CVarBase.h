#pragma once
// The record store: all local records of the program in one file of 256-byte blocks (layout in
// StoreBlocks.h). Several processes, also on several computers, may work on the same file at
// once:
//   - every read and write of a block run holds a byte-range lock on it (retried for 5000 ms
//     with 500 ms pauses; a lock not had in time fails the operation and is logged);
//   - the header block serialises placing records and handing out ids; while this process holds
//     it, other range locks are skipped, so a header holder never waits for a range;
//   - within the process one mutex (waited for 2000 ms) serialises the operations.
// Lock order: mutex, then a record's range, then the header.
//
// Writes never leave a record half old and half new for a writer that is killed: a record is
// rewritten in place only when its run lies inside one page of the file (a page is written
// whole), otherwise its new blocks are written elsewhere before the old ones are freed. A run's
// first block is what makes it a record: a new run is written with the page of its first block
// last, a run is freed with that page first, so a killed writer leaves at most blocks without a
// first block, which no reader takes for a record (they stay used). Should a kill leave both
// copies, the larger one (the newer, as a record only moves when it grows or does not fit one
// page) is loaded and the next write frees the other. (A terminal whose index is older than
// that kill may still see the older copy alone until its index is rebuilt.) A new id is used
// up in the header before its record is placed.
//
// Damage (a wrong header, blocks that contradict each other, a cut-off file) is written to the
// store's log, "<store file>-log.txt", and fails the operation that met it.
//
// Every public operation may be called from any thread; one at a time runs (the mutex).
// Records are the caller's objects; the store never keeps them.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/store/FileChangeWatch.h"
#include "data/store/HeldRanges.h"
#include "data/store/LoadResult.h"
#include "platform/files/CFile.h"
#include "platform/CString.h"
#include "platform/SyncObjects.h"
#include "platform/WinTypes.h"

class CVarData;
class RecordArchive;

class CVarBase {
public:
    static constexpr DWORD kMutexWaitMs = 2000;
    static constexpr DWORD kLockRetryMs = 5000;
    static constexpr DWORD kLockPauseMs = 500;

    CVarBase();
    virtual ~CVarBase();
    CVarBase(const CVarBase&) = delete;
    CVarBase& operator=(const CVarBase&) = delete;

    // Opens the file read-write without sharing restrictions, creating it when missing (an
    // existing file is never truncated); nests. A failure shows the file-error box.
    virtual BOOL Open();
    virtual BOOL IsOpen() const;
    // Leaves one nesting level; the file is closed at 0.
    virtual void Close();
    virtual CString GetFileName() const;
    // Blocks in the file, 0 when it does not exist.
    virtual DWORD GetBlockCount();
    // Bytes in the file, 0 when it does not exist.
    ULONGLONG GetFileLength();
    // Closes the file whatever the nesting, removes it and forgets the index.
    virtual BOOL DeleteStoreFile();

    // Before first use; forgets the index of the previous file.
    void SetFileName(const CString& path);

    // Stores the record in new blocks. With assignNewId the record gets the header's next id;
    // otherwise it keeps its own, and the insert fails (logged) when the store already holds a
    // record of that type and id. The record learns first block, block count, live 1, id.
    BOOL Insert(CVarData& record, BOOL assignNewId);
    // Rewrites a stored record (in place or moved); a record whose live flag is 0 is freed.
    BOOL Save(CVarData& record);
    // Loads the stored record of the record's type with that id.
    BOOL LoadById(CVarData& record, DWORD id);
    LoadResult TryLoadById(CVarData& record, DWORD id);
    // Loads the record whose first block is given.
    BOOL LoadAt(CVarData& record, DWORD block);
    // Loads the record of the record's type with that id under its lock, calls change, which
    // changes the record, and saves it before the lock is given up, so that no other terminal
    // changes it in between. When there is no such record, the record is reset, given the id,
    // changed and inserted; should another terminal have inserted it meanwhile, its record is
    // loaded and changed instead. change may therefore run more than once, each time on a freshly
    // loaded record; false from it stores nothing (the result is then false). False when the
    // record could not be read or written; nothing is then stored.
    BOOL Update(CVarData& record, DWORD id, const std::function<bool()>& change);

    // The header's next id; 0 when the header could not be had.
    DWORD GetNextId();
    // Sets the header's next id above every id in the file.
    BOOL RepairNextId();

    // The store's own steps, public as the records use some of them.
    BOOL BuildIndex();
    // First block of a free run of count blocks, or the end of the file.
    DWORD FindFreeBlocks(int count);
    // count blocks into buffer (count * 256 bytes; blocks past the end read as zero) under a
    // range lock; false when first lies past the end or the lock or read failed.
    BOOL ReadBlocks(DWORD first, DWORD count, BYTE* buffer);
    // Writes count blocks under a range lock, the page of the first block last when that block is
    // live and first when it is free. With a check id, refuses (logged) when the file holds a live
    // block of another id in the run.
    BOOL SaveRaw(DWORD first, DWORD count, const BYTE* data, DWORD checkId);
    // Holds block 0 (nests) and copies it into header (256 bytes); writes a new header into an
    // empty file. False when the lock was not had in time or the file failed.
    BOOL LockHeader(BYTE* header);
    // With write, header becomes block 0; gives up one hold.
    void UnlockHeader(const BYTE* header, BOOL write);
    // Byte-range lock with retry. Without force it is skipped while the header is held.
    BOOL LockRange(ULONGLONG offset, ULONGLONG length, BOOL force);
    BOOL UnlockRange(ULONGLONG offset, ULONGLONG length, BOOL force);
    // Appends an entry (the text's lines, the date and time with the computer's name, an empty
    // line) to the store's log.
    void WriteLog(const CString& text);
    // An entry of these lines, stamped with the date, time and computer name.
    void WriteLogEntry(std::initializer_list<CString> lines);

private:
    struct IndexEntry {
        DWORD id = 0;  // block 0: the header's next id
        BYTE live = 0;
        BYTE type = 0;
        BYTE sequence = 0;
        BYTE count = 0;
        bool operator==(const IndexEntry&) const = default;
    };
    struct Run {
        DWORD first = 0;
        DWORD count = 0;
    };
    enum class RunRead { complete, unfinished, damaged, moved, failed };
    class OperationGuard;

    CString GetLogFileName() const;
    void LogTestBlockFailed(const CVarData& record, const BYTE* found);
    // Keeps a file error to be shown once the operation has let go of its locks.
    void NoteFileError(const CFileException& error);

    // The open file's length; throws CFileException.
    ULONGLONG FileLength();
    // Unlocked reads and writes; they throw CFileException. ReadRaw zero-fills what lies past the
    // end of the file and returns the bytes it read.
    ULONGLONG ReadRaw(DWORD first, DWORD count, BYTE* buffer);
    void WriteRaw(DWORD first, DWORD count, const BYTE* data);
    // WriteRaw in SaveRaw's page order.
    void WriteRun(DWORD first, DWORD count, const BYTE* data);
    // Writes block 0 while it is held and keeps it as the header copy; false on a file error.
    bool WriteHeader(const BYTE* header);
    // ReadBlocks that also tells how many of the bytes lie inside the file.
    bool ReadBlocksCounted(DWORD first, DWORD count, BYTE* buffer, ULONGLONG& bytesRead);
    // The store's one archive (60 kB, kept for the life of the store); null when memory ran out.
    RecordArchive* GetArchive();
    // The record's archive cut into count blocks (at least one) marked with its live flag, type and
    // id, in a buffer of count + extraBlocks zeroed blocks.
    std::unique_ptr<BYTE[]> RecordBlocks(CVarData& record, DWORD& count, DWORD extraBlocks = 0);
    BOOL TryLockRange(ULONGLONG offset, ULONGLONG length);
    void InvalidateIndex() { m_indexValid = false; }
    void ClearIndex();
    void IndexBlock(DWORD block, const IndexEntry& entry);
    static ULONGLONG RunKey(BYTE type, DWORD id) { return ULONGLONG(type) << 32 | id; }
    void SetIndex(DWORD first, const BYTE* blocks, DWORD count);
    // Rebuilds the index when it is invalid or the file's length changed since it was built.
    BOOL EnsureIndex();

    // The first blocks of every stored run of (type, id) in the index, the newest candidate first.
    std::vector<Run> FindRuns(BYTE type, DWORD id) const;
    // Reads the run of count blocks at first and loads it into the record when it is complete and
    // carries id. With hold, the run stays locked (forced) when complete.
    RunRead ReadRun(CVarData& record, DWORD first, DWORD count, DWORD id, bool hold);
    // Looks the record up and loads it; with hold, the found run stays locked (forced).
    LoadResult FindAndLoad(CVarData& record, DWORD id, bool hold, Run& found);
    // Writes the record over its held run (or moves it) and frees other copies of it. readWhole:
    // the whole run was read complete under the lock still held.
    BOOL WriteRecord(CVarData& record, const Run& held, bool readWhole);
    // Writes the record's new blocks elsewhere, then frees the held run.
    BOOL MoveRecord(CVarData& record, const Run& held, const BYTE* blocks, DWORD count);
    // Frees every run of the record's type and id but keep, as far as its blocks carry the record.
    void FreeOtherCopies(const CVarData& record, const Run& keep);
    // Insert's steps with the header held.
    enum class InsertResult { inserted, exists, failed };
    InsertResult InsertHeld(CVarData& record, BYTE* header, BOOL assignNewId);
    BOOL PlaceBlocks(CVarData& record, const BYTE* blocks, DWORD count);

    std::vector<IndexEntry> m_index;
    // The first blocks of the runs in the index, by type and id.
    std::unordered_multimap<ULONGLONG, DWORD> m_runStarts;
    bool m_indexValid { false };
    ULONGLONG m_indexLength { 0 };  // the file's length when the index was built
    unsigned m_indexBuilds { 0 };
    CString m_fileName;
    int m_openCount { 0 };
    CFile m_file;
    // Between operations the file stays open (parked, holding no lock) and is taken up again while
    // it still has a name and the size it had (or its own writes left); otherwise it is opened anew.
    // The size is known while nothing was written since it was read. takeReports: the operation may
    // load kept runs, so what the watch holds is taken before it reads; Open takes them, the
    // operations that read only under locks (insert, save, update) leave them.
    BOOL OpenFile(bool takeReports);
    bool ResumeParked(bool takeReports);
    void DropParked();
    // Closes the file and stops watching it.
    void CloseFile();
    // True when the watch (local files only) tells that nothing happened to the file since it was
    // opened or last asked; then the size is still m_fileSize and the kept runs are the file's.
    // Holds for the rest of the operation (m_unchanged), until this process writes.
    bool FileUnchanged();
    // Asks the open file (with takeReports, after taking what the watch reported) for its size;
    // false when it has no name any more. Until then, once the watch reported something or this
    // process wrote, m_askFile is set; it stays set while this process's own reports wait in the
    // watch (m_ownReports), so that the next load takes them without asking the watch first.
    bool AskFile(bool takeReports);
    // Runs that loads read, kept while nothing happens to the file: a load of a kept run needs
    // neither its lock nor a read, as no writer has touched the file since the run was read under
    // its lock. Any change the watch reports, any write of this process and any other file drops
    // them all.
    struct KeptRun {
        DWORD count = 0;
        ULONGLONG bytesInFile = 0;
        std::unique_ptr<BYTE[]> bytes;
    };
    static constexpr size_t kKeptBytesMax = size_t(1) << 20;
    bool TakeKeptRun(DWORD first, DWORD count, BYTE* buffer, ULONGLONG& bytesInFile);
    void KeepRun(DWORD first, DWORD count, const BYTE* blocks, ULONGLONG bytesInFile);
    void ForgetRuns();
    FileChangeWatch m_watch;
    bool m_unchanged { false };
    bool m_askFile { true };
    bool m_ownReports { false };
    std::unordered_map<DWORD, KeptRun> m_keptRuns;
    size_t m_keptBytes { 0 };
    bool m_parked { false };
    bool m_canPark { false };
    bool m_sizeKnown { false };
    ULONGLONG m_fileSize { 0 };
    CMutex m_mutex;
    int m_operationDepth { 0 };
    std::atomic<std::thread::id> m_owner {};  // the thread in an operation, set under m_mutex
    BYTE m_header[256] {};
    int m_headerHolds { 0 };
    HeldRanges m_heldRanges;
    std::unique_ptr<RecordArchive> m_archive;
    bool m_fileErrorPending { false };
    int m_pendingErrno { 0 };
};
