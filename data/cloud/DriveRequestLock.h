#pragma once
// The lock that serialises the requests of one cloud drive client. It is re-entrant (a request may
// log in again from within itself), and a thread that holds it lets go of it entirely while it
// waits for the user (Released): a box from a worker thread is shown by the user-interface thread,
// which must not be stuck meanwhile in a request of its own behind that lock.
#include <mutex>

class DriveRequestLock {
public:
    void lock()
    {
        m_mutex.lock();
        ++m_depth;
    }
    bool try_lock()
    {
        if (!m_mutex.try_lock())
            return false;
        ++m_depth;
        return true;
    }
    void unlock()
    {
        --m_depth;
        m_mutex.unlock();
    }

    // For its own life the calling thread, which holds the lock, holds it no more; then it takes it
    // again as often as it held it.
    class Released {
    public:
        explicit Released(DriveRequestLock& lock) : m_lock(lock), m_depth(lock.m_depth)
        {
            for (int i = 0; i < m_depth; ++i)
                m_lock.unlock();
        }
        ~Released()
        {
            for (int i = 0; i < m_depth; ++i)
                m_lock.lock();
        }
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        DriveRequestLock& m_lock;
        const int m_depth;
    };

private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;  // read and written only by the thread that holds the mutex
};
