#include "platform/StoppableThread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

namespace platform {

StoppableThread::~StoppableThread()
{
    Stop(INFINITE);
    if (m_thread.joinable())
        m_thread.join();
}

bool StoppableThread::Start(Body body)
{
    std::unique_lock lock(m_lock);
    if (m_running)
        return false;
    if (m_thread.joinable()) {
        lock.unlock();
        m_thread.join();
        lock.lock();
    }
    m_stop = false;
    m_running = true;
    try {
        m_thread = std::thread(&StoppableThread::Run, this, std::move(body));
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    return true;
}

void StoppableThread::Run(Body body)
{
    try {
        body(*this);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker thread ended by an exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "worker thread ended by an unknown exception\n");
    }
    std::lock_guard lock(m_lock);
    m_running = false;
    m_changed.notify_all();
}

void StoppableThread::RequestStop()
{
    std::lock_guard lock(m_lock);
    m_stop = true;
    m_changed.notify_all();
}

bool StoppableThread::IsStopRequested() const
{
    std::lock_guard lock(m_lock);
    return m_stop;
}

bool StoppableThread::IsRunning() const
{
    std::lock_guard lock(m_lock);
    return m_running;
}

bool StoppableThread::Wait(DWORD ms)
{
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        return false;  // the body cannot wait for itself
    {
        std::unique_lock lock(m_lock);
        const auto ended = [this] { return !m_running; };
        if (ms == INFINITE)
            m_changed.wait(lock, ended);
        else if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), ended))
            return false;
    }
    JoinIfEnded();
    return true;
}

bool StoppableThread::Stop(DWORD ms)
{
    RequestStop();
    return Wait(ms);
}

bool StoppableThread::WaitForStop(DWORD ms)
{
    std::unique_lock lock(m_lock);
    const auto stopped = [this] { return m_stop; };
    if (ms == INFINITE) {
        m_changed.wait(lock, stopped);
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), stopped);
}

void StoppableThread::JoinIfEnded()
{
    // The body has set m_running false and is about to return from Run: the join is short.
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
