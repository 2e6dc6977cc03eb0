/*
 * Reads profile files into documents and updates them under a lock. A bare file name is placed in
 * the configuration folder, while a name with a slash is used as it is. Reading treats any failure
 * as an empty document, but updating tells a missing file, which it may create, from an unreadable
 * one, which it leaves alone. An update runs in a fixed order: lock, read, edit, compare, write.
 */
#include "platform/IniFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/ConfigFolder.h"
#include "platform/FileLock.h"
#include "platform/NativePath.h"

namespace platform {
namespace {

// A profile file larger than this is taken for damaged and not read.
constexpr off_t kMaxProfileSize = 64 * 1024 * 1024;

// Missing is separate from Failed because UpdateIniFile may start a new file only in the first
// case.
enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    ReadResult result = ReadResult::Ok;
    // Folders, devices and pipes are refused as well as files that are too large.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxProfileSize) {
        result = ReadResult::Failed;
    } else {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                result = ReadResult::Failed;
            if (n <= 0)
                break;
            bytes.append(chunk, size_t(n));
            // Checked again because the file can grow after fstat. On failure bytes may hold part
            // of the file, so callers must look at the result first.
            if (bytes.size() > size_t(kMaxProfileSize)) {
                result = ReadResult::Failed;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace

std::string ResolveProfilePath(const char* fileName)
{
    const std::string native = ToNativePath(fileName);
    // An empty name stays empty, which UpdateIniFile rejects; "a.ini" becomes a.ini in the
    // configuration folder.
    if (native.empty() || native.find('/') != std::string::npos)
        return native;
    return GetConfigFolder() + "/" + native;
}

IniDocument ReadIniFile(const char* fileName)
{
    std::string bytes;
    if (ReadWholeFile(ResolveProfilePath(fileName), bytes) != ReadResult::Ok)
        return IniDocument();
    return IniDocument(bytes);
}

// True means that the file needs no further work: it was written, edit returned false, or the text
// did not change. edit runs while the lock is held, so it should be short and must not update the
// same file again.
bool UpdateIniFile(const char* fileName, const std::function<bool(IniDocument&)>& edit, unsigned lockTimeoutMs)
{
    const std::string path = ResolveProfilePath(fileName);
    if (path.empty())
        return false;
    if (path.rfind(GetConfigFolder() + "/", 0) == 0)
        EnsureConfigFolder();
    FileLock lock;
    // The lock is taken before reading, so another updater using it cannot change the file between
    // this read and the write.
    if (!lock.Acquire(path + ".lock", lockTimeoutMs))
        return false;
    std::string before;
    if (ReadWholeFile(path, before) == ReadResult::Failed)
        return false;  // never replace a file that could not be read
    IniDocument document(before);
    // Compared with the parsed text rather than the raw bytes, so differences that come from
    // parsing alone do not cause a write.
    const std::string unchanged = document.ToText();
    if (!edit(document))
        return true;
    const std::string after = document.ToText();
    if (after == unchanged)
        return true;
    return WriteFileAtomically(path, after);
}

} // namespace platform
