/*
 * Copies a picture's bytes into a temporary file, which takes the target's place only once they
 * are written, flushed and closed. A failure on the way removes the temporary file and returns
 * false. Both descriptors close by scope; the output is also closed by hand, because its close can
 * still report a failed write.
 */
#include "terminal/dialogs/PictureFolderCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/system/Folders.h"
#include "foundation/text/PathParts.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace {

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now; false when the close reports a failed write.
    bool Close()
    {
        const int fd = m_fd;
        // Cleared before the close, so that the destructor cannot close the same number again
        // after it was given to another file.
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool CopyContent(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!platform::WriteWholeBuffer(to, std::string_view(buffer, static_cast<size_t>(got)))) return false;
    }
}

} // namespace

bool CopyIntoPictureFolder(const CString& path)
{
    const CString name = ConfineToFolder(GetFileNamePart(path));
    if (name.IsEmpty()) return false;
    const std::string source = platform::ToNativePath(path);
    const std::string target = platform::ToNativePath(GetPicturePath(name));
    std::error_code error;
    if (std::filesystem::equivalent(source, target, error)) return true;

    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the check below then
    // turns away whatever is not a regular file.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (in.Get() < 0 || ::fstat(in.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    std::string temporary;
    Descriptor out(platform::CreateReplacementFile(target, temporary));
    if (out.Get() < 0) return false;
    const bool written = CopyContent(in.Get(), out.Get()) && ::fsync(out.Get()) == 0;
    // Close stands first in the condition, so it runs even when the writing failed.
    if (out.Close() && written && platform::ReplaceFileWith(temporary, target)) return true;
    ::unlink(temporary.c_str());
    return false;
}
