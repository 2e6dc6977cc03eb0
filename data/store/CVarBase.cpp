#include "data/store/CVarBase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <new>
#include <thread>
#include <unistd.h>

#include "data/store/CVarData.h"
#include "data/archive/RecordArchive.h"
#include "data/store/StoreBlocks.h"
#include "foundation/time/CDateTime.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/MessageBoxes.h"
#include "platform/Clock.h"
#include "platform/files/NativePath.h"
#include "platform/SystemError.h"

namespace {

using StoreBlocks::BlockOffset;
using StoreBlocks::BlocksForLength;
using StoreBlocks::kBlockSize;

constexpr DWORD kPieceBlocks = 1024;
// A record that keeps moving while it is looked up is given up after this many index rebuilds.
constexpr int kLookupAttempts = 3;

std::unique_ptr<BYTE[]> NewBlocks(DWORD count)
{
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size_t(std::max<DWORD>(count, 1)) * kBlockSize]());
}

ULONGLONG RunBytes(DWORD count) { return ULONGLONG(count) * kBlockSize; }

CString BlockLine(DWORD first, DWORD count)
{
    CString text;
    text.Format("Block: %lu / Blockcount: %lu", (unsigned long)first, (unsigned long)count);
    return text;
}

// The open file's size and whether it still has a name. Only these are asked for: a look at a
// file's change times makes the kernel give its next write a time stamp of its own, which costs
// every write after such a look an update of the file's inode.
bool AskSizeAndLinks(int fd, ULONGLONG& size, bool& linked)
{
    struct statx status {};
    constexpr unsigned kWanted = STATX_SIZE | STATX_NLINK;
    if (::statx(fd, "", AT_EMPTY_PATH, kWanted, &status) == 0 && (status.stx_mask & kWanted) == kWanted) {
        size = status.stx_size;
        linked = status.stx_nlink > 0;
        return true;
    }
    struct stat old {};
    if (::fstat(fd, &old) != 0)
        return false;
    size = ULONGLONG(old.st_size);
    linked = old.st_nlink > 0;
    return true;
}

CString Line(const char* format, auto... values)
{
    CString text;
    text.Format(format, values...);
    return text;
}

} // namespace

// Holds the store's mutex for one public operation. A file error met on the way is shown when
// the outermost operation ends, after its locks are given up.
class CVarBase::OperationGuard {
public:
    OperationGuard(CVarBase& store, const char* operation, DWORD id) : m_store(store)
    {
        // An operation inside another of this thread's already holds the mutex.
        m_nested = store.m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
        m_locked = m_nested || store.m_mutex.Lock(kMutexWaitMs);
        if (!m_locked) {
            store.WriteLogEntry({ Line("%s(%lu) - LOCK MUTEX FAILED", operation, (unsigned long)id) });
            return;
        }
        if (!m_nested)
            store.m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
        ++store.m_operationDepth;
    }
    ~OperationGuard()
    {
        if (!m_locked)
            return;
        const bool outermost = --m_store.m_operationDepth == 0;
        if (outermost)
            m_store.m_unchanged = false;  // the next operation looks again
        const bool show = outermost && m_store.m_fileErrorPending;
        const int error = m_store.m_pendingErrno;
        if (show)
            m_store.m_fileErrorPending = false;
        if (m_nested)
            return;
        m_store.m_owner.store(std::thread::id(), std::memory_order_relaxed);
        if (!show) {
            m_store.m_mutex.Unlock();
            return;
        }
        const CString fileName = m_store.m_fileName;
        m_store.m_mutex.Unlock();
        SetLastError(DWORD(error));
        ShowSystemError(fileName);
    }
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;
    explicit operator bool() const { return m_locked; }

private:
    CVarBase& m_store;
    BOOL m_locked;
    bool m_nested = false;
};

CVarBase::CVarBase() : m_fileName("daten.vdt") {}

CVarBase::~CVarBase() { CloseFile(); }

// --- file ------------------------------------------------------------------------------------

BOOL CVarBase::Open() { return OpenFile(true); }

BOOL CVarBase::OpenFile(bool takeReports)
{
    OperationGuard guard(*this, "OPEN", 0);
    if (!guard)
        return FALSE;
    if (m_openCount > 0) {
        ++m_openCount;
        return TRUE;
    }
    if (m_parked && ResumeParked(takeReports)) {
        m_openCount = 1;
        return TRUE;
    }
    DropParked();
    // Without truncation: another terminal may have created the file an instant ago.
    CFileException error;
    if (!m_file.Open(m_fileName, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate
                                     | CFile::shareDenyNone | CFile::typeBinary,
                     &error)) {
        NoteFileError(error);
        return FALSE;
    }
    // The watch before the size: whatever happens to the file after this look is reported.
    m_watch.Start(m_file.m_hFile);
    bool linked = false;
    m_canPark = m_sizeKnown = AskSizeAndLinks(m_file.m_hFile, m_fileSize, linked);
    m_askFile = !m_sizeKnown;
    m_ownReports = false;
    m_openCount = 1;
    return TRUE;
}

bool CVarBase::ResumeParked(bool takeReports)
{
    // The kept file is still the store's while it has a name (a terminal that deletes the store
    // unlinks it; a file put in its place by rename unlinks the old one) and its size is the one
    // it had (after this process's writes: the size they left); asking the open file spares the
    // walk along the path, half the cost of a load. Where the watch saw nothing happen to the file
    // since it was parked, not even that is asked.
    if (FileUnchanged()) {
        m_parked = false;
        m_sizeKnown = true;
        return true;
    }
    const ULONGLONG parkedSize = m_fileSize;
    if (!AskFile(takeReports) || m_fileSize != parkedSize)
        return false;
    m_parked = false;
    return true;
}

