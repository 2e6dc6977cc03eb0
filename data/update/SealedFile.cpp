#include "data/update/SealedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace {

// Newer kernels may refuse to run an in-memory file unless it is made executable; older ones
// do not know the flag and refuse it.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

constexpr unsigned int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;

int CreateMemoryFile()
{
    const unsigned int flags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
    const int fd = memfd_create("installer", flags | MFD_EXEC);
    return fd >= 0 || errno != EINVAL ? fd : memfd_create("installer", flags);
}

bool CopyAll(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!platform::WriteWholeBuffer(to, std::string_view(buffer, size_t(got))))
            return false;
    }
}

} // namespace

SealedFile::~SealedFile() { Reset(); }

void SealedFile::Reset()
{
    if (m_map)
        munmap(m_map, m_size);
    if (m_fd >= 0)
        close(m_fd);
    m_map = nullptr;
    m_size = 0;
    m_fd = -1;
}

bool SealedFile::CopyFrom(const CString& path)
{
    Reset();
    const int source = open(platform::ToNativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat status {};
    const int fd = fstat(source, &status) == 0 && S_ISREG(status.st_mode) ? CreateMemoryFile() : -1;
    const bool copied = fd >= 0 && CopyAll(source, fd);
    close(source);
    struct stat copy {};
    if (!copied || fcntl(fd, F_ADD_SEALS, kSeals) != 0 || fstat(fd, &copy) != 0 || copy.st_size <= 0) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    void* map = mmap(nullptr, size_t(copy.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_map = map;
    m_size = size_t(copy.st_size);
    return true;
}
