#pragma once
// An HTTP proxy on 127.0.0.1 for the client's tests: "CONNECT host:port" opens a tunnel to
// that port of 127.0.0.1, a request in absolute form ("GET http://host:port/path") goes to that
// port of 127.0.0.1 in origin form without its Proxy-Authorization field. It records the first
// line and the Proxy-Authorization value of what each connection asked. It ends with the
// object.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestProxy {
public:
    struct Seen {
        std::string requestLine;
        std::string authorization;  // the Proxy-Authorization value; empty when none
    };

    TestProxy();
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    int Port() const { return m_port; }
    std::vector<Seen> Requests() const;

private:
    void Accept();
    void Serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop {false};
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::vector<std::thread> m_connections;  // touched by the accepting thread alone
    std::thread m_thread;
};
