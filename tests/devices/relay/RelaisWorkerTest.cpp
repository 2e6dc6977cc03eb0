// The worker, the sender and the drivers together, on the real clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/http/HttpSettings.h"
#include "devices/serial/ComPortPaths.h"
#include "devices/relay/Relais.h"
#include "tests/devices/PortFixture.h"
#include "tests/support/SimulatorProcess.h"

namespace {

// Builds the string from numbers, since a string literal passed without its length would end at
// the first 0x00 byte.
std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string bytes;
    for (unsigned value : values)
        bytes += char(value);
    return bytes;
}

// The last byte is the exclusive-or of the three before it: mask 0x05 gives 01 00 05 04. The cast
// is needed because braces do not allow the narrowing from int to unsigned.
std::string BoardFrame(BYTE mask) { return Bytes({0x01, 0x00, mask, unsigned(mask ^ 0x01)}); }

struct RelaisWorkerTest : ::testing::Test {
    RelaisWorkerTest() { relais.SetComPort(PortFixture::Port); }

    PortFixture fixture;
    platform::ScopedFakeUi ui;
    // Declared last and so destroyed first: the controller's threads are gone before the port and
    // the fake user interface they use.
    Relais relais;
};

TEST_F(RelaisWorkerTest, BoardFollowsTheChannelsAndGoesAllOffAtTheStop)
{
    // Both channels start before the worker does, so its first send already carries bits 0 and 2
    // together, 0x05, and not two separate frames.
    ASSERT_TRUE(relais.StartChannel(0, 1));
    ASSERT_TRUE(relais.StartChannel(2, 60));
    ASSERT_TRUE(relais.StartWorker());
    const std::string bothOn = BoardFrame(0x05);
    ASSERT_TRUE(fixture.device.WaitReceived(bothOn, 2000));
    // The expected strings grow frame by frame. The exact comparison at the end then covers the
    // order as well as surplus frames, and channel 0 ends long before the 5 s repeat of the serial
    // board would add one.
    const std::string firstOff = bothOn + BoardFrame(0x04);
    ASSERT_TRUE(fixture.device.WaitReceived(firstOff, 3000)) << "channel 0 ends after its second";
    EXPECT_EQ(relais.GetChannel(0).state, RelaisItem::Off);

    // Channel 2 still has most of its 60 s left. Stopping clears it, which is why the mask is 0
    // and an all-off frame follows.
    relais.StopWorker();
    EXPECT_FALSE(relais.IsWorkerRunning());
    EXPECT_EQ(relais.GetRelayMask(), 0);
    const std::string allOff = firstOff + BoardFrame(0x00);
    EXPECT_TRUE(fixture.device.WaitReceived(allOff, 5000));
    EXPECT_EQ(fixture.device.Received(), allOff) << "one all-off send";
    EXPECT_EQ(relais.GetSendFault(), Relais::Fault::None);
}

