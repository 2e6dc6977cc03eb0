#include <gtest/gtest.h>

#include "devices/serial/Leser.h"
#include "platform/Clock.h"
#include "tests/devices/PortFixture.h"
#include "tests/devices/SimulatedReaders.h"

namespace {

using Ids = std::vector<std::string>;

// Time stands still until the test moves it; counts its readers, so that a test knows when the
// line decoder has looked at what was sent.
class TestClock final : public platform::Clock {
public:
    ULONGLONG NowMs() override
    {
        ++m_reads;
        return m_now;
    }
    void SleepMs(DWORD ms) override { m_now += ms; }
    void Advance(ULONGLONG ms) { m_now += ms; }
    unsigned long Reads() const { return m_reads; }

private:
    std::atomic<ULONGLONG> m_now {1000000};
    std::atomic<unsigned long> m_reads {0};
};

// A card reader on a simulated device, with the main window's stand-in and the test's clock
// (for the 2000 ms repeat window and the gap of a broken line).
struct ReaderTest : ::testing::Test {
    ReaderTest() { SetLastCardId(""); }

    // Puts the next card's line far enough after the last one that it counts as a new card.
    void NextCard() { clock.Advance(Leser::RepeatWindowMs + 1); }

    // Opens the reader on the simulated device and checks what the probe found.
    void OpenAs(Leser::Protocol protocol)
    {
        ASSERT_TRUE(reader.Open(PortFixture::Port, true));
        ASSERT_EQ(reader.GetProtocol(), protocol);
    }

    // Sends bytes of a text reader and waits until the line decoder has taken them in.
    void SendLine(const std::string& bytes, int pauseMs = 0)
    {
        const unsigned long reads = clock.Reads();
        ASSERT_TRUE(fixture.device.Send(bytes, pauseMs));
        ASSERT_TRUE(Eventually([&] { return clock.Reads() > reads; }));
    }

    TestClock clock;
    platform::ScopedClock installedClock {clock};
    PortFixture fixture;
    CardIdRecorder ui;
    Leser reader;
};

using TextReaderTest = ReaderTest;
using BinaryReaderTest = ReaderTest;

} // namespace

TEST(ReverseBitsInHexBytes, MirrorsTheBitsOfEachByte)
{
    const struct {
        const char* hex;
        const char* mirrored;
    } cases[] = {
        {"12", "48"},     {"A0", "05"},         {"12A0", "4805"}, {"a0b1", "058d"}, {"0F", "F0"},
        {"123", "123"},   {"", ""},             {"1G34", "1G2C"}, {"=1", "=1"},     {"FFFF", "FFFF"},
        {"80", "01"},     {"0123456789ABCDEF", "80C4A2E691D5B3F7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReverseBitsInHexBytes(c.hex), c.mirrored) << c.hex;
}

TEST(CardIdNumber, IsTheLeadingDecimalValue)
{
    EXPECT_EQ(CardIdNumber("12345678"), 12345678);
    EXPECT_EQ(CardIdNumber("0A1B2C3D"), 0);
    EXPECT_EQ(CardIdNumber("4805"), 4805);
    EXPECT_EQ(CardIdNumber("QRabc"), 0);
    EXPECT_EQ(CardIdNumber(""), 0);
}

TEST_F(TextReaderTest, LinesBecomeCardIds)
{
    ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::TextReader));
    // The silent reader was asked to speak text after the probe.
    EXPECT_TRUE(fixture.device.WaitReceived(sim::ProbeRequest + "x\r\n", 5000));

    const struct {
        const char* line;
        const char* id; // nullptr: nothing is posted
    } cases[] = {
        {"12A0\r", "12A0"},
        {"U12A0\r", "4805"},           // mirrored bits
        {"u123\r", "123"},             // odd digit count: not mirrored
        {"qr:ABC\r", "qr:ABC"},        // an app code is the whole line
        {"=X1234\r", "234"},           // "=" and the digit after it go
        {"=\r", nullptr},               // nothing is left of the ID
        {"=X\r", nullptr},
        {"=1\r", nullptr},
        {"\n12345678\r", "12345678"},  // line feeds are dropped
        {"FFFFFFFF\r", nullptr},
        {"00000000\r", nullptr},
        {"ffffffff\r", "ffffffff"},    // the filter is exact
        {"\x01\x80zz-+\r", nullptr},   // no ID digits
        {"\r", nullptr},
    };
    for (const auto& c : cases) {
        NextCard();
        ui.Forget();
        ASSERT_TRUE(fixture.device.Send(c.line));
        NextCard();
        ASSERT_TRUE(fixture.device.Send("77\r")); // a marker: everything before it is decoded
        ASSERT_TRUE(ui.WaitForIds(c.id ? 2 : 1)) << c.line;
        EXPECT_EQ(ui.Ids(), c.id ? Ids({c.id, "77"}) : Ids({"77"})) << c.line;
    }
    auto posted = ui.Locked();
    ASSERT_FALSE(ui.posted.empty());
    EXPECT_EQ(ui.posted.back().message, WM_CARD_ID);
    EXPECT_EQ(ui.posted.back().wParam, WPARAM(PortFixture::Port));
    EXPECT_EQ(ui.posted.back().lParam, 77);
}

