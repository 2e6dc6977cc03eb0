// Time from the last byte of a card's line (text reader) or reply frame (binary reader) on the
// serial line to WM_CARD_ID at the main window. The peer, measured in the same run, is a bare
// poll()/read() loop on a second pseudo-terminal that waits for the same bytes: the least any
// reader can take. Counters: median_us (the reader), peer_median_us, ratio (reader / peer);
// for the binary reader also card_to_post_median_us, from the card being laid on the reader,
// which the 400 ms poll interval bounds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "devices/ComPortPaths.h"
#include "devices/Leser.h"
#include "platform/Messages.h"
#include "tests/devices/PtyPeer.h"
#include "tests/devices/SimulatedReaders.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/platform/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The main window: notes when each card ID arrives.
class PostWatch : public platform::ScopedFakeUi {
public:
    bool PostToMainWindow(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_CARD_ID) {
            std::lock_guard guard(m_lock);
            m_lastPost = Clock::now();
            ++m_posts;
            m_posted.notify_all();
        }
        return true;
    }
    // The time of post number `count`, waiting for it at most 2 s.
    bool WaitForPost(int count, Clock::time_point& at)
    {
        std::unique_lock guard(m_lock);
        if (!m_posted.wait_for(guard, std::chrono::seconds(2), [&] { return m_posts >= count; }))
            return false;
        at = m_lastPost;
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_posted;
    int m_posts = 0;
    Clock::time_point m_lastPost;
};

// The peer: a raw reader of a pseudo-terminal's slave that wakes on an end byte.
class RawReader {
public:
    explicit RawReader(const std::string& path, uint8_t endByte) : m_endByte(endByte)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios line {};
        tcgetattr(m_fd, &line);
        cfmakeraw(&line);
        tcsetattr(m_fd, TCSANOW, &line);
        m_thread = std::thread([this] { Run(); });
    }
    ~RawReader()
    {
        m_running = false;
        m_thread.join();
        ::close(m_fd);
    }
    bool WaitForEnd(int count, Clock::time_point& at)
    {
        std::unique_lock guard(m_lock);
        if (!m_seen.wait_for(guard, std::chrono::seconds(2), [&] { return m_ends >= count; }))
            return false;
        at = m_lastEnd;
        return true;
    }

private:
    void Run()
    {
        while (m_running) {
            pollfd in {m_fd, POLLIN, 0};
            if (poll(&in, 1, 50) <= 0)
                continue;
            uint8_t chunk[256];
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n > 0 && std::find(chunk, chunk + n, m_endByte) != chunk + n) {
                std::lock_guard guard(m_lock);
                m_lastEnd = Clock::now();
                ++m_ends;
                m_seen.notify_all();
            }
        }
    }

    uint8_t m_endByte;
    int m_fd = -1;
    std::atomic<bool> m_running {true};
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_seen;
    int m_ends = 0;
    Clock::time_point m_lastEnd;
};

constexpr int ReaderPort = 9;

struct Bench {
    Bench()
    {
        ComPortPaths::Get().SetOverride([link = device.Link()](int port) {
            return port == ReaderPort ? CString(link) : CString();
        });
    }
    ~Bench() { ComPortPaths::Get().SetOverride(nullptr); }

    platform::TempDir dir;
    PtyPeer device {dir / "ttyReader"};
    PtyPeer peerDevice {dir / "ttyPeer"};
    PostWatch ui;
};

void SetCounters(benchmark::State& state, const std::vector<double>& reader, const std::vector<double>& peer)
{
    state.counters["median_us"] = Median(reader);
    state.counters["peer_median_us"] = Median(peer);
    state.counters["ratio"] = Median(peer) > 0 ? Median(reader) / Median(peer) : 0;
}

void TextReaderLatency(benchmark::State& state)
{
    Bench bench;
    Leser reader;
    if (!reader.Open(ReaderPort, true) || reader.GetProtocol() != Leser::TextReader) {
        state.SkipWithError("text reader not opened");
        return;
    }
    RawReader peer(bench.peerDevice.Link(), '\r');
    std::vector<double> readerUs, peerUs;
    int cards = 0;
    for (auto _ : state) {
        const std::string line = std::to_string(10000000 + ++cards) + "\r";
        const auto sent = Clock::now();
        bench.device.Send(line);
        Clock::time_point posted;
        if (!bench.ui.WaitForPost(cards, posted)) {
            state.SkipWithError("no WM_CARD_ID");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(posted - sent).count());
        readerUs.push_back(Microseconds(posted - sent));

        const auto peerSent = Clock::now();
        bench.peerDevice.Send(line);
        Clock::time_point peerSeen;
        if (peer.WaitForEnd(cards, peerSeen))
            peerUs.push_back(Microseconds(peerSeen - peerSent));
    }
    SetCounters(state, readerUs, peerUs);
}

void BinaryReaderLatency(benchmark::State& state)
{
    Bench bench;
    // The simulated reader answers each poll with the armed card once, noting when the reply's
    // last byte went out; no card otherwise.
    std::mutex lock;
    std::string armed;
    Clock::time_point replied;
    bench.device.SetResponder([&](std::string& pending) {
        for (;;) {
            const size_t probe = pending.find(sim::ProbeRequest);
            const size_t poll = pending.find(sim::PollRequest);
            if (probe == std::string::npos && poll == std::string::npos)
                return;
            if (probe < poll) {
                pending.erase(0, probe + sim::ProbeRequest.size());
                bench.device.Send(sim::Frame({0x00, 'I', 'D', 'T'}));
                continue;
            }
            pending.erase(0, poll + sim::PollRequest.size());
            std::lock_guard guard(lock);
            if (armed.empty()) {
                bench.device.Send(sim::Frame({0x01, 0x83}));
                continue;
            }
            replied = Clock::now(); // the reply goes out in one write
            bench.device.Send(armed);
            armed.clear();
        }
    });
    Leser reader;
    if (!reader.Open(ReaderPort, true) || reader.GetProtocol() != Leser::BinaryReader) {
        state.SkipWithError("binary reader not detected");
        return;
    }
    RawReader peer(bench.peerDevice.Link(), 0xBB);
    std::vector<double> readerUs, peerUs, cardUs;
    int cards = 0;
    for (auto _ : state) {
        ++cards;
        const std::string reply = sim::CardReply(uint8_t(cards), uint8_t(cards >> 8), 0x5A, 0x11);
        const auto laid = Clock::now();
        {
            std::lock_guard guard(lock);
            armed = reply;
        }
        Clock::time_point posted;
        if (!bench.ui.WaitForPost(cards, posted)) {
            state.SkipWithError("no WM_CARD_ID");
            break;
        }
        Clock::time_point sent;
        {
            std::lock_guard guard(lock);
            sent = replied;
        }
        state.SetIterationTime(std::chrono::duration<double>(posted - sent).count());
        readerUs.push_back(Microseconds(posted - sent));
        cardUs.push_back(Microseconds(posted - laid));

        const auto peerSent = Clock::now();
        bench.peerDevice.Send(reply);
        Clock::time_point peerSeen;
        if (peer.WaitForEnd(cards, peerSeen))
            peerUs.push_back(Microseconds(peerSeen - peerSent));
    }
    SetCounters(state, readerUs, peerUs);
    state.counters["card_to_post_median_us"] = Median(cardUs);
}

} // namespace

BENCHMARK(TextReaderLatency)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BinaryReaderLatency)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);
