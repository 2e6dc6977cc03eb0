#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "data/http/HttpSettings.h"
#include "devices/relay/Relais.h"
#include "devices/relay/WebRelay.h"
#include "tests/devices/PortFixture.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/support/TestCertificates.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Appending byte by byte keeps zeros in the string, which a plain literal would end at.
std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string bytes;
    for (unsigned value : values)
        bytes += char(value);
    return bytes;
}

// The relay object is declared last and so is destroyed first, while the simulated port still
// exists.
struct SerialDriverTest : ::testing::Test {
    PortFixture fixture;
    Relais relais;
};

TEST_F(SerialDriverTest, BoardGetsTheMaskWithItsCheckByte)
{
    // The last byte is the exclusive or of the three before it: 01, 00 and 05 give 04, and 01, 00
    // and FF give FE.
    const struct {
        BYTE mask;
        std::string frame;
    } cases[] = {
        {0x05, Bytes({0x01, 0x00, 0x05, 0x04})},
        {0x00, Bytes({0x01, 0x00, 0x00, 0x01})},
        {0xFF, Bytes({0x01, 0x00, 0xFF, 0xFE})},
        {0x80, Bytes({0x01, 0x00, 0x80, 0x81})},
    };
    // The device keeps everything it has received, so the expected bytes grow with each send.
    std::string expected;
    for (const auto& c : cases) {
        EXPECT_TRUE(relais.SendSerialBoard(PortFixture::Port, c.mask));
        EXPECT_FALSE(relais.IsOpen()) << "the port is closed after every send";
        expected += c.frame;
        EXPECT_TRUE(fixture.device.WaitReceived(expected, 2000));
    }
    // Waiting ends once the expected bytes are there, while this comparison also covers extra
    // ones.
    EXPECT_EQ(fixture.device.Received(), expected);
}

TEST_F(SerialDriverTest, ChannelRelaysGetOneFrameForEachNamedChannel)
{
    // Channels 0 and 3 have names, 3 is on, 5 is on without a name.
    EXPECT_TRUE(relais.SendChannelRelays(PortFixture::Port, 0x28, 0x09));
    // A frame is FF, the relay number counted from 1, and the state. Channel 0 becomes relay 1 off
    // and channel 3 becomes relay 4 on. Channel 5 gets no frame although its bit is set.
    const std::string expected = Bytes({0xFF, 0x01, 0x00, 0xFF, 0x04, 0x01});
    ASSERT_TRUE(fixture.device.WaitReceived(expected, 2000));
    EXPECT_EQ(fixture.device.Received(), expected);

    EXPECT_TRUE(relais.SendChannelRelays(PortFixture::Port, 0xFF, 0x00)) << "no named channel: nothing to write";
}

TEST_F(SerialDriverTest, ChannelRelaysGoAllOffOnEveryChannelNamedOrNot)
{
    // A mask of 0 ignores the names, so a relay whose channel has no name is switched off too.
    EXPECT_TRUE(relais.SendChannelRelays(PortFixture::Port, 0x00, 0x09));
    std::string expected;
    for (unsigned relay = 1; relay <= 8; ++relay)
        expected += Bytes({0xFF, relay, 0x00});
    ASSERT_TRUE(fixture.device.WaitReceived(expected, 2000));
    EXPECT_EQ(fixture.device.Received(), expected);
}

TEST_F(SerialDriverTest, MissingPortFailsWithoutABox)
{
    platform::ScopedFakeUi ui;
    EXPECT_FALSE(relais.SendSerialBoard(PortFixture::Port + 1, 0x01));
    EXPECT_FALSE(relais.SendChannelRelays(PortFixture::Port + 1, 0x01, 0x01));
    EXPECT_TRUE(ui.boxes.empty());
}

// A web relay simulator that records the requests it gets.
struct WebRelayTest : ::testing::Test {
    ~WebRelayTest() override { SetHttpSettings(HttpSettings()); }