TEST_F(TextReaderTest, SameCardWithin2000MsIsReportedOnce)
{
    sim::AnswerProbeWithText(fixture.device);
    ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::TextReader));

    SendLine("ab12\r");
    clock.Advance(1999);
    SendLine("AB12\r"); // the same card, whatever the case
    clock.Advance(1999);
    SendLine("FFFFFFFF\r");
    SendLine("FFFFFFFF\r"); // examined once, never posted
    clock.Advance(2001);
    SendLine("AB12\r");
    ASSERT_TRUE(ui.WaitForIds(2));
    EXPECT_EQ(ui.Ids(), Ids({"ab12", "AB12"}));
    EXPECT_EQ(GetLastCardId(), "AB12");
}

TEST_F(TextReaderTest, BrokenLinesPostNoWrongId)
{
    ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::TextReader));

    // Two cards in one burst: both are reported at once.
    ASSERT_TRUE(fixture.device.Send("1111\r2222\r"));
    ASSERT_TRUE(ui.WaitForIds(2));

    // A line split over many reads is one line.
    ASSERT_TRUE(fixture.device.Send("3A3B3C\r", 3));
    ASSERT_TRUE(ui.WaitForIds(3));

    // A line that never gets its CR does not run into the next card's line...
    SendLine("12AB");
    clock.Advance(Leser::LineGapMs + 1);
    ASSERT_TRUE(fixture.device.Send("34CD\r"));
    ASSERT_TRUE(ui.WaitForIds(4));
    // ...and neither does garbage.
    SendLine(std::string("\x00\xFF\xAA\x13 7", 6));
    clock.Advance(Leser::LineGapMs + 1);
    ASSERT_TRUE(fixture.device.Send("5E5F\r"));
    ASSERT_TRUE(ui.WaitForIds(5));
    // ...nor a line cut off by closing the port.
    SendLine("99");
    reader.Close();
    ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::TextReader));
    clock.Advance(Leser::LineGapMs + 1);
    ASSERT_TRUE(fixture.device.Send("6A6B\r"));
    ASSERT_TRUE(ui.WaitForIds(6));
    EXPECT_EQ(ui.Ids(), Ids({"1111", "2222", "3A3B3C", "34CD", "5E5F", "6A6B"}));
}

TEST_F(BinaryReaderTest, PolledCardIsReportedOncePerVisit)
{
    sim::BinaryReader device(fixture.device);
    ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::BinaryReader));
    EXPECT_TRUE(reader.IsPollRunning());
    EXPECT_TRUE(reader.GetNotify());  // replies are decoded on the port's reader thread

    device.PutCard(0x11, 0x22, 0x33, 0x44);
    ASSERT_TRUE(ui.WaitForIds(1));
    EXPECT_EQ(GetLastCardId(), "44332211");
    {
        auto posted = ui.Locked();
        EXPECT_EQ(ui.posted[0].wParam, WPARAM(PortFixture::Port));
        EXPECT_EQ(ui.posted[0].lParam, 44332211);
    }
    // Left on the reader: polled again and again, reported once.
    ASSERT_TRUE(device.WaitForPolls(3));

    // Taken away and back before 2000 ms have passed: the same visit.
    device.RemoveCard();
    ASSERT_TRUE(device.WaitForPolls(2));
    clock.Advance(1500);
    device.PutCard(0x11, 0x22, 0x33, 0x44);
    ASSERT_TRUE(device.WaitForPolls(2));
    EXPECT_EQ(ui.Ids().size(), 1u);

    // Away for longer: a new visit.
    device.RemoveCard();
    ASSERT_TRUE(device.WaitForPolls(2));
    clock.Advance(2001);
    device.PutCard(0x11, 0x22, 0x33, 0x44);
    ASSERT_TRUE(ui.WaitForIds(2));

    // A second card is reported at once; the invalid IDs never are.
    device.SetReply(sim::CardReply(0xFF, 0xFF, 0xFF, 0xFF));
    ASSERT_TRUE(device.WaitForPolls(2));
    device.SetReply(sim::CardReply(0, 0, 0, 0));
    ASSERT_TRUE(device.WaitForPolls(2));
    device.PutCard(0x0D, 0x0C, 0x0B, 0x0A);
    ASSERT_TRUE(ui.WaitForIds(3));
    EXPECT_EQ(ui.Ids(), Ids({"44332211", "44332211", "0A0B0C0D"}));
}

