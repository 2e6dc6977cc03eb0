/*
 * Checks the relay controller: how its channels form the relay mask, when a mask is due for
 * sending, and how settings are loaded, saved and edited. The timing tests start no worker but
 * call WorkerPass themselves on a manual clock; a pass moves the channels on and returns an output
 * if something has to be sent. The fixture keeps the repeat deadline between the passes. The
 * settings tests write a data file, let the controller read it and look at the result through
 * Stammdaten.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "devices/relay/Relais.h"
#include "devices/relay/RelaisDialogs.h"
#include "devices/Stammdaten.h"
#include "platform/ManualClock.h"
#include "tests/foundation/SettingsFolder.h"

namespace {

// The controller with the worker's pass in the test's hand.
class PassRelais : public Relais {
public:
    using Relais::WorkerPass;
};

// Runs the worker's passes on the test clock, one per second as the worker does, and records
// what each pass hands to the sender: (second since the start, mask).
struct RelaisPassTest : ::testing::Test {
    using Sends = std::vector<std::pair<int, int>>;

    RelaisPassTest()
    {
        // Port and address are both set, so no driver type is held back by a missing setting
        // unless a test removes it.
        relais.SetComPort(7);
        relais.SetWebRelayAddress("relay.local");
        repeatDeadline = clock.NowMs() + Relais::RepeatIntervalMs(relais.GetDriverType());
    }

    void UseDriver(int type)
    {
        relais.SetDriverType(type);
        // The repeat interval depends on the driver, so a deadline computed for the previous type
        // would give wrong repeat times.
        repeatDeadline = clock.NowMs() + Relais::RepeatIntervalMs(type);
    }

    Sends RunFor(int seconds)
    {
        Sends sends;
        // Both ends count: RunFor(3) makes four passes, at seconds 0 to 3, and leaves the clock
        // four intervals further on.
        for (int second = 0; second <= seconds; ++second) {
            if (const auto output = relais.WorkerPass(repeatDeadline))
                sends.emplace_back(second, output->mask);
            clock.Advance(Relais::WorkerIntervalMs);
        }
        return sends;
    }

    platform::ManualClock clock;
    // Order matters: the clock is installed before the controller is built and stays installed
    // until the controller has been destroyed.
    platform::ScopedClock installed {clock};
    PassRelais relais;
    ULONGLONG repeatDeadline = 0;
};

struct TimelineCase {
    const char* name;
    UINT waitBefore, duration, waitAfter;
    RelaisPassTest::Sends sends;
};

// A send follows a change of stage, even if the mask stays the same: with 60 s on and a wait of 5
// s, mask 0 goes out at 60 when the relay drops and again at 65 when the wait ends. Entering the
// wait before sends nothing, so the third case is silent at second 0.
const TimelineCase kTimelines[] = {
    {"WaitBeforeThenOn", 10, 60, 0, {{10, 1}, {70, 0}}},
    {"OnThenWaitAfter", 0, 60, 5, {{0, 1}, {60, 0}, {65, 0}}},
    {"WaitsWithoutOnTime", 5, 0, 5, {{5, 0}, {10, 0}}},
    {"AllThree", 2, 3, 4, {{2, 1}, {5, 0}, {9, 0}}},
};

void PrintTo(const TimelineCase& c, std::ostream* out) { *out << c.name; }

class RelaisTimeline : public RelaisPassTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(RelaisTimeline, RelayFollowsTheChannelsCycle)
{
    const TimelineCase& c = GetParam();
    UseDriver(Relais::ChannelRelays); // sends on changes only
    RelaisItem settings;
    settings.waitBefore = c.waitBefore;
    settings.waitAfter = c.waitAfter;
    relais.SetChannelSettings(0, settings);
    ASSERT_TRUE(relais.StartChannel(0, c.duration));
    // The longest timeline ends at second 70; the passes up to 90 would reveal a surplus send.
    EXPECT_EQ(RunFor(90), c.sends);
    EXPECT_EQ(relais.GetChannel(0).state, RelaisItem::Off);
}

INSTANTIATE_TEST_SUITE_P(Cycles, RelaisTimeline, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelaisPassTest, StartWithoutAnyTimeIsRefused)
{
    EXPECT_FALSE(relais.StartChannel(0, 0));
    EXPECT_EQ(relais.GetChannel(0).state, RelaisItem::Off);
    EXPECT_EQ(RunFor(3), Sends{});
}

// The serial board is repeated after 5 s, the web relay after 10 s, the other two types not at
// all. For the serial board second 25 is both a repeat time and the end of the cycle, and that
// pass yields a single send with mask 0.
TEST_F(RelaisPassTest, StateIsRepeatedWhileOnForTheDriversThatNeedIt)
{
    const struct {
        int type;
        Sends sends;
    } cases[] = {
        {Relais::SerialBoard, {{0, 1}, {5, 1}, {10, 1}, {15, 1}, {20, 1}, {25, 0}}},
        {Relais::WebRelay, {{0, 1}, {10, 1}, {20, 1}, {25, 0}}},
        {Relais::ChannelRelays, {{0, 1}, {25, 0}}},
        {7, {{0, 1}, {25, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        UseDriver(c.type);
        // The controller is shared by the cases. This works because 40 s of passes bring the 25 s
        // channel back to Off before the next start.
        ASSERT_TRUE(relais.StartChannel(0, 25));
        EXPECT_EQ(RunFor(40), c.sends) << "nothing is repeated once every channel is off";
    }
}

TEST_F(RelaisPassTest, ChannelStartedRightAfterAnotherKeepsItsSend)
{
    UseDriver(Relais::ChannelRelays);
    RelaisItem waiting;
    waiting.waitBefore = 5;
    relais.SetChannelSettings(1, waiting);
    ASSERT_TRUE(relais.StartChannel(0, 60));
    ASSERT_TRUE(relais.StartChannel(1, 60)); // goes to its wait, the mask stays as it is
    // Starting channel 1 must not swallow the send still due for channel 0. Mask 0x01 goes out in
    // the first pass, and 0x03 follows when channel 1 has waited its 5 s.
    EXPECT_EQ(RunFor(6), (Sends{{0, 0x01}, {5, 0x03}}));
}

TEST_F(RelaisPassTest, IndexOutsideTheChannelsUsesTheNearestOne)
{
    ASSERT_TRUE(relais.StartChannel(-3, 60));
    ASSERT_TRUE(relais.StartChannel(12, 60));
    // Index -3 becomes channel 0 (0x01) and 12 becomes channel 7 (0x80), together 0x81. No pass
    // has run yet: StartChannel itself puts a channel without a wait into On.
    EXPECT_EQ(relais.GetRelayMask(), 0x81);
}

TEST_F(RelaisPassTest, ClearAllSwitchesTheRelaysOffAtTheNextPass)
{
    UseDriver(Relais::ChannelRelays);
    relais.StartChannel(2, 60);
    relais.StartChannel(5, 60);
    // Channels 2 and 5 are bits 0x04 and 0x20, together 0x24. Both starts end up in one send.
    EXPECT_EQ(RunFor(1), (Sends{{0, 0x24}}));
    relais.ClearAll();
    EXPECT_EQ(relais.GetChannel(2).state, RelaisItem::Off);
    EXPECT_EQ(relais.GetChannel(2).start, 0u);
    // RunFor(1) makes two passes, and only the first one sends the cleared mask.
    EXPECT_EQ(RunFor(1), (Sends{{0, 0x00}}));
}

// Each case removes just the setting its driver depends on and leaves the other in place, so a
// check of the wrong setting would let a send through.
TEST_F(RelaisPassTest, NothingIsSentWithoutPortOrAddress)
{
    const struct {
        int type;
        int port;
        const char* address;
    } unconfigured[] = {
        {Relais::SerialBoard, 0, "relay.local"},
        {Relais::ChannelRelays, 0, "relay.local"},
        {Relais::WebRelay, 3, ""},
    };
    for (const auto& c : unconfigured) {
        SCOPED_TRACE(c.type);
        UseDriver(c.type);
        relais.SetComPort(c.port);
        relais.SetWebRelayAddress(c.address);
        ASSERT_TRUE(relais.StartChannel(0, 2));
        EXPECT_EQ(RunFor(3), Sends{});
        EXPECT_EQ(relais.GetChannel(0).state, RelaisItem::Off) << "the channel runs its time all the same";
    }
}

struct RelaisSettingsTest : SettingsFolderTest {
    // The dialog callback captures locals of the test body by reference, so it is removed when the
    // test ends.
    ~RelaisSettingsTest() override { SetGetraenkRelaisDialog(nullptr); }
    Relais relais;
};

TEST_F(RelaisSettingsTest, LoadsAndSavesTheRelaySettings)
{
    // Channels 0 and 5 are given and there is no password, so the checks on channel 3 and on the
    // password show the defaults.
    WriteFile(DataFile(), "[GLOBAL]\nRelais=4\nRelaisAnzahl=3\nRelaisWdh=1\nRelaisTyp=2\nRelaisIp=192.168.1.199\n"
                          "Relais0=Bank 1;0;0;60;600;3,5\nRelais5=Kabine;10;20;300;900;\n");
    relais.LoadSettings();
    EXPECT_EQ(relais.GetComPort(), 4);
    EXPECT_EQ(relais.GetFreeUses(), 3);
    EXPECT_EQ(relais.GetFreeUsePeriod(), 1);
    EXPECT_EQ(relais.GetDriverType(), Relais::WebRelay);
    EXPECT_EQ(relais.GetWebRelayAddress(), "192.168.1.199");
    EXPECT_EQ(relais.GetWebRelayPassword(), "pelzo");
    EXPECT_EQ(relais.GetChannel(0).groups.Vector(), (std::vector<DWORD>{3, 5}));
    EXPECT_EQ(relais.GetChannel(5).waitAfter, 20u);
    EXPECT_EQ(relais.GetChannel(3).maximum, 600u);

    relais.SetWebRelayPassword("Relais-7");
    relais.SetFreeUses(2);
    relais.SaveSettings();
    Stammdaten stored;
    EXPECT_EQ(stored.ReadGlobal("Relais5", ""), "Kabine;10;20;300;900;");
    // Saving also writes channels that were not in the file: channel 3 now has a record with an
    // empty name and the default times.
    EXPECT_EQ(stored.ReadGlobal("Relais3", ""), ";0;0;60;600;");
    EXPECT_EQ(stored.GetRelaisAnzahl(), 2);
    EXPECT_EQ(stored.GetRelaisPasswort(), "Relais-7");
    // Searches the raw text of the file, because GetRelaisPasswort returns the password in
    // readable form.
    EXPECT_EQ(ReadFile(DataFile()).find("Relais-7"), std::string::npos) << "the password is kept scrambled";

    // A second controller starts without the first one's values, so what it reports must have come
    // through the file.
    Relais other;
    other.LoadSettings();
    EXPECT_EQ(other.GetChannels()[5].ToText(), relais.GetChannels()[5].ToText());
    EXPECT_EQ(other.GetWebRelayPassword(), "Relais-7");
}

TEST_F(RelaisSettingsTest, ResetKeepsTheAddress)
{
    relais.SetWebRelayAddress("10.0.0.9");
    relais.SetDriverType(Relais::WebRelay);
    relais.SetFreeUses(4);
    RelaisItem named;
    named.name = "Bank";
    relais.SetChannelSettings(1, named);
    relais.ResetDefaults();
    EXPECT_EQ(relais.GetWebRelayAddress(), "10.0.0.9");
    EXPECT_EQ(relais.GetDriverType(), Relais::SerialBoard);
    EXPECT_EQ(relais.GetFreeUses(), 1);
    EXPECT_EQ(relais.GetChannel(1).name, "");
}

TEST_F(RelaisSettingsTest, DrinksDialogEditsChannelZeroAndTheDrinksSettings)
{
    // Only the fee is in the file; the lock time of 30 and the VAT index of 2 expected below are
    // defaults.
    WriteFile(DataFile(), "[GLOBAL]\nGebuehrGetraenk=150\n");
    relais.SetComPort(2);
    RelaisItem dispenser;
    dispenser.FromText("Getraenke;5;5;40;40;7");
    relais.SetChannelSettings(0, dispenser);
    GetraenkRelaisDlgFields shown;
    bool confirm = false;
    SetGetraenkRelaisDialog([&](GetraenkRelaisDlgFields& fields, CWnd*) {
        // Copied before the fields are changed, so it holds what the controller offered to the
        // dialog. The changes are made on a cancel as well, which must leave channel and settings
        // as they were.
        shown = fields;
        fields.onSeconds = 25;
        fields.lockMinutes = 45;
        fields.feeCents = 200;
        fields.vatIndex = 1;
        fields.driverType = Relais::WebRelay;
        fields.address = "10.0.0.5";
        fields.freeGroups.Add(8);
        return confirm;
    });

    EXPECT_FALSE(relais.EditDrinksSettings(nullptr));
    EXPECT_EQ(shown.onSeconds, 40);
    EXPECT_EQ(shown.feeCents, 150);
    EXPECT_EQ(shown.lockMinutes, 30);
    EXPECT_EQ(shown.vatIndex, 2);
    EXPECT_EQ(shown.port, 2);
    EXPECT_EQ(shown.freeGroups.Vector(), std::vector<DWORD>{7});
    EXPECT_EQ(relais.GetChannel(0).ToText(), "Getraenke;5;5;40;40;7") << "cancel changes nothing";
    EXPECT_EQ(Stammdaten().GetGebuehrGetraenk(), 150);

    confirm = true;
    EXPECT_TRUE(relais.EditDrinksSettings(nullptr));
    const RelaisItem edited = relais.GetChannel(0);
    // The dialog has a single on time. Its 25 s become minimum, maximum and duration, both waits
    // drop from 5 to 0, the name stays, and group 8 joins group 7.
    EXPECT_EQ(edited.ToText(), "Getraenke;0;0;25;25;7,8");
    EXPECT_EQ(edited.duration, 25u);
    EXPECT_EQ(relais.GetDriverType(), Relais::WebRelay);
    EXPECT_EQ(relais.GetWebRelayAddress(), "10.0.0.5");
    Stammdaten stored;
    // The drinks values are stored by the confirmed dialog itself; the test makes no SaveSettings
    // call.
    EXPECT_EQ(stored.GetGebuehrGetraenk(), 200);
    EXPECT_EQ(stored.GetSperrenGetraenk(), 45);
    EXPECT_EQ(stored.GetUstGetraenk(), 1);
}

} // namespace