bool CVarBase::AskFile(bool takeReports)
{
    // What the watch reported is taken first: the answer then covers it. After this process's
    // writes there is something to take, so it is taken without asking. An operation that reads
    // only under locks leaves it: the next load takes it before it reads.
    if (takeReports && m_ownReports) {
        m_watch.TakeReports();
        m_ownReports = false;
        ForgetRuns();
    } else if (takeReports && m_watch.IsActive() && !m_watch.Quiet()) {
        ForgetRuns();
    }
    bool linked = false;
    if (!AskSizeAndLinks(m_file.m_hFile, m_fileSize, linked) || !linked)
        return false;
    m_sizeKnown = true;
    m_askFile = m_ownReports;
    return true;
}

void CVarBase::DropParked()
{
    if (m_parked && m_openCount == 0)
        CloseFile();
    m_parked = false;
    m_canPark = m_sizeKnown = false;
}

void CVarBase::CloseFile()
{
    m_file.Abort();
    m_watch.Stop();
    ForgetRuns();
}

bool CVarBase::FileUnchanged()
{
    if (m_unchanged || m_askFile || !m_watch.IsActive())
        return m_unchanged;
    m_unchanged = m_watch.Quiet();
    if (!m_unchanged) {
        m_ownReports = false;
        ForgetRuns();
        m_askFile = true;  // what was reported is gone from the watch: only the file can tell now
    }
    return m_unchanged;
}

void CVarBase::ForgetRuns()
{
    if (!m_keptRuns.empty())  // clearing would wipe every bucket even of an empty map
        m_keptRuns.clear();
    m_keptBytes = 0;
    m_unchanged = false;
}

bool CVarBase::TakeKeptRun(DWORD first, DWORD count, BYTE* buffer, ULONGLONG& bytesInFile)
{
    if (m_keptRuns.empty() || !FileUnchanged())
        return false;
    const auto kept = m_keptRuns.find(first);
    if (kept == m_keptRuns.end() || kept->second.count != count)
        return false;
    std::memcpy(buffer, kept->second.bytes.get(), size_t(RunBytes(count)));
    bytesInFile = kept->second.bytesInFile;
    return true;
}

void CVarBase::KeepRun(DWORD first, DWORD count, const BYTE* blocks, ULONGLONG bytesInFile)
{
    const size_t bytes = size_t(RunBytes(count));
    if (!m_watch.IsActive() || m_keptBytes + bytes > kKeptBytesMax)
        return;
    try {
        auto copy = std::make_unique<BYTE[]>(bytes);
        std::memcpy(copy.get(), blocks, bytes);
        const auto [at, added] = m_keptRuns.try_emplace(first);
        if (!added)
            m_keptBytes -= size_t(RunBytes(at->second.count));
        at->second = KeptRun { count, bytesInFile, std::move(copy) };
        m_keptBytes += bytes;
    } catch (const std::bad_alloc&) {
        ForgetRuns();
    }
}

BOOL CVarBase::IsOpen() const { return m_openCount > 0; }

void CVarBase::Close()
{
    OperationGuard guard(*this, "CLOSE", 0);
    if (!guard || m_openCount == 0)
        return;
    if (--m_openCount == 0) {
        // Parked with no lock left; otherwise closed, which gives up every range lock of the file.
        // Whether it is still the store's is asked when it is taken up again.
        if (m_canPark && m_heldRanges.IsEmpty() && m_headerHolds == 0) {
            m_parked = true;
            return;
        }
        CloseFile();
        m_heldRanges.Clear();
        m_headerHolds = 0;
        m_canPark = m_sizeKnown = false;
    }
}

CString CVarBase::GetFileName() const { return m_fileName; }

void CVarBase::SetFileName(const CString& path)
{
    OperationGuard guard(*this, "SETFILENAME", 0);
    DropParked();
    m_fileName = path;
    ClearIndex();
    ForgetRuns();
}

ULONGLONG CVarBase::GetFileLength()
{
    OperationGuard guard(*this, "LENGTH", 0);
    if (!guard)
        return 0;
    if (IsOpen()) {
        try {
            return FileLength();
        } catch (const CFileException& error) {
            NoteFileError(error);
            return 0;
        }
    }
    CFileStatus status;
    return CFile::GetStatus(m_fileName, status) ? status.m_size : 0;
}

DWORD CVarBase::GetBlockCount() { return BlocksForLength(GetFileLength()); }

BOOL CVarBase::DeleteStoreFile()
{
    OperationGuard guard(*this, "DELETE", 0);
    if (!guard)
        return FALSE;
    CloseFile();
    m_openCount = 0;
    m_parked = m_canPark = m_sizeKnown = false;
    m_askFile = true;
    m_heldRanges.Clear();
    m_headerHolds = 0;
    ClearIndex();
    const std::string native = platform::ToNativePath(m_fileName);
    if (::unlink(native.c_str()) == 0)
        return TRUE;
    return errno == ENOENT;
}

ULONGLONG CVarBase::FileLength()
{
    ULONGLONG size = 0;
    bool linked = false;
    if (!AskSizeAndLinks(m_file.m_hFile, size, linked))
        CFileException::ThrowOsError(errno, m_fileName);
    return size;
}

