#include "devices/serial/CNewCommport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "devices/serial/ComPortPaths.h"
#include "foundation/translation/Translation.h"
#include "platform/UiServices.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr size_t ReadChunk = 256;

struct BaudSpeed {
    int baud;
    speed_t speed;
};

constexpr BaudSpeed BaudSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedForBaud(int baud, speed_t& speed)
{
    for (const BaudSpeed& entry : BaudSpeeds)
        if (entry.baud == baud) {
            speed = entry.speed;
            return true;
        }
    return false;
}

// Modem lines: a pseudo-terminal or an adapter without DTR refuses these; that is harmless.
void SetDtr(int fd, bool on)
{
    int bits = TIOCM_DTR;
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

// Waits until the driver has sent what was written; false when it has not within timeoutMs.
// Flushing output right after a write would lose the bytes still on their way: a relay
// command is written and the port closed at once.
bool WaitForOutputSent(int fd, int timeoutMs)
{
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true;
        if (SteadyClock::now() >= deadline)
            return false;
        usleep(1000);
    }
}

void CloseDescriptor(int fd)
{
    if (fd < 0)
        return;
    ioctl(fd, TIOCNXCL); // a pseudo-terminal keeps the flag after the last close otherwise
    ::close(fd);
}

} // namespace

CNewCommport::CNewCommport()
{
    ComPortPaths::Get(); // built before any port, so it outlives every port at exit
}

CNewCommport::~CNewCommport()
{
    CNewCommport::Close();
    if (m_releasePending)
        ReleaseAfterReader();
}

int CNewCommport::OpenDevice(const CString& path)
{
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    // TIOCEXCL keeps other programs out, but not root; flock keeps out every opener that asks.
    if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd); // without TIOCNXCL: the flag belongs to the program that holds the port
        return -error;
    }
    return fd;
}

bool CNewCommport::SetupLine(int fd)
{
    tcflush(fd, TCIOFLUSH);
    termios line {};
    speed_t speed;
    if (tcgetattr(fd, &line) != 0 || !SpeedForBaud(m_baudRate, speed))
        return false;
    // Raw bytes, 8N1, no flow control: card readers and relay boards use no handshake lines,
    // and XON/XOFF would swallow bytes of binary frames.
    cfmakeraw(&line);
    line.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CREAD | CLOCAL;
    line.c_cc[VMIN] = 1; // a read of 0 bytes then means the device hung up
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, speed);
    cfsetospeed(&line, speed);
    return tcsetattr(fd, TCSANOW, &line) == 0;
}

bool CNewCommport::Open(int port, bool quiet)
{
    if (m_open)
        Close();
    if (m_releasePending)
        ReleaseAfterReader();
    m_ring.Clear();
    m_port = port;
    m_path = ComPortPaths::Get().PathFor(port);

    const int fd = m_path.IsEmpty() ? -ENOENT : OpenDevice(m_path);
    if (fd < 0) {
        m_openError = -fd;
        if (!quiet)
            ShowOpenError();
        return false;
    }
    if (!UsesReaderThread()) {
        m_fd = fd;
        m_open = true;
        return true;
    }
    if (!SetupLine(fd)) {
        CloseDescriptor(fd);
        return false;
    }
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        CloseDescriptor(fd);
        return false;
    }
    m_fd = fd;
    m_open = true;
    if (!m_reader.Start([this](platform::StoppableThread& self) { ReaderThread(self); })) {
        m_open = false;
        ReleaseDevice();
        return false;
    }
    SetDtr(fd, true);
    return true;
}

void CNewCommport::Close()
{
    if (!m_open)
        return;
    m_open = false;
    if (!UsesReaderThread()) {
        ReleaseDevice();
        return;
    }
    {
        std::lock_guard guard(m_fdLock);
        if (m_fd >= 0) {
            const bool sent = WaitForOutputSent(m_fd, WriteTimeoutMs);
            SetDtr(m_fd, false);
            tcflush(m_fd, sent ? TCIFLUSH : TCIOFLUSH);
        }
    }
    m_reader.RequestStop();
    WakeReader();
    if (!m_reader.Wait(ReaderStopWaitMs)) {
        // The reader still uses the descriptors: they are closed once it has ended.
        m_releasePending = true;
        return;
    }
    ReleaseDevice();
}

