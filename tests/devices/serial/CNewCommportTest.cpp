/*
 * Checks the receive ring alone and then the serial port class against the fixture's simulated
 * device. A reader thread puts incoming bytes into the ring, from which ReadByte takes them, while
 * GetCount and WaitForData leave them there; Write goes the other way. The port tests run in real
 * time and therefore mostly poll with a time limit. They cover raw transfer, waiting, reopening,
 * error messages, and a device that is unplugged and comes back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "devices/serial/CNewCommport.h"
#include "devices/serial/ReceiveRing.h"
#include "tests/devices/PortFixture.h"

namespace {

using namespace std::chrono;

class CountingPort : public CNewCommport {
public:
    // The reader thread calls OnReceive: the port closes before this part goes, as every
    // device's destructor does.
    ~CountingPort() override { Close(); }
    void OnReceive() override { ++received; }
    void OnDeviceReturned() override { ++returned; }
    // The counters are atomic because the reader thread raises them while the test thread reads
    // them.
    std::atomic<int> received {0};
    std::atomic<int> returned {0};
};

std::string Drain(CNewCommport& port)
{
    std::string bytes;
    // The byte has to stay an int until after the test: -1 means the ring is empty, while 0x00 and
    // 0xFF arrive as 0 and 255 and are data.
    for (int c = port.ReadByte(); c >= 0; c = port.ReadByte())
        bytes += char(c);
    return bytes;
}

long ElapsedMs(steady_clock::time_point since)
{
    return long(duration_cast<milliseconds>(steady_clock::now() - since).count());
}

} // namespace

TEST(ReceiveRing, HoldsAtMost1023BytesInOrderAcrossTheWrap)
{
    ReceiveRing ring;
    EXPECT_EQ(ring.ReadByte(), -1);
    uint8_t bytes[700];
    for (int i = 0; i < 700; ++i)
        bytes[i] = uint8_t(i);
    EXPECT_EQ(ring.Append(bytes, 700), 700u);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(ring.ReadByte(), i % 256);
    // 100 unread; the next 700 wrap past the end of the buffer, then the ring is full.
    EXPECT_EQ(ring.Append(bytes, 700), 700u);
    // With 100 + 700 = 800 bytes unread, 1023 - 800 = 223 still fit. Append takes these, drops the
    // rest and returns the number taken.
    EXPECT_EQ(ring.Append(bytes, 700), 223u);
    EXPECT_EQ(ring.Count(), 1023);
    // Contains only looks for the value, so the count is the same before and after.
    EXPECT_TRUE(ring.Contains(222));
    EXPECT_EQ(ring.Count(), 1023);
    // The bytes come back in the order they were appended: the last 100 of the first block, the
    // whole second block, then the 223 that still fitted.
    for (int i = 600; i < 700; ++i)
        ASSERT_EQ(ring.ReadByte(), i % 256);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(ring.ReadByte(), i % 256);
    for (int i = 0; i < 223; ++i)
        ASSERT_EQ(ring.ReadByte(), i);
    EXPECT_EQ(ring.ReadByte(), -1);
    // The buffer has held zeros before, but bytes already read must no longer be found.
    EXPECT_FALSE(ring.Contains(0));
}

TEST(CNewCommport, PassesEveryByteUnchangedBothWays)
{
    PortFixture fixture;
    CountingPort port;
    ASSERT_TRUE(port.Open(PortFixture::Port, true));
    EXPECT_TRUE(port.IsReaderRunning());
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // CR, LF, XON/XOFF, NUL, 0x7F and 0xFF must arrive as sent: raw mode, no flow control.
    ASSERT_TRUE(fixture.device.Send(all + "\r\n\x11\x13"));
    // The 256 values plus the four extra bytes make 260. With 0 as the last argument no end byte
    // is looked for and the count alone decides.
    ASSERT_TRUE(port.WaitForData(260, 2000, 0));
    EXPECT_EQ(Drain(port), all + "\r\n\x11\x13");
    ASSERT_TRUE(fixture.device.Send(std::string(1, char(0))));
    // OnReceive runs on the reader thread some time after the byte was sent, so the counter is
    // polled.
    EXPECT_TRUE(Eventually([&] { return port.received > 0; }));

    // The length is given explicitly because the text contains a NUL, at which the string would
    // otherwise end.
    const std::string out("AB\n\r\x11\x00\xFF", 7);
    ASSERT_TRUE(port.Write(out.data(), int(out.size())));
    EXPECT_TRUE(fixture.device.WaitReceived(out, 2000));
    EXPECT_EQ(fixture.device.Received(), out);
}

TEST(CNewCommport, WaitForDataLooksAtUnreadBytesWithoutTakingThem)
{
    PortFixture fixture;
    CountingPort port;
    ASSERT_TRUE(port.Open(PortFixture::Port, true));
    EXPECT_TRUE(port.WaitForData(0, 1000, 0)); // a count of 0 is there at once

    auto start = steady_clock::now();
    // With an end byte given, a count of 0 no longer succeeds at once; the call waits its full
    // time. The check for 140 instead of 150 ms leaves room for timer tolerance.
    EXPECT_FALSE(port.WaitForData(0, 150, 0xBB));
    EXPECT_GE(ElapsedMs(start), 140);

    ASSERT_TRUE(fixture.device.Send("\xBB\x01\x02"));
    EXPECT_TRUE(port.WaitForData(0, 1000, 0xBB)); // the end byte need not be the last one
    EXPECT_TRUE(port.WaitForData(3, 1000, 0));
    EXPECT_FALSE(port.WaitForData(4, 100, 0));
    // None of the waits above has consumed anything, so all three bytes are still unread.
    EXPECT_EQ(port.GetCount(), 3);

    // Bytes that come during a wait are the waiter's: OnReceive stays silent.
    const int before = port.received;
    // The delay lets the wait below begin first, so that the byte arrives while someone is waiting
    // for it.
    std::thread late([&] {
        std::this_thread::sleep_for(milliseconds(50));
        fixture.device.Send("\x0D");
    });
    // An EXPECT and not an ASSERT: returning here with the thread not yet joined would terminate
    // the whole test program.
    EXPECT_TRUE(port.WaitForData(0, 2000, 0x0D));
    late.join();
    EXPECT_EQ(port.received.load(), before);
}

TEST(CNewCommport, ReopenStartsWithAnEmptyRing)
{
    PortFixture fixture;
    CountingPort port;
    ASSERT_TRUE(port.Open(PortFixture::Port, true));
    ASSERT_TRUE(fixture.device.Send("old"));
    ASSERT_TRUE(port.WaitForData(3, 2000, 0));
    // Opens the port again without a Close in between. The three unread bytes of "old" must be
    // gone, or they would come out ahead of "new".
    ASSERT_TRUE(port.Open(PortFixture::Port, true));
    EXPECT_EQ(port.GetCount(), 0);
    ASSERT_TRUE(fixture.device.Send("new"));
    ASSERT_TRUE(port.WaitForData(3, 2000, 0));
    EXPECT_EQ(Drain(port), "new");

    const auto start = steady_clock::now();
    port.Close();
    // Close also has to end the reader thread, and this limit shows that it does not sit out a
    // long wait for data.
    EXPECT_LT(ElapsedMs(start), 500);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.IsReaderRunning());
    EXPECT_FALSE(port.Write("x", 1));
    port.Close(); // harmless when closed
}

TEST(CNewCommport, FailedOpenShowsWhyUnlessQuiet)
{
    PortFixture fixture;
    CardIdRecorder ui;
    std::ofstream(fixture.dir / "plainFile").put('x');
    ComPortPaths::Get().SetOverride([&](int port) {
        // Port 1 leads to the simulated device, port 2 to an ordinary file, and port 3 to a path
        // that does not exist, one for each kind of failure below.
        return CString(port == 1 ? fixture.device.Link() : port == 2 ? fixture.dir / "plainFile" : fixture.dir / "gone");
    });
    CountingPort owner;
    // Keeps port 1 open during the whole loop, so a second object that tries it finds it taken.
    ASSERT_TRUE(owner.Open(1, true));

    // The texts hold umlauts as single bytes. The literals are split after \xf6 because a hex
    // escape takes in all hex digits that follow, and the "ff" of "ffnet" would become part of it.
    const struct {
        int port;
        const char* text;
    } cases[] = {
        {3, "Der gew\xe4hlte COM-Port wurde nicht gefunden."},
        {1, "Wahrscheinlich ist der Port bereits durch ein anderes Programm ge\xf6" "ffnet."}, // even as root
        {2, "COM-Port 2 konnte nicht ge\xf6" "ffnet werden.<br>Fehlercode: 25"},               // not a terminal
    };
    for (const auto& c : cases) {
        CountingPort port;
        // The second argument asks for a quiet open: this failure may leave no box, while the same
        // failure with false has to show exactly one.
        EXPECT_FALSE(port.Open(c.port, true));
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_FALSE(port.Open(c.port, false));
        EXPECT_FALSE(port.IsOpen());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_GE(ui.boxes[0].text.Find(c.text), 0) << ui.boxes[0].text.GetString();
        EXPECT_EQ(ui.boxes[0].style, MB_ICONEXCLAMATION);
        EXPECT_EQ(ui.boxes[0].autoCloseSeconds, 0);
        ui.boxes.clear();
    }
    owner.Close();
    CountingPort next;
    // Closing the owner must free the port again for another object.
    EXPECT_TRUE(next.Open(1, true));
}

TEST(CNewCommport, UnpluggedDeviceIsOpenedAgainWhenItIsBack)
{
    PortFixture fixture;
    CountingPort port;
    ASSERT_TRUE(port.Open(PortFixture::Port, true));
    fixture.device.Unplug();
    ASSERT_TRUE(Eventually([&] { return !port.IsDevicePresent(); }));
    // An absent device does not close the port: IsOpen stays true while Write fails, and the port
    // goes on looking for the device.
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(port.Write("x", 1));

    fixture.device.Plug();
    ASSERT_TRUE(Eventually([&] { return port.returned == 1; }));
    // A reopened line could come back with default terminal settings. These bytes would show it:
    // 0x11 would be swallowed by flow control and CR turned into LF.
    ASSERT_TRUE(fixture.device.Send("\x11\r\n"));
    ASSERT_TRUE(port.WaitForData(3, 2000, 0));
    EXPECT_EQ(Drain(port), "\x11\r\n"); // the line is raw again
    EXPECT_TRUE(port.Write("ok", 2));
    EXPECT_TRUE(fixture.device.WaitReceived("ok", 2000));

    // Close does not wait for a device that is still away.
    fixture.device.Unplug();
    // Waits until the port has noticed the loss, so that Close is called while the device is known
    // to be away.
    ASSERT_TRUE(Eventually([&] { return !port.IsDevicePresent(); }));
    const auto start = steady_clock::now();
    port.Close();
    EXPECT_LT(ElapsedMs(start), 500);
}
