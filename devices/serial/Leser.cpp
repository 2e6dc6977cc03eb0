#include "devices/serial/Leser.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/UiServices.h"

namespace {

constexpr int ProbeAnswerBytes = 6;
constexpr int ProbeTagWaitMs = 400;
constexpr int TextCommandPauseMs = 50;
constexpr int TextCommandWaitMs = 400;

// The state every reader of the process shares: the last read ID, and the repeat check of
// text readers (the same card on two text readers is one card).
struct SharedCardState {
    std::mutex lock;
    CString lastCardId;
    CString lastLineId;
    ULONGLONG lastLineTime = 0;
};

SharedCardState& Shared()
{
    static SharedCardState state;
    return state;
}

bool IsInvalidId(const CString& id) { return id == "FFFFFFFF" || id == "00000000"; }

bool WriteBytes(CNewCommport& port, const void* bytes, size_t length) { return port.Write(bytes, int(length)); }

} // namespace

Leser& GetCardReader()
{
    Shared(); // outlives the reader, whose threads use it until the reader is destroyed
    static Leser reader;
    return reader;
}

CString GetLastCardId()
{
    std::lock_guard guard(Shared().lock);
    return Shared().lastCardId;
}

void SetLastCardId(const CString& id)
{
    std::lock_guard guard(Shared().lock);
    Shared().lastCardId = id;
}

LPARAM CardIdNumber(const CString& id)
{
    const long long value = std::strtoll(id, nullptr, 10);
    return LPARAM(value > LONG_MAX ? LONG_MAX : value < LONG_MIN ? LONG_MIN : value);
}

std::atomic<int> Leser::ProbeAnswerWaitMs{200};

Leser::~Leser() { Leser::Close(); }

bool Leser::Open(int port, bool quiet)
{
    if (IsOpen())
        Close();
    // Until the probe has decided, bytes belong to the probe, not to the line decoder.
    SetNotify(false);
    if (!CNewCommport::Open(port, quiet))
        return false;
    m_deviceReturned = false;
    {
        std::lock_guard guard(m_receiveLock);
        m_awaitingReply = false;
        m_polledId.Empty();
        m_polledTime = 0;
    }
    Probe();
    m_poll.Start([this](platform::StoppableThread& self) { PollThread(self); });
    return true;
}

void Leser::Close()
{
    if (m_poll.IsRunning())
        m_poll.Stop(CloseWaitMs);
    CNewCommport::Close();
}

int Leser::DetectProtocol()
{
    using namespace CardFrames;
    if (!IsOpen())
        return -1;
    SetNotify(false);
    { std::lock_guard wait(m_receiveLock); } // a line decoder that was running has finished
    const auto textReader = [this](int result) {
        {
            // Whatever the probe left unread is the start of no card's line.
            std::lock_guard guard(m_receiveLock);
            m_partialBytes = GetCount();
            m_partialSince = GetTickCount64();
        }
        m_protocol = TextReader; // before the decoder hears of new bytes
        SetNotify(true);
        return result;
    };
    if (!WriteBytes(*this, ProbeRequest, sizeof ProbeRequest))
        return textReader(0);
    if (!WaitForData(ProbeAnswerBytes, ProbeAnswerWaitMs.load(), 0) || GetCount() == 0) {
        WriteBytes(*this, TextReaderCommand, sizeof TextReaderCommand - 1);
        return textReader(-1);
    }
    if (ReadByte() == FrameStart) {
        WaitForData(0, ProbeTagWaitMs, FrameEnd);
        if (TakeProbeAnswer(ReceiveBuffer()))
            return BinaryReader;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(TextCommandPauseMs));
    DiscardInput();
    WriteBytes(*this, TextReaderCommand, sizeof TextReaderCommand - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(TextCommandPauseMs));
    WaitForData(0, TextCommandWaitMs, '\n');
    DiscardInput();
    return textReader(TextReader);
}

