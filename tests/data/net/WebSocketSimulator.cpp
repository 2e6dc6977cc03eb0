/*
 * Runs a simulator script as a child process and talks to it over HTTP: commands are posted as
 * JSON, and the recorded events are fetched as lines of text. Start has to come first, because it
 * settles the scheme and the process supplies the port from which the addresses are built. Each
 * call opens its own connection and keeps no events here, so EventsOf and WaitFor see the
 * simulator's full list afresh each time.
 */
#include "tests/data/net/WebSocketSimulator.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "data/http/MyHttp.h"

namespace {

bool Request(bool tls, const CString& url, const char* method, const CString& body, CString& reply)
{
    MyHttp http;
    if (!http.Open(tls) || !http.Connect(url))
        return false;
    http.m_method = method;
    http.m_contentType = "application/json";
    return http.Send(body, reply);
}

} // namespace

bool WebSocketSimulator::Start(const std::string& script, const std::string& certFile, const std::string& keyFile)
{
    // A certificate file alone switches to TLS; the key file is then passed along with it.
    m_tls = !certFile.empty();
    std::vector<std::string> args;
    if (m_tls)
        args = {"--cert", certFile, "--key", keyFile};
    return m_process.Start(script, args);
}

CString WebSocketSimulator::Host() const
{
    return ("127.0.0.1:" + std::to_string(Port())).c_str();
}

CString WebSocketSimulator::Url(const char* path) const
{
    return CString(m_tls ? "https://" : "http://") + Host() + path;
}

bool WebSocketSimulator::Control(const char* command, const CString& json)
{
    CString reply;
    // The command counts as done only if the request went through and the body is exactly "ok".
    return Request(m_tls, Url("/control/") + command, "POST", json, reply) && reply == "ok";
}

bool WebSocketSimulator::SendText(const std::string& text, int fragments, bool pingBetween)
{
    std::ostringstream json;
    json << "{\"text\":" << Quote(text) << ",\"fragments\":" << fragments
         << ",\"pingBetween\":" << (pingBetween ? "true" : "false") << "}";
    return Control("send", json.str().c_str());
}

std::vector<WebSocketSimulator::Event> WebSocketSimulator::Events()
{
    std::vector<Event> events;
    CString reply;
    // A failed request gives an empty list, just like a simulator without events; WaitFor
    // therefore simply tries again.
    if (!Request(m_tls, Url("/control/events"), "GET", "", reply))
        return events;
    std::istringstream lines(reply.str());
    std::string line;
    while (std::getline(lines, line)) {
        Event event;
        std::istringstream fields(line);
        fields >> event.ms >> event.kind;
        // The payload is the rest of the line, blanks included: "120 text a b" gives 120, "text"
        // and "a b". Without a payload the field stays empty.
        std::getline(fields >> std::ws, event.payload);
        events.push_back(event);
    }
    return events;
}

std::vector<WebSocketSimulator::Event> WebSocketSimulator::EventsOf(const std::string& kind)
{
    std::vector<Event> events;
    for (Event& event : Events())
        if (event.kind == kind)
            events.push_back(std::move(event));
    return events;
}

bool WebSocketSimulator::WaitFor(const std::string& kind, size_t count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Asked before the clock is looked at, so even a timeout of 0 gets one look at the events.
        if (EventsOf(kind).size() >= count)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string WebSocketSimulator::Quote(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // A backslash goes before these two characters, so a"b becomes "a\"b"; other bytes pass
        // unchanged.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}
