#pragma once
// A web-socket simulator of tools/ (on tools/wssim.py) for one test: starts it, drives its control
// interface and reads what it recorded (see the top of wssim.py and of the script for the routes
// and event kinds).
#include <string>
#include <vector>

#include "platform/CString.h"
#include "tests/support/SimulatorProcess.h"

class WebSocketSimulator {
public:
    struct Event {
        long ms = 0;          // since the simulator started
        std::string kind;
        std::string payload;
    };

    // tls: the simulator speaks HTTPS and "wss" with these PEM files (the client must trust their CA).
    bool Start(const std::string& script, const std::string& certFile = {}, const std::string& keyFile = {});
    void Stop() { m_process.Stop(); }

    int Port() const { return m_process.Port(); }
    // "127.0.0.1:<port>", as the host settings take it.
    CString Host() const;
    // "http(s)://127.0.0.1:<port>" followed by the path.
    CString Url(const char* path) const;

    // POST /control/<command> with the JSON body; true when answered "ok".
    bool Control(const char* command, const CString& json = "{}");
    // A text message to every open socket, in the given number of frames.
    bool SendText(const std::string& text, int fragments = 1, bool pingBetween = false);

    std::vector<Event> Events();
    std::vector<Event> EventsOf(const std::string& kind);
    // Waits at most timeoutMs until count events of the kind are recorded; false when not.
    bool WaitFor(const std::string& kind, size_t count = 1, int timeoutMs = 5000);

    // The text as a JSON string literal.
    static std::string Quote(const std::string& text);

private:
    SimulatorProcess m_process;
    bool m_tls = false;
};
