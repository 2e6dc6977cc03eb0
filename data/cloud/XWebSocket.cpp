/*
 * Keeps a web-socket connection alive on a service thread. Serve loops over connections:
 * OpenConnection connects and checks the upgrade answer, RunConnection reads, sends and pings
 * until something ends it, and then the reactions run and the cycle starts again. Other threads
 * reach the loop through the send queue and the atomic flags; the URL is a plain member and is
 * written only while no service thread runs. Each connection has its own Channel, whose buffer
 * carries bytes from the upgrade answer over into frame reading.
 */
#include "data/cloud/XWebSocket.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "data/http/HttpResponseHead.h"
#include "data/net/TcpSocket.h"
#include "data/net/TlsStream.h"
#include "data/net/WebSocketFrame.h"
#include "data/net/WebSocketHandshake.h"
#include "data/net/WebSocketMessage.h"
#include "data/net/WebSocketUrl.h"
#include "foundation/system/Folders.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/time/CDateTime.h"
#include "platform/Clock.h"
#include "platform/SyncObjects.h"

namespace {

constexpr int kMaxAnswerHeadBytes = 16384;
// Of a refusing answer's body, this much goes into the log.
constexpr int kMaxLoggedBodyBytes = 4096;
// Upgrade-answer waits are sliced so that a stop request is seen quickly.
constexpr DWORD kAnswerSliceMs = 200;

// Every XWebSocket of the process writes its entries under this lock; the first entry of the
// process deletes the old file.
std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}
bool g_logStarted = false;  // guarded by LogLock()

CString BytesAsText(const ByteArray& bytes, int count)
{
    return CString(reinterpret_cast<const char*>(bytes.GetData()), std::min(count, bytes.GetSize()));
}

} // namespace

// One connection's stream and what has been read from it.
struct XWebSocket::Channel {
    WebSocketUrl url;
    std::unique_ptr<ByteStream> stream;
    ByteArray received;           // bytes read and not yet decoded
    bool framesBuffered = false;  // received may hold whole frames that no read has taken yet
    WebSocketMessage message;     // the data message being collected from its fragments

    CString StreamError() const
    {
        const CString text = stream ? stream->GetErrorText() : CString();
        return text.IsEmpty() ? CString("the connection was closed") : text;
    }

    void Close()
    {
        if (stream)
            stream->Close();
    }

    bool SendFrame(int opcode, const void* payload, size_t size)
    {
        WebSocketFrame frame(opcode, payload, size);
        ByteArray wire;
        frame.Encode(wire);
        return stream->Send(wire.GetData(), size_t(wire.GetSize())) == 1;
    }

    // Decodes the next frame, reading more while one has begun (at most kIdleTimeoutMs between
    // two reads). The frame's byte count; 0 when no whole frame is there; -1 when the connection
    // ended or the peer announced a frame beyond the codec's limit.
    int ReadFrame(WebSocketFrame& frame, const std::atomic<bool>* stop)
    {
        // A partly received frame stays in the buffer when a read brings nothing, so the next call
        // resumes it. With an empty buffer the wait is 0 ms, so an idle connection returns to the
        // caller at once; with a frame begun it is up to kIdleTimeoutMs.
        for (;;) {
            frame.Reset();
            const int used = received.IsEmpty() ? WebSocketFrame::kIncomplete : frame.Decode(received);
            if (used == WebSocketFrame::kInvalid)
                return -1;
            if (used > 0) {
                received.RemoveAt(0, used);
                // Bytes already taken from the stream do not make it readable again. This flag
                // tells RunConnection and CloseConnection to decode them without waiting for new
                // data.
                framesBuffered = !received.IsEmpty();
                return used;
            }
            framesBuffered = false;
            if (stop && stop->load())
                return 0;
            const int got = stream->Receive(received, received.IsEmpty() ? 0 : kIdleTimeoutMs);
            if (got <= 0)
                return got;
        }
    }
};

XWebSocket::XWebSocket() = default;

