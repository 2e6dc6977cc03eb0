#pragma once
// A program the end-to-end tests start: its standard output and error collected by a reader
// thread, its standard input writable, ended by a signal and waited for with a bound. The
// child dies with the test (PR_SET_PDEATHSIG), so a crashed test leaves nothing running.
#include <sys/types.h>

#include <cstdint>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/TempDir.h"

class E2eProcess {
public:
    E2eProcess() = default;
    ~E2eProcess();
    E2eProcess(const E2eProcess&) = delete;
    E2eProcess& operator=(const E2eProcess&) = delete;

    // argv[0] is a path; environment entries are added to the test's own. keepStdin: a pipe the
    // test writes with Write, else /dev/null.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {},
               bool keepStdin = false);
    bool Write(const std::string& text);
    void Signal(int signal);
    // The exit code (128 + n when killed by signal n), -1 when it had not ended within timeoutMs.
    int Wait(int timeoutMs);
    // Everything it wrote so far.
    std::string Output();
    // Waits (real time) until its output holds text.
    bool WaitForOutput(const std::string& text, int timeoutMs);
    bool IsRunning();

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_exitCode = -1;
    std::thread m_reader;
    std::mutex m_lock;
    std::string m_output;
};

// An X server of its own (Xvfb on a free display, 1280 x 800): the DISPLAY value, empty when
// none could be started, and the pixels on its screen as they are now.
class VirtualScreen {
public:
    static constexpr uint32_t kNoPixel = 0xFFFFFFFF;

    VirtualScreen();
    ~VirtualScreen();
    const std::string& Display() const { return m_display; }
    // 0xRRGGBB of the screen at x, y; kNoPixel when the screen cannot be read there.
    uint32_t Pixel(int x, int y) const;

private:
    platform::TempDir m_frames;  // Xvfb keeps its screen here, as an XWD image
    pid_t m_pid = -1;
    std::string m_display;
};
