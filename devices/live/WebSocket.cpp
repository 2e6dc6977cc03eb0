#include "devices/live/WebSocket.h"

#include <algorithm>

#include "data/http/HttpAbort.h"
#include "data/net/WebSocketHandshake.h"
#include "platform/Clock.h"

namespace {

constexpr DWORD kDefaultPausesMs[] = {5000, 60000, 300000};
constexpr int64_t kPassPollMicroseconds = 250;

} // namespace

WebSocket::WebSocket() : m_reconnectPausesMs(std::begin(kDefaultPausesMs), std::end(kDefaultPausesMs)) {}

WebSocket::~WebSocket()
{
    Close();
    if (m_connectionThread.IsRunning())
        m_connectionThread.Stop(1000);
    // The thread uses this object: it must have ended before the members go.
    if (m_connectionThread.IsRunning())
        m_connectionThread.Join();
}

void WebSocket::SetReconnectPauses(std::vector<DWORD> pausesMs)
{
    if (!pausesMs.empty())
        m_reconnectPausesMs = std::move(pausesMs);
}

bool WebSocket::SendFrame(WebSocketFrame& frame)
{
    ByteArray wire;
    frame.Encode(wire);
    CSingleLock lock(&m_queueLock);
    if (!lock.Lock(kQueueLockMs))
        return false;
    m_sendQueue.Append(wire.GetData(), wire.GetSize());
    return true;
}

bool WebSocket::SendText(const CString& text)
{
    WebSocketFrame frame(WebSocketFrame::kText, text.GetString(), size_t(text.GetLength()));
    return SendFrame(frame);
}

bool WebSocket::SendPing()
{
    WebSocketFrame frame(WebSocketFrame::kPing, kPingPayload, 8);
    return SendFrame(frame);
}

int WebSocket::Flush()
{
    ByteArray bytes;
    {
        CSingleLock lock(&m_queueLock);
        if (!lock.Lock(kFlushLockMs) || m_sendQueue.IsEmpty())
            return 0;
        bytes.Vector().swap(m_sendQueue.Vector());
    }
    const int sent = m_connection.Send(bytes);
    if (sent > 0)
        return 1;
    if (sent < 0)
        return -1;
    // The socket took nothing: the frames go out with the next flush, before anything newer.
    CSingleLock lock(&m_queueLock);
    if (lock.Lock(kQueueLockMs)) {
        auto& queue = m_sendQueue.Vector();
        queue.insert(queue.begin(), bytes.Vector().begin(), bytes.Vector().end());
    }
    return 0;
}

bool WebSocket::Handshake(const std::atomic<bool>& stop)
{
    const CString key = NewWebSocketKey();
    const CString request = BuildWebSocketRequest(m_url, key);
    if (m_connection.Send(request.GetString(), size_t(request.GetLength())) < 1) {
        m_state = kFailed;
        m_connection.Close();
        return false;
    }
    const ULONGLONG deadline = GetTickCount64() + m_connection.m_connectTimeoutMs;
    ByteArray answer;
    int headerEnd = -1;
    bool failed = false;
    while (!stop && headerEnd < 0 && !failed) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline || answer.GetSize() > kMaxHandshakeAnswerBytes) {
            failed = true;
            break;
        }
        // Sliced, so that a stop request is seen within one step.
        const DWORD wait = DWORD(std::min<ULONGLONG>(deadline - now, kPauseStepMs));
        if (m_connection.Receive(answer, wait) < 0)
            failed = true;
        else
            headerEnd = FindAnswerHeadEnd(answer.GetData(), size_t(answer.GetSize()));
    }
    if (stop)
        return false;
    // Only a server that read this key answers its accept value (not a proxy or cache replaying
    // an old answer, not a server that is no web-socket server).
    if (!failed && IsAcceptedHandshake(CString(reinterpret_cast<const char*>(answer.GetData()), headerEnd), key)) {
        // Frames that came with the answer are the first of the connection.
        const int frameStart = headerEnd + 4;
        m_receiveBuffer.Append(answer.GetData() + frameStart, answer.GetSize() - frameStart);
        return true;
    }
    m_state = kFailed;
    m_connection.Close();
    return false;
}

int WebSocket::ReadFrame(WebSocketFrame& frame)
{
    frame.Reset();
    int used = m_receiveBuffer.IsEmpty() ? WebSocketFrame::kIncomplete : frame.Decode(m_receiveBuffer);
    if (used == WebSocketFrame::kIncomplete) {
        // Wait for the rest only when a frame has begun.
        const int got = m_connection.Receive(m_receiveBuffer, m_receiveBuffer.IsEmpty() ? 0 : kFramePollMs);
        if (got <= 0)
            return got;
        frame.Reset();
        used = frame.Decode(m_receiveBuffer);
    }
    if (used > 0)
        m_receiveBuffer.RemoveAt(0, used);
    return used;
}

