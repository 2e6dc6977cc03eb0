#pragma once
// Runs one routine at a time on a worker thread and lets the owner ask for its end.
//
// The routine loops until *stop becomes true, doing bounded units of work between two looks at
// the flag, and returns a status. Start, Stop and the destructor belong to the owner's thread;
// the routine runs on the worker. The record's own state lives as long as the worker needs it,
// so a routine that overruns Stop's wait never touches a destroyed record; the routine's
// argument is the owner's to keep alive until the routine has returned.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class WorkerThread {
public:
    using Routine = int32_t (*)(void* argument, std::atomic<bool>* stop);

    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // False at once while a routine runs, or when no thread can be created.
    bool Start(Routine routine, void* argument);

    // Asks the routine to end and waits at most waitMs for it. When it has ended, the stop flag
    // is cleared again; when it still runs, the flag stays set and the routine ends on its own.
    void Stop(unsigned waitMs);

    // Waits without limit for a routine that outlived Stop's wait (for owners that must not be
    // destroyed under a running routine).
    void Join();

    bool IsRunning() const { return m_state->running.load(); }
    bool IsStopping() const { return m_state->stop.load(); }
    // The routine's return value; 0 until it returned.
    int32_t GetResult() const { return m_state->result.load(); }

private:
    struct State {
        Routine routine = nullptr;
        void* argument = nullptr;
        std::atomic<bool> stop{false};
        std::atomic<bool> running{false};
        std::atomic<int32_t> result{0};
        std::mutex lock;
        std::condition_variable ended;
    };

    static int32_t Run(const std::shared_ptr<State>& state);
    void ReapFinished();

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
