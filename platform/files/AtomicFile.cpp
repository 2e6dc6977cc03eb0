/*
 * Builds the new contents in a temporary file beside the target, then renames it into place.
 * WriteFileAtomically runs the whole sequence of create, write, sync, close and rename; the create
 * and rename steps can also be called alone, and then the caller must sync in between. Failures
 * travel through errno.
 */
#include "platform/files/AtomicFile.h"

#include "platform/files/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Makes the rename itself durable, as best it can: failures are ignored because the new file is
// already in place. "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

unsigned long long RandomName()
{
    unsigned long long value = 0;
    // GRND_NONBLOCK fails instead of waiting while the kernel's random pool is not ready; the
    // fallback mixes in the process id.
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) != ssize_t(sizeof value))
        value = std::random_device()() ^ (static_cast<unsigned long long>(getpid()) << 32);
    return value;
}

} // namespace

int CreateReplacementFile(const std::string& path, std::string& temporary)
{
    struct stat old {};
    const mode_t mode = stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        // A dot, 12 hex digits (48 bits), ".tmp" and the NUL take 18 of the 24 bytes.
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp", RandomName() & 0xFFFFFFFFFFFFull);
        temporary = path + suffix;
        // Mode 0600 keeps other users out until fchmod sets the final mode, which the umask does
        // not affect.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EEXIST || errno == EINTR))
            continue;
        if (fd < 0)
            return -1;
        if (fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = error;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    std::string temporary;
    const int fd = CreateReplacementFile(path, temporary);
    if (fd < 0)
        return false;
    // The sync must precede the rename, or a crash could leave the path naming a file whose bytes
    // never reached the disk.
    bool ok = WriteWholeBuffer(fd, bytes) && fsync(fd) == 0;
    const int error = errno;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ReplaceFileWith(temporary, path))
        return true;
    // If ok still holds here, the rename was what failed and errno is its own.
    const int failure = ok ? errno : error;
    ::unlink(temporary.c_str());
    errno = failure;
    return false;
}

bool ReplaceFileWith(const std::string& temporary, const std::string& path)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return false;
    SyncFolderOf(path);
    return true;
}

} // namespace platform
