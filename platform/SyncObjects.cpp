#include "platform/SyncObjects.h"

#include <chrono>

BOOL CMutex::Lock(DWORD timeoutMs)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(m_state);
    if (m_depth > 0 && m_owner == self) {
        ++m_depth;
        return TRUE;
    }
    const auto free = [this] { return m_depth == 0; };
    if (timeoutMs == INFINITE)
        m_released.wait(lock, free);
    else if (!m_released.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs), free))
        return FALSE;
    m_owner = self;
    m_depth = 1;
    return TRUE;
}

BOOL CMutex::Unlock()
{
    std::lock_guard lock(m_state);
    if (m_depth == 0 || m_owner != std::this_thread::get_id())
        return FALSE;
    if (--m_depth == 0) {
        m_owner = std::thread::id();
        m_released.notify_one();
    }
    return TRUE;
}

BOOL CEvent::SetEvent()
{
    std::lock_guard lock(m_lock);
    m_set = true;
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard lock(m_lock);
    m_set = false;
    return TRUE;
}

BOOL CEvent::Lock(DWORD timeoutMs)
{
    std::unique_lock lock(m_lock);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs == INFINITE)
        m_changed.wait(lock, isSet);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return FALSE;
    if (!m_manualReset)
        m_set = false;
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object)
{
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeoutMs)
{
    if (!m_locked && m_object)
        m_locked = m_object->Lock(timeoutMs);
    return m_locked;
}

BOOL CSingleLock::Unlock()
{
    if (m_locked && m_object)
        m_locked = !m_object->Unlock();
    return !m_locked;
}
