#pragma once
// The framework's web-socket client for the cloud drive's live channel: a service thread that
// connects ("wss://" over TLS, or "ws://"), reads text messages, sends queued texts, pings every
// 60 s, tries again every 10 s after a failed attempt and at once after a lost connection, and
// writes the log "ws-log.txt" in the current folder.
//
// Threads: the owner (one thread) calls Connect, Stop and the destructor. The service thread runs
// on a WorkerThread and calls the reactions (OnConnected ... OnClosed) on itself. Send, Log and the
// flags may be used from any thread; the send queue's lock gives up after 500 ms. A subclass
// stops the service in its own destructor, so that no reaction runs on a half-destroyed object.
//
// The log holds one run: the first entry a process writes deletes the old file. Each entry is
// one line, appended by opening, writing and closing the file.
#include <atomic>
#include <cstdint>
#include <memory>

#include "data/net/WorkerThread.h"
#include "foundation/containers/MutexArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class ByteStream;
class WebSocketFrame;

class XWebSocket {
public:
    static constexpr DWORD kRetryPauseMs = 10000;
    static constexpr DWORD kRetryStepMs = 500;
    static constexpr DWORD kPingIntervalMs = 60000;
    static constexpr DWORD kIdleSleepMs = 100;
    static constexpr DWORD kQueueLockMs = 500;
    // The longest pause between the bytes of one frame, and between those of the upgrade answer's
    // body.
    static constexpr DWORD kIdleTimeoutMs = 1000;
    // The TCP connect, the TLS handshake and the wait for the upgrade answer, each.
    static constexpr DWORD kConnectTimeoutMs = 5000;
    static constexpr DWORD kCloseWaitMs = 3000;
    static constexpr DWORD kCloseStepMs = 50;
    static constexpr DWORD kStopWaitMs = 5000;
    static constexpr int kCloseStatus = 1000;
    static constexpr const char* kCloseReason = "Closing this websocket";
    static constexpr const char* kLogFileName = "ws-log.txt";

    XWebSocket();
    virtual ~XWebSocket();
    XWebSocket(const XWebSocket&) = delete;
    XWebSocket& operator=(const XWebSocket&) = delete;

    // Stops a running service, empties the send queue and starts the service thread on the URL.
    // False when the old thread did not end within 5000 ms or no thread could be started.
    virtual bool Connect(const CString& url);
    // Ends the service thread, waiting at most 5000 ms. True when it has ended.
    virtual bool Stop();

    // Queues a text for the next pass of the service thread that finds nothing to read. False
    // when the queue's lock was not had within 500 ms (the text is not sent). Any thread.
    bool Send(const CString& text);
    // Appends one entry to the log; nothing before the first Connect. Any thread.
    void Log(const CString& text);

    // While a connection is open (set before OnConnected, cleared when its loop ends).
    bool IsConnected() const { return m_connected.load(); }
    // While set, received messages are read and dropped: neither logged nor handled.
    bool IsDisabled() const { return m_disabled.load(); }
    void SetDisabled(bool disabled) { m_disabled = disabled; }

    // Owner thread.
    const CString& GetUrl() const { return m_url; }
    CString GetLogPath() const;
    WorkerThread& GetServiceThread() { return m_serviceThread; }

protected:
    // On the service thread, right after a connection opened.
    virtual void OnConnected() {}
    // A text message (its UTF-8 bytes as they came), unless disabled.
    virtual void OnMessage(const CString& text) {}
    // Before an open connection is closed from this side (the stop flag ended it).
    virtual void OnClosing() {}
    // After a connection ended.
    virtual void OnClosed() {}
    // The form of a sent text in the log: a subclass masks what must not be written down.
    virtual CString LogFormOf(const CString& text) const { return text; }

    // From a reaction: ends the current connection; the service connects again at once.
    void DropConnection() { m_dropRequested = true; }

    MutexArrayT<CString>& GetSendQueue() { return m_sendQueue; }

private:
    struct Channel;

    static int32_t ServiceThread(void* socket, std::atomic<bool>* stop);
    int32_t Serve(const std::atomic<bool>& stop);
    bool OpenConnection(Channel& channel, const std::atomic<bool>& stop);
    bool ReadUpgradeAnswer(Channel& channel, const CString& key, const CString& path, const std::atomic<bool>& stop);
    void RunConnection(Channel& channel, const std::atomic<bool>& stop);
    // Reads frames until a message is whole or nothing more came; false when the connection ended.
    bool ReadMessage(Channel& channel, const std::atomic<bool>& stop);
    bool CloseConnection(Channel& channel);
    bool TakeQueuedText(CString& text);
    void PauseBeforeRetry(const std::atomic<bool>& stop);
    void LogFailure(const CString& entry, const CString& errorText);

    std::atomic<bool> m_connected { false };
    std::atomic<bool> m_disabled { false };
    MutexArrayT<CString> m_sendQueue;
    WorkerThread m_serviceThread;
    CString m_url;
    CString m_logPath;  // guarded by the log's process-wide lock
    std::atomic<bool> m_dropRequested { false };
};