bool WebSocket::Dispatch(WebSocketFrame& frame)
{
    switch (frame.opcode) {
    case WebSocketFrame::kContinuation:
    case WebSocketFrame::kText:
    case WebSocketFrame::kBinary: {
        const WebSocketMessage::Result added = m_message.Add(frame);
        if (added == WebSocketMessage::kTooLarge)
            return false;
        if (added == WebSocketMessage::kComplete) {
            OnMessage(m_message.Message());
            m_message.Reset();
        }
        break;
    }
    case WebSocketFrame::kClose: {
        m_message.Reset();
        m_receiveBuffer.RemoveAll();
        WebSocketFrame reply(WebSocketFrame::kClose, nullptr, 0);
        SendFrame(reply);
        if (m_closeReceivedAt == 0)
            m_closeReceivedAt = std::max<ULONGLONG>(GetTickCount64(), 1);
        break;
    }
    case WebSocketFrame::kPing: {
        WebSocketFrame pong(WebSocketFrame::kPong, frame.payload);
        SendFrame(pong);
        break;
    }
    case WebSocketFrame::kPong:
        m_pongDueSince = 0;
        break;
    default:
        // Opcodes without a meaning here.
        break;
    }
    return true;
}

void WebSocket::EndConnection(bool orderly)
{
    if (!m_connection.IsOpen())
        return;
    if (!orderly) {
        m_connection.Close();
        return;
    }
    Flush();
    WebSocketFrame close(WebSocketFrame::kClose, nullptr, 0);
    SendFrame(close);
    Flush();
    m_connection.Close(kCloseLingerMs);
}

int WebSocket::Run(const std::atomic<bool>& stop)
{
    m_state = kConnecting;
    m_receiveBuffer.RemoveAll();
    m_message.Reset();
    m_closeReceivedAt = 0;
    m_pongDueSince = 0;
    m_pongMissed = false;
    {
        // What an earlier connection left queued (a close reply, say) must not open this one.
        CSingleLock lock(&m_queueLock);
        if (lock.Lock(kQueueLockMs))
            m_sendQueue.RemoveAll();
    }
    // Looked up at every attempt: the service may have moved, or the network was not up before.
    if (!m_url.Resolve() || m_url.IsIpv6() || !m_connection.Connect(m_url, &stop)) {
        m_state = kFailed;
        return -1;
    }
    if (!Handshake(stop)) {
        m_connection.Close();
        return stop ? 0 : -1;
    }
    m_state = kOpen;
    if (!OnConnected()) {
        m_state = kClosing;
        EndConnection(true);
        OnClosed();
        m_state = kFailed;
        return -1;
    }

    WebSocketFrame frame;
    ULONGLONG lastPing = GetTickCount64();
    int result = 0;
    while (result >= 0 && !stop) {
        const int ready = m_connection.WaitMicroseconds(true, kPassPollMicroseconds);
        if (ready < 0) {
            result = -1;
        } else if (ready > 0) {
            do {
                result = ReadFrame(frame);
                if (result > 0 && !Dispatch(frame))
                    result = -1;
            } while (result > 0);
        } else {
            const int flushed = Flush();
            if (flushed < 0) {
                result = -1;
                continue;
            }
            if (flushed > 0 || OnIdle())
                continue;
            const ULONGLONG now = GetTickCount64();
            if (m_closeReceivedAt != 0 && now - m_closeReceivedAt >= m_connection.m_connectTimeoutMs) {
                // The peer said goodbye, was answered, and left the connection open.
                result = -1;
            } else if (m_pongDueSince != 0 && now - m_pongDueSince >= m_pongWaitMs) {
                // No pong for our ping: the peer or the way to it is gone (a restarted router, a
                // dropped NAT entry) while the socket still looks open.
                m_pongMissed = true;
                result = -1;
            } else if (m_keepAliveMs != 0 && now - lastPing >= m_keepAliveMs) {
                if (SendPing() && m_pongDueSince == 0)
                    m_pongDueSince = std::max<ULONGLONG>(now, 1);
                lastPing = now;
            } else {
                // Wakes early when data comes.
                m_connection.Wait(true, kIdleWaitMs);
            }
        }
    }

    m_state = kClosing;
    const bool orderly = result >= 0 && m_connection.IsOpen();
    if (orderly)
        OnClosing();
    EndConnection(orderly);
    m_state = kClosed;
    OnClosed();
    return result;
}

void WebSocket::SleepUnlessStopped(DWORD ms, const std::atomic<bool>& stop)
{
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < deadline && !stop; now = GetTickCount64())
        Sleep(DWORD(std::min<ULONGLONG>(deadline - now, kPauseStepMs)));
}

int32_t WebSocket::ConnectionThread(void* socket, std::atomic<bool>* stop)
{
    auto* self = static_cast<WebSocket*>(socket);
    HttpAbortScope abortOnStop([stop] { return stop->load(); });  // a reaction's blocking requests
    size_t pause = 0;
    while (!*stop) {
        int result;
        try {
            result = self->Run(*stop);
        } catch (...) {
            // Out of memory while handling a message, say: this connection is lost, not the thread.
            self->m_connection.Close();
            self->m_state = kFailed;
            result = -1;
        }
        if (*stop)
            break;
        if (self->m_state == kClosed)
            pause = 0;
        // A connection that went silent is tried again at once: the service itself is
        // likely there, only this connection to it was lost.
        if (result < 0 && !self->m_pongMissed) {
            self->SleepUnlessStopped(self->m_reconnectPausesMs[pause], *stop);
            pause = std::min(pause + 1, self->m_reconnectPausesMs.size() - 1);
        }
    }
    return *stop ? 1 : 0;
}

void WebSocket::Close()
{
    if (m_connectionThread.IsRunning())
        m_connectionThread.Stop(kStopWaitMs);
    if (m_connectionThread.IsRunning())
        return;
    m_url = WebSocketUrl();
    m_state = kClosed;
}
