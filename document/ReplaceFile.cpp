/*
 * Replaces files by writing a temporary file beside the target and renaming it over the old one.
 * Copying reads the whole source into memory first, then takes the same path.
 */
#include "document/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/CodePage.h"

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        // A signal interrupted the call before anything was written, so it is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may accept only part of the data; the loop goes on with the rest.
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool ReadAll(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char block[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // Zero is the end of the file, a negative count an error; both leave through the close
        // below.
        if (n <= 0)
            break;
        bytes.append(block, size_t(n));
    }
    close(fd);
    return ok;
}

} // namespace

bool WriteFileReplacing(const CString& path, std::string_view bytes)
{
    static std::atomic<unsigned> counter {0};
    const std::string target = platform::AnsiToUtf8(path.str());
    if (target.empty())
        return false;
    // Process id and counter keep simultaneous writers apart, and the same folder keeps the rename
    // within one file system.
    const std::string temporary =
        target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the new name with
    // incomplete content.
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool CopyFileReplacing(const CString& source, const CString& target)
{
    std::string bytes;
    if (!ReadAll(platform::AnsiToUtf8(source.str()), bytes))
        return false;
    return WriteFileReplacing(target, bytes);
}
