#pragma once
// Ending a thread's HTTP requests from another thread. A thread that must stop within a bound
// installs a scope with its stop condition; every HttpConnection request the thread makes while
// the scope lives (those of MyHttp included, whichever function makes them) looks at the
// condition before it starts and every 50 ms while it waits for the network, and fails with
// ERROR_WINHTTP_OPERATION_CANCELLED once the condition holds. Requests of a thread without a
// scope run until they complete or their time-outs end them.
//
//   HttpAbortScope abort([&self] { return self.IsStopRequested(); });
//
// The condition runs on the requesting thread: it must be cheap, must not throw and must not
// wait for a lock that the thread holds while it sends. Scopes nest; any one of them aborts.
#include <functional>

class HttpAbortScope {
public:
    explicit HttpAbortScope(std::function<bool()> condition);
    ~HttpAbortScope();
    HttpAbortScope(const HttpAbortScope&) = delete;
    HttpAbortScope& operator=(const HttpAbortScope&) = delete;

private:
    friend bool IsHttpAbortRequested();

    std::function<bool()> m_condition;
    const HttpAbortScope* m_outer;
};

// True when a condition of the calling thread's scopes holds.
bool IsHttpAbortRequested();
