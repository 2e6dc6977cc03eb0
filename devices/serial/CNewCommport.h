#pragma once
// A serial port in raw mode (8N1, no flow control by software, no line-end translation) with
// one reader thread that copies every received byte into a 1024-byte receive ring and then
// calls OnReceive. Devices (card reader, relay controller) derive from it.
//
// Threads: Open, Close and the destructor belong to the owner's thread. OnReceive and
// OnDeviceReturned run on the reader thread. GetCount, ReadByte, Contains, WaitForData and
// Write may be called from any one consumer thread at a time while the port is open (the
// device's OnReceive, a poll thread, or the thread that opened the port).
//
// The port is used exclusively (TIOCEXCL, which root passes, and flock). When the device goes
// away (a USB adapter unplugged), the reader thread opens the same path again every 500 ms
// until it is back, sets the line up again and calls OnDeviceReturned.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "devices/serial/ReceiveRing.h"
#include "platform/StoppableThread.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CNewCommport {
public:
    CNewCommport();
    // Closes the port through the base Close (a subclass closes its own part in its destructor).
    virtual ~CNewCommport();
    CNewCommport(const CNewCommport&) = delete;
    CNewCommport& operator=(const CNewCommport&) = delete;

    // Opens COM port `port` (device path from ComPortPaths). With quiet false a failure to open
    // the device is shown in a message box.
    virtual bool Open(int port, bool quiet);
    // Bytes written before are sent first (waiting at most WriteTimeoutMs); unread ones are dropped.
    virtual void Close();
    // False for devices that are opened without line settings and reader thread.
    virtual bool UsesReaderThread() { return true; }
    // New bytes are in the ring (reader thread; not while WaitForData runs or notify is off).
    virtual void OnReceive() {}
    // The device came back after it had gone away (reader thread).
    virtual void OnDeviceReturned() {}

    int GetCount() const { return m_ring.Count(); }
    // The next unread byte (0..255), -1 when none.
    int ReadByte() { return m_ring.ReadByte(); }
    bool Contains(BYTE value) const { return m_ring.Contains(value); }
    // Drops every unread byte.
    void DiscardInput() { m_ring.Discard(); }

    // Writes all bytes within 2000 ms; false on failure or time-out (unsent bytes are dropped).
    bool Write(const void* data, int length);

    // Waits at most timeoutMs without consuming: with count 0 and endByte not 0 for endByte
    // among the unread bytes, otherwise for at least count unread bytes. Suppresses OnReceive.
    bool WaitForData(int count, int timeoutMs, BYTE endByte);

    bool IsOpen() const { return m_open; }
    bool IsReaderRunning() const { return m_reader.IsRunning(); }
    // False while an open port's device has gone away.
    bool IsDevicePresent() const { return m_fd >= 0; }
    int GetPort() const { return m_port; }
    // The port the device is set up for until the next Open names one; an open port stays.
    void SetPort(int port)
    {
        if (!m_open)
            m_port = port;
    }
    const CString& GetDevicePath() const { return m_path; }
    int GetBaudRate() const { return m_baudRate; }
    void SetBaudRate(int baudRate) { m_baudRate = baudRate; }
    bool GetNotify() const { return m_notify; }
    void SetNotify(bool notify) { m_notify = notify; }

    // The text of the COM error box for a failed open of `port` with the system error `error`.
    static CString OpenErrorText(int port, int error);

    static constexpr int ReaderStopWaitMs = 3000;
    static constexpr int WriteTimeoutMs = 2000;
    static constexpr int ReopenIntervalMs = 500;

protected:
    // The message for the failed open of the device (errno in m_openError).
    void ShowOpenError();
    // errno of the last failed Open.
    int GetOpenError() const { return m_openError; }
    // For decoders on the consumer side.
    ReceiveRing& ReceiveBuffer() { return m_ring; }

private:
    void ReaderThread(platform::StoppableThread& self);
    // One pass over the open device; false when the device has gone away.
    bool ReceiveFrom(int fd);
    void ReopenLostDevice();
    void DropDevice();
    void WakeReader();
    void SignalData();
    // Closes what a reader that overran Close's wait still held, waiting for it to end.
    void ReleaseAfterReader();
    void ReleaseDevice();
    // The open descriptor, or -errno.
    static int OpenDevice(const CString& path);
    bool SetupLine(int fd);

    int m_port = 1;
    int m_baudRate = 9600;
    std::atomic<bool> m_notify{true};
    std::atomic<int> m_fd{-1};
    int m_wakeFd = -1;
    CString m_path;
    int m_openError = 0;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_releasePending{false};
    ReceiveRing m_ring;

    std::mutex m_fdLock;  // guards swapping m_fd against Write and the line calls of Close
    std::mutex m_dataLock; // with m_dataArrived: wakes WaitForData when bytes arrive
    std::condition_variable m_dataArrived;
    platform::StoppableThread m_reader;
};