void CNewCommport::ReleaseAfterReader()
{
    m_reader.Wait(INFINITE);
    m_releasePending = false;
    ReleaseDevice();
}

void CNewCommport::ReleaseDevice()
{
    CloseDescriptor(m_fd.exchange(-1));
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_wakeFd = -1;
    m_ring.Clear();
}

void CNewCommport::WakeReader()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0) {
        // The counter cannot overflow with one write per Close; nothing to do.
    }
}

void CNewCommport::SignalData()
{
    { std::lock_guard guard(m_dataLock); }
    m_dataArrived.notify_all();
}

void CNewCommport::ReaderThread(platform::StoppableThread& self)
{
    while (m_open && !self.IsStopRequested()) {
        const int fd = m_fd;
        if (fd >= 0) {
            if (!ReceiveFrom(fd))
                DropDevice();
            continue;
        }
        pollfd wake {m_wakeFd, POLLIN, 0};
        if (poll(&wake, 1, ReopenIntervalMs) == 0 && m_open)
            ReopenLostDevice();
    }
}

bool CNewCommport::ReceiveFrom(int fd)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0)
        return true; // EINTR: look again
    if (fds[1].revents)
        return true; // Close asked the thread to end
    bool received = false;
    bool present = !(fds[0].revents & (POLLHUP | POLLERR | POLLNVAL));
    if (fds[0].revents & POLLIN) {
        uint8_t chunk[ReadChunk];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                m_ring.Append(chunk, size_t(n));
                received = true;
                // A short read took everything there was: what comes later wakes the poll.
                if (size_t(n) < sizeof chunk)
                    break;
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                present = false; // hung up (VMIN 1: 0 bytes only at the end) or I/O error
            break;
        }
    }
    if (received) {
        // Read before the waiter is woken: once woken it clears the flag, and the bytes it was
        // waiting for would then be announced as well.
        const bool forTheWaiter = m_waiting;
        SignalData();
        if (m_notify && !forTheWaiter && m_open)
            OnReceive();
    }
    return present;
}

void CNewCommport::DropDevice()
{
    std::lock_guard guard(m_fdLock);
    CloseDescriptor(m_fd.exchange(-1));
}

void CNewCommport::ReopenLostDevice()
{
    const int fd = OpenDevice(m_path);
    if (fd < 0)
        return;
    if (!SetupLine(fd)) {
        CloseDescriptor(fd);
        return;
    }
    SetDtr(fd, true);
    {
        std::lock_guard guard(m_fdLock);
        m_fd = fd;
    }
    OnDeviceReturned();
}

bool CNewCommport::Write(const void* data, int length)
{
    std::lock_guard guard(m_fdLock);
    const int fd = m_fd;
    if (fd < 0)
        return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(WriteTimeoutMs);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t left = length > 0 ? size_t(length) : 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n > 0) {
            bytes += n;
            left -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        pollfd out {fd, POLLOUT, 0};
        if (remaining <= 0 || poll(&out, 1, int(remaining)) <= 0 || (out.revents & (POLLHUP | POLLERR))) {
            tcflush(fd, TCOFLUSH); // given up: the rest must not go out later
            return false;
        }
    }
    return true;
}

bool CNewCommport::WaitForData(int count, int timeoutMs, BYTE endByte)
{
    m_waiting = true;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const auto ready = [&] {
        return count == 0 && endByte != 0 ? m_ring.Contains(endByte) : m_ring.Count() >= count;
    };
    bool arrived;
    {
        std::unique_lock guard(m_dataLock);
        arrived = m_dataArrived.wait_until(guard, deadline, ready);
    }
    m_waiting = false;
    return arrived;
}

void CNewCommport::ShowOpenError() { platform::UiMessageBox(OpenErrorText(m_port, m_openError), MB_ICONEXCLAMATION, 0); }

CString CNewCommport::OpenErrorText(int port, int error)
{
    CString text;
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        LoadText(text, 129);
        break;
    case EBUSY:
        LoadText(text, 130);
        break;
    default:
        FormatText(text, 131, port, static_cast<unsigned long>(error));
        break;
    }
    return text;
}
