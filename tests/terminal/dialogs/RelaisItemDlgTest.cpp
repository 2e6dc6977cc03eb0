// The channel dialog as RelaisItem::Edit runs it, on the off-screen host: what is typed reaches
// the stored channel record, times keep what the edit shows (a negative number as 0), and a time
// that loses the focus shows its normal form at once. relais-item-dlg.png in the build folder
// shows the dialog.
#include <string>
#include <vector>

#include "tests/terminal/dialogs/DeviceControlFixture.h"
#include "devices/Stammdaten.h"
#include "terminal/dialogs/RelaisDlg.h"

namespace {

using dialogtest::DeviceControlTest;
using dialogtest::NestedModalScript;
using dialogtest::Step;

constexpr int kName = 1011;
constexpr int kWaitBefore = 1012;
constexpr int kMinimum = 1013;
constexpr int kMaximum = 1014;
constexpr int kWaitAfter = 1015;
constexpr int kGroupLink = 1016;

// The groups are listed in the constructor, so they exist before each test body opens a dialog;
// the test framework builds a new fixture for every test.
class RelaisItemDlgTest : public DeviceControlTest {
protected:
    RelaisItemDlgTest() { ListGroups(); }
};

TEST_F(RelaisItemDlgTest, AnEditedChannelIsStoredAsItsRecord)
{
    RelaisDlg dialog(&owner);
    // The steps run in order across nested dialogs. After the link text is checked, one Return
    // closes the channel dialog and the last one closes the outer dialog, which is why DoModal
    // yields IDOK.
    NestedModalScript script(owner, {Click(1024), Type(kName, "A;B"), Type(kWaitBefore, "5"), Type(kWaitAfter, "7"),
                                     Type(kMinimum, "120"), Type(kMaximum, "900"), Click(kGroupLink),
                                     CheckGroups({1, 2}), Key(VK_RETURN),
                                     [](HWND item) {
                                         EXPECT_EQ(Text(item, kGroupLink), "<link>2 Gruppen gewählt</link>");
                                     },
                                     Key(VK_RETURN), Key(VK_RETURN)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // A count below 12 means a dialog closed before its remaining steps could run, so the checks
    // that follow would rest on incomplete input.
    EXPECT_EQ(script.StepsRun(), 12u);
    ASSERT_TRUE(dialog.IsChanged());
    // The record is read back from the stored settings, so the changes have to be saved first.
    GetRelais().SaveSettings();
    // The semicolon separates the record's fields, and the one typed in "A;B" is missing from the
    // stored name. The fields follow as wait before, wait after, minimum, maximum and groups,
    // where the entries 1 and 2 checked in the script appear as 3,5.
    EXPECT_EQ(Stammdaten().ReadGlobal("Relais0", ""), "AB;5;7;120;900;3,5");
}

TEST_F(RelaisItemDlgTest, TimesAreKeptAsTypedWithANegativeNumberAsZero)
{
    struct Case {
        const char* typed;
        UINT stored;
    };
    // Leading digits count and the text after them is dropped; without leading digits the result
    // is 0. 2147483648 is one more than a signed 32-bit number can hold and ends at 2147483647.
    const Case cases[] = {{"-5", 0}, {"45 Sekunden", 45}, {"12abc", 12}, {"abc", 0}, {"2147483648", 2147483647u}};
    for (const Case& c : cases) {
        // Each case starts from a new channel, so no value from the case before can satisfy the
        // checks.
        RelaisItem channel;
        channel.name = "Kabine";
        NestedModalScript script(owner, {Type(kWaitBefore, c.typed), Type(kMinimum, "900"), Type(kMaximum, "120"),
                                         Key(VK_RETURN)});
        ASSERT_TRUE(channel.Edit(&owner)) << c.typed;
        EXPECT_EQ(channel.waitBefore, c.stored) << c.typed;
        EXPECT_EQ(channel.minimum, 900u) << "a minimum above the maximum stays as entered";
        EXPECT_EQ(channel.maximum, 120u);
    }

    RelaisItem channel;
    channel.name = "Kabine";
    NestedModalScript script(owner, {Type(kWaitAfter, "-30"), Key(VK_RETURN)});
    ASSERT_TRUE(channel.Edit(&owner));
    GetRelais().SetChannelSettings(2, channel);
    GetRelais().SaveSettings();
    // The channel number 2 becomes part of the key. Only the wait after was typed, and -30 is
    // stored as 0; 60 and 600 are the values a new channel starts with, and the empty end means no
    // groups.
    EXPECT_EQ(Stammdaten().ReadGlobal("Relais2", ""), "Kabine;0;0;60;600;");
}

TEST_F(RelaisItemDlgTest, ATimeShowsItsNormalFormWhenItLosesTheFocus)
{
    RelaisItem channel;
    channel.minimum = 300;
    NestedModalScript script(owner, {[](HWND item) {
                                         EXPECT_EQ(Text(item, kMinimum), "300 Sekunden");
                                         EXPECT_EQ(Text(item, kWaitBefore), "0 Sekunden");
                                         ::SetFocus(::GetDlgItem(item, kWaitBefore));
                                     },
                                     Type(kWaitBefore, "45s"), Key(VK_TAB),
                                     [this](HWND item) {
                                         WritePng(item, "relais-item-dlg.png");
                                         EXPECT_EQ(Text(item, kWaitBefore), "45 Sekunden");
                                         EXPECT_EQ(::GetFocus(), ::GetDlgItem(item, kMinimum)) << "the focus went on";
                                         // The low word of the reply is the default button's id.
                                         // Moving the focus with Tab must leave it at OK, since
                                         // Return relies on it.
                                         EXPECT_EQ(LOWORD(::SendMessage(item, DM_GETDEFID, 0, 0)), IDOK);
                                     },
                                     Type(kMinimum, "-1 min"), Key(VK_TAB),
                                     [](HWND item) { EXPECT_EQ(Text(item, kMinimum), "0 Sekunden"); },
                                     Key(VK_ESCAPE)});
    EXPECT_FALSE(channel.Edit(&owner));
    EXPECT_EQ(script.StepsRun(), 8u);
    // The edit already showed "0 Sekunden" for the typed "-1 min", yet the channel keeps the 300
    // it had before, because Edit hands values over only on OK.
    EXPECT_EQ(channel.minimum, 300u) << "cancelled";
    EXPECT_EQ(channel.waitBefore, 0u);
}

} // namespace
