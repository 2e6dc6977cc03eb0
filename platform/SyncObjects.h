#pragma once
// MFC's synchronisation objects within one process. A CMutex may be locked again by the thread
// that holds it (as a Windows mutex); every Lock takes a time-out in milliseconds.
// Any thread may use them; the thread that locked unlocks.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/WinTypes.h"

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    // True when had within timeoutMs (INFINITE: no bound).
    virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

class CMutex : public CSyncObject {
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    // FALSE when the calling thread does not hold the mutex.
    BOOL Unlock() override;

private:
    // A plain mutex and a condition variable on the steady clock rather than a timed mutex:
    // the thread sanitizer follows these (it does not see pthread_mutex_clocklock), and a
    // change of the wall clock does not stretch a wait.
    std::mutex m_state;
    std::condition_variable m_released;
    std::thread::id m_owner;  // guarded by m_state; none while free
    unsigned m_depth { 0 };    // guarded by m_state; locks the owner holds
};

using CCriticalSection = CMutex;

// An event: Lock waits until it is set. An auto-reset event lets one waiter through and
// clears itself; a manual-reset event stays set until ResetEvent.
class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallySet = FALSE, BOOL manualReset = FALSE)
        : m_set(initiallySet != FALSE), m_manualReset(manualReset != FALSE)
    {
    }
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    BOOL Unlock() override { return TRUE; }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_set;
    bool m_manualReset;
};

// Holds a sync object for its own lifetime once locked; unlocks in the destructor.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeoutMs = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    BOOL m_locked { FALSE };
};
