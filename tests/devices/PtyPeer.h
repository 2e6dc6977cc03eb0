#pragma once
// A serial device on the far side of a pseudo-terminal. The port under test opens it through
// a symbolic link (point a COM number at the link with ComPortPaths' override); Unplug and
// Plug make the device go away and come back behind the same link, on a new pseudo-terminal.
//
// A responder, called on the peer's own thread with the bytes the port wrote and not yet
// consumed, plays the device's protocol. SetResponder waits for a running call to end, so
// that the object a responder uses may go once it has replaced it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class PtyPeer {
public:
    // pending: the bytes written by the port and not consumed yet; the responder erases what it
    // has handled and answers with Send.
    using Responder = std::function<void(std::string& pending)>;

    explicit PtyPeer(std::string link) : m_link(std::move(link)) { Plug(); }
    ~PtyPeer() { Unplug(); }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& Link() const { return m_link; }

    void SetResponder(Responder responder)
    {
        std::lock_guard guard(m_responderLock);
        m_responder = std::move(responder);
    }

    void Plug()
    {
        Unplug();
        char name[256];
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        const std::string fresh = m_link + ".new";
        ::unlink(fresh.c_str());
        if (::symlink(name, fresh.c_str()) != 0 || std::rename(fresh.c_str(), m_link.c_str()) != 0)
            return;
        m_running = true;
        m_thread = std::thread([this] { Serve(); });
    }

    // The device goes away: the port sees its line hang up, and the link goes with it. The
    // pseudo-terminal's number is soon another's (a test running beside this one): a link left
    // behind would lead a port that opens it again to that other test's device.
    void Unplug()
    {
        if (m_thread.joinable()) {
            m_running = false;
            m_thread.join();
        }
        if (m_master >= 0)
            ::unlink(m_link.c_str());
        for (int* fd : {&m_master, &m_slave})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    // Writes bytes to the port, in one write or one byte at a time with pauses.
    bool Send(const std::string& bytes, int pauseMs = 0)
    {
        std::lock_guard guard(m_writeLock);
        const size_t step = pauseMs > 0 ? 1 : bytes.size();
        for (size_t done = 0; done < bytes.size(); done += step) {
            if (pauseMs > 0 && done > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            if (!WriteAll(bytes.data() + done, std::min(step, bytes.size() - done)))
                return false;
        }
        return true;
    }

    // Everything the port has written so far.
    std::string Received()
    {
        std::lock_guard guard(m_lock);
        return m_received;
    }

    bool WaitReceived(const std::string& what, int timeoutMs)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_received.find(what) != std::string::npos; });
    }

    // Waits until the bytes received so far end with what: the port's last write was what.
    bool WaitReceivedEnding(const std::string& what, int timeoutMs)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
            return m_received.size() >= what.size() && m_received.compare(m_received.size() - what.size(), what.size(), what) == 0;
        });
    }

private:
    bool WriteAll(const char* data, size_t length)
    {
        while (length > 0) {
            const ssize_t n = ::write(m_master, data, length);
            if (n < 0) {
                pollfd out {m_master, POLLOUT, 0};
                if (errno != EAGAIN || poll(&out, 1, 1000) <= 0)
                    return false;
                continue;
            }
            data += n;
            length -= size_t(n);
        }
        return true;
    }

    void Serve()
    {
        std::string pending;
        while (m_running) {
            pollfd in {m_master, POLLIN, 0};
            if (poll(&in, 1, 20) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            {
                std::lock_guard guard(m_lock);
                m_received.append(chunk, size_t(n));
                m_changed.notify_all();
            }
            pending.append(chunk, size_t(n));
            std::lock_guard guard(m_responderLock);
            if (m_responder)
                m_responder(pending);
        }
    }

    std::string m_link;
    int m_master = -1;
    int m_slave = -1; // held open, so the master keeps working before the port opens the slave
    std::thread m_thread;
    std::atomic<bool> m_running {false};
    std::mutex m_lock;
    std::mutex m_writeLock;
    std::mutex m_responderLock;  // held while the responder runs
    std::condition_variable m_changed;
    std::string m_received;
    Responder m_responder;
};