TEST_F(BinaryReaderTest, BadRepliesPostNoWrongId)
{
    sim::BinaryReader device(fixture.device);
    ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::BinaryReader));

    const std::string card = sim::CardReply(0x01, 0x02, 0x03, 0x04);
    const struct {
        const char* what;
        std::string reply;
        int pauseMs;
        bool isCard;
    } cases[] = {
        {"garbage", std::string("\x13\xAA\x05\xBB\x00\x42", 6), 0, false},
        {"a false start", std::string("\xAA\x00\x06\x00", 4) + card, 0, false},
        {"frame cut in half", card.substr(0, 6), 0, false},
        {"no end byte", card.substr(0, card.size() - 1), 0, false},
        {"start byte missing", card.substr(1), 0, false},
        {"too short", sim::Frame({0x00, 0x00, 0x09, 0x08, 0x07}), 0, false},
        {"status not 0", sim::Frame({0x02, 0x00, 0x09, 0x08, 0x07, 0x06}), 0, false},
        {"garbage before the frame", std::string("\x00\x13\xFE", 3) + card, 0, true},
        {"frame split over many reads", card, 15, true},
    };
    uint8_t marker = 0;
    for (const auto& c : cases) {
        ui.Forget();
        device.SetReply(c.reply, c.pauseMs);
        ASSERT_TRUE(device.WaitForPolls(2)) << c.what;
        // Then a card not seen before, to show that everything before it is decoded.
        device.PutCard(++marker, 0x0B, 0x0C, 0x0D);
        const std::string markerId = "0D0C0B0" + std::to_string(marker);
        ASSERT_TRUE(ui.WaitForIds(c.isCard ? 2 : 1)) << c.what;
        EXPECT_EQ(ui.Ids(), c.isCard ? Ids({"04030201", markerId}) : Ids({markerId})) << c.what;
    }
}

TEST_F(BinaryReaderTest, UnpluggedReaderIsFoundAgain)
{
    {
        sim::BinaryReader device(fixture.device);
        ASSERT_NO_FATAL_FAILURE(OpenAs(Leser::BinaryReader));
        device.PutCard(0x01, 0x00, 0x00, 0x00);
        ASSERT_TRUE(ui.WaitForIds(1));
        fixture.device.Unplug();
    }
    // A text reader is plugged in its place behind the same name.
    fixture.device.Plug();
    ASSERT_TRUE(Eventually([&] { return reader.GetProtocol() == Leser::TextReader && reader.GetNotify(); }, 5000));
    ASSERT_TRUE(fixture.device.Send("5566\r"));
    ASSERT_TRUE(ui.WaitForIds(2));

    // And a binary one again.
    fixture.device.Unplug();
    sim::BinaryReader device(fixture.device);
    fixture.device.Plug();
    ASSERT_TRUE(Eventually([&] { return reader.GetProtocol() == Leser::BinaryReader; }, 5000));
    NextCard();
    device.PutCard(0x01, 0x00, 0x00, 0x00);
    ASSERT_TRUE(ui.WaitForIds(3));
    EXPECT_EQ(ui.Ids(), Ids({"00000001", "5566", "00000001"}));
}

TEST_F(BinaryReaderTest, CloseStopsPollingAtOnce)
{
    sim::BinaryReader device(fixture.device);
    ASSERT_TRUE(reader.Open(PortFixture::Port, true));
    ASSERT_TRUE(reader.IsPollRunning());
    const auto start = std::chrono::steady_clock::now();
    reader.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_FALSE(reader.IsPollRunning());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.DetectProtocol(), -1);
    const int polls = device.Polls();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(device.Polls(), polls);
}

TEST(GetCardReader, IsOneReaderForTheProcess)
{
    EXPECT_EQ(&GetCardReader(), &GetCardReader());
    EXPECT_FALSE(GetCardReader().IsOpen());
    EXPECT_EQ(GetCardReader().GetBaudRate(), 9600);
}