XWebSocket::~XWebSocket()
{
    // Inside a destructor the virtual call reaches this class's own Stop, not a subclass's. Two
    // bounded waits come first, and Join then waits without a limit.
    Stop();
    if (m_serviceThread.IsRunning())
        m_serviceThread.Stop(kStopWaitMs);
    // The thread uses this object: it must have ended before the members go.
    if (m_serviceThread.IsRunning())
        m_serviceThread.Join();
}

bool XWebSocket::Connect(const CString& url)
{
    if (m_connected)
        Stop();
    {
        std::lock_guard lock(LogLock());
        // The path is set once, by the first Connect, so a later change of the current folder does
        // not split the log.
        if (m_logPath.IsEmpty())
            m_logPath = GetCurrentFolderPath(kLogFileName);
    }
    if (m_serviceThread.IsRunning()) {
        m_serviceThread.Stop(kStopWaitMs);
        if (m_serviceThread.IsRunning()) {
            Log("-- Connect failed - worker is already running");
            return false;
        }
    }
    {
        CSingleLock lock(&m_sendQueue.GetMutex());
        if (lock.Lock(kQueueLockMs))
            m_sendQueue.RemoveAll();
    }
    // The service thread reads the URL without a lock at every attempt, so it is written only
    // here, after the old thread has ended and before the new one starts.
    m_url = url;
    return m_serviceThread.Start(&XWebSocket::ServiceThread, this);
}

bool XWebSocket::Stop()
{
    if (!m_serviceThread.IsRunning())
        return true;
    m_serviceThread.Stop(kStopWaitMs);
    if (m_serviceThread.IsRunning()) {
        Log("-- Worker not abortet");
        return false;
    }
    return true;
}

bool XWebSocket::Send(const CString& text)
{
    CSingleLock lock(&m_sendQueue.GetMutex());
    if (!lock.Lock(kQueueLockMs))
        return false;
    m_sendQueue.Add(text);
    return true;
}

bool XWebSocket::TakeQueuedText(CString& text)
{
    // Takes the oldest text first. A lock not had in time looks like an empty queue to
    // RunConnection: the text stays queued for a later pass.
    CSingleLock lock(&m_sendQueue.GetMutex());
    if (!lock.Lock(kQueueLockMs) || m_sendQueue.IsEmpty())
        return false;
    text = m_sendQueue.GetAt(0);
    m_sendQueue.RemoveAt(0);
    return true;
}

CString XWebSocket::GetLogPath() const
{
    std::lock_guard lock(LogLock());
    return m_logPath;
}

void XWebSocket::Log(const CString& text)
{
    std::lock_guard lock(LogLock());
    if (m_logPath.IsEmpty())
        return;
    if (!g_logStarted) {
        unlink(m_logPath);
        g_logStarted = true;
    }
    FILE* file = std::fopen(m_logPath, "ab");
    if (!file)
        return;
    std::fseek(file, 0, SEEK_END);
    std::fwrite(text.GetString(), 1, size_t(text.GetLength()), file);
    std::fputc('\n', file);
    std::fclose(file);
}

void XWebSocket::LogFailure(const CString& entry, const CString& errorText)
{
    Log(entry + "\n" + errorText);
}

int32_t XWebSocket::ServiceThread(void* socket, std::atomic<bool>* stop)
{
    auto* self = static_cast<XWebSocket*>(socket);
    // An exception must not leave the thread's entry function. It may also skip the line in Serve
    // that clears m_connected, so the flag is cleared here.
    try {
        return self->Serve(*stop);
    } catch (...) {
        // Out of memory, say: the service ends; the owner may connect again.
        self->m_connected = false;
        return -1;
    }
}