    // The port is known only after the server has started, so the address is built last. A failed
    // assertion leaves only this helper, so callers that must stop wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void StartRelay(std::vector<std::string> args = {})
    {
        args.insert(args.end(), {"--record", record});
        ASSERT_TRUE(server.Start("web_relay.py", args));
        address = "127.0.0.1:" + std::to_string(server.Port());
    }

    // Each line holds the requested path, the outcome and the client's name, in order of arrival.
    std::vector<std::string> Requests() const
    {
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Replaces the whole settings object, so all values but the timeout go back to their defaults.
    void UseReceiveTimeout(int ms)
    {
        HttpSettings settings;
        settings.receiveTimeoutMs = ms;
        SetHttpSettings(settings);
    }

    platform::TempDir folder;
    // Initialised from the folder, so it has to stay declared after it.
    std::string record = folder / "requests.txt";
    SimulatorProcess server;
    CString address;
    Relais relais;
};

TEST_F(WebRelayTest, SwitchesTheMaskWithTheRelaysCredentials)
{
    StartRelay();
    // The mask forms the last two hex digits of the path, so 0x80 requests FFE080.
    for (BYTE mask : {0x80, 0x03, 0x00})
        EXPECT_TRUE(relais.SendWebRelay(address, "pelzo", mask));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"FFE080 ok nubilo/1.0", "FFE003 ok nubilo/1.0",
                                                    "FFE000 ok nubilo/1.0"}));
}

TEST_F(WebRelayTest, PasswordIsASetting)
{
    StartRelay({"--password", "Geheim:7"});
    EXPECT_FALSE(relais.SendWebRelay(address, "pelzo", 0x01)) << "refused";
    EXPECT_TRUE(relais.SendWebRelay(address, "Geheim:7", 0x01));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"FFE001 refused nubilo/1.0", "FFE001 ok nubilo/1.0"}));
}

TEST_F(WebRelayTest, RefusalIsTheRelaysPageWhateverTheCase)
{
    StartRelay({"--password", "anders"});
    CString reply;
    // A refusal still counts as a completed exchange here. Callers have to test the reply as well,
    // while SendWebRelay reports the refusal as a failure.
    EXPECT_TRUE(WebRelayGet("http://" + address + "/FFE000", reply, "pelzo")) << "the exchange itself worked";
    EXPECT_TRUE(IsWebRelayRefusal(reply));
    EXPECT_TRUE(IsWebRelayRefusal("<h1>401 UNAUTHORIZED</h1>"));
    // The number and the word must stand together, and markup between them prevents the match.
    EXPECT_FALSE(IsWebRelayRefusal("<h1>401</h1> Unauthorized"));
}

TEST_F(WebRelayTest, ReplyKeepsOnlyLineFeedToDel)
{
    StartRelay();
    CString reply;
    ASSERT_TRUE(WebRelayGet("http://" + address + "/FFE003", reply, "pelzo"));
    // Carriage return lies between line feed and DEL, so the line ends survive the filter.
    EXPECT_NE(reply.Find("<relay2>1</relay2>\r\n<relay3>0</relay3>"), -1) << reply.GetString();
    EXPECT_NE(reply.Find("<temp>21.5C</temp>"), -1) << "TAB and bytes above 0x7F are dropped";
}

TEST_F(WebRelayTest, RelayThatDoesNotAnswerIsAFailure)
{
    StartRelay({"--silent"});
    UseReceiveTimeout(300);
    const auto start = SteadyClock::now();
    EXPECT_FALSE(relais.SendWebRelay(address, "pelzo", 0x01));
    // The margin over the 300 ms timeout allows for a slow machine but still shows that the wait
    // is bounded.
    EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(2));

    server.Stop(); // nobody listens on the port any more
    EXPECT_FALSE(relais.SendWebRelay(address, "pelzo", 0x01));
}

