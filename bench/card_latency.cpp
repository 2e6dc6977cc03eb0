// Time from the last byte of a card's line (text reader) or reply frame (binary reader) on a
// pseudo-terminal to WM_CARD_ID at the main window. The peer is a bare poll()/read() loop on a
// second pseudo-terminal that waits for the same bytes at the same pace: the least any reader can
// take. Text lines come back to back; the binary reader's card comes in the reply to a poll, one
// every 400 ms, so its peer polls the same simulated device at the same interval from a thread of
// its own.
// Counters: median_us; for the binary reader also card_to_post_median_us, from the card being
// laid on the reader, which the 400 ms poll interval bounds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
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

// How the peer splits what it reads: the length of the complete line or frame at the start of
// `bytes` (0 while it is incomplete), and whether it carries a card.
using Framing = size_t (*)(const std::string& bytes, bool& card);

size_t TextLineFraming(const std::string& bytes, bool& card)
{
    const size_t end = bytes.find('\r');
    card = true;
    return end == std::string::npos ? 0 : end + 1;
}

// AA 00 L data(L) check BB; a card's reply has status 0 as its first data byte.
size_t ReplyFraming(const std::string& bytes, bool& card)
{
    if (bytes.size() < 4 || bytes.size() < size_t(uint8_t(bytes[2])) + 5)
        return 0;
    card = bytes[3] == 0;
    return size_t(uint8_t(bytes[2])) + 5;
}