int32_t XWebSocket::Serve(const std::atomic<bool>& stop)
{
    Log("-- WebSocket-Service startet");
    while (!stop) {
        Channel channel;
        bool open = false;
        // An attempt sets open only when it succeeds, so after this loop a false value means that
        // the stop flag ended it. Each failed attempt is followed by the retry pause.
        while (!stop && !(open = OpenConnection(channel, stop)))
            PauseBeforeRetry(stop);
        if (!open) {
            channel.Close();
            Log("-- WebSocket-Service abortet");
            return 0;
        }

        CDateTime now;
        now.SetNow();
        Log("-- WebSocket connected " + now.FormatDisplay());
        // Both flags are set before OnConnected because the reaction may use them: it can check
        // IsConnected before sending, and a drop it requests must not be erased afterwards.
        m_dropRequested = false;
        m_connected = true;
        OnConnected();
        RunConnection(channel, stop);
        m_connected = false;
        // RunConnection leaves the stream open only after a stop or a drop request. Just these two
        // endings get OnClosing and the closing handshake; a lost connection goes straight to
        // OnClosed.
        if (channel.stream->IsOpen()) {
            OnClosing();
            CloseConnection(channel);
        }
        channel.Close();
        Log("-- WebSocket closed");
        OnClosed();
        // The next cycle connects again at once.
    }
    Log("-- WebSocket-Service stopped");
    return 1;
}

void XWebSocket::PauseBeforeRetry(const std::atomic<bool>& stop)
{
    // Sleeps in short steps so that a stop is noticed within about one step: 10000 ms in steps of
    // 500 ms makes at most 20 sleeps.
    for (DWORD slept = 0; slept < kRetryPauseMs && !stop; slept += kRetryStepMs)
        Sleep(kRetryStepMs);
}

bool XWebSocket::OpenConnection(Channel& channel, const std::atomic<bool>& stop)
{
    // Starts from an empty channel, so bytes or message fragments of a failed attempt cannot be
    // taken for part of the new connection.
    channel = Channel();
    channel.url.Parse(m_url);
    if (channel.url.IsSecure()) {
        auto stream = std::make_unique<TlsStream>();
        stream->SetConnectTimeout(kConnectTimeoutMs);
        channel.stream = std::move(stream);
    } else {
        auto stream = std::make_unique<TcpSocket>();
        stream->m_connectTimeoutMs = kConnectTimeoutMs;
        channel.stream = std::move(stream);
    }

    CString error;
    if (channel.url.GetHost().IsEmpty())
        error = "the address names no host";
    else if (!channel.url.Resolve())
        error = "the host name cannot be resolved";
    else if (channel.url.IsIpv6())
        error = "the host has no IPv4 address";
    else if (!channel.stream->Connect(channel.url, &stop))
        error = channel.StreamError();
    if (!error.IsEmpty()) {
        // A stop request can itself make the connect or the send fail. That is no fault of the
        // connection, so it is not logged.
        if (!stop)
            LogFailure(FormatString("-- Connect failed: %s", m_url.GetString()), error);
        channel.Close();
        return false;
    }

    // Each attempt has its own key. The server's accept value is derived from it, which lets
    // ReadUpgradeAnswer tell a real answer to this request from any other.
    const CString key = NewWebSocketKey();
    const CString request = BuildWebSocketRequest(channel.url, key);
    const CString path = channel.url.GetPath();
    if (channel.stream->Send(request.GetString(), size_t(request.GetLength())) != 1) {
        if (!stop)
            LogFailure(FormatString("-- Get '%s' failed", path.GetString()), channel.StreamError());
        channel.Close();
        return false;
    }
    if (ReadUpgradeAnswer(channel, key, path, stop))
        return true;
    channel.Close();
    return false;
}

