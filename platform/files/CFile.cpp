/*
 * Keeps one descriptor in m_hFile, where hFileNull means closed, and turns failed system calls
 * into CFileException. Names pass through ToNativePath before they reach the system, while
 * exceptions carry the name as the caller gave it. ThrowLastError reads errno, so nothing that may
 * change errno can come between the failing call and it. Read and Write check for a closed file
 * themselves; seeking, length and locking hand -1 to the kernel and throw on its EBADF. The static
 * functions work on paths and need no open file.
 */
#include "platform/files/CFile.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/NativePath.h"

namespace {

// Access mode is the low two bits; modeRead is 0 and so falls to the default. modeCreate |
// modeWrite (0x1001) gives O_CREAT | O_TRUNC | O_WRONLY. modeNoTruncate matters only together with
// modeCreate, and the share and type bits are ignored.
int OpenFlagsToPosix(UINT flags)
{
    int posix = O_CLOEXEC;
    switch (flags & 0x3) {
    case CFile::modeWrite: posix |= O_WRONLY; break;
    case CFile::modeReadWrite: posix |= O_RDWR; break;
    default: posix |= O_RDONLY; break;
    }
    if (flags & CFile::modeCreate) {
        posix |= O_CREAT;
        if (!(flags & CFile::modeNoTruncate))
            posix |= O_TRUNC;
    }
    return posix;
}

// Puts the working directory before a relative path: "b/c" in "/a" gives "/a/b/c". "." and ".."
// are not resolved, and the path stays relative if getcwd fails.
CString FullPath(const std::string& native)
{
    if (!native.empty() && native[0] == '/')
        return platform::FromNativePath(native);
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return platform::FromNativePath(native);
    return platform::FromNativePath(std::string(cwd) + "/" + native);
}

// Open-file-description locks belong to the open file, so closing another descriptor of the same
// file does not drop them, as it would with plain POSIX locks. They require l_pid to be 0, which
// the initialiser ensures. A count of 0 reaches to the end of the file, however far it grows.
bool RangeLock(int fd, short type, ULONGLONG position, ULONGLONG count)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(position);
    lock.l_len = off_t(count);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

// The destructor does not run when this throws, but a failed Open leaves no descriptor behind.
CFile::CFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

// Calls CFile's own Abort, since the derived part is gone by now. A derived class with buffered
// data must flush it in its own destructor.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // An object can be reused: the previous file is closed first, and the new name is kept even if
    // opening fails.
    Abort();
    m_strFileName = fileName;
    const std::string native = platform::ToNativePath(fileName);
    int fd;
    do
        fd = ::open(native.c_str(), OpenFlagsToPosix(openFlags), 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        struct stat info {};
        // Linux lets a directory be opened for reading, so it is refused here. errno is set after
        // close, which could overwrite it.
        if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = EISDIR;
        }
    }
    if (fd < 0) {
        // Saved because building the exception may change errno; callers that pass no error object
        // still find the cause there.
        const int osError = errno;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(osError), osError, fileName);
        errno = osError;
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    // Cleared before close so that the object counts as closed even if this throws. After EINTR
    // Linux has already released the descriptor; a second close could hit one reopened by another
    // thread.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastError();
}

void CFile::Abort()
{
    if (IsOpen())
        ::close(m_hFile);
    m_hFile = hFileNull;
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(errno, m_strFileName); }

// Repeats partial reads, so a result below count means the end of the file was reached. If an
// error follows some successful reads, it throws and the number of bytes already stored is lost.
UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_hFile, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowLastError();
        if (n == 0)
            break;
        done += size_t(n);
    }
    return UINT(done);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 for a non-empty request is treated as a failure, which keeps the loop from
        // spinning.
        if (n <= 0)
            ThrowLastError();
        done += size_t(n);
    }
}