// At start-up, before the worker runs: a board that a crashed run left with a channel on goes off,
// and a board that is not there yet gets the state when it answers.
TEST_F(RelaisWorkerTest, SwitchAllOffSendsTheAllOffStateWithoutTheWorker)
{
    relais.SwitchAllOff();
    EXPECT_TRUE(fixture.device.WaitReceived(BoardFrame(0x00), 2000));
    EXPECT_FALSE(relais.IsWorkerRunning());
    ASSERT_TRUE(relais.StartWorker());
    // Starting with no channel on sends nothing, so the second all-off frame comes from the stop.
    relais.StopWorker();
    EXPECT_TRUE(fixture.device.WaitReceived(BoardFrame(0x00) + BoardFrame(0x00), 1000));
    EXPECT_EQ(fixture.device.Received(), BoardFrame(0x00) + BoardFrame(0x00)) << "the worker's start sends nothing more";

    platform::TempDir folder;
    const std::string link = folder / "ttyRelay";
    ComPortPaths::Get().SetOverride([link](int port) { return port == PortFixture::Port ? CString(link) : CString(); });
    relais.SwitchAllOff();
    // The port's path leads nowhere until this object exists, so the all-off state has to stay
    // pending until a try succeeds.
    PtyPeer board(link);
    EXPECT_TRUE(board.WaitReceived(BoardFrame(0x00), 3000));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(RelaisWorkerTest, ChannelRelaysGetTheNamedChannelsOnChangesOnly)
{
    relais.SetDriverType(Relais::ChannelRelays);
    RelaisItem named;
    named.name = "Bank 1";
    relais.SetChannelSettings(0, named);
    named.name = "Bank 4";
    relais.SetChannelSettings(3, named);
    ASSERT_TRUE(relais.StartChannel(3, 60));
    ASSERT_TRUE(relais.StartWorker());
    // A command is 0xFF, the relay number counted from 1, and 1 or 0 for on or off. Channels 0 and
    // 3 have names, so relay 1 is told off and relay 4 on, while the unnamed channels get no
    // command.
    const std::string on = Bytes({0xFF, 0x01, 0x00, 0xFF, 0x04, 0x01});
    ASSERT_TRUE(fixture.device.WaitReceived(on, 2000));
    relais.StopWorker();
    // All off goes to every channel, also to those an earlier configuration may have left on.
    std::string off = on;
    for (unsigned relay = 1; relay <= 8; ++relay)
        off += Bytes({0xFF, relay, 0x00});
    EXPECT_TRUE(fixture.device.WaitReceived(off, 5000));
    EXPECT_EQ(fixture.device.Received(), off);
}

TEST_F(RelaisWorkerTest, AllOffIsSentAgainOnceTheBoardIsBack)
{
    platform::TempDir folder;
    const std::string link = folder / "ttyRelay";
    // The link is captured by value: the controller is a fixture member and outlives the locals of
    // this body, so its sender may still ask for the path after they are gone.
    ComPortPaths::Get().SetOverride([link](int port) { return port == PortFixture::Port ? CString(link) : CString(); });
    ui.uiThread = true;
    ASSERT_TRUE(relais.StartChannel(1, 60));

    // The worker was not started in this test; StopWorker sends the all-off state all the same.
    relais.StopWorker();
    EXPECT_EQ(relais.GetSendFault(), Relais::Fault::PortOpen);
    ASSERT_EQ(ui.boxes.size(), 1u) << "on the user interface's thread the missing port is shown";
    EXPECT_NE(ui.boxes[0].text.Find("COM Port nicht gefunden"), -1);

    PtyPeer board(link);
    ASSERT_TRUE(board.WaitReceived(BoardFrame(0x00), 3000));
    // The board can see the frame before the sender has recorded the success, so the fault is
    // polled and not read once.
    EXPECT_TRUE(Eventually([&] { return relais.GetSendFault() == Relais::Fault::None; }));
    EXPECT_EQ(ui.boxes.size(), 1u) << "the retries show nothing";
}

TEST_F(RelaisWorkerTest, FailingSendsShowNothingAndTheChannelsKeepTheirTime)
{
    ComPortPaths::Get().SetOverride([](int) { return CString("/nonexistent/ttyRelay"); });
    ASSERT_TRUE(relais.StartChannel(0, 1));
    ASSERT_TRUE(relais.StartWorker());
    EXPECT_TRUE(Eventually([&] { return relais.GetSendFault() == Relais::Fault::PortOpen; }));
    // The channel's second must pass although the sends keep failing, so moving the channels on
    // may not depend on the result of a send.
    EXPECT_TRUE(Eventually([&] { return relais.GetChannel(0).state == RelaisItem::Off; }, 3000));
    EXPECT_TRUE(ui.boxes.empty());
}

struct SlowWebRelayTest : ::testing::Test {
    // The HTTP settings are global. Restoring them here also covers a test that an ASSERT ends
    // early.
    ~SlowWebRelayTest() override { SetHttpSettings(HttpSettings()); }
    platform::ScopedFakeUi ui;
    SimulatorProcess server;
    Relais relais;
};

TEST_F(SlowWebRelayTest, RelayThatHangsDoesNotHoldTheChannels)
{
    ASSERT_TRUE(server.Start("web_relay.py", {"--silent"}));
    HttpSettings settings;
    // Chosen together with the 2400 ms limit below: if the worker waited for the relay's answer,
    // channel 4 could not go off before the 2500 ms were over and the check would fail.
    settings.receiveTimeoutMs = 2500;
    SetHttpSettings(settings);
    relais.SetDriverType(Relais::WebRelay);
    relais.SetWebRelayAddress(CString("127.0.0.1:") + std::to_string(server.Port()).c_str());
    ASSERT_TRUE(relais.StartChannel(4, 1));
    ASSERT_TRUE(relais.StartWorker());

    EXPECT_TRUE(Eventually([&] { return relais.GetChannel(4).state == RelaisItem::Off; }, 2400));
    EXPECT_EQ(relais.GetSendFault(), Relais::Fault::None) << "the first send still waits for its answer";

    relais.StopWorker();
    // Read without polling, so StopWorker must not return before a send has ended with the
    // time-out.
    EXPECT_EQ(relais.GetSendFault(), Relais::Fault::NoAnswer);
}

} // namespace