bool XWebSocket::ReadUpgradeAnswer(Channel& channel, const CString& key, const CString& path, const std::atomic<bool>& stop)
{
    ByteArray& answer = channel.received;
    // One deadline covers the whole head, however many reads it takes. Each wait is the smaller of
    // a slice and the time left: with 4900 of 5000 ms gone, the last wait is 100 ms rather than
    // 200.
    const ULONGLONG deadline = GetTickCount64() + kConnectTimeoutMs;
    int headEnd = -1;
    CString failure;
    while (headEnd < 0 && failure.IsEmpty()) {
        if (stop)
            return false;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            failure = FormatString("no answer within %u ms", unsigned(kConnectTimeoutMs));
        } else if (answer.GetSize() > kMaxAnswerHeadBytes) {
            // Applies only while the end of the head has not been found, so frames that arrive
            // together with a complete head do not count against it.
            failure = "the answer's head is too long";
        } else if (channel.stream->Receive(answer, DWORD(std::min<ULONGLONG>(deadline - now, kAnswerSliceMs))) < 0) {
            failure = answer.IsEmpty() ? CString("the connection was closed without an answer") : channel.StreamError();
        } else {
            headEnd = FindAnswerHeadEnd(answer.GetData(), size_t(answer.GetSize()));
        }
    }
    HttpResponseHead head;
    // Copied before the head is cut from the buffer, because the handshake check below still needs
    // the text.
    const CString headText = headEnd >= 0 ? BytesAsText(answer, headEnd) : CString();
    if (failure.IsEmpty() && !ParseHttpResponseHead(headText.str(), head))
        failure = "the answer is no HTTP answer";
    if (!failure.IsEmpty()) {
        LogFailure(FormatString("-- Get '%s' failed", path.GetString()), failure);
        return false;
    }
    // Removes the head and the two line ends that close it. What remains is the body of a refusal
    // or the first frames of the connection.
    answer.RemoveAt(0, headEnd + 4);

    if (head.status != 101) {
        // The body says why; what a peer sends is bounded.
        const int length = std::min(ReadLeadingInt(head.Field("Content-Length")), kMaxLoggedBodyBytes);
        // Body bytes that came with the head count towards the length. An announced length of
        // 10000 is read only up to 4096, and a pause of kIdleTimeoutMs ends the wait.
        while (answer.GetSize() < length && channel.stream->Receive(answer, kIdleTimeoutMs) > 0) {
        }
        Log(FormatString("-- invalid response statuscode %d", head.status) + "\n" + BytesAsText(answer, kMaxLoggedBodyBytes));
        return false;
    }
    if (!IsAcceptedHandshake(headText, key)) {
        LogFailure("-- Handshake failed", "the answer does not carry the accept value of the key sent");
        return false;
    }
    // Frames that came with the answer are the first of the connection.
    channel.framesBuffered = !answer.IsEmpty();
    return true;
}

// Each pass does one thing, in a fixed order: read a message, else send one queued text, else ping
// or idle. The two flags are checked again between passes, and queued texts wait while there is
// something to read.
void XWebSocket::RunConnection(Channel& channel, const std::atomic<bool>& stop)
{
    unsigned long pingCounter = 1;
    // With 0 here the first pass that finds nothing to read or send pings at once, without waiting
    // for a full interval.
    ULONGLONG nextPing = 0;
    ULONGLONG lastPing = 0;
    while (!stop && !m_dropRequested) {
        if (!channel.stream->IsOpen())
            break;
        const int readable = channel.framesBuffered ? 1 : channel.stream->WaitReadable(0);
        if (readable < 0)
            break;
        if (readable > 0) {
            if (!ReadMessage(channel, stop))
                break;
            continue;
        }
        CString text;
        if (TakeQueuedText(text)) {
            Log("<< " + LogFormOf(text));
            if (!channel.SendFrame(WebSocketFrame::kText, text.GetString(), size_t(text.GetLength()))) {
                LogFailure("-- Send failed", channel.StreamError());
                break;
            }
            continue;
        }
        const ULONGLONG now = GetTickCount64();
        // After a ping at 1000 the loop idles up to and including 61000 and pings on the next
        // later tick. The second test sends a ping at once if the clock reads earlier than the
        // last ping.
        if (now <= nextPing && now >= lastPing) {
            if (stop)
                break;
            // The idle sleep; incoming data ends it early.
            if (channel.stream->WaitReadable(kIdleSleepMs) < 0)
                break;
        } else {
            const CString payload = FormatString("%lu", pingCounter);
            if (!channel.SendFrame(WebSocketFrame::kPing, payload.GetString(), size_t(payload.GetLength()))) {
                LogFailure("-- Ping failed", channel.StreamError());
                break;
            }
            ++pingCounter;
            lastPing = now;
            nextPing = now + kPingIntervalMs;
        }
    }
    // A connection whose sends fail is not closed politely.
    if (channel.stream->IsOpen() && !stop && !m_dropRequested)
        channel.Close();
}