TEST_F(WebRelayTest, HttpsAddressGoesOverTls)
{
    TestCertificates certs;
    ASSERT_TRUE(certs.Create(folder.Path()));
    StartRelay({"--cert", certs.serverCert, "--key", certs.serverKey});
    HttpSettings settings;
    // The test authority must be known to the client, or the relay's certificate could not be
    // verified.
    settings.caFile = certs.caFile.c_str();
    SetHttpSettings(settings);
    EXPECT_TRUE(relais.SendWebRelay("https://" + address, "pelzo", 0x40));
    // An address without a scheme is used with plain HTTP. The attempt never becomes a request, so
    // the record holds only the first one.
    EXPECT_FALSE(relais.SendWebRelay(address, "pelzo", 0x40)) << "plain HTTP to a TLS relay";
    EXPECT_EQ(Requests(), std::vector<std::string>{"FFE040 ok nubilo/1.0"});
}

// The all-off state of a stopped controller on a relay that answers with the status.
TEST_F(WebRelayTest, OnlyASuccessStatusCountsAsSwitched)
{
    platform::ScopedFakeUi ui;
    relais.SetDriverType(Relais::WebRelay);
    // Any success status will do, as 204 shows. A redirect counts as an error, and 401 has its own
    // fault code.
    const struct {
        int status;
        Relais::Fault fault;
    } cases[] = {
        {500, Relais::Fault::ErrorStatus}, {503, Relais::Fault::ErrorStatus}, {404, Relais::Fault::ErrorStatus},
        {302, Relais::Fault::ErrorStatus}, {401, Relais::Fault::Refused},     {204, Relais::Fault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each status needs a newly started simulator, and its port may differ, so the relay
        // address is set again below.
        server.Stop();
        ASSERT_NO_FATAL_FAILURE(StartRelay({"--fail-status", std::to_string(c.status)}));
        relais.SetWebRelayAddress(address);
        relais.StopWorker();  // sends the all-off state and waits for its first try
        EXPECT_EQ(relais.GetSendFault(), c.fault);
    }
}

TEST_F(WebRelayTest, AllOffAnsweredWithAnErrorIsSentAgain)
{
    platform::ScopedFakeUi ui;
    // The first two requests get status 503 and the third succeeds.
    ASSERT_NO_FATAL_FAILURE(StartRelay({"--fail-status", "503", "--fail-times", "2"}));
    relais.SetDriverType(Relais::WebRelay);
    relais.SetWebRelayAddress(address);
    ASSERT_TRUE(relais.StartChannel(2, 60));
    relais.StopWorker();
    // StopWorker returns after the first failed try. The repeats run on afterwards, so the fault
    // is polled until it clears.
    EXPECT_EQ(relais.GetSendFault(), Relais::Fault::ErrorStatus);
    EXPECT_TRUE(Eventually([&] { return relais.GetSendFault() == Relais::Fault::None; }, 5000));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"FFE000 status503 nubilo/1.0", "FFE000 status503 nubilo/1.0",
                                                    "FFE000 ok nubilo/1.0"}));
}

TEST(WebRelayGetTest, UnusableUrlsFailAtOnce)
{
    // These lack a scheme, host or path, have a blank in the host, or give a port that is 0, above
    // 65535 or not a number.
    const char* urls[] = {
        "FFE000", "/FFE000", "http://192.168.1.199/", "http://bad host/FFE000", "http://relay.local:0/FFE000",
        "http://relay.local:70000/FFE000", "http://relay.local:8x/FFE000", "http:///FFE000",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        // The old text shows that a failed call empties the reply.
        CString reply = "old";
        EXPECT_FALSE(WebRelayGet(url, reply, "pelzo"));
        EXPECT_EQ(reply, "");
    }
    // The mask is padded to two digits, so 0x0A ends in 0A.
    EXPECT_EQ(WebRelayUrl("192.168.1.199", 0x0A), "http://192.168.1.199/FFE00A");
}

} // namespace
