/*
 * Takes the lock by trying without blocking, sleeping and trying again until the deadline. The
 * open descriptor carries the lock, so keeping it in m_fd holds it and closing it gives it up.
 */
#include "platform/files/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

bool FileLock::Acquire(const std::string& lockPath, DWORD timeoutMs)
{
    // A lock already held is dropped first, even if the new attempt then fails.
    Release();
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Polled, so that the wait is bounded; the pause grows to 20 ms under contention.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
            m_fd = fd;
            return true;
        }
        const int error = errno;
        // The deadline is tested after the attempt, so a timeout of 0 still tries once.
        if ((error != EAGAIN && error != EACCES && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            // Both codes mean that another holder has the lock; callers see just EAGAIN.
            errno = error == EACCES ? EAGAIN : error;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

void FileLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing the description releases its lock
    m_fd = -1;
}

} // namespace platform