bool XWebSocket::ReadMessage(Channel& channel, const std::atomic<bool>& stop)
{
    while (!stop) {
        WebSocketFrame frame;
        const int got = channel.ReadFrame(frame, &stop);
        if (got < 0)
            return false;
        // Nothing whole has arrived, but the connection lives: RunConnection goes on to its other
        // work, and fragments collected so far stay in the channel.
        if (got == 0)
            return true;
        switch (frame.opcode) {
        case WebSocketFrame::kPing:
            if (!channel.SendFrame(WebSocketFrame::kPong, frame.payload.GetData(), size_t(frame.payload.GetSize())))
                return false;
            break;
        case WebSocketFrame::kClose:
            // Answered with the peer's status; the connection ends here.
            channel.SendFrame(WebSocketFrame::kClose, frame.payload.GetData(), size_t(std::min(frame.payload.GetSize(), 2)));
            // With the stream closed here, Serve skips its own closing handshake, which the peer
            // would no longer answer.
            channel.Close();
            return false;
        case WebSocketFrame::kContinuation:
        case WebSocketFrame::kText:
        case WebSocketFrame::kBinary: {
            const WebSocketMessage::Result added = channel.message.Add(frame);
            if (added == WebSocketMessage::kTooLarge)
                return false;
            // Leaves only the switch; the loop goes on to read the next fragment. Control frames
            // between fragments are handled by the other cases and leave the collected part
            // untouched.
            if (added == WebSocketMessage::kPartial)
                break;
            const WebSocketFrame& message = channel.message.Message();
            if (message.opcode == WebSocketFrame::kText && !m_disabled) {
                const CString text = BytesAsText(message.payload, message.payload.GetSize());
                Log(">> " + text);
                if (!stop)
                    OnMessage(text);
            }
            // Comes last because the message reference above points into the collector. Without
            // the reset, the next message would be added to a finished one.
            channel.message.Reset();  // other messages are dropped
            return true;
        }
        default:
            // Pongs, and opcodes without a meaning here.
            break;
        }
    }
    return true;
}

bool XWebSocket::CloseConnection(Channel& channel)
{
    const size_t reasonLength = std::char_traits<char>::length(kCloseReason);
    ByteArray payload;
    // The payload starts with the status, high byte first: 1000 is 0x03E8, sent as 0x03 and 0xE8.
    // The reason text follows without a terminator.
    payload.Add(static_cast<unsigned char>(kCloseStatus >> 8));
    payload.Add(static_cast<unsigned char>(kCloseStatus & 0xFF));
    payload.Append(reinterpret_cast<const unsigned char*>(kCloseReason), int(reasonLength));
    if (!channel.SendFrame(WebSocketFrame::kClose, payload.GetData(), size_t(payload.GetSize()))) {
        Log("-- SendClose failed");
        return false;
    }
    bool available = channel.framesBuffered;
    // Waits at most 60 steps of 50 ms for the peer's answer, and not at all when bytes are already
    // buffered.
    for (DWORD waited = 0; !available && waited < kCloseWaitMs; waited += kCloseStepMs) {
        const int ready = channel.stream->WaitReadable(kCloseStepMs);
        if (ready < 0)
            break;
        available = ready > 0;
    }
    if (!available) {
        Log("-- no data available, closing aborted");
        return false;
    }
    WebSocketFrame frame;
    // No stop flag is passed: it is usually set by now, and ReadFrame would return before reading
    // the peer's answer. Only one frame is looked at, so a data frame still under way makes the
    // result false; Serve closes the stream either way.
    if (channel.ReadFrame(frame, nullptr) <= 0) {
        Log("-- read frame failed, closing aborted");
        return false;
    }
    return frame.opcode == WebSocketFrame::kClose;
}
