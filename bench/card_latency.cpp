// Time from the last byte of a card's line (text reader) or reply frame (binary reader) on a
// pseudo-terminal to WM_CARD_ID at the main window. The peer is a bare poll()/read() loop on a
// second pseudo-terminal that waits for the same bytes: the least any reader can take.
// Counters: median_us; for the binary reader also card_to_post_median_us, from the card being
// laid on the reader, which the 400 ms poll interval bounds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "bench/RatioReporter.h"
#include "devices/serial/ComPortPaths.h"
#include "devices/serial/Leser.h"
#include "platform/Messages.h"
#include "tests/devices/PtyPeer.h"
#include "tests/devices/SimulatedReaders.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/platform/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Counts events and keeps the time of the last one.
class Arrivals {
public:
    void Note()
    {
        std::lock_guard guard(m_lock);
        m_last = Clock::now();
        ++m_count;
        m_changed.notify_all();
    }
    // The time of event number `count`, waiting for it at most 2 s.
    bool WaitFor(int count, Clock::time_point& at)
    {
        std::unique_lock guard(m_lock);
        if (!m_changed.wait_for(guard, std::chrono::seconds(2), [&] { return m_count >= count; }))
            return false;
        at = m_last;
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
    Clock::time_point m_last;
};

// The main window: notes when each card ID arrives.
class PostWatch : public platform::ScopedFakeUi {
public:
    bool PostToMainWindow(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_CARD_ID)
            posts.Note();
        return true;
    }
    Arrivals posts;
};

// The peer: a raw reader of a pseudo-terminal's slave that notes each chunk with the end byte.
class RawReader {
public:
    RawReader(const std::string& path, uint8_t endByte) : m_endByte(endByte)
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
    Arrivals ends;

private:
    void Run()
    {
        while (m_running) {
            pollfd in {m_fd, POLLIN, 0};
            if (poll(&in, 1, 50) <= 0)
                continue;
            uint8_t chunk[256];
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n > 0 && std::find(chunk, chunk + n, m_endByte) != chunk + n)
                ends.Note();
        }
    }

    uint8_t m_endByte;
    int m_fd = -1;
    std::atomic<bool> m_running {true};
    std::thread m_thread;
};

constexpr int ReaderPort = 9;

// A simulated device behind COM9 and the main window's stand-in.
struct Rig {
    Rig()
    {
        ComPortPaths::Get().SetOverride([link = device.Link()](int port) {
            return port == ReaderPort ? CString(link) : CString();
        });
    }
    ~Rig() { ComPortPaths::Get().SetOverride(nullptr); }

    platform::TempDir dir;
    PtyPeer device {dir / "ttyReader"};
    PostWatch ui;
};

std::string TextLine(int card) { return std::to_string(10000000 + card) + "\r"; }
std::string CardFrame(int card) { return sim::CardReply(uint8_t(card), uint8_t(card >> 8), 0x5A, 0x11); }

// One iteration: send, wait for the arrival, the time between.
template <typename Send>
bool Measure(benchmark::State& state, Arrivals& arrivals, int count, Send send, std::vector<double>& us)
{
    const auto sent = Clock::now();
    send();
    Clock::time_point arrived;
    if (!arrivals.WaitFor(count, arrived)) {
        state.SkipWithError("nothing arrived");
        return false;
    }
    const std::chrono::duration<double> took = arrived - sent;
    state.SetIterationTime(took.count());
    us.push_back(took.count() * 1e6);
    return true;
}

void TextReaderOurs(benchmark::State& state)
{
    Rig rig;
    Leser reader;
    if (!reader.Open(ReaderPort, true) || reader.GetProtocol() != Leser::TextReader) {
        state.SkipWithError("text reader not opened");
        return;
    }
    std::vector<double> us;
    int cards = 0;
    for (auto _ : state) {
        const std::string line = TextLine(++cards);
        if (!Measure(state, rig.ui.posts, cards, [&] { rig.device.Send(line); }, us))
            break;
    }
    state.counters["median_us"] = Median(us);
}

// Sends what the reader under test gets, on a pseudo-terminal read without any reader code.
void RawPeer(benchmark::State& state, uint8_t endByte, std::string (*bytes)(int))
{
    platform::TempDir dir;
    PtyPeer device(dir / "ttyPeer");
    RawReader peer(device.Link(), endByte);
    std::vector<double> us;
    int count = 0;
    for (auto _ : state) {
        const std::string data = bytes(++count);
        if (!Measure(state, peer.ends, count, [&] { device.Send(data); }, us))
            break;
    }
    state.counters["median_us"] = Median(us);
}

void BinaryReaderOurs(benchmark::State& state)
{
    Rig rig;
    // The simulated reader answers each poll with the armed card once, noting when the reply
    // went out (in one write); no card otherwise.
    std::mutex lock;
    std::string armed;
    Clock::time_point replied;
    rig.device.SetResponder([&](std::string& pending) {
        for (;;) {
            const size_t probe = pending.find(sim::ProbeRequest);
            const size_t poll = pending.find(sim::PollRequest);
            if (probe == std::string::npos && poll == std::string::npos)
                return;
            if (probe < poll) {
                pending.erase(0, probe + sim::ProbeRequest.size());
                rig.device.Send(sim::Frame({0x00, 'I', 'D', 'T'}));
                continue;
            }
            pending.erase(0, poll + sim::PollRequest.size());
            std::lock_guard guard(lock);
            if (armed.empty()) {
                rig.device.Send(sim::Frame({0x01, 0x83}));
                continue;
            }
            replied = Clock::now();
            rig.device.Send(armed);
            armed.clear();
        }
    });
    Leser reader;
    if (!reader.Open(ReaderPort, true) || reader.GetProtocol() != Leser::BinaryReader) {
        state.SkipWithError("binary reader not detected");
        return;
    }
    std::vector<double> us, cardUs;
    int cards = 0;
    for (auto _ : state) {
        ++cards;
        const auto laid = Clock::now();
        {
            std::lock_guard guard(lock);
            armed = CardFrame(cards);
        }
        Clock::time_point posted;
        if (!rig.ui.posts.WaitFor(cards, posted)) {
            state.SkipWithError("no WM_CARD_ID");
            break;
        }
        std::chrono::duration<double> took;
        {
            std::lock_guard guard(lock);
            took = posted - replied;
        }
        state.SetIterationTime(took.count());
        us.push_back(took.count() * 1e6);
        cardUs.push_back(std::chrono::duration<double, std::micro>(posted - laid).count());
    }
    state.counters["median_us"] = Median(us);
    state.counters["card_to_post_median_us"] = Median(cardUs);
}

} // namespace

int main(int argc, char** argv)
{
    // The binary reader takes a poll interval (400 ms) per card: fewer rounds there.
    const struct {
        const char* name;
        void (*ours)(benchmark::State&);
        uint8_t endByte;
        std::string (*bytes)(int);
        int rounds;
    } readers[] = {
        {"card latency text reader", TextReaderOurs, '\r', TextLine, 2000},
        {"card latency binary reader", BinaryReaderOurs, 0xBB, CardFrame, 50},
    };
    for (const auto& r : readers) {
        benchmark::RegisterBenchmark((std::string(r.name) + " [ours]").c_str(), r.ours)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(r.rounds);
        benchmark::RegisterBenchmark((std::string(r.name) + " [peer]").c_str(), RawPeer, r.endByte, r.bytes)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(r.rounds);
    }
    return RunWithRatios(argc, argv);
}
