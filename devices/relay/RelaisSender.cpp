/*
 * Sends the newest relay state from a single thread and repeats a failed one until it succeeds or
 * is superseded. Submit numbers each state and puts it into a one-place slot; Run takes it out,
 * sends it with the lock released and records its ticket as tried and, on success, as delivered.
 * One condition variable serves both sides: it wakes Run for new work or a stop, and
 * WaitForAttempt for a finished try.
 */
#include "devices/relay/RelaisSender.h"

#include <chrono>

#include "data/http/HttpAbort.h"

RelaisSender::RelaisSender(SendFunction send, DWORD retryMs) : m_send(std::move(send)), m_retryMs(retryMs) {}

RelaisSender::~RelaisSender()
{
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

uint64_t RelaisSender::Submit(const RelaisOutput& output)
{
    uint64_t ticket;
    {
        std::lock_guard guard(m_lock);
        m_pending = output;
        m_failed.reset();
        ticket = ++m_submitted;
        if (!m_thread.joinable() && !m_stop)
            m_thread = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
    return ticket;
}

bool RelaisSender::WaitForAttempt(uint64_t ticket, DWORD waitMs)
{
    std::unique_lock guard(m_lock);
    // Tickets can be skipped: if 4 and 5 are submitted before Run looks, only 5 is tried, and the
    // waiter for 4 is released because 5 >= 4.
    m_changed.wait_for(guard, std::chrono::milliseconds(waitMs), [&] { return m_tried >= ticket; });
    return m_delivered >= ticket;
}

bool RelaisSender::IsBusy() const
{
    std::lock_guard guard(m_lock);
    return m_sending || m_pending || m_failed;
}

bool RelaisSender::SendGuarded(const RelaisOutput& output)
{
    try {
        return m_send(output);
    } catch (...) {
        return false; // nothing may leave the sender's thread; the state is tried again
    }
}

void RelaisSender::Run()
{
    // The lock is free while a send runs, so the condition can take it.
    HttpAbortScope abortOnStop([this] {
        std::lock_guard stopGuard(m_lock);
        return m_stop;
    });
    std::unique_lock guard(m_lock);
    for (;;) {
        if (m_failed && !m_pending)
            m_changed.wait_for(guard, std::chrono::milliseconds(m_retryMs), [&] { return m_stop || m_pending; });
        else
            m_changed.wait(guard, [&] { return m_stop || m_pending || m_failed; });
        if (m_stop)
            return;
        RelaisOutput output = m_pending ? *m_pending : *m_failed;
        // A retry keeps the ticket it was first tried under, which m_tried still holds.
        const uint64_t ticket = m_pending ? m_submitted : m_tried;
        m_pending.reset();
        m_failed.reset();
        m_sending = true;
        guard.unlock();
        const bool sent = SendGuarded(output);
        guard.lock();
        m_sending = false;
        m_tried = ticket;
        if (sent)
            m_delivered = ticket;
        else if (!m_pending)
            m_failed = std::move(output);
        m_changed.notify_all();
    }
}
