#pragma once
// Puts relay states onto the hardware on a thread of its own, so that a slow or missing relay
// never holds up the thread that times the channels. The newest state handed in replaces any
// that has not gone out yet; a state whose send failed is sent again every retry interval
// until it goes through or a newer state replaces it.
//
// Threads: Submit and WaitForAttempt may be called from any thread; the send function runs
// on the sender's own thread, started by the first Submit. The destructor (owner's thread)
// ends that thread, aborting a web relay request under way (data/http/HttpAbort.h) and waiting for
// any other send under way.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// One complete relay state with the driver settings it is meant for.
struct RelaisOutput {
    int driverType = 0;
    int port = 0;          // COM port of the serial drivers
    CString address;       // web relay address
    CString password;      // web relay password
    BYTE mask = 0;         // bit i: channel i on
    BYTE named = 0;        // bit i: channel i has a name
};

class RelaisSender {
public:
    // True when the state went through.
    using SendFunction = std::function<bool(const RelaisOutput& output)>;

    explicit RelaisSender(SendFunction send, DWORD retryMs = 1000);
    ~RelaisSender();
    RelaisSender(const RelaisSender&) = delete;
    RelaisSender& operator=(const RelaisSender&) = delete;

    // Queues the state and returns at once with its ticket for WaitForAttempt.
    uint64_t Submit(const RelaisOutput& output);

    // Waits at most waitMs until the state of the ticket (or a newer one) has been tried once.
    // True when it went through; false when it failed (it is then retried) or the time ran out.
    bool WaitForAttempt(uint64_t ticket, DWORD waitMs);

    // True while a state waits to go out or is being retried.
    bool IsBusy() const;

private:
    void Run();
    bool SendGuarded(const RelaisOutput& output);

    SendFunction m_send;
    const DWORD m_retryMs;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::optional<RelaisOutput> m_pending;  // newest state not yet tried
    std::optional<RelaisOutput> m_failed;   // last state tried, failed, nothing newer since
    uint64_t m_submitted = 0;  // ticket of the newest state handed in
    uint64_t m_tried = 0;      // ticket of the newest state tried
    uint64_t m_delivered = 0;  // ticket of the newest state that went through
    bool m_sending = false;
    bool m_stop = false;
    std::thread m_thread;
};
