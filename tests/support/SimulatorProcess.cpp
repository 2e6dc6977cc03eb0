/*
 * Forks a Python script with its stdout on a pipe and learns from the first line there which port
 * it serves. Start succeeds once ReadPort has that port; otherwise it calls Stop, which ends and
 * reaps the child and resets the fields, so the object can be started again.
 */
#include "tests/support/SimulatorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#ifndef VEK_SOURCE_DIR
#error "VEK_SOURCE_DIR must name the source root"
#endif

namespace {

constexpr const char* kPython = "/usr/bin/python3";

} // namespace

SimulatorProcess::~SimulatorProcess()
{
    Stop();
}

bool SimulatorProcess::Start(const std::string& script, const std::vector<std::string>& args, int timeoutMs)
{
    Stop();
    std::vector<std::string> argv {kPython, std::string(VEK_SOURCE_DIR) + "/tools/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    // Built before the fork, because allocating memory in the child is not async-signal-safe. The
    // pointers refer into argv, which must not change from here on.
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    int pipeEnds[2];
    // Both ends close at exec; the copy that dup2 puts on stdout does not inherit the flag and
    // stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would not come, so the
        // child ends itself.
        if (getppid() != parent)
            _exit(127);
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(kPython, pointers.data());
        _exit(127);
    }
    // With this copy open, a script that dies early would not show as end of file, and ReadPort
    // would wait out its timeout.
    close(pipeEnds[1]);
    m_pid = pid;
    m_output = pipeEnds[0];
    if (ReadPort(timeoutMs))
        return true;
    Stop();
    return false;
}

bool SimulatorProcess::ReadPort(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (line.find('\n') == std::string::npos) {
        // The time left shrinks with each round, so a line arriving in pieces cannot extend the
        // timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready {m_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0)
            return false;
        char buffer[256];
        const ssize_t got = read(m_output, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        line.append(buffer, size_t(got));
    }
    if (line.rfind("PORT ", 0) != 0)
        return false;
    // Skips the five characters of "PORT ": "PORT 8080" gives 8080, and text without a number
    // gives 0, which fails.
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}

void SimulatorProcess::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        bool ended = false;
        // 200 rounds of 10 ms make the 2 s of grace.
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(m_pid, SIGKILL);
            // May block, since SIGKILL cannot be ignored; it reaps the child.
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    if (m_output >= 0) {
        close(m_output);
        m_output = -1;
    }
    m_port = 0;
}