// Waits until the data reaches the device. EINVAL comes from descriptors that cannot be synced,
// such as pipes, and is not an error here, nor is a read-only file system.
void CFile::Flush()
{
    if (IsOpen() && fdatasync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowLastError();
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // Values other than current and end count as begin.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(m_hFile, off_t(offset), whence);
    // EINVAL is the answer to a position before the start of the file, hence badSeek.
    if (position < 0 && errno == EINVAL)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    if (position < 0)
        ThrowLastError();
    return ULONGLONG(position);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        ThrowLastError();
    return ULONGLONG(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info {};
    if (fstat(m_hFile, &info) != 0)
        ThrowLastError();
    return ULONGLONG(info.st_size);
}

void CFile::SetLength(ULONGLONG length)
{
    if (ftruncate(m_hFile, off_t(length)) != 0)
        ThrowLastError();
}

void CFile::LockRange(ULONGLONG position, ULONGLONG count)
{
    if (!RangeLock(m_hFile, F_WRLCK, position, count))
        ThrowLastError();
}

void CFile::UnlockRange(ULONGLONG position, ULONGLONG count)
{
    if (!RangeLock(m_hFile, F_UNLCK, position, count))
        ThrowLastError();
}

CString CFile::GetFileName() const
{
    // Takes whichever separator comes last. Without one both searches give -1 and Mid(0) returns
    // the whole name; "C:\dir\a.txt" has its last at 6 and gives "a.txt".
    const int slash = std::max(m_strFileName.ReverseFind('/'), m_strFileName.ReverseFind('\\'));
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A leading dot does not start an extension: ".profile" stays whole, while "a.tar.gz" gives
    // "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

// Looks up the stored name, not the descriptor, so it describes whatever file has that path now.
BOOL CFile::GetStatus(CFileStatus& status) const { return GetStatus(m_strFileName, status); }

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status)
{
    const std::string native = platform::ToNativePath(fileName);
    struct statx info {};
    if (native.empty() || statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return FALSE;
    const auto toTime = [](const struct statx_timestamp& t) { return CTime(time_t(t.tv_sec)); };
    status.m_mtime = toTime(info.stx_mtime);
    status.m_atime = toTime(info.stx_atime);
    // The kernel sets STATX_BTIME in the mask only where the file system records a creation time.
    status.m_ctime = (info.stx_mask & STATX_BTIME) ? toTime(info.stx_btime) : status.m_mtime;
    status.m_size = info.stx_size;
    status.m_attribute = 0;
    if (S_ISDIR(info.stx_mode))
        status.m_attribute |= directory;
    // Read-only here means that the owner's write bit is missing, whatever the caller's own rights
    // are.
    if (!(info.stx_mode & S_IWUSR))
        status.m_attribute |= readOnly;
    const CString full = FullPath(native);
    // A longer path is cut to 259 characters and still terminated.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", full.GetString());
    return TRUE;
}

void CFile::SetStatus(const char* fileName, const CFileStatus& status)
{
    const std::string native = platform::ToNativePath(fileName);
    struct stat info {};
    if (stat(native.c_str(), &info) != 0)
        CFileException::ThrowOsError(errno, fileName);
    timespec times[2] {};
    times[0].tv_sec = status.m_atime.GetTime();
    // UTIME_OMIT makes the kernel skip that time. Times are set in whole seconds.
    times[0].tv_nsec = status.m_atime.GetTime() ? 0 : UTIME_OMIT;
    times[1].tv_sec = status.m_mtime.GetTime();
    times[1].tv_nsec = status.m_mtime.GetTime() ? 0 : UTIME_OMIT;
    if (utimensat(AT_FDCWD, native.c_str(), times, 0) != 0)
        CFileException::ThrowOsError(errno, fileName);
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // Setting read-only removes all three write bits (0644 becomes 0444). Clearing it adds the
    // owner's bit only if no write bit is set (0444 becomes 0644), so other modes stay untouched.
    const mode_t wanted = (status.m_attribute & readOnly) ? (info.st_mode & ~writable)
                          : (info.st_mode & writable) ? info.st_mode
                                                       : (info.st_mode | S_IWUSR);
    if (wanted != info.st_mode && chmod(native.c_str(), wanted & 07777) != 0)
        CFileException::ThrowOsError(errno, fileName);
}

void CFile::Rename(const char* oldName, const char* newName)
{
    const std::string from = platform::ToNativePath(oldName);
    const std::string to = platform::ToNativePath(newName);
    // The kernel checks the target and renames in one step, so a file created meanwhile cannot be
    // overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        CFileException::ThrowOsError(errno, oldName);
    // A file system without RENAME_NOREPLACE: check, then rename.
    struct stat info {};
    // lstat does not follow links, so a dangling symbolic link at the target also counts as
    // existing.
    if (lstat(to.c_str(), &info) == 0)
        CFileException::ThrowOsError(EEXIST, newName);
    if (rename(from.c_str(), to.c_str()) != 0)
        CFileException::ThrowOsError(errno, oldName);
}

void CFile::Remove(const char* fileName)
{
    const std::string native = platform::ToNativePath(fileName);
    if (unlink(native.c_str()) != 0)
        CFileException::ThrowOsError(errno, fileName);
}
