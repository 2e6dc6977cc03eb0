/*
 * Runs a routine on a std::thread and tracks it in a state block that the owner and the worker
 * share. Start fills the block and launches Run; Run publishes the result and clears the running
 * flag; Stop raises the stop flag and waits for that change.
 */
#include "data/net/WorkerThread.h"

#include <chrono>
#include <system_error>

WorkerThread::WorkerThread() : m_state(std::make_shared<State>()) {}

WorkerThread::~WorkerThread()
{
    if (m_state->running)
        Stop(1000);
    if (!m_thread.joinable())
        return;
    if (m_state->running)
        m_thread.detach(); // ends at its next look at the stop flag; it holds its own state
    else
        m_thread.join();
}

bool WorkerThread::Start(Routine routine, void* argument)
{
    if (m_state->running)
        return false;
    // A routine that ended by itself leaves a joinable thread, and assigning a new std::thread
    // over it would terminate the process.
    ReapFinished();
    m_state->result = 0;
    m_state->routine = routine;
    m_state->argument = argument;
    m_state->stop = false;
    // Set before the thread exists, because a short routine could otherwise finish first and have
    // its cleared flag overwritten.
    m_state->running = true;
    try {
        m_thread = std::thread([state = m_state] { Run(state); });
    } catch (const std::system_error&) {
        m_state->running = false;
        return false;
    }
    return true;
}

int32_t WorkerThread::Run(const std::shared_ptr<State>& state)
{
    int32_t result = -1;
    try {
        result = state->routine(state->argument, &state->stop);
    } catch (...) {
        // A routine's exception must not end the process; the result tells the owner.
    }
    // With running changed under the lock, the notification cannot fall between Stop's test and
    // its sleep and be lost.
    std::lock_guard guard(state->lock);
    state->stop = false;
    state->result = result;
    state->running = false;
    state->ended.notify_all();
    return result;
}

void WorkerThread::Stop(unsigned waitMs)
{
    if (!m_state->running)
        return;
    m_state->stop = true;
    {
        std::unique_lock guard(m_state->lock);
        m_state->ended.wait_for(guard, std::chrono::milliseconds(waitMs), [&] { return !m_state->running; });
    }
    if (!m_state->running) {
        m_state->stop = false;
        ReapFinished();
    }
}

void WorkerThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void WorkerThread::ReapFinished()
{
    if (m_thread.joinable() && !m_state->running)
        m_thread.join();
}