void Leser::OnDeviceReturned() { m_deviceReturned = true; }

void Leser::Probe()
{
    const int protocol = DetectProtocol();
    m_protocol = protocol < 0 ? TextReader : protocol;
    SetNotify(true);
}

void Leser::PollThread(platform::StoppableThread& self)
{
    while (!self.IsStopRequested()) {
        if (m_deviceReturned.exchange(false))
            Probe();
        if (m_protocol != BinaryReader) {
            self.WaitForStop(PollIntervalMs);
            continue;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PollIntervalMs);
        SendPoll();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left > 0 && self.WaitForStop(DWORD(left)))
            break;
    }
}

void Leser::SendPoll()
{
    using namespace CardFrames;
    {
        std::lock_guard guard(m_receiveLock);
        // Unread bytes belong to no reply this poll can get: a reply cut short, or one that came
        // a whole poll interval late.
        DiscardInput();
        m_awaitingReply = true;
    }
    WriteBytes(*this, PollRequest, sizeof PollRequest);
}

void Leser::ReceivePollReply()
{
    using namespace CardFrames;
    if (!m_awaitingReply) {
        DiscardInput(); // nobody asked
        return;
    }
    if (!Contains(FrameEnd))
        return; // the rest of the reply is still on its way
    const CString id = TakePollReply(ReceiveBuffer());
    DiscardInput();
    m_awaitingReply = false;
    if (id.IsEmpty())
        return;
    const ULONGLONG now = GetTickCount64();
    if (!m_polledId.IsEmpty() && now - m_polledTime > RepeatWindowMs)
        m_polledId.Empty();
    m_polledTime = now;
    if (id == m_polledId)
        return;
    m_polledId = id;
    if (!IsInvalidId(id))
        Report(id);
}

void Leser::OnReceive()
{
    std::lock_guard guard(m_receiveLock);
    if (!GetNotify())
        return; // a probe has taken over the ring
    if (m_protocol == BinaryReader) {
        ReceivePollReply();
        return;
    }
    // One time for the whole arrival, taken before any ID is posted: the gap check, the repeat
    // window and the stamp of a line still open all see the same moment.
    const ULONGLONG now = GetTickCount64();
    DropStalePartialLine(now);
    CString id;
    while (CardFrames::TakeTextLine(ReceiveBuffer(), id))
        AcceptLine(id, now);
    if (GetCount() >= ReceiveRing::Size - 1)
        DiscardInput(); // a full ring without a line end holds no card
    m_partialBytes = GetCount();
    m_partialSince = now;
}

void Leser::DropStalePartialLine(ULONGLONG now)
{
    if (m_partialBytes == 0 || now - m_partialSince <= LineGapMs)
        return;
    // The bytes before this arrival belong to a line that never got its CR.
    for (int i = 0; i < m_partialBytes; ++i)
        ReadByte();
    m_partialBytes = 0;
}

void Leser::AcceptLine(CString id, ULONGLONG now)
{
    SharedCardState& shared = Shared();
    {
        std::lock_guard guard(shared.lock);
        // Another reader may have stamped a line a moment later than this arrival.
        if (now > shared.lastLineTime + RepeatWindowMs)
            shared.lastLineId.Empty();
        shared.lastLineTime = std::max(shared.lastLineTime, now);
        if (id.IsEmpty() || id.CompareNoCase(shared.lastLineId) == 0)
            return;
        shared.lastLineId = id;
    }
    if (id[0] == '=')
        id = id.Mid(2);
    // "=" or "=X" alone leave no ID: nothing was read, and the last card stays the last one.
    if (!id.IsEmpty() && !IsInvalidId(id))
        Report(id);
}

void Leser::Report(const CString& id)
{
    SetLastCardId(id);
    platform::PostToMainWindow(WM_CARD_ID, WPARAM(GetPort()), CardIdNumber(id));
}
