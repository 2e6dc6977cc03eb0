/*
 * Checks a single relay channel on its own: the walk through its timed states, the text record it
 * is stored as, and the edit dialog. The cycle cases run on a manual clock that is set to the
 * deadline the channel itself reports, so no real time passes. The record cases go through
 * FromText and ToText with missing, extreme and unparsable fields. The dialog case puts a callback
 * in place of the dialog; that callback is shared state and has to be taken away afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "devices/relay/RelaisDialogs.h"
#include "devices/relay/RelaisItem.h"
#include "platform/ManualClock.h"

namespace {

struct Stage {
    int state;
    ULONGLONG seconds;  // time until the stage's deadline; 0 for Off
};

struct CycleCase {
    const char* name;
    UINT waitBefore, duration, waitAfter;
    std::vector<Stage> stages;  // the states the cycle runs through after the start, in order
};

// A stage with 0 seconds is left out altogether, not entered with a deadline that has already
// passed: waits of 5 and 5 with no duration go 1, 3, 0 without touching state 2. In the last case
// 5000000 s are 5,000,000,000 ms, more than the 4,294,967,295 that 32 bits hold, so the
// multiplication by 1000 needs 64 bits too.
const CycleCase kCycles[] = {
    {"AllThree", 3, 60, 7, {{1, 3}, {2, 60}, {3, 7}, {0, 0}}},
    {"NoWaitBefore", 0, 60, 5, {{2, 60}, {3, 5}, {0, 0}}},
    {"NoWaitAfter", 10, 60, 0, {{1, 10}, {2, 60}, {0, 0}}},
    {"OnlyDuration", 0, 90, 0, {{2, 90}, {0, 0}}},
    {"NoDuration", 5, 0, 5, {{1, 5}, {3, 5}, {0, 0}}},
    {"OnlyWaitAfter", 0, 0, 4, {{3, 4}, {0, 0}}},
    {"LongerThan32BitTicks", 0, 5000000, 0, {{2, 5000000}, {0, 0}}},
};

// GoogleTest finds this overload by argument-dependent lookup, which is why it sits in the same
// namespace as CycleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class RelaisItemCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(RelaisItemCycle, StepsThroughTheStatesThatHaveTime)
{
    const CycleCase& cycle = GetParam();
    // Starts beyond the 32-bit tick range, where a DWORD deadline would already have wrapped.
    platform::ManualClock clock(0xFFFFFFFFull - 1000);
    // The clock has to be installed before the first Step, which reads the time. It stands 1000 ms
    // below the 32-bit limit, and the shortest first stage in the table takes 3 s, so the first
    // deadline of each case lies above the limit.
    platform::ScopedClock installed(clock);
    RelaisItem channel;
    channel.waitBefore = cycle.waitBefore;
    channel.duration = cycle.duration;
    channel.waitAfter = cycle.waitAfter;
    const ULONGLONG cycleStart = clock.NowMs();

    for (const Stage& stage : cycle.stages) {
        // The first Step leaves Off and the later ones leave the stage that just ended. The change
        // back to Off also counts as a step and returns true.
        ASSERT_TRUE(channel.Step());
        EXPECT_EQ(channel.state, stage.state);
        if (stage.state == RelaisItem::Off) {
            EXPECT_EQ(channel.deadline, 0u);
            EXPECT_EQ(channel.start, 0u);
            break;
        }
        EXPECT_EQ(channel.deadline, clock.NowMs() + stage.seconds * 1000);
        if (channel.state == RelaisItem::WaitBefore)
            EXPECT_EQ(channel.start, cycleStart);
        // Sets the clock exactly to the deadline, so the next Step has to treat a deadline equal
        // to the current time as reached.
        clock.Set(channel.deadline);
    }
}

INSTANTIATE_TEST_SUITE_P(Cycles, RelaisItemCycle, ::testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RelaisItemTest, CycleWithoutAnyTimeStaysOff)
{
    RelaisItem channel;
    // Only the duration is cleared, so the test also relies on a new channel having no wait times.
    channel.duration = 0;
    EXPECT_FALSE(channel.Step());
    EXPECT_EQ(channel.state, RelaisItem::Off);
    EXPECT_EQ(channel.deadline, 0u);
}

struct RecordCase {
    const char* text;
    const char* name;
    UINT waitBefore, waitAfter, minimum, maximum;
    std::vector<DWORD> groups;
};

// A field that is missing keeps its default, while one that is present but empty reads as 0:
// "Halb;4" leaves the minimum at 60, but ";;;;;" sets it to 0.
TEST(RelaisItemTest, ReadsTheFieldsThatArePresent)
{
    const RecordCase cases[] = {
        {"Sonnenbank 1;0;0;60;600;3,5", "Sonnenbank 1", 0, 0, 60, 600, {3, 5}},
        {"Turbo;12;30;120;900;", "Turbo", 12, 30, 120, 900, {}},
        {"Turbo;0;0;60;600", "Turbo", 0, 0, 60, 600, {}},
        {"Kabine;0;0;60;600;5,7", "Kabine", 0, 0, 60, 600, {5, 7}},
        {"Nur Name", "Nur Name", 0, 0, 60, 600, {}},
        {"Halb;4", "Halb", 4, 0, 60, 600, {}},
        {";;;;;", "", 0, 0, 0, 0, {}},
        {"", "", 0, 0, 60, 600, {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.text);
        RelaisItem channel;
        // The channel is filled with foreign values first, so anything FromText leaves behind from
        // the previous content shows up below.
        channel.name = "alt";
        channel.state = RelaisItem::On;
        channel.duration = 300;
        channel.groups.Add(9);
        channel.FromText(c.text);
        EXPECT_EQ(channel.name, c.name);
        EXPECT_EQ(channel.waitBefore, c.waitBefore);
        EXPECT_EQ(channel.waitAfter, c.waitAfter);
        EXPECT_EQ(channel.minimum, c.minimum);
        EXPECT_EQ(channel.maximum, c.maximum);
        EXPECT_EQ(channel.groups.Vector(), c.groups);
        EXPECT_EQ(channel.state, RelaisItem::Off) << "reading resets the channel first";
        // The record has no field for the duration, so the 300 set above must fall back to 60
        // whatever the minimum and maximum in the text are.
        EXPECT_EQ(channel.duration, 60u);
    }
}

TEST(RelaisItemTest, StoredTimesOutsideTheirRangeReadAsTheBound)
{
    // The fields are unsigned, yet the bound is INT_MAX: 2147483648 would fit a UINT and still
    // reads as 2147483647. Negative numbers and text that does not start with a number read as 0.
    constexpr UINT kMost = INT_MAX;
    const RecordCase cases[] = {
        {"Bank;-5;-5;-5;-5", "Bank", 0, 0, 0, 0, {}},
        {"Bank;-1;0;60;-1", "Bank", 0, 0, 60, 0, {}},
        {"Bank;99999999999;99999999999;99999999999;99999999999", "Bank", kMost, kMost, kMost, kMost, {}},
        {"Bank;2147483648;4294967295;-2147483649;99999999999999999999999", "Bank", kMost, kMost, 0, kMost, {}},
        {"Bank;abc;x1;zz;max", "Bank", 0, 0, 0, 0, {}},
        {"Bank;;;;", "Bank", 0, 0, 0, 0, {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.text);
        RelaisItem channel;
        channel.FromText(c.text);
        EXPECT_EQ(channel.waitBefore, c.waitBefore);
        EXPECT_EQ(channel.waitAfter, c.waitAfter);
        EXPECT_EQ(channel.minimum, c.minimum);
        EXPECT_EQ(channel.maximum, c.maximum);
        RelaisItem again;
        again.FromText(channel.ToText());
        EXPECT_EQ(again.ToText(), channel.ToText()) << "the bounded record reads back the same";
    }
}

TEST(RelaisItemTest, WritesSixFieldsWithoutSemicolonsInTheName)
{
    RelaisItem channel;
    channel.name = "Bank;1;";
    channel.waitBefore = 15;
    channel.minimum = 120;
    channel.duration = 777;
    // A semicolon separates the fields, so those in the name are dropped when writing. The
    // duration of 777 does not appear, and without groups the sixth field is empty, which leaves
    // the closing semicolon.
    EXPECT_EQ(channel.ToText(), "Bank1;15;0;120;600;");
    channel.groups.Add(3);
    // This group number is above INT_MAX, so groups must be written and read as unsigned values
    // without the bound that applies to the times.
    channel.groups.Add(4000000000u);
    EXPECT_EQ(channel.ToText(), "Bank1;15;0;120;600;3,4000000000");

    RelaisItem read;
    read.FromText(channel.ToText());
    EXPECT_EQ(read.ToText(), channel.ToText());
}

class RelaisItemEditTest : public ::testing::Test {
protected:
    // The installed callback refers to locals of the test body and must not stay installed for
    // later tests.
    ~RelaisItemEditTest() override { SetRelaisItemDialog(nullptr); }
};

TEST_F(RelaisItemEditTest, TakesOverWhatTheStaffConfirmed)
{
    RelaisItem channel;
    channel.FromText("Bank 1;5;10;60;600;2");
    channel.state = RelaisItem::On;
    RelaisItemDlgFields shown;
    bool confirm = true;
    // The callback changes the fields even when it then reports a cancel. Edit therefore has to
    // work on a copy and take it over only after a true result.
    SetRelaisItemDialog([&](RelaisItemDlgFields& fields, CWnd*) {
        shown = fields;
        fields.name = "Bank 2";
        fields.waitBefore = 0;
        fields.maximum = 1200;
        fields.groups.RemoveAll();
        fields.groups.Add(8);
        return confirm;
    });

    confirm = false;
    EXPECT_FALSE(channel.Edit(nullptr));
    EXPECT_EQ(channel.ToText(), "Bank 1;5;10;60;600;2");
    EXPECT_EQ(shown.name, "Bank 1");
    EXPECT_EQ(shown.waitAfter, 10);
    EXPECT_EQ(shown.groups.Vector(), std::vector<DWORD>{2});

    confirm = true;
    EXPECT_TRUE(channel.Edit(nullptr));
    EXPECT_EQ(channel.ToText(), "Bank 2;0;10;60;1200;8");
    EXPECT_EQ(channel.state, RelaisItem::On) << "the running cycle is not the dialog's";

    SetRelaisItemDialog(nullptr);
    EXPECT_FALSE(channel.Edit(nullptr)) << "no dialog installed";
}

} // namespace
