#pragma once
// Runs a peer simulator from tools/ for one test. The simulator is a script for Debian's
// /usr/bin/python3 that binds 127.0.0.1 on a free port and writes "PORT <n>" as its first line
// on stdout once it accepts connections (tools/simserver.py does this). Stop (or the destructor)
// ends it; it is also ended when the thread that started it exits, so a crashed test leaves no
// server behind. Start and stop it from the test's own thread.
//
//   SimulatorProcess server;
//   ASSERT_TRUE(server.Start("https_test_server.py", {"--cert", certs.serverCert, "--key", certs.serverKey}));
//   ... "https://127.0.0.1:" + std::to_string(server.Port()) + "/echo" ...
#include <sys/types.h>

#include <string>
#include <vector>

class SimulatorProcess {
public:
    SimulatorProcess() = default;
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // script: a file name in tools/. False (and the process ended) when it did not announce its
    // port within timeoutMs.
    bool Start(const std::string& script, const std::vector<std::string>& args = {}, int timeoutMs = 10000);
    // SIGTERM, at most 2 s for the end, then SIGKILL. Nothing when it does not run.
    void Stop();
    int Port() const { return m_port; }

private:
    bool ReadPort(int timeoutMs);

    pid_t m_pid = -1;
    int m_output = -1;  // read end of the simulator's stdout, kept open so that it may write on
    int m_port = 0;
};
