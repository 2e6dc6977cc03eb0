#pragma once
// A web-socket client (RFC 6455, plain TCP) with its own connection thread.
//
// The thread connects, performs the opening handshake (the server's answer must carry the
// accept value of the key sent), reads and dispatches frames, answers pings, sends what was
// queued and keep-alive pings, and after a failure tries again with growing pauses, for as long
// as it runs (an unattended terminal must find its service again). With keep-alive pings, a
// ping whose pong does not come within the pong wait ends the connection, and the next attempt
// follows at once: a half-open connection does not hold the client for long. The host name is
// resolved again at every attempt.
//
// Threads: the owner (one thread) sets the URL and the timings, starts the thread with
// WorkerThread::Start(WebSocket::ConnectionThread, this) and ends it with Close. The virtual
// reactions (OnConnected ... OnClosed) run on the connection thread; Close aborts an HTTP
// request a reaction has under way (data/http/HttpAbort.h). SendFrame, SendText and SendPing may be
// called from any thread: the send queue is guarded by a lock that gives up after 500 ms. A subclass calls Close in its destructor, so that no reaction runs on a
// half-destroyed object; the destructor here waits for the thread without limit.
#include <atomic>
#include <cstdint>
#include <vector>

#include "data/net/TcpSocket.h"
#include "data/net/WebSocketFrame.h"
#include "data/net/WebSocketMessage.h"
#include "data/net/WebSocketUrl.h"
#include "data/net/WorkerThread.h"
#include "foundation/bytes/ByteArray.h"
#include "platform/CString.h"
#include "platform/SyncObjects.h"

class WebSocket {
public:
    enum State : int {
        kConnecting = 0,
        kOpen = 1,
        kClosing = 2,
        kClosed = 3,
        kFailed = 4,
    };

    static constexpr DWORD kQueueLockMs = 500;
    static constexpr DWORD kFlushLockMs = 200;
    static constexpr DWORD kStopWaitMs = 5000;
    static constexpr DWORD kIdleWaitMs = 50;
    static constexpr DWORD kFramePollMs = 250;
    static constexpr DWORD kPauseStepMs = 200;
    // How long an orderly close lets the peer answer before the connection is dropped.
    static constexpr DWORD kCloseLingerMs = 500;
    static constexpr int kMaxHandshakeAnswerBytes = 16384;
    static constexpr const char* kPingPayload = "dalvexm1";
    // With keep-alive pings, how long the pong of each may take before the connection counts
    // as broken.
    static constexpr DWORD kPongWaitMs = 10000;

    WebSocket();
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Encodes the frame and queues it; false (the frame dropped) when the queue lock was not had
    // within 500 ms. Any thread.
    bool SendFrame(WebSocketFrame& frame);
    // A text frame with the text's bytes (no terminator). Any thread.
    bool SendText(const CString& text);
    // A ping with the payload "dalvexm1". Any thread.
    bool SendPing();

    // Ends the connection thread (waiting at most 5000 ms), empties the URL and sets the closed
    // state. Owner thread.
    void Close();

    // The routine for WorkerThread::Start; socket is the WebSocket. Returns 1 when it was stopped.
    static int32_t ConnectionThread(void* socket, std::atomic<bool>* stop);

    // Timings; the owner sets them before the thread starts.
    // 0: no keep-alive pings (and no check that the peer still answers).
    void SetKeepAliveInterval(DWORD ms) { m_keepAliveMs = ms; }
    // How long the pong of a keep-alive ping may take (kPongWaitMs unless set).
    void SetPongWait(DWORD ms) { m_pongWaitMs = ms; }
    // TCP connect and handshake answer.
    void SetConnectTimeout(DWORD ms) { m_connection.m_connectTimeoutMs = ms; }
    // Pauses after consecutive failed attempts; the last one repeats for every further failure.
    void SetReconnectPauses(std::vector<DWORD> pausesMs);

    WorkerThread& GetConnectionThread() { return m_connectionThread; }
    const WebSocketUrl& GetUrl() const { return m_url; }
    int GetState() const { return m_state.load(); }

protected:
    // Right after the handshake was accepted. False ends the connection at once and counts as a
    // failed attempt (the next one follows after the growing pause).
    virtual bool OnConnected() { return true; }
    // A pass found nothing to read and nothing to send; true skips the keep-alive check and the
    // idle wait of that pass.
    virtual bool OnIdle() { return false; }
    // A complete data message; its opcode is that of its first frame.
    virtual void OnMessage(const WebSocketFrame& message) {}
    // An orderly stop was asked for; before the close frame is sent.
    virtual void OnClosing() {}
    // The socket of an opened connection was closed.
    virtual void OnClosed() {}

    // One connection from TCP connect to close; negative when it failed or ended by an error.
    int Run(const std::atomic<bool>& stop);
    bool Handshake(const std::atomic<bool>& stop);
    // Decodes the next frame from the received bytes, reading more when they hold no whole frame.
    // The frame's byte count, 0 when none is whole yet, negative when the connection ended or the
    // peer sent a frame that is not acceptable.
    int ReadFrame(WebSocketFrame& frame);
    // Reacts to one frame; false when the message grew beyond what a frame may carry.
    bool Dispatch(WebSocketFrame& frame);
    // Sends everything queued in one go: 1 sent, 0 nothing queued (or the lock was busy),
    // -1 the connection broke.
    int Flush();

    WebSocketUrl m_url;
    WorkerThread m_connectionThread;

private:
    void SleepUnlessStopped(DWORD ms, const std::atomic<bool>& stop);
    void EndConnection(bool orderly);

    ByteArray m_receiveBuffer;
    ByteArray m_sendQueue;
    CMutex m_queueLock;
    TcpSocket m_connection;
    WebSocketMessage m_message;        // the data message being collected from its fragments
    ULONGLONG m_closeReceivedAt { 0 }; // 0 while the peer has not sent a close frame
    ULONGLONG m_pongDueSince { 0 };    // when the ping went out whose pong has not come; 0: none
    bool m_pongMissed { false };       // the last connection ended for want of a pong
    DWORD m_keepAliveMs { 0 };
    DWORD m_pongWaitMs { kPongWaitMs };
    std::vector<DWORD> m_reconnectPausesMs;
    std::atomic<int> m_state { kClosed };
};
