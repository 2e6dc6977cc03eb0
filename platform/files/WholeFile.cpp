/*
 * Moves whole contents between memory and descriptors with loops that retry interrupted calls and
 * accept partial transfers. The reader opens and closes its own descriptor; the writer leaves the
 * caller's open.
 */
#include "platform/files/WholeFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    ReadResult result = ReadResult::Ok;
    // The open descriptor is examined, not the path, so the checks apply to the very file that is
    // read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || uintmax_t(info.st_size) > maxBytes) {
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
            // The file may grow after fstat, so the limit is tested again per chunk; on failure
            // bytes keeps what was read so far.
            if (bytes.size() > maxBytes) {
                result = ReadResult::Failed;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace platform

namespace platform {

bool WriteWholeBuffer(int fd, std::string_view bytes)
{
    // An empty view succeeds without a write.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

} // namespace platform
