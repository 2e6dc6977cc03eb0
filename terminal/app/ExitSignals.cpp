#include "terminal/app/ExitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/UiServices.h"
#include "platform/gui/WinUser.h"

namespace {

constexpr char kSignalByte = 'S';
constexpr char kStopByte = 'Q';
constexpr int kSignals[] = {SIGTERM, SIGINT};

// Written by the handler; read by the watcher. -1 while not installed.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
std::thread g_watcher;

void OnSignal(int)
{
    const int savedErrno = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const char byte = kSignalByte;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Waits for the next byte, at most timeoutMs (-1: no bound); 0 when none came.
char NextByte(int timeoutMs)
{
    pollfd wait{g_readEnd, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0)
        return 0;
    char byte = 0;
    return ::read(g_readEnd, &byte, 1) == 1 ? byte : 0;
}

void Watch()
{
    int pending = 0;  // signals not yet posted
    for (;;) {
        const char byte = NextByte(pending > 0 ? ExitSignals::kRetryMs : -1);
        if (byte == kStopByte)
            return;
        if (byte == kSignalByte)
            ++pending;
        while (pending > 0 && platform::PostToMainWindow(WM_COMMAND, ID_APP_EXIT, 0))
            --pending;
    }
}

} // namespace

bool ExitSignals::Install()
{
    if (g_readEnd >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    try {
        g_watcher = std::thread(Watch);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        g_readEnd = -1;
        g_writeEnd = -1;
        return false;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    return true;
}

void ExitSignals::Remove()
{
    if (g_readEnd < 0)
        return;
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    const int writeEnd = g_writeEnd;
    const char byte = kStopByte;
    // A full pipe holds unread signal bytes; the watcher empties it, so the stop byte gets in.
    while (::write(writeEnd, &byte, 1) != 1 && errno == EAGAIN)
        std::this_thread::yield();
    g_watcher.join();
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}