ULONGLONG CVarBase::ReadRaw(DWORD first, DWORD count, BYTE* buffer)
{
    const size_t wanted = size_t(RunBytes(count));
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::pread(m_file.m_hFile, buffer + done, wanted - done, off_t(BlockOffset(first) + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            CFileException::ThrowOsError(errno, m_fileName);
        if (n == 0)
            break;
        done += size_t(n);
    }
    std::memset(buffer + done, 0, wanted - done);
    return done;
}

void CVarBase::WriteRaw(DWORD first, DWORD count, const BYTE* data)
{
    // The watch reports this write like any other: it can no longer vouch for the file.
    m_sizeKnown = false;
    m_askFile = true;
    m_ownReports = m_watch.IsActive();
    ForgetRuns();
    const size_t wanted = size_t(RunBytes(count));
    m_fileSize = std::max<ULONGLONG>(m_fileSize, BlockOffset(first) + wanted);
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::pwrite(m_file.m_hFile, data + done, wanted - done, off_t(BlockOffset(first) + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            CFileException::ThrowOsError(n < 0 ? errno : ENOSPC, m_fileName);
        done += size_t(n);
    }
}

void CVarBase::WriteRun(DWORD first, DWORD count, const BYTE* data)
{
    // A run becomes a record when its first block is written and stops being one when that block
    // is freed; pages are written whole, so a writer killed between the two writes leaves only
    // blocks without a first block.
    const DWORD head = StoreBlocks::BlocksInFirstPage(first, count);
    const bool appears = StoreBlocks::ReadHeader(data).live != 0;
    if (!appears)
        WriteRaw(first, head, data);
    if (head < count)
        WriteRaw(first + head, count - head, data + RunBytes(head));
    if (appears)
        WriteRaw(first, head, data);
}

void CVarBase::NoteFileError(const CFileException& error)
{
    m_fileErrorPending = true;
    m_pendingErrno = error.m_lOsError > 0 ? int(error.m_lOsError) : EIO;
}

// --- log -------------------------------------------------------------------------------------

CString CVarBase::GetLogFileName() const { return m_fileName + "-log.txt"; }

void CVarBase::WriteLog(const CString& text)
{
    const std::string native = platform::ToNativePath(GetLogFileName());
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    // One write per entry: entries of several terminals never interleave.
    const std::string entry = text.str() + "\n";
    const ssize_t written = ::write(fd, entry.data(), entry.size());
    (void)written;
    ::close(fd);
}

void CVarBase::WriteLogEntry(std::initializer_list<CString> lines)
{
    CDateTime now;
    now.SetNow();
    CString text;
    for (const CString& line : lines)
        text += line + "\n";
    text += now.FormatSql() + " " + GetComputerNameCached() + "\n";
    WriteLog(text);
}

// --- locks -----------------------------------------------------------------------------------

BOOL CVarBase::TryLockRange(ULONGLONG offset, ULONGLONG length)
{
    try {
        m_file.LockRange(offset, length);
        return TRUE;
    } catch (const CFileException&) {
        return FALSE;
    }
}

BOOL CVarBase::LockRange(ULONGLONG offset, ULONGLONG length, BOOL force)
{
    OperationGuard guard(*this, "LOCKRANGE", 0);
    if (!guard)
        return FALSE;
    if (m_headerHolds > 0 && !force)
        return TRUE;
    if (!IsOpen() || length == 0)
        return FALSE;
    if (m_heldRanges.Covers(offset, length)) {
        m_heldRanges.Add(offset, length);
        return TRUE;
    }
    // The retry time counts from the first refusal; a lock that is free costs no clock reading.
    ULONGLONG start = 0;
    for (bool first = true;; first = false) {
        if (TryLockRange(offset, length)) {
            m_heldRanges.Add(offset, length);
            return TRUE;
        }
        if (first)
            start = GetTickCount64();
        else if (GetTickCount64() - start >= kLockRetryMs)
            break;
        Sleep(kLockPauseMs);
    }
    WriteLogEntry({ "LOCKRANGE - LOCK TIMEOUT",
                    Line("Offset: %llu / Length: %llu", (unsigned long long)offset, (unsigned long long)length) });
    return FALSE;
}

BOOL CVarBase::UnlockRange(ULONGLONG offset, ULONGLONG length, BOOL force)
{
    OperationGuard guard(*this, "UNLOCKRANGE", 0);
    if (!guard)
        return FALSE;
    if (m_headerHolds > 0 && !force)
        return TRUE;
    if (!IsOpen())
        return FALSE;
    BOOL ok = TRUE;
    for (const HeldRanges::Range& piece : m_heldRanges.Remove(offset, length)) {
        try {
            m_file.UnlockRange(piece.begin, piece.end - piece.begin);
        } catch (const CFileException& error) {
            NoteFileError(error);
            ok = FALSE;
        }
    }
    return ok;
}

BOOL CVarBase::LockHeader(BYTE* header)
{
    std::memset(header, 0, kBlockSize);
    OperationGuard guard(*this, "LOCKHEADER", 0);
    if (!guard || !IsOpen())
        return FALSE;
    if (m_headerHolds > 0) {
        ++m_headerHolds;
        std::memcpy(header, m_header, kBlockSize);
        return TRUE;
    }
    if (!LockRange(0, kBlockSize, TRUE))
        return FALSE;
    bool isHeader = true;
    try {
        const ULONGLONG length = ReadRaw(0, 1, m_header);
        if (length == 0) {
            StoreBlocks::MakeStoreHeader(m_header, 1);
            WriteRaw(0, 1, m_header);
        } else {
            isHeader = length == kBlockSize && StoreBlocks::IsStoreHeader(m_header);
        }
    } catch (const CFileException& error) {
        UnlockRange(0, kBlockSize, TRUE);
        NoteFileError(error);
        return FALSE;
    }
    if (!isHeader) {
        // Not a store, or its header is damaged: nothing is placed into it.
        UnlockRange(0, kBlockSize, TRUE);
        WriteLogEntry({ "HEADER - WRONG HEADER", "File: " + m_fileName });
        return FALSE;
    }
    m_headerHolds = 1;
    std::memcpy(header, m_header, kBlockSize);
    return TRUE;
}

bool CVarBase::WriteHeader(const BYTE* header)
{
    try {
        WriteRaw(0, 1, header);
        std::memcpy(m_header, header, kBlockSize);
        return true;
    } catch (const CFileException& error) {
        NoteFileError(error);
        return false;
    }
}

void CVarBase::UnlockHeader(const BYTE* header, BOOL write)
{
    OperationGuard guard(*this, "UNLOCKHEADER", 0);
    if (!guard || m_headerHolds == 0)
        return;
    if (write && !WriteHeader(header)) {
        m_headerHolds = 0;
        UnlockRange(0, kBlockSize, TRUE);
        return;
    }
    if (--m_headerHolds == 0)
        UnlockRange(0, kBlockSize, TRUE);
}

// --- blocks ----------------------------------------------------------------------------------

BOOL CVarBase::ReadBlocks(DWORD first, DWORD count, BYTE* buffer)
{
    ULONGLONG bytes = 0;
    return ReadBlocksCounted(first, count, buffer, bytes) && bytes > 0;
}

bool CVarBase::ReadBlocksCounted(DWORD first, DWORD count, BYTE* buffer, ULONGLONG& bytesRead)
{
    std::memset(buffer, 0, size_t(RunBytes(count)));
    bytesRead = 0;
    OperationGuard guard(*this, "READBLOCKS", 0);
    if (!guard || !Open())
        return false;
    // The lock may reach past the end of the file; that part is simply not read.
    bool ok = false;
    if (LockRange(BlockOffset(first), RunBytes(count), FALSE)) {
        try {
            bytesRead = ReadRaw(first, count, buffer);
            ok = true;
        } catch (const CFileException& error) {
            NoteFileError(error);
        }
        UnlockRange(BlockOffset(first), RunBytes(count), FALSE);
    }
    Close();
    return ok;
}

BOOL CVarBase::SaveRaw(DWORD first, DWORD count, const BYTE* data, DWORD checkId)
{
    const DWORD dataId = StoreBlocks::ReadHeader(data).id;
    OperationGuard guard(*this, "SAVERAW", dataId);
    if (!guard)
        return FALSE;
    if (count > 255) {
        WriteLogEntry({ Line("SAVERAW(%lu) - OVERFLOW blockcount: %d", (unsigned long)dataId, int(count)) });
        return FALSE;
    }
    if (count == 0 || !Open())
        return FALSE;
    if (!LockRange(BlockOffset(first), RunBytes(count), FALSE)) {
        Close();
        return FALSE;
    }
    BOOL ok = FALSE;
    try {
        bool refused = false;
        if (checkId != 0) {
            const auto existing = NewBlocks(count);
            // A run that reaches past the end of the file is not checked.
            if (!existing)
                refused = true;
            else if (ReadRaw(first, count, existing.get()) > RunBytes(count - 1)) {
                for (DWORD k = 0; k < count && !refused; ++k) {
                    const StoreBlocks::BlockHeader block = StoreBlocks::ReadHeader(existing.get() + RunBytes(k));
                    refused = block.live != 0 && block.id != 0 && block.id != checkId;
                }
                if (refused)
                    WriteLogEntry({ Line("SAVERAW(%lu) - CHECK BLOCK FOUND DIFFERENT ID", (unsigned long)dataId) });
            }
        }
        if (!refused) {
            WriteRun(first, count, data);
            ok = TRUE;
        }
    } catch (const CFileException& error) {
        NoteFileError(error);
    }
    UnlockRange(BlockOffset(first), RunBytes(count), FALSE);
    Close();
    return ok;
}

// --- index -----------------------------------------------------------------------------------

BOOL CVarBase::BuildIndex()
{
    OperationGuard guard(*this, "BUILDINDEX", 0);
    if (!guard)
        return FALSE;
    ClearIndex();
    const auto piece = NewBlocks(kPieceBlocks);
    if (!piece || !Open())
        return FALSE;
    bool ok = true;
    try {
        const ULONGLONG length = FileLength();
        const DWORD total = BlocksForLength(length);
        m_index.resize(total);
        for (DWORD at = 0; at < total && ok; at += kPieceBlocks) {
            const DWORD n = std::min(kPieceBlocks, total - at);
            ok = ReadBlocks(at, n, piece.get());
            for (DWORD k = 0; k < n && ok; ++k) {
                const StoreBlocks::BlockHeader block = StoreBlocks::ReadHeader(piece.get() + RunBytes(k));
                if (block.live != 0)
                    IndexBlock(at + k, { block.id, block.live, block.type, block.sequence, block.count });
            }
            if (ok && at == 0 && (length < kBlockSize || !StoreBlocks::IsStoreHeader(piece.get()))) {
                WriteLogEntry({ "BUILDINDEX - WRONG HEADER", "File: " + m_fileName });
                ok = false;
            }
        }
        m_indexLength = length;
        ++m_indexBuilds;
    } catch (const CFileException& error) {
        NoteFileError(error);
        ok = false;
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        ClearIndex();
    m_indexValid = ok;
    Close();
    return ok;
}

BOOL CVarBase::EnsureIndex()
{
    // A file that grew or shrank was changed by another terminal: the index is rebuilt.
    if (m_indexValid) {
        try {
            if ((m_sizeKnown ? m_fileSize : FileLength()) == m_indexLength)
                return TRUE;
        } catch (const CFileException& error) {
            NoteFileError(error);
            return FALSE;
        }
    }
    return BuildIndex();
}

void CVarBase::SetIndex(DWORD first, const BYTE* blocks, DWORD count)
{
    if (!m_indexValid)
        return;
    try {
        if (m_index.size() < size_t(first) + count)
            m_index.resize(size_t(first) + count);
        for (DWORD k = 0; k < count; ++k) {
            const StoreBlocks::BlockHeader block = StoreBlocks::ReadHeader(blocks + RunBytes(k));
            const IndexEntry entry { block.id, block.live, block.type, block.sequence, block.count };
            IndexBlock(first + k, block.live ? entry : IndexEntry {});
        }
        m_indexLength = std::max(m_indexLength, BlockOffset(first + count));
    } catch (...) {
        ClearIndex();
    }
}

void CVarBase::ClearIndex()
{
    m_index.clear();
    m_runStarts.clear();
    InvalidateIndex();
}

void CVarBase::IndexBlock(DWORD block, const IndexEntry& entry)
{
    IndexEntry& old = m_index[block];
    if (old == entry)
        return;  // a run rewritten in place: its index entries and run starts stay as they are
    if (block > 0 && old.live && old.sequence == 0) {
        const auto [begin, end] = m_runStarts.equal_range(RunKey(old.type, old.id));
        for (auto at = begin; at != end; ++at)
            if (at->second == block) {
                m_runStarts.erase(at);
                break;
            }
    }
    old = entry;
    if (block > 0 && entry.live && entry.sequence == 0)
        m_runStarts.emplace(RunKey(entry.type, entry.id), block);
}

std::vector<CVarBase::Run> CVarBase::FindRuns(BYTE type, DWORD id) const
{
    std::vector<Run> runs;
    const auto [begin, end] = m_runStarts.equal_range(RunKey(type, id));
    for (auto at = begin; at != end; ++at)
        runs.push_back({ at->second, m_index[at->second].count });
    if (runs.size() < 2)
        return runs;
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    // Two copies of a record exist only after a writer died between writing a moved record and
    // freeing its old blocks; a record moves when it grows, so the larger copy is the newer.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.count > b.count; });
    return runs;
}

DWORD CVarBase::FindFreeBlocks(int count)
{
    OperationGuard guard(*this, "FINDFREE", 0);
    if (!guard || count <= 0)
        return 0;
    if (!m_indexValid)
        BuildIndex();
    const DWORD end = GetBlockCount();
    if (!m_indexValid)
        return end;
    const DWORD limit = std::min<DWORD>(end, DWORD(m_index.size()));
    DWORD candidate = 0;
    DWORD runStart = 0;
    DWORD runLength = 0;
    for (DWORD i = 1; i + DWORD(count) < limit; ++i) {
        if (m_index[i].live != 0) {
            runLength = 0;
            continue;
        }
        if (runLength++ == 0)
            runStart = i;
        if (runLength >= DWORD(count)) {
            candidate = runStart;
            break;
        }
    }
    if (candidate == 0)
        return end;
    const auto blocks = NewBlocks(DWORD(count));
    if (!blocks)
        return 0;
    bool free = ReadBlocks(candidate, DWORD(count), blocks.get());
    for (int k = 0; k < count && free; ++k)
        free = StoreBlocks::ReadHeader(blocks.get() + RunBytes(DWORD(k))).live == 0;
    if (free)
        return candidate;
    InvalidateIndex();  // another terminal used the run
    return end;
}

// --- records ---------------------------------------------------------------------------------

CVarBase::RunRead CVarBase::ReadRun(CVarData& record, DWORD first, DWORD count, DWORD id, bool hold)
{
    if (first == 0)
        return RunRead::moved;
    if (count == 0)
        return RunRead::damaged;  // the file's own count byte: stored records have at least one block
    if (hold && !LockRange(BlockOffset(first), RunBytes(count), TRUE))
        return RunRead::failed;
    const auto unlock = [&] {
        if (hold)
            UnlockRange(BlockOffset(first), RunBytes(count), TRUE);
    };
    // Most records take a block or two: those are read into the stack.
    constexpr DWORD kLocalBlocks = 4;
    BYTE local[kLocalBlocks * kBlockSize];
    const auto heap = count > kLocalBlocks ? NewBlocks(count) : nullptr;
    BYTE* const blocks = count > kLocalBlocks ? heap.get() : local;
    ULONGLONG bytesInFile = 0;
    bool read = blocks && !hold && TakeKeptRun(first, count, blocks, bytesInFile);
    if (!read && blocks) {
        // Only a run read under its lock is kept: while this process holds the header, the read
        // takes none and may meet another terminal's write half done.
        const bool locked = m_headerHolds == 0;
        read = ReadBlocksCounted(first, count, blocks, bytesInFile);
        if (read && !hold && locked)
            KeepRun(first, count, blocks, bytesInFile);
    }
    if (!read) {
        unlock();
        return RunRead::failed;
    }
    if (bytesInFile == 0) {
        unlock();
        return RunRead::moved;
    }
    const StoreBlocks::BlockHeader head = StoreBlocks::ReadHeader(blocks);
    if (head.live == 0 || head.sequence != 0 || head.type != BYTE(record.m_type) || head.id != id
        || head.count != count) {
        unlock();
        return RunRead::moved;
    }
    RunRead result = RunRead::complete;
    switch (StoreBlocks::CheckRun(blocks, bytesInFile)) {
    case StoreBlocks::RunState::complete: {
        RecordArchive* archive = GetArchive();
        if (!archive) {
            result = RunRead::failed;
            break;
        }
        archive->FromBlocks(blocks, int(count));
        record.Serialize(*archive);
        if (archive->Failed()) {
            result = RunRead::damaged;
            break;
        }
        record.m_blockCount = count;
        record.m_id = head.id;
        record.m_firstBlock = first;
        record.m_live = head.live;
        break;
    }
    case StoreBlocks::RunState::unfinished: result = RunRead::unfinished; break;
    case StoreBlocks::RunState::damaged: result = RunRead::damaged; break;
    }
    if (result != RunRead::complete)
        unlock();
    return result;
}

LoadResult CVarBase::FindAndLoad(CVarData& record, DWORD id, bool hold, Run& found)
{
    const BYTE type = BYTE(record.m_type);
    for (int attempt = 0; attempt < kLookupAttempts; ++attempt) {
        const unsigned builds = m_indexBuilds;
        if (!EnsureIndex())
            return LoadResult::failed;
        const std::vector<Run> runs = FindRuns(type, id);
        bool moved = false;
        bool damaged = false;
        for (const Run& run : runs) {
            switch (ReadRun(record, run.first, run.count, id, hold)) {
            case RunRead::complete: found = run; return LoadResult::found;
            case RunRead::failed: return LoadResult::failed;
            case RunRead::moved: moved = true; break;
            case RunRead::unfinished:
                WriteLogEntry({ Line("LOAD(%lu) - INCOMPLETE RECORD IGNORED", (unsigned long)id),
                                BlockLine(run.first, run.count) });
                break;
            case RunRead::damaged:
                WriteLogEntry({ Line("LOAD(%lu) - DAMAGED RECORD", (unsigned long)id),
                                BlockLine(run.first, run.count),
                                Line("Block Object: %d", int(type)) });
                damaged = true;
                break;
            }
            if (moved)
                break;
        }
        if (damaged && !moved)
            return LoadResult::failed;
        // Nothing there, or the index is stale (another terminal moved the record): look again
        // in a fresh index.
        if (!moved && (!runs.empty() || m_indexBuilds != builds))
            return LoadResult::notFound;
        InvalidateIndex();
    }
    WriteLogEntry({ Line("LOAD(%lu) - RECORD KEEPS MOVING", (unsigned long)id) });
    return LoadResult::failed;
}

LoadResult CVarBase::TryLoadById(CVarData& record, DWORD id)
{
    OperationGuard guard(*this, "LOAD", id);
    if (!guard || !Open())
        return LoadResult::failed;
    Run found;
    const LoadResult result = FindAndLoad(record, id, false, found);
    Close();
    return result;
}

BOOL CVarBase::LoadById(CVarData& record, DWORD id) { return TryLoadById(record, id) == LoadResult::found; }

BOOL CVarBase::LoadAt(CVarData& record, DWORD block)
{
    OperationGuard guard(*this, "LOADAT", block);
    if (!guard || !Open())
        return FALSE;
    BYTE first[kBlockSize];
    BOOL ok = FALSE;
    if (block != 0 && ReadBlocks(block, 1, first)) {
        // A block of another type or a free block is no record of this type.
        const StoreBlocks::BlockHeader head = StoreBlocks::ReadHeader(first);
        if (head.type == BYTE(record.m_type)) {
            const RunRead read = ReadRun(record, block, head.count, head.id, false);
            ok = read == RunRead::complete;
            if (read == RunRead::damaged || read == RunRead::unfinished)
                WriteLogEntry({ Line("LOADAT(%lu) - DAMAGED RECORD", (unsigned long)head.id),
                                BlockLine(block, head.count) });
        }
    }
    Close();
    return ok;
}

BOOL CVarBase::PlaceBlocks(CVarData& record, const BYTE* blocks, DWORD count)
{
    const DWORD first = FindFreeBlocks(int(count));
    if (first == 0 || !SaveRaw(first, count, blocks, 0))
        return FALSE;
    record.m_firstBlock = first;
    record.m_blockCount = count;
    record.m_live = TRUE;
    SetIndex(first, blocks, count);
    return TRUE;
}

RecordArchive* CVarBase::GetArchive()
{
    if (!m_archive)
        m_archive.reset(new (std::nothrow) RecordArchive(true));
    return m_archive.get();
}

std::unique_ptr<BYTE[]> CVarBase::RecordBlocks(CVarData& record, DWORD& count, DWORD extraBlocks)
{
    RecordArchive* archive = GetArchive();
    if (!archive)
        return nullptr;
    archive->Prepare(true);
    record.Serialize(*archive);
    count = DWORD(std::max(archive->GetBlockCount(), 1));
    auto blocks = NewBlocks(count + extraBlocks);
    if (!blocks)
        return nullptr;
    if (archive->GetBlockCount() > 0)
        archive->ToBlocks(blocks.get());
    else
        blocks[2] = 1;  // an empty record still takes one block
    for (DWORD k = 0; k < count; ++k)
        StoreBlocks::MarkRecordBlock(blocks.get() + RunBytes(k), BYTE(record.IsLive() ? 1 : 0), BYTE(record.GetType()),
                                     record.GetId());
    return blocks;
}

CVarBase::InsertResult CVarBase::InsertHeld(CVarData& record, BYTE* header, BOOL assignNewId)
{
    const auto fail = [&] {
        UnlockHeader(header, FALSE);
        return InsertResult::failed;
    };
    if (assignNewId) {
        record.m_id = StoreBlocks::GetNextId(header);
        StoreBlocks::SetNextId(header, record.m_id + 1);
        // Used up before the record is placed: a writer killed in between must not leave a stored
        // record whose id is handed out again.
        if (!WriteHeader(header))
            return fail();
    } else {
        // Another terminal may have stored this id since the index was read: look in the file.
        if (!BuildIndex())
            return fail();
        for (const Run& run : FindRuns(BYTE(record.m_type), record.m_id)) {
            const auto blocks = NewBlocks(run.count);
            ULONGLONG inFile = 0;
            if (!blocks || !ReadBlocksCounted(run.first, run.count, blocks.get(), inFile))
                return fail();
            if (StoreBlocks::CheckRun(blocks.get(), inFile) != StoreBlocks::RunState::unfinished) {
                UnlockHeader(header, FALSE);
                return InsertResult::exists;
            }
        }
    }
    record.m_live = TRUE;
    DWORD count = 0;
    const auto blocks = RecordBlocks(record, count);
    if (!blocks || !PlaceBlocks(record, blocks.get(), count))
        return fail();
    UnlockHeader(header, FALSE);
    return InsertResult::inserted;
}

BOOL CVarBase::Insert(CVarData& record, BOOL assignNewId)
{
    OperationGuard guard(*this, "INSERT", record.m_id);
    if (!guard || !OpenFile(false))
        return FALSE;
    BYTE header[kBlockSize];
    InsertResult result = InsertResult::failed;
    if (LockHeader(header))
        result = InsertHeld(record, header, assignNewId);
    if (result == InsertResult::exists)
        WriteLogEntry({ Line("INSERT(%lu) - RECORD EXISTS", (unsigned long)record.m_id),
                        Line("Block Object: %d", int(BYTE(record.m_type))) });
    Close();
    return result == InsertResult::inserted;
}

void CVarBase::FreeOtherCopies(const CVarData& record, const Run& keep)
{
    if (!m_indexValid && !BuildIndex())
        return;
    for (const Run& run : FindRuns(BYTE(record.m_type), record.m_id)) {
        if (run.first == keep.first || !LockRange(BlockOffset(run.first), RunBytes(run.count), TRUE))
            continue;
        const auto blocks = NewBlocks(run.count);
        if (blocks && ReadBlocks(run.first, run.count, blocks.get())) {
            // Only the leading blocks that still carry the record are freed.
            const StoreBlocks::BlockHeader head = StoreBlocks::ReadHeader(blocks.get());
            DWORD carrying = 0;
            for (; carrying < run.count; ++carrying) {
                const StoreBlocks::BlockHeader block = StoreBlocks::ReadHeader(blocks.get() + RunBytes(carrying));
                if (block.live == 0 || block.id != record.m_id || block.type != head.type || block.count != head.count
                    || block.sequence != carrying || head.sequence != 0 || head.id != record.m_id)
                    break;
            }
            const auto zeros = NewBlocks(carrying);
            if (carrying > 0 && zeros && SaveRaw(run.first, carrying, zeros.get(), record.m_id)) {
                SetIndex(run.first, zeros.get(), carrying);
                WriteLogEntry({ Line("SAVE(%lu) - SECOND COPY FREED", (unsigned long)record.m_id),
                                BlockLine(run.first, carrying) });
            }
        }
        UnlockRange(BlockOffset(run.first), RunBytes(run.count), TRUE);
    }
}

BOOL CVarBase::MoveRecord(CVarData& record, const Run& held, const BYTE* blocks, DWORD count)
{
    BYTE header[kBlockSize];
    if (!LockHeader(header))
        return FALSE;
    const BOOL ok = PlaceBlocks(record, blocks, count);
    if (!ok) {
        // The old blocks are untouched: the record stays as it was.
        WriteLogEntry({ Line("SAVE(%lu) - INSERT NEW DATA FAILED", (unsigned long)record.m_id),
                        Line("Block Id: %lu", (unsigned long)record.m_id), Line("Blockcount: %d", int(held.count)),
                        Line("Block Object: %d", int(BYTE(record.m_type))) });
    } else {
        // Only now that the new blocks are written do the old ones go.
        const auto zeros = NewBlocks(held.count);
        if (zeros && SaveRaw(held.first, held.count, zeros.get(), record.m_id))
            SetIndex(held.first, zeros.get(), held.count);
        else
            InvalidateIndex();  // the old copy stays; the next save frees it
    }
    UnlockHeader(header, FALSE);
    return ok;
}

BOOL CVarBase::WriteRecord(CVarData& record, const Run& held, bool readWhole)
{
    DWORD count = 0;
    const auto blocks = RecordBlocks(record, count, held.count);
    if (!blocks)
        return FALSE;
    FreeOtherCopies(record, held);
    if (!record.IsLive() || (count <= held.count && !StoreBlocks::CrossesPage(held.first, held.count))) {
        // In place: the whole old run is written, its tail (or, for a deleted record, all of it) as
        // free blocks. Nothing else is needed: the run lies in one page, which is written whole.
        if (!record.IsLive())
            std::memset(blocks.get(), 0, size_t(RunBytes(held.count)));
        else
            std::memset(blocks.get() + RunBytes(count), 0, size_t(RunBytes(held.count - count)));
        // A run read whole under the lock held since carries only this record: no other writer
        // touches its blocks, so they need no second look.
        if (!SaveRaw(held.first, held.count, blocks.get(), readWhole ? 0 : record.m_id)) {
            InvalidateIndex();
            return FALSE;
        }
        SetIndex(held.first, blocks.get(), held.count);
        record.m_blockCount = count;
        return TRUE;
    }
    return MoveRecord(record, held, blocks.get(), count);
}

void CVarBase::LogTestBlockFailed(const CVarData& record, const BYTE* test)
{
    const StoreBlocks::BlockHeader found = StoreBlocks::ReadHeader(test);
    WriteLogEntry({ Line("SAVE(%lu) - TEST BLOCK FAILED", (unsigned long)record.m_id),
                    Line("Block Id: %lu / Test Id: %lu", (unsigned long)record.m_id, (unsigned long)found.id),
                    Line("Blockcount: %d / Testcount: %d", int(record.m_blockCount), int(found.count)),
                    Line("Block Object: %d / Test Object: %d", int(BYTE(record.m_type)), int(found.type)) });
    InvalidateIndex();
}

BOOL CVarBase::Save(CVarData& record)
{
    OperationGuard guard(*this, "SAVE", record.m_id);
    if (!guard || !OpenFile(false))
        return FALSE;
    const Run held { record.m_firstBlock, record.m_blockCount };
    BYTE test[kBlockSize] {};
    if (held.first == 0 || held.count == 0 || held.first >= GetBlockCount()) {
        LogTestBlockFailed(record, test);
        Close();
        return FALSE;
    }
    // The record's blocks stay locked from the test to the last write.
    if (!LockRange(BlockOffset(held.first), RunBytes(held.count), TRUE)) {
        Close();
        return FALSE;
    }
    BOOL ok = ReadBlocks(held.first, 1, test);
    if (ok) {
        const StoreBlocks::BlockHeader found = StoreBlocks::ReadHeader(test);
        if (found.live == 0 || found.sequence != 0 || found.id != record.m_id || found.count != held.count
            || found.type != BYTE(record.m_type)) {
            LogTestBlockFailed(record, test);
            ok = FALSE;
        }
    }
    if (ok)
        ok = WriteRecord(record, held, false);
    UnlockRange(BlockOffset(held.first), RunBytes(held.count), TRUE);
    Close();
    return ok;
}

BOOL CVarBase::Update(CVarData& record, DWORD id, const std::function<bool()>& change)
{
    OperationGuard guard(*this, "UPDATE", id);
    if (!guard || !OpenFile(false))
        return FALSE;
    BOOL ok = FALSE;
    bool declined = false;
    for (int attempt = 0; attempt < kLookupAttempts; ++attempt) {
        Run held;
        const LoadResult loaded = FindAndLoad(record, id, true, held);
        if (loaded == LoadResult::failed)
            break;
        if (loaded == LoadResult::found) {
            declined = !change();
            ok = !declined && WriteRecord(record, held, true);
            UnlockRange(BlockOffset(held.first), RunBytes(held.count), TRUE);
            break;
        }
        record.Reset();
        record.m_id = id;
        declined = !change();
        BYTE header[kBlockSize];
        if (declined || !LockHeader(header))
            break;
        const InsertResult inserted = InsertHeld(record, header, FALSE);
        ok = inserted == InsertResult::inserted;
        if (inserted != InsertResult::exists)
            break;
        // Another terminal inserted the record meanwhile: that one is changed.
    }
    if (!ok && !declined)
        WriteLogEntry({ Line("UPDATE(%lu) - RECORD NOT STORED", (unsigned long)id),
                        Line("Block Object: %d", int(BYTE(record.m_type))) });
    Close();
    return ok;
}

// --- header ----------------------------------------------------------------------------------

DWORD CVarBase::GetNextId()
{
    OperationGuard guard(*this, "GETNEXTID", 0);
    if (!guard || !Open())
        return 0;
    BYTE header[kBlockSize];
    DWORD next = 0;
    if (LockHeader(header)) {
        next = StoreBlocks::GetNextId(header);
        UnlockHeader(header, FALSE);
    }
    Close();
    return next;
}

BOOL CVarBase::RepairNextId()
{
    OperationGuard guard(*this, "REPAIRNEXTID", 0);
    if (!guard || !Open())
        return FALSE;
    BYTE header[kBlockSize];
    if (!LockHeader(header)) {
        Close();
        return FALSE;
    }
    const BOOL indexed = BuildIndex();
    if (indexed) {
        DWORD largest = StoreBlocks::GetNextId(header);
        for (const IndexEntry& entry : m_index)
            largest = std::max(largest, entry.id);
        StoreBlocks::SetNextId(header, std::max<DWORD>(largest + 1, 1));
    }
    UnlockHeader(header, indexed);
    Close();
    return indexed;
}
