#include "tests/e2e/E2eProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Environment(const std::map<std::string, std::string>& added)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!added.count(text.substr(0, text.find('='))))
            entries.push_back(text);
    }
    for (const auto& [name, value] : added)
        entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

E2eProcess::~E2eProcess()
{
    // The whole process group: what the program started holds the output pipe too, and the
    // reader would wait for it for ever. The child is reaped only after that, so its pid (and
    // with it the group's id) cannot have gone to another process when the group is killed.
    if (m_pid > 0) {
        ::kill(-m_pid, SIGKILL);
        if (Wait(5000) >= 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    if (m_reader.joinable())
        m_reader.join();
    if (m_stdin >= 0)
        ::close(m_stdin);
}

bool E2eProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                       bool keepStdin)
{
    int output[2], input[2] = {-1, -1};
    if (::pipe2(output, O_CLOEXEC) != 0 || (keepStdin && ::pipe2(input, O_CLOEXEC) != 0))
        return false;
    std::vector<std::string> args = argv, env = Environment(environment);
    std::vector<char*> argp = Pointers(args), envp = Pointers(env);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(keepStdin ? input[0] : devNull, 0);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::setpgid(0, 0);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    if (keepStdin) {
        ::close(input[0]);
        m_stdin = input[1];
    }
    m_reader = std::thread([this, fd = output[0]] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(m_lock);
            m_output.append(buffer, size_t(n));
        }
        ::close(fd);
    });
    return true;
}

bool E2eProcess::Write(const std::string& text)
{
    return m_stdin >= 0 && ::write(m_stdin, text.data(), text.size()) == ssize_t(text.size());
}

void E2eProcess::Signal(int signal)
{
    if (m_pid > 0 && m_exitCode < 0)
        ::kill(m_pid, signal);
}

int E2eProcess::Wait(int timeoutMs)
{
    if (m_pid <= 0 || m_exitCode >= 0)
        return m_exitCode;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // WNOWAIT leaves the ended child unreaped until the destructor (see there).
        siginfo_t info {};
        if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid) {
            m_exitCode = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
            return m_exitCode;
        }
        if (Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string E2eProcess::Output()
{
    std::lock_guard lock(m_lock);
    return m_output;
}

bool E2eProcess::WaitForOutput(const std::string& text, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Output().find(text) == std::string::npos) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool E2eProcess::IsRunning() { return Wait(0) < 0; }

VirtualScreen::VirtualScreen()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(ends[1], 3);  // Xvfb writes the display number it took to descriptor 3
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // -noreset: by default the server starts afresh whenever its last client leaves, and drops
        // whoever connects meanwhile; a test's xdotool calls come and go while vek is connecting.
        ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1280x800x24", "-nolisten",
                "tcp", "-fbdir", m_frames.Path().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ends[0]);
    if (!number.empty())
        m_display = ":" + number;
}

VirtualScreen::~VirtualScreen()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

uint32_t VirtualScreen::Pixel(int x, int y) const
{
    // The XWD header: 25 big-endian 32-bit fields, then the window name up to header_size, then
    // ncolors colour entries of 12 bytes each, then the rows of pixels.
    const int fd = ::open((m_frames.Path() + "/Xvfb_screen0").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kNoPixel;
    unsigned char raw[100] {};
    uint32_t field[25];
    const bool headed = ::pread(fd, raw, sizeof raw, 0) == ssize_t(sizeof raw);
    for (int i = 0; i < 25; ++i)
        field[i] = uint32_t(raw[4 * i]) << 24 | uint32_t(raw[4 * i + 1]) << 16 | uint32_t(raw[4 * i + 2]) << 8 | raw[4 * i + 3];
    const uint32_t headerSize = field[0], width = field[4], height = field[5], byteOrder = field[7];
    const uint32_t bitsPerPixel = field[11], bytesPerLine = field[12], colours = field[19];
    uint32_t pixel = kNoPixel;
    unsigned char bytes[4];
    if (headed && bitsPerPixel == 32 && x >= 0 && y >= 0 && uint32_t(x) < width && uint32_t(y) < height) {
        const off_t at = off_t(headerSize) + off_t(colours) * 12 + off_t(y) * bytesPerLine + off_t(x) * 4;
        if (::pread(fd, bytes, 4, at) == 4)
            pixel = byteOrder == 0 ? uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0]
                                   : uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    }
    ::close(fd);
    return pixel;
}
