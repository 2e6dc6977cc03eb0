#include "data/store/FileChangeWatch.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// File systems whose every change, by any process of this computer, passes through this kernel.
bool IsLocalFileSystem(int fd)
{
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0xF2F52010UL:  // f2fs
        return true;
    default:
        return false;
    }
}

// A child made by fork shares the parent's report queues: a report that the child took would be
// lost to the parent. Each process therefore uses only the watches it started itself.
std::atomic<unsigned> g_forks { 0 };

unsigned ForksSoFar()
{
    static const bool registered = [] {
        pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
        return true;
    }();
    (void)registered;
    return g_forks.load(std::memory_order_relaxed);
}

constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

} // namespace

bool FileChangeWatch::Start(int fd)
{
    Stop();
    if (fd < 0 || !IsLocalFileSystem(fd))
        return false;
    const int queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (queue < 0)
        return false;
    // Through the descriptor's own link: the inode that is open, even if the path already names
    // another file.
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (::inotify_add_watch(queue, link, kChanges) < 0) {
        ::close(queue);
        return false;
    }
    m_queue = queue;
    m_forks = ForksSoFar();
    return true;
}

void FileChangeWatch::Stop()
{
    if (m_queue >= 0)
        ::close(m_queue);
    m_queue = -1;
}

bool FileChangeWatch::IsActive()
{
    if (m_queue >= 0 && m_forks != ForksSoFar())
        Stop();  // the parent's watch, in a child made by fork
    return m_queue >= 0;
}

bool FileChangeWatch::Quiet()
{
    if (!IsActive())
        return false;
    int pending = 0;
    if (::ioctl(m_queue, FIONREAD, &pending) != 0) {
        Stop();
        return false;
    }
    if (pending == 0)
        return true;
    TakeReports();
    return false;
}

void FileChangeWatch::TakeReports()
{
    if (!IsActive())
        return;
    // Reports of one kind in a row are merged, so that one read takes them all; one that comes
    // while they are taken stays for the next look.
    alignas(inotify_event) char reports[4096];
    for (;;) {
        const ssize_t n = ::read(m_queue, reports, sizeof reports);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* report = reinterpret_cast<const inotify_event*>(reports + at);
            if (report->mask & IN_IGNORED) {
                // The watch is gone (the file was deleted, its file system unmounted): from now
                // on the owner asks the file. Lost reports (IN_Q_OVERFLOW) are a change as well.
                Stop();
                return;
            }
            at += ssize_t(sizeof(inotify_event) + report->len);
        }
        if (size_t(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof reports)
            return;
    }
}
