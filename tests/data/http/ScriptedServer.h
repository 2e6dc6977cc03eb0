#pragma once
// An HTTP server on 127.0.0.1 that answers each request it reads with the next step of its
// script, byte for byte, so that a test can play a server that misbehaves. One thread serves
// the connections one after another; past the script's end a request gets the connection
// closed. It ends with the object.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedServer {
public:
    struct Step {
        std::string reply;   // written as it stands, may be empty
        bool close = false;  // the connection is closed after the reply
        bool early = false;  // the reply goes out after the head, the body unread; then the close
    };

    explicit ScriptedServer(std::vector<Step> script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int Port() const { return m_port; }
    // The heads of the requests read so far (request line and fields), and on how many
    // connections they came.
    std::vector<std::string> Requests() const;
    int Connections() const;

private:
    void Serve();
    // Reads one request (head and, unless headOnly, Content-Length body); false when the client
    // went away.
    bool ReadRequest(int connection, std::string& pending, std::string& head, bool headOnly);

    std::vector<Step> m_script;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop {false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    int m_connections = 0;
    std::thread m_thread;
};
