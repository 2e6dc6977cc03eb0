// The terminal's start-up and shut-down against the simulated member service and serial
// devices on pseudo-terminals: the order of the web API requests, the reader and the relays
// brought up from the settings, the one-time takeover offer, the caches at shut-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devices/Stammdaten.h"
#include "devices/live/AppCheckIn.h"
#include "devices/members/MemberDirectory.h"
#include "devices/relay/Relais.h"
#include "devices/relay/RelaisItem.h"
#include "devices/serial/ComPortPaths.h"
#include "devices/serial/Leser.h"
#include "devices/takeover/CorvanPaths.h"
#include "devices/webapi/ApiPingThread.h"
#include "devices/webapi/ApiSession.h"
#include "devices/webapi/CloudOptions.h"
#include "devices/webapi/GroupList.h"
#include "foundation/text/MoneyText.h"
#include "terminal/app/TerminalServices.h"
#include "tests/devices/MemberServiceFixture.h"
#include "tests/devices/PtyPeer.h"
#include "tests/devices/SimulatedReaders.h"
#include "tests/platform/TempDir.h"

namespace {

// Runs the terminal's service start-up and shut-down against a simulated member service, with the
// card reader and the relay board played by pseudo-terminals. Settings are stored first, then
// StartUp logs in, offers the takeover, applies the cloud options, loads the state and opens the
// devices. The tests read the result from the service's request log, the bytes the relay board
// received, the global reader and relay objects and the cache files. Those globals outlive a test,
// so StopTerminalServices has to run before the pseudo-terminals go.
constexpr int kReaderPort = 3;
constexpr int kRelayPort = 6;

// A frame is four bytes: 0x01, 0x00, the channel mask and the XOR of the first three. Mask 0x01
// gives 01 00 01 00, and mask 0x00, all channels off, gives 01 00 00 01.
std::string BoardFrame(unsigned mask) { return {char(0x01), char(0x00), char(mask), char(mask ^ 0x01)}; }

class TerminalServicesTest : public MemberServiceTest {
protected:
    void SetUp() override
    {
        MemberServiceTest::SetUp();
        // Sends the two port numbers to the pseudo-terminals' links. Any other number gives an
        // empty path, so a test does not open a real serial port of the machine.
        ComPortPaths::Get().SetOverride([this](int port) {
            if (port == kReaderPort) return CString(reader.Link());
            if (port == kRelayPort) return CString(relays.Link());
            return CString();
        });
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // The main path is remembered across calls, so it is dropped before and after each test;
        // otherwise a path found in another test's folder would be used here.
        Corvan::ForgetCorvanMainPathForTesting();
        // Both values differ from what the tests see without options: the currency is EUR until
        // the service's CHF has been applied.
        ASSERT_TRUE(service.SetOptions({{"Waehrung", "CHF"}, {"Komma", "."}}));
    }
    void TearDown() override
    {
        // Comes first, while the links still resolve and the service still runs, so that the
        // device and service threads end before what they use is taken away.
        StopTerminalServices();
        ComPortPaths::Get().SetOverride(nullptr);
        Corvan::ForgetCorvanMainPathForTesting();
        unsetenv("XDG_CONFIG_HOME");
        MemberServiceTest::TearDown();
    }

    // The settings of a terminal with a reader on kReaderPort and a relay board on kRelayPort.
    void StoreDevices(const char* baudRate)
    {
        Stammdaten settings;
        settings.WriteLocal("Leser", FormatString("%d", kReaderPort));
        settings.WriteLocal("Baudrate", baudRate);
        settings.WriteLocal("NfcId", "TAG-7");
        // The board's port is one setting and each channel is a separate item; only channel 0 is
        // given a name and a maximum here.
        settings.SetRelais(kRelayPort);
        RelaisItem channel;
        channel.name = "Sonnenbank 1";
        channel.maximum = 600;
        settings.SetRelaisItem(0, channel);
    }

    // Start-up's service steps, in the application's order.
    void StartUp()
    {
        CString user, password;
        // Without a stored account no login is tried, and the later steps run without a session.
        if (ReadStoredAccount(user, password))
            LogInToWebApi(user, password);
        OfferDeviceTakeover([this] { ++optionsPageShown; });
        ApplyCloudMoneyTexts();
        LoadTerminalState();
        StartTerminalDevices();
    }

