#include "data/update/SealedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// False also when more than maxBytes come.
bool CopyAll(int from, int to, size_t maxBytes)
{
    char buffer[64 * 1024];
    size_t total = 0;
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        total += size_t(got);
        if (total > maxBytes)
            return false;
        if (!platform::WriteWholeBuffer(to, std::string_view(buffer, size_t(got))))
            return false;
    }
}

// Maps the copy read-only with lead in the memory right before it: whole pages, the lead at the
// end of the last, then the copy. Null when that cannot be done.
void* MapWithLead(int fd, size_t size, std::string_view lead, size_t& mapSize, size_t& leadPages)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    leadPages = (lead.size() + page - 1) / page * page;
    mapSize = leadPages + size;
    void* region = mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(region);
    if (mmap(start + leadPages, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
        munmap(region, mapSize);
        return nullptr;
    }
    if (!lead.empty()) {
        std::memcpy(start + leadPages - lead.size(), lead.data(), lead.size());
        mprotect(region, leadPages, PROT_READ);
    }
    return region;
}

} // namespace

SealedFile::~SealedFile() { Reset(); }

void SealedFile::Reset()
{
    if (m_map)
        munmap(m_map, m_mapSize);
    if (m_fd >= 0)
        close(m_fd);
    m_map = nullptr;
    m_mapSize = 0;
    m_bytes = nullptr;
    m_size = 0;
    m_leadSize = 0;
    m_fd = -1;
}

bool SealedFile::CopyFrom(const CString& path, size_t maxBytes, std::string_view lead)
{
    Reset();
    const int source = open(platform::ToNativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat status {};
    const bool fits = fstat(source, &status) == 0 && S_ISREG(status.st_mode) && uint64_t(status.st_size) <= maxBytes;
    const int fd = fits ? CreateMemoryFile() : -1;
    // Bounded also while copying: the file may grow after the look at its size.
    const bool copied = fd >= 0 && CopyAll(source, fd, maxBytes);
    close(source);
    struct stat copy {};
    if (!copied || fcntl(fd, F_ADD_SEALS, kSeals) != 0 || fstat(fd, &copy) != 0 || copy.st_size <= 0) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    size_t mapSize = 0, leadPages = 0;
    void* map = MapWithLead(fd, size_t(copy.st_size), lead, mapSize, leadPages);
    if (!map) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_map = map;
    m_mapSize = mapSize;
    m_bytes = static_cast<const char*>(map) + leadPages;
    m_size = size_t(copy.st_size);
    m_leadSize = lead.size();
    return true;
}
