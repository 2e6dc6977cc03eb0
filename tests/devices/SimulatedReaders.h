#pragma once
// Card readers for the far side of a PtyPeer.
//
// Binary reader: answers the probe AA 00 01 86 87 BB with a frame naming the reader ("IDT"),
// and every poll AA 00 03 25 52 00 74 BB with AA 00 06 00 00 b1 b2 b3 b4 chk BB for the card on
// it (its ID reads b4 b3 b2 b1) or with a status-1 frame when there is none.
// Text reader: sends "<hex digits>\r" lines by itself (PtyPeer::Send); silent on the probe, or
// answering it with a line that is not a frame.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

#include "devices/serial/Leser.h"
#include "tests/devices/PtyPeer.h"

namespace sim {

// AA 00 L data... check BB, the check byte the XOR of L and the data.
inline std::string Frame(std::initializer_list<uint8_t> data)
{
    std::string frame = {char(0xAA), char(0x00), char(data.size())};
    uint8_t check = uint8_t(data.size());
    for (uint8_t b : data) {
        frame += char(b);
        check ^= b;
    }
    frame += char(check);
    frame += char(0xBB);
    return frame;
}

// The reply for a card whose ID text is "b4b3b2b1".
inline std::string CardReply(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    return Frame({0x00, 0x00, b1, b2, b3, b4});
}

inline const std::string ProbeRequest("\xAA\x00\x01\x86\x87\xBB", 6);
inline const std::string PollRequest("\xAA\x00\x03\x25\x52\x00\x74\xBB", 8);

class BinaryReader {
public:
    // While it exists, a probe waits for its answer as long as a loaded machine may need to run
    // its responder; the real device answers within the probe's own 200 ms.
    explicit BinaryReader(PtyPeer& peer) : m_peer(peer), m_probeWait(Leser::ProbeAnswerWaitMs.exchange(10000))
    {
        peer.SetResponder([this](std::string& pending) { Respond(pending); });
    }
    ~BinaryReader()
    {
        m_peer.SetResponder(nullptr);
        Leser::ProbeAnswerWaitMs = m_probeWait;
    }

    // The bytes every poll is answered with, from now on ("" for the no-card reply).
    void SetReply(std::string reply, int pauseMs = 0)
    {
        std::lock_guard guard(m_lock);
        m_reply = std::move(reply);
        m_pauseMs = pauseMs;
    }
    void PutCard(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) { SetReply(CardReply(b1, b2, b3, b4)); }
    void RemoveCard() { SetReply(""); }

    int Polls()
    {
        std::lock_guard guard(m_lock);
        return m_polls;
    }
    // Waits for `more` polls from now: all but the last have had their reply taken in. The bound
    // only ends a failing test: a loaded machine can stall the poll thread for seconds.
    bool WaitForPolls(int more, int timeoutMs = 10000)
    {
        const int target = Polls() + more;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Polls() < target) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    void Respond(std::string& pending)
    {
        for (;;) {
            const size_t probe = pending.find(ProbeRequest);
            const size_t poll = pending.find(PollRequest);
            if (probe == std::string::npos && poll == std::string::npos)
                break;
            if (probe < poll) {
                pending.erase(0, probe + ProbeRequest.size());
                m_peer.Send(Frame({0x00, 'I', 'D', 'T', '-', '1', '2', '5'}));
                continue;
            }
            pending.erase(0, poll + PollRequest.size());
            std::string reply;
            int pauseMs;
            {
                std::lock_guard guard(m_lock);
                ++m_polls;
                reply = m_reply.empty() ? Frame({0x01, 0x83}) : m_reply;
                pauseMs = m_pauseMs;
            }
            m_peer.Send(reply, pauseMs);
        }
        if (pending.size() > 64)
            pending.erase(0, pending.size() - 8);
    }

    PtyPeer& m_peer;
    int m_probeWait;  // the probe's wait before this device, put back at its end
    std::mutex m_lock;
    std::string m_reply;
    int m_pauseMs = 0;
    int m_polls = 0;
};

// A text reader that answers the probe with a line of its own instead of staying silent.
inline void AnswerProbeWithText(PtyPeer& peer)
{
    peer.SetResponder([&peer](std::string& pending) {
        const size_t probe = pending.find(ProbeRequest);
        if (probe != std::string::npos) {
            pending.erase(0, probe + ProbeRequest.size());
            peer.Send("?\r\n");
        }
    });
}

} // namespace sim
