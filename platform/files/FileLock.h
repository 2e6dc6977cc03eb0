#pragma once
// An exclusive lock between processes and threads, held on a lock file (an fcntl
// open-file-description lock), for read-modify-write of files that several terminals share.
// Locks across a network share are only as good as the share's lock support.
// The lock file stays in place after use; it holds no data.
// One thread uses a FileLock object; two objects on one path exclude each other.
#include <string>

#include "platform/WinTypes.h"

namespace platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most timeoutMs (real time) for the lock on lockPath (a UTF-8 system path),
    // creating the file when missing. False (errno set) when the wait ends or the file fails.
    bool Acquire(const std::string& lockPath, DWORD timeoutMs);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd { -1 };
};

} // namespace platform