    // The sibling product's device list for this computer, where the takeover looks for it.
    void InstallSiblingDeviceList()
    {
        // The takeover follows kovel.ini to the device list, so both files have to be in place;
        // the ini alone would not bring up the question.
        const std::filesystem::path sibling = std::filesystem::path(config.Path()) / "vek";
        std::filesystem::create_directories(sibling / "data0");
        WriteFile((sibling / "kovel.ini").string(), "[CorvanII]\r\nMainPath=C:\\Corvan\\\r\n");
        WriteFile((sibling / "data0" / "geraete_KASSE-1.dat").string(), "not read unless taken over");
    }

    std::vector<std::string> Scripts()
    {
        // Keeps the order in which the requests came in, so a comparison with a list checks the
        // sequence as well as the set.
        std::vector<std::string> scripts;
        for (const MemberService::Request& request : service.Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    // The order of these members matters: the peers put their links in the devices folder and
    // cardReader talks through reader. Destruction runs the other way round, so the folder goes
    // after the peers.
    platform::TempDir devices;
    platform::TempDir config;
    PtyPeer reader{devices.Path() + "/leser"};
    PtyPeer relays{devices.Path() + "/relais"};
    sim::BinaryReader cardReader{reader};
    int optionsPageShown = 0;
};

TEST_F(TerminalServicesTest, StartUpLogsInReadsTheOptionsAndBringsUpReaderAndRelays)
{
    StoreAccount();
    StoreDevices("19200");
    // Marks the takeover as already offered, so StartUp asks no question.
    Stammdaten().WriteGlobalInt("CorvanUebertragen", 1);
    StartUp();

    EXPECT_EQ(Scripts(), (std::vector<std::string>{"apilogin.php", "getopt.php"})) << "no member.php at start-up";
    EXPECT_EQ(GetCurrencyCode(), "CHF");
    EXPECT_EQ(GetDecimalSeparator(), ".");
    EXPECT_EQ(GetTerminalNfcId(), "TAG-7");
    EXPECT_EQ(offlineNotice.shown, 0);
    // This reference hides the fixture's member of the same name: from here cardReader is the
    // terminal's reader, not the simulated device.
    Leser& cardReader = GetCardReader();
    EXPECT_TRUE(cardReader.IsOpen());
    EXPECT_EQ(cardReader.GetDevicePath(), CString(reader.Link()));
    EXPECT_EQ(cardReader.GetBaudRate(), 19200);
    EXPECT_TRUE(GetRelais().IsWorkerRunning());
    EXPECT_EQ(GetRelais().GetComPort(), kRelayPort);
}

TEST_F(TerminalServicesTest, ReaderBaudRateDefaultsTo9600AndLettersOpenNoReader)
{
    StoreDevices("");
    StartTerminalDevices();
    EXPECT_TRUE(GetCardReader().IsOpen());
    EXPECT_EQ(GetCardReader().GetBaudRate(), 9600);
    // Closes the reader first, so that the check below cannot see the one still open from the
    // first start.
    StopTerminalServices();

    Stammdaten().WriteLocal("Leser", "COM3");
    StartTerminalDevices();
    EXPECT_FALSE(GetCardReader().IsOpen()) << "a port of letters reads as 0: no reader";
}

TEST_F(TerminalServicesTest, WithoutAnAccountNothingLogsInAndTheOfflineNoticeShows)
{
    StartUp();
    EXPECT_TRUE(service.Requests("apilogin.php").empty());
    EXPECT_EQ(offlineNotice.shown, 1);
    EXPECT_EQ(GetCurrencyCode(), "EUR") << "the defaults stay";
    // The fallback "absent" comes back only when the key was never written, so the offer stays
    // open for a later start with a session.
    EXPECT_EQ(Stammdaten().ReadGlobal("CorvanUebertragen", "absent"), "absent") << "no takeover without a session";
    EXPECT_EQ(optionsPageShown, 0);
}

TEST_F(TerminalServicesTest, ShutDownSwitchesEveryRelayOffAndWritesOnlyWhatChanged)
{
    StoreAccount();
    StoreDevices("");
    StartUp();
    ASSERT_TRUE(GetRelais().StartChannel(0, 60));
    // Waits until the board has seen channel 0 on (bit 0, mask 0x01); without this the all-off
    // frame at the end would prove nothing.
    ASSERT_TRUE(relays.WaitReceived(BoardFrame(0x01), 3000));

    StopTerminalServices();
    // The shut-down returns once the frame is written to the port; the board reads it on its own
    // thread.
    EXPECT_TRUE(relays.WaitReceivedEnding(BoardFrame(0x00), 10000)) << "the last frame is all-off";
    EXPECT_FALSE(GetCardReader().IsOpen());
    EXPECT_FALSE(ServiceThreadsStillRunning());
    EXPECT_FALSE(std::filesystem::exists(DataFile("vek_member.cache"))) << "the directory did not change";
    EXPECT_FALSE(std::filesystem::exists(DataFile("gruppen.txt"))) << "the groups were never loaded";

    // Now the groups and members are loaded, so the second stop has something to write. The
    // locations are still not loaded, and their file stays away.
    ASSERT_TRUE(service.SetGroups("gruppen", {{1, "Flatrate"}}));
    ASSERT_TRUE(service.SetMembers({{{"id", "1"}, {"ausweis", "12AB34CD"}}}));
    GetGroupList().Load();
    GetMemberDirectory().Refresh(true);
    StopTerminalServices();
    EXPECT_TRUE(std::filesystem::exists(DataFile("vek_member.cache")));
    EXPECT_TRUE(std::filesystem::exists(DataFile("gruppen.txt")));
    EXPECT_FALSE(std::filesystem::exists(DataFile("standorte.txt")));
}

struct TakeoverCase {
    const char* name;
    // Whether the sibling product's files are set up before the offer.
    bool deviceList;
    int answer;
    // The number of questions expected, which is also how often the options page has to be shown.
    int questions;
};

class DeviceTakeoverTest : public TerminalServicesTest, public ::testing::WithParamInterface<TakeoverCase> {};

TEST_P(DeviceTakeoverTest, OfferedOnceAndRecordedWhateverTheAnswer)
{
    const TakeoverCase& c = GetParam();
    if (c.deviceList)
        InstallSiblingDeviceList();
    ui.boxAnswer = c.answer;
    // The offer needs a session; without one it neither asks nor records anything, and the check
    // of the recorded flag would fail.
    ASSERT_TRUE(LogIn());
    OfferDeviceTakeover([this] { ++optionsPageShown; });

    EXPECT_EQ(int(ui.boxes.size()), c.questions);
    EXPECT_EQ(optionsPageShown, c.questions) << "the options page stands behind the question";
    if (c.questions)
        EXPECT_EQ(ui.boxes[0].style, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Stammdaten().GetCorvanUebertragen(), 1);
    EXPECT_TRUE(service.Requests("groups.php").empty()) << "nothing imported";

    // The same call again with the same files in place: only the recorded flag can hold the
    // question back now.
    OfferDeviceTakeover([this] { ++optionsPageShown; });
    EXPECT_EQ(int(ui.boxes.size()), c.questions) << "never asked again";
}

// In NoDeviceList the answer is IDYES, so a question asked by mistake would be accepted and not
// pass unnoticed.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceTakeoverTest,
                         ::testing::Values(TakeoverCase{"NoDeviceList", false, IDYES, 0},
                                           TakeoverCase{"AnsweredNo", true, IDNO, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalServicesTest, OptionsMissedAtStartUpAreReadOnceTheServiceAnswers)
{
    StoreAccount();
    // The fault stays on for every request until ClearFaults, so both the first read and the first
    // retry meet it.
    ASSERT_TRUE(service.Fail("getopt.php", "status500", -1));
    ASSERT_TRUE(LogIn());
    ApplyCloudMoneyTexts();
    EXPECT_EQ(GetCurrencyCode(), "EUR");
    EXPECT_FALSE(RetryCloudOptions()) << "the service still fails";

    ASSERT_TRUE(service.ClearFaults());
    EXPECT_TRUE(RetryCloudOptions());
    EXPECT_EQ(GetCurrencyCode(), "CHF");
    EXPECT_EQ(GetDecimalSeparator(), ".");
    const size_t reads = service.Requests("getopt.php").size();
    // RetryCloudOptions returns true only for the call that brings the options in. False can mean
    // a failed read or nothing left to do, so the request count is compared to tell that no
    // request went out.
    EXPECT_FALSE(RetryCloudOptions()) << "options read once stay";
    EXPECT_EQ(service.Requests("getopt.php").size(), reads);
}

TEST(ThreadOverrunTest, AThreadPastItsStopEndsTheProcessWithoutDestroyingIt)
{
    // The child is a fresh copy of the program, so the ping thread is started there and not in
    // this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartApiPingThread();  // no session and no account: it keeps trying
            EndProcessIfThreadsOverran(7);
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "did not stop in time");
    // Runs in the parent, where the statement above was never executed, so there is no thread to
    // wait for and the test goes on.
    EndProcessIfThreadsOverran(7);  // nothing runs: returns
}

} // namespace
