#pragma once
// The member-card reader on a COM port. Open probes the device: a binary reader is polled every
// 400 ms by the reader's poll thread, a text reader sends one line per card. Lines and poll
// replies are decoded by OnReceive on the port's reader thread, which posts the card itself, so
// that a card reaches the main window with no further thread between. An accepted card ID
// becomes the process-wide last read ID, and WM_CARD_ID (wParam the COM port, lParam the ID's
// leading decimal value) is posted to the main window. The same card is reported once while it stays on the reader and again
// after it has been away for more than 2000 ms; "FFFFFFFF" and "00000000" are never reported.
//
// Threads: Open, Close and the destructor belong to the owner's thread. The poll thread runs
// while the port is open: it polls a binary reader and probes the device again after it came
// back from being unplugged. GetLastCardId/SetLastCardId may be called from any thread.
#include <atomic>
#include <mutex>

#include "devices/serial/CNewCommport.h"
#include "devices/serial/CardFrames.h"
#include "platform/StoppableThread.h"

class Leser : public CNewCommport {
public:
    enum Protocol { TextReader = 0, BinaryReader = 1 };

    Leser() = default;
    ~Leser() override;

    bool Open(int port, bool quiet) override;
    void Close() override;
    void OnReceive() override;
    void OnDeviceReturned() override;

    // 1 binary reader, 0 text reader (or a device that answered something else),
    // -1 no answer or port not open. Runs while the reader thread fills the ring.
    int DetectProtocol();

    int GetProtocol() const { return m_protocol; }
    bool IsPollRunning() const { return m_poll.IsRunning(); }

    static constexpr int PollIntervalMs = 400;
    // How long the probe waits for a binary reader's answer: the device answers within a few
    // milliseconds. Process-wide; tests whose simulated device may be slow under load raise it.
    static std::atomic<int> ProbeAnswerWaitMs;
    static constexpr int RepeatWindowMs = 2000;
    // A text line whose CR has not come this long after its last byte is dropped.
    static constexpr int LineGapMs = 500;
    static constexpr int CloseWaitMs = 3000;

private:
    void PollThread(platform::StoppableThread& self);
    // Sends a poll; OnReceive decodes its reply, which may come until the next poll. Nothing waits
    // for the reply: the card goes to the main window from the reader thread, and the poll thread
    // sleeps until the next poll is due without being woken for it.
    void SendPoll();
    // A binary reader's reply in the ring (reader thread, under m_receiveLock).
    void ReceivePollReply();
    // DetectProtocol, and the protocol and notify flag after its verdict.
    void Probe();
    // now: the tick of the arrival being decoded.
    void AcceptLine(CString id, ULONGLONG now);
    void DropStalePartialLine(ULONGLONG now);
    void Report(const CString& id);

    std::atomic<int> m_protocol{TextReader};
    std::atomic<bool> m_deviceReturned{false};
    // Held by OnReceive, so that a new probe can wait until the line decoder has let go of the ring.
    std::mutex m_receiveLock;
    // Under m_receiveLock: a poll was sent and its reply not yet decoded; the card of the last
    // reply and its tick (the repeat check of a binary reader).
    bool m_awaitingReply = false;
    CString m_polledId;
    ULONGLONG m_polledTime = 0;
    int m_partialBytes = 0;       // unread bytes of a line without CR after the last OnReceive
    ULONGLONG m_partialSince = 0; // tick of that OnReceive
    platform::StoppableThread m_poll;
};

// The process-wide reader of the terminal, opened on the port of the setting "Leser".
Leser& GetCardReader();

// The most recent accepted card ID (or app check-in ID); empty at start. Under one process-wide
// lock, as every writer uses it.
CString GetLastCardId();
void SetLastCardId(const CString& id);

// The value posted as lParam of WM_CARD_ID: the ID's leading decimal digits, 0 when it starts
// with a letter.
LPARAM CardIdNumber(const CString& id);