// The peer: a raw reader of a pseudo-terminal's slave that notes each line or frame with a card.
class RawReader {
public:
    RawReader(const std::string& path, Framing framing) : m_framing(framing)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios line {};
        tcgetattr(m_fd, &line);
        cfmakeraw(&line);
        tcsetattr(m_fd, TCSANOW, &line);
        m_stop = eventfd(0, EFD_CLOEXEC);
        m_thread = std::thread([this] { Run(); });
    }
    ~RawReader()
    {
        const uint64_t one = 1;
        if (::write(m_stop, &one, sizeof one) != sizeof one)
            std::abort(); // an eventfd takes one write; the thread would never end
        m_thread.join();
        ::close(m_stop);
        ::close(m_fd);
    }
    bool Write(const std::string& bytes) { return ::write(m_fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    Arrivals ends;

private:
    void Run()
    {
        // Sleeps until bytes come, as the port's reader thread does: a timer waking it between
        // cards would keep it readier than ours.
        for (;;) {
            pollfd in[2] = {{m_fd, POLLIN, 0}, {m_stop, POLLIN, 0}};
            if (poll(in, 2, -1) <= 0)
                continue;
            if (in[1].revents)
                return;
            char chunk[256];
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            m_bytes.append(chunk, size_t(n));
            bool card = false;
            while (const size_t length = m_framing(m_bytes, card)) {
                m_bytes.erase(0, length);
                if (card)
                    ends.Note();
            }
        }
    }

    Framing m_framing;
    std::string m_bytes;
    int m_fd = -1;
    int m_stop = -1;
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

// Sends the text reader's lines, back to back as ours gets them, to a bare reader.
void TextRawPeer(benchmark::State& state)
{
    platform::TempDir dir;
    PtyPeer device(dir / "ttyPeer");
    RawReader peer(device.Link(), TextLineFraming);
    std::vector<double> us;
    int count = 0;
    for (auto _ : state) {
        const std::string data = TextLine(++count);
        if (!Measure(state, peer.ends, count, [&] { device.Send(data); }, us))
            break;
    }
    state.counters["median_us"] = Median(us);
}

// The simulated binary reader: answers the probe, and each poll with the armed card once (noting
// when that reply went out, in one write), with the no-card reply otherwise.
class PolledDevice {
public:
    explicit PolledDevice(PtyPeer& device) : m_device(device)
    {
        device.SetResponder([this](std::string& pending) { Respond(pending); });
    }
    ~PolledDevice() { m_device.SetResponder(nullptr); }

    void Arm(std::string reply)
    {
        std::lock_guard guard(m_lock);
        m_armed = std::move(reply);
    }
    Clock::time_point Replied()
    {
        std::lock_guard guard(m_lock);
        return m_replied;
    }

private:
    void Respond(std::string& pending)
    {
        for (;;) {
            const size_t probe = pending.find(sim::ProbeRequest);
            const size_t poll = pending.find(sim::PollRequest);
            if (probe == std::string::npos && poll == std::string::npos)
                return;
            if (probe < poll) {
                pending.erase(0, probe + sim::ProbeRequest.size());
                m_device.Send(sim::Frame({0x00, 'I', 'D', 'T'}));
                continue;
            }
            pending.erase(0, poll + sim::PollRequest.size());
            std::lock_guard guard(m_lock);
            if (m_armed.empty()) {
                m_device.Send(sim::Frame({0x01, 0x83}));
                continue;
            }
            m_replied = Clock::now();
            m_device.Send(m_armed);
            m_armed.clear();
        }
    }

    PtyPeer& m_device;
    std::mutex m_lock;
    std::string m_armed;
    Clock::time_point m_replied;
};

// One card per iteration: armed, polled for, the time from its reply's write to its arrival.
void MeasureCards(benchmark::State& state, PolledDevice& device, Arrivals& arrivals)
{
    std::vector<double> us, cardUs;
    int cards = 0;
    for (auto _ : state) {
        ++cards;
        const auto laid = Clock::now();
        device.Arm(CardFrame(cards));
        Clock::time_point arrived;
        if (!arrivals.WaitFor(cards, arrived)) {
            state.SkipWithError("no card arrived");
            break;
        }
        const std::chrono::duration<double> took = arrived - device.Replied();
        state.SetIterationTime(took.count());
        us.push_back(took.count() * 1e6);
        cardUs.push_back(std::chrono::duration<double, std::micro>(arrived - laid).count());
    }
    state.counters["median_us"] = Median(us);
    state.counters["card_to_post_median_us"] = Median(cardUs);
}

void BinaryReaderOurs(benchmark::State& state)
{
    Rig rig;
    PolledDevice device(rig.device);
    Leser reader;
    if (!reader.Open(ReaderPort, true) || reader.GetProtocol() != Leser::BinaryReader) {
        state.SkipWithError("binary reader not detected");
        return;
    }
    MeasureCards(state, device, rig.ui.posts);
}

// The peer of the binary reader: the same device polled at the same interval, one thread writing
// the polls and a bare poll()/read() loop noting each reply that carries a card. Between two
// cards both sides idle the same way, which a comparison against a reader fed back to back would
// not show: a thread woken after a long sleep is slower to run than one woken moments after
// its last wake-up.
void BinaryRawPeer(benchmark::State& state)
{
    platform::TempDir dir;
    PtyPeer device(dir / "ttyPeer");
    PolledDevice reader(device);
    RawReader peer(device.Link(), ReplyFraming);
    std::atomic<bool> polling {true};
    std::thread poller([&] {
        auto next = Clock::now();
        while (polling) {
            peer.Write(sim::PollRequest);
            next += std::chrono::milliseconds(Leser::PollIntervalMs);
            std::this_thread::sleep_until(next);
        }
    });
    MeasureCards(state, reader, peer.ends);
    polling = false;
    poller.join();
}

} // namespace

int main(int argc, char** argv)
{
    // The binary reader takes a poll interval (400 ms) per card: fewer rounds there.
    const struct {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*peer)(benchmark::State&);
        int rounds;
    } readers[] = {
        {"card latency text reader", TextReaderOurs, TextRawPeer, 2000},
        {"card latency binary reader", BinaryReaderOurs, BinaryRawPeer, 50},
    };
    for (const auto& r : readers) {
        benchmark::RegisterBenchmark((std::string(r.name) + " [ours]").c_str(), r.ours)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(r.rounds);
        benchmark::RegisterBenchmark((std::string(r.name) + " [peer]").c_str(), r.peer)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(r.rounds);
    }
    return RunWithRatios(argc, argv);
}
