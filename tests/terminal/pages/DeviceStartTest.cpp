// What follows a check-in: a tile, the start confirmation, the booking at the simulated member
// service, the relay channel and the usage record; and the drinks dispenser's check-in.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <iterator>
#include <thread>

#include "data/http/HttpSettings.h"
#include "data/store/CVarBase.h"
#include "data/store/StoreBlocks.h"
#include "devices/desktop/TerminalType.h"
#include "devices/members/UnrecordedUses.h"
#include "devices/members/VekDaten.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/terminal/pages/TerminalPageFixture.h"

namespace pagetest {
namespace {

// Umlauts are single bytes written as hex escapes, so these comparisons do not depend on how the
// source file is encoded. A hex escape swallows every hex digit after it; a text with a letter
// from a to f right after an umlaut has to split the literal there.
constexpr const char* kChoose = "Bitte w\xE4hlen Sie ein Ger\xE4t...";
constexpr const char* kStarted = "Sie k\xF6nnen das Ger\xE4t jetzt verwenden";
constexpr const char* kBookingFailed =
    "Die Geb\xFChr konnte nicht eingetragen werden.\nBitte wenden Sie sich an einen Mitarbeiter.";
constexpr const char* kDrinkServed = "Sie k\xF6nnen jetzt Ihr Getr\xE4nk zapfen";
constexpr const char* kNoDrink = "Keine Nutzungsberechtigung f\xFCr dieses Ger\xE4t.";
constexpr const char* kBooking = "Die Geb\xFChr wird gebucht...";
constexpr const char* kNoEntitlement =
    "Keine Nutzungsberechtigung vorhanden oder maximale Besuchsanzahl erreicht.";
constexpr const char* kAllBusy = "Zur Zeit sind alle m\xF6glichen Ger\xE4te belegt";

// kStart and kCancel post, so the dialog closes after the scripted step has returned. kMinus
// sends, so a step can press it several times and every press has taken effect before the posted
// start is handled.
const auto kStart = [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); };
const auto kCancel = [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); };
const auto kMinus = [](HWND dialog) { SendMessage(dialog, WM_COMMAND, 1004, 0); };

// Member 11 keeps the helper's defaults and has a free use a day in these tests; 12 is type 2 and
// privileged; 13 (type 0) and 14 (type 3) pay. The tests present a card and then compare the relay
// channel, the bookings the service received and the stored record.
class DeviceStartTest : public TerminalPageTest {
protected:
    DeviceStartTest()
    {
        EXPECT_TRUE(service.SetMembers({Member("11", "0a1b2c3d4e"), Member("12", "CD34AB12", "2", ""),
                                        Member("13", "555", "0", ""), Member("14", "777", "3", "")}));
    }
    ~DeviceStartTest() override { SetTerminalType(kSunbedTerminal); }

    // Loads the record afresh, so a test sees what was stored. A failed load is reported but still
    // returns an object, since ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<VekDaten> Record(DWORD member)
    {
        auto record = std::make_unique<VekDaten>();
        EXPECT_EQ(record->LoadRecord(member), LoadResult::found);
        return record;
    }
    // Gives the member an existing record whose use lies in 2020, so today's free use is still
    // open. A negative result from AddUse makes the callback return false.
    void AddUseFor(DWORD member)
    {
        VekDaten record;
        CDate day;
        day.SetChecked(1, 1, 2020);
        ASSERT_TRUE(record.UpdateRecord(member, [&] { return record.AddUse(day, 0) >= 0; }));
    }
    bool HasRecord(DWORD member)
    {
        VekDaten record;
        return record.LoadRecord(member) == LoadResult::found;
    }
    std::vector<std::map<std::string, CString>> Bookings() { return service.Bookings(); }
    // Pumps (real time, up to 20 s: a booking waits for the member service) until done holds.
    template <class Done>
    bool PumpFor(Done done)
    {
        // Real time, not the fixture's clock: the loop does not advance that one, so waiting here
        // does not bring a notice deadline nearer.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            host.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Taps the tile, confirms, and waits for the booking's outcome.
    void StartPaid(int index)
    {
        // PressTile returns once the confirmation has closed. If no booking was begun, IsBooking
        // is already false and the wait ends at once, so callers must check Bookings or the notice
        // themselves.
        PressTile(index, {kStart});
        EXPECT_TRUE(PumpFor([&] { return !page.IsBooking(); })) << "the booking ended";
    }
};

TEST_F(DeviceStartTest, AFreeUseStartsTheChannelAndIsRecordedWithFeeZero)
{
    ShowPage();
    Present("0a1b2c3d4e");
    PressTile(0, {kStart});
    EXPECT_TRUE(Bookings().empty()) << "free: nothing booked";
    EXPECT_NE(GetRelais().GetChannel(0).state, RelaisItem::Off);
    EXPECT_EQ(Notice(), kStarted);
    EXPECT_EQ(page.m_noticeDeadline, clock.NowMs() + 3000);
    const auto record = Record(11);
    ASSERT_EQ(record->GetUseCount(), 1);
    EXPECT_EQ(record->GetUse(0)->GetFee(), 0u);
    // The argument is the channel index. A member without a record has no earlier duration to
    // propose, so the channel's maximum of 600 s is recorded.
    EXPECT_EQ(record->GetLastDuration(0), 600u) << "the first proposal is the maximum";
}

TEST_F(DeviceStartTest, APerMinutePriceIsBookedOnceForTheChosenTime)
{
    SetSetting("GebuehrSolar", "40");
    SetSetting("ProMinute", "1");
    // The settings are read, changed and written back whole, so the other values stay as they
    // were. With no earlier use the proposal is the maximum: 720 s are 12 minutes, times 40 cents
    // makes the 480 expected below.
    RelaisItem channel = GetRelais().GetChannel(0);
    channel.maximum = 720;
    GetRelais().SetChannelSettings(0, channel);
    ShowPage();
    Present("555");
    StartPaid(0);
    const auto bookings = Bookings();
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0].at("id"), "13");
    EXPECT_EQ(bookings[0].at("aid"), "-21");
    EXPECT_EQ(bookings[0].at("preis"), "480") << "40 cents a minute for 12:00";
    EXPECT_EQ(Record(13)->GetUse(0)->GetFee(), 480u);
}

// The booking comes before the relay and the record, so a refusal must leave no trace in either.
// Member 13 has no record beforehand, so the check is that none was created, not merely that no
// use was added.
TEST_F(DeviceStartTest, ARefusedBookingSwitchesAndRecordsNothing)
{
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    Present("555");
    ASSERT_TRUE(service.Fail("addbon.php", "result0"));
    StartPaid(1);
    EXPECT_EQ(Notice(), kBookingFailed);
    EXPECT_EQ(GetRelais().GetChannel(1).state, RelaisItem::Off);
    EXPECT_FALSE(HasRecord(13));
}

// The member service takes its time: the page shows that it books and goes on counting down the
// running tiles; a tap meanwhile opens nothing; then the device starts.
// terminal-page-booking.png (1024 x 768) and terminal-page-booking-english.png (800 x 600) in the
// build folder show the page while it books.
TEST_F(DeviceStartTest, TheBookingRunsWhileThePageGoesOnAndIgnoresTaps)
{
    SetSetting("GebuehrSolar", "500");
    ASSERT_TRUE(GetRelais().StartChannel(2, 300));
    SetCurrentLanguage(2);
    ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
    ShowPage(800, 600);
    Present("555");
    // The service holds its answer for 1500 ms, which leaves time to look at the page before the
    // outcome arrives. It is armed again for the second round.
    ASSERT_TRUE(service.Fail("addbon.php", "slow", 1, 1500));
    PressTile(0, {kStart});
    EXPECT_EQ(Notice(), "The fee is being booked...");
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, std::string(VEK_BINARY_DIR) + "/terminal-page-booking-english.png"));
    ASSERT_TRUE(PumpFor([&] { return !page.IsBooking(); }));
    // The German round needs a fresh page. ClearAll switches off channel 0, which the first round
    // started, so its tile can be used again; it also stops channel 2, which is therefore started
    // anew.
    page.DestroyWindow();
    window.DestroyWindow();
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
    GetRelais().ClearAll();
    ASSERT_TRUE(GetRelais().StartChannel(2, 300));

    ShowPage();
    Present("555");
    ASSERT_TRUE(service.Fail("addbon.php", "slow", 1, 1500));
    PressTile(0, {kStart});
    EXPECT_EQ(Notice(), kBooking) << "the confirmation has closed; the booking is under way";
    EXPECT_TRUE(page.IsBooking());
    EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, std::string(VEK_BINARY_DIR) + "/terminal-page-booking.png"));
    const std::string running = Tile(2);
    clock.Advance(2000);
    host.Pump();
    EXPECT_NE(Tile(2), running) << "the running tile counts down";
    // If a confirmation did open, this step would cancel it, so the test would fail on the flag
    // instead of hanging in the dialog.
    bool opened = false;
    PressTile(1, {[&](HWND dialog) {
        opened = true;
        kCancel(dialog);
    }});
    EXPECT_FALSE(opened) << "a tap while booking";

    ASSERT_TRUE(PumpFor([&] { return Notice() == kStarted; })) << Notice();
    EXPECT_FALSE(page.IsBooking());
    EXPECT_EQ(Bookings().size(), 2u);
    EXPECT_NE(GetRelais().GetChannel(0).state, RelaisItem::Off);
    EXPECT_EQ(GetRelais().GetChannel(1).state, RelaisItem::Off);
    EXPECT_EQ(Record(13)->GetUse(1)->GetFee(), 500u);
}

TEST_F(DeviceStartTest, AnUnknownBookingOutcomeSwitchesNothing)
{
    // The client gives up after 300 ms while the service answers after 1500 ms, so the terminal
    // cannot know whether the fee was entered. It treats that like a refusal: same notice, relay
    // off, no record.
    HttpSettings http = GetHttpSettings();
    http.receiveTimeoutMs = 300;
    SetHttpSettings(http);
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    Present("555");
    ASSERT_TRUE(service.Fail("addbon.php", "slow", 1, 1500));
    PressTile(0, {kStart});
    ASSERT_TRUE(PumpFor([&] { return !page.IsBooking(); }));
    EXPECT_EQ(Notice(), kBookingFailed);
    EXPECT_EQ(GetRelais().GetChannel(0).state, RelaisItem::Off);
    EXPECT_FALSE(HasRecord(13));
}

// Two terminals on one data folder: the member checked in here with today's free use still
// open, then used it at the other terminal (a process of its own) before starting here.
TEST_F(DeviceStartTest, AFreeUseTakenAtAnotherTerminalMeanwhileIsRefusedAtTheStart)
{
    ShowPage();
    Present("0a1b2c3d4e");
    // This fee was worked out at the check-in and is stale once the other process has recorded a
    // use, so the start has to look at the record again.
    ASSERT_EQ(page.m_fees[0], 0) << "free at the check-in";
    const std::string store = folder / "daten/vek.vdt";
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        VekDaten record;
        // Descriptors inherited through fork share their file position with the parent's. Closing
        // the store and naming the file again gives the child its own.
        record.GetStore().Close();  // the other terminal's own view of the folder
        record.GetStore().SetFileName(store.c_str());
        CDate today;
        today.SetToday();
        // _exit skips destructors and exit handlers, so the child neither tears down the fixture
        // nor reports test results. Its status carries the outcome: 0 for a recorded use, 1 for a
        // failure.
        _exit(record.UpdateRecord(11, [&] { return record.AddUse(today, 0) >= 0; }) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // No fee is set in this test, so with the free use gone there is nothing to charge instead and
    // the start is refused.
    PressTile(0, {kStart});
    EXPECT_EQ(Notice(), kNoEntitlement);
    EXPECT_EQ(GetRelais().GetChannel(0).state, RelaisItem::Off) << "nothing switched";
    EXPECT_EQ(Record(11)->GetUseCount(), 1) << "nothing recorded: the other terminal's use only";
    EXPECT_TRUE(Bookings().empty());
}

// The start notice is the first customer's: a card held during the confirmation checks in once
// that notice has been shown for its time.
TEST_F(DeviceStartTest, ACardHeldDuringTheConfirmationWaitsForTheStartNotice)
{
    SetSetting("GebuehrSolar", "500");  // so that the second member is offered the priced tiles
    ShowPage();
    Present("0a1b2c3d4e");
    // The card arrives while the confirmation is still open, and the start follows in the same
    // step. The notice runs 3000 ms from the start: at 2000 ms it must still stand, and the
    // further 1000 ms let member 13 in.
    PressTile(0, {[&](HWND dialog) {
        SetLastCardId("555");
        ::SendMessage(page.m_hWnd, WM_CARD_ID, 0, 0);
        kStart(dialog);
    }});
    host.Pump();
    EXPECT_EQ(Notice(), kStarted);
    clock.Advance(2000);
    host.Pump();
    EXPECT_EQ(Notice(), kStarted) << "before its 3 s are up";
    clock.Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return page.m_memberId == 13; })) << Notice();
    EXPECT_EQ(Notice(), kChoose);
}

TEST_F(DeviceStartTest, CancelAndTheCancelTile)
{
    ShowPage();
    Present("0a1b2c3d4e");
    PressTile(0, {kCancel});
    // Mode 2 goes with the prompt to choose a device, mode 1 with the terminal text. Cancelling
    // the confirmation leaves the member checked in with the tiles open; the cancel tile ends the
    // check-in and closes them.
    EXPECT_EQ(page.m_noticeMode, 2);
    EXPECT_EQ(Notice(), kChoose);
    EXPECT_TRUE(page.m_tiles.GetTile(0).selectable);
    EXPECT_FALSE(HasRecord(11));

    PressTile(TouchCtrl::CANCEL_TILE);
    EXPECT_EQ(page.m_noticeMode, 1) << "back to the terminal text";
    EXPECT_FALSE(page.m_tiles.GetTile(0).selectable);
}

TEST_F(DeviceStartTest, F4ThenATileBooksAndRecordsNothing)
{
    // The fee is set on purpose: without it, an empty booking list would prove nothing. No card is
    // presented before the tap.
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    MSG key{page.m_hWnd, WM_KEYDOWN, VK_F4, 0, 0, {}};
    page.PreTranslateMessage(&key);
    PressTile(3, {kStart});
    EXPECT_NE(GetRelais().GetChannel(3).state, RelaisItem::Off);
    EXPECT_TRUE(Bookings().empty());
}

TEST_F(DeviceStartTest, TheProposalIsTheLastDurationWithinTheLimits)
{
    SetSetting("GebuehrSolar", "500");  // the tile stays open after today's free use
    ShowPage();
    Present("0a1b2c3d4e");
    // 10:00 proposed, nine half-minutes less: 5:30.
    PressTile(0, {[](HWND dialog) {
                      for (int i = 0; i < 9; ++i) kMinus(dialog);
                      kStart(dialog);
                  }});
    EXPECT_EQ(Record(11)->GetLastDuration(0), 330u);
    // Channel 0 still runs from the first start; it is switched off so that its tile can be tapped
    // again.
    GetRelais().ClearAll();

    int proposed = 0;
    const auto readProposal = [&](HWND dialog) {
        char text[64] = {};
        GetWindowText(GetDlgItem(dialog, 1003), text, sizeof text);
        // The minutes begin after four leading characters and the seconds after the colon: 5:30
        // gives 5 * 60 + 30 = 330. Cancelling afterwards keeps the reading from changing the
        // stored duration.
        proposed = atoi(text + 4) * 60 + atoi(strchr(text, ':') + 1);
        kCancel(dialog);
    };
    Present("0a1b2c3d4e");
    PressTile(0, {readProposal});
    EXPECT_EQ(proposed, 330);

    RelaisItem channel = GetRelais().GetChannel(0);
    // The stored 330 s now lie above the limit. The new maximum holds at the next check-in,
    // without showing the page anew.
    channel.maximum = 300;
    GetRelais().SetChannelSettings(0, channel);
    Present("0a1b2c3d4e");
    PressTile(0, {readProposal});
    EXPECT_EQ(proposed, 300) << "capped by the lowered maximum";
}

TEST_F(DeviceStartTest, ATypeThreeMemberIsChargedAndRecordedLikeAnyOther)
{
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    Present("777");
    EXPECT_EQ(page.m_fees[0], 500) << "only type 2 is privileged";
    StartPaid(0);
    EXPECT_EQ(Bookings().size(), 1u);
    EXPECT_TRUE(HasRecord(14));
}

TEST_F(DeviceStartTest, ADeviceWithoutAnyTimeIsNeitherBookedNorStarted)
{
    SetSetting("GebuehrSolar", "500");
    RelaisItem channel = GetRelais().GetChannel(0);
    // With both limits at 0 there is no time to offer. The fee would make a start show up as a
    // booking, and the prompt stays up.
    channel.minimum = 0;
    channel.maximum = 0;
    GetRelais().SetChannelSettings(0, channel);
    ShowPage();
    Present("555");
    PressTile(0, {kStart});
    EXPECT_TRUE(Bookings().empty());
    EXPECT_EQ(GetRelais().GetChannel(0).state, RelaisItem::Off);
    EXPECT_EQ(Notice(), kChoose);
    EXPECT_FALSE(HasRecord(13));
}

TEST_F(DeviceStartTest, AUseThatCannotBeRecordedGoesToTheStaffList)
{
    // The record must exist before its block, number 1, can be locked. Its 2020 use leaves today's
    // use free, hence fee=0 in the list.
    AddUseFor(11);
    CVarBase other;
    other.SetFileName((folder / "daten/vek.vdt").c_str());
    ASSERT_TRUE(other.Open());
    ShowPage();
    Present("0a1b2c3d4e");
    // Locked after the check-in, so the page can still read the record, and held through a second
    // handle while the start tries to write it. The lock has to go before Record reads the block
    // again.
    ASSERT_TRUE(other.LockRange(StoreBlocks::BlockOffset(1), StoreBlocks::kBlockSize, TRUE));
    PressTile(0, {kStart});
    other.Close();
    EXPECT_NE(GetRelais().GetChannel(0).state, RelaisItem::Off) << "the device runs";
    EXPECT_EQ(Record(11)->GetUseCount(), 1) << "the record is not overwritten";
    std::ifstream list(folder / (std::string("daten/") + kUnrecordedUsesFileName));
    const std::string text((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    // Channels are numbered from 1 in this list, so index 0 appears as channel=1.
    EXPECT_NE(text.find("\tmember=11\tchannel=1\tfee=0\n"), std::string::npos) << text;
}

class DrinksTest : public DeviceStartTest {
protected:
    DrinksTest()
    {
        SetTerminalType(kDrinksTerminal);
        RelaisItem dispenser = GetRelais().GetChannel(0);
        dispenser.name = "Zapfhahn";
        dispenser.minimum = 50;  // the on time
        dispenser.maximum = 50;
        GetRelais().SetChannelSettings(0, dispenser);
        SetSetting("GebuehrGetraenk", "150");
    }
    void Drink(const char* card, std::vector<std::function<void(HWND)>> confirmation = {})
    {
        // The script has to be in place before Present, because a paid drink opens its
        // confirmation during the check-in, without a tile being tapped. ClearAll at the end frees
        // the dispenser; while it runs, the next check-in would be refused.
        guitest::ModalScript script(window, std::move(confirmation));
        Present(card);
        EXPECT_TRUE(PumpFor([&] { return !page.IsBooking(); }));
        GetRelais().ClearAll();
    }
};

TEST_F(DrinksTest, AFreeGroupDrinksFreeOnceWithinTheLock)
{
    ShowPage();
    Present("0a1b2c3d4e");
    EXPECT_EQ(page.m_tiles.GetTile(0).enabled, false);
    EXPECT_EQ(Notice(), kDrinkServed);
    EXPECT_EQ(page.m_noticeDeadline, clock.NowMs() + 49000) << "on time 50 s: 49 s";
    EXPECT_NE(GetRelais().GetChannel(0).state, RelaisItem::Off);
    EXPECT_EQ(std::string(page.m_tiles.GetBigText()), std::string(kDrinkServed) + "\neingeschaltet 0:50");
    EXPECT_FALSE(Record(11)->GetLastDrink().IsEmpty());
    EXPECT_TRUE(Bookings().empty());
    GetRelais().ClearAll();

    // The first drink was stored as the last one, so this one falls within the lock and costs 150.
    // The cancel books nothing; the third check-in confirms and makes the one booking.
    Drink("0a1b2c3d4e", {kCancel});
    EXPECT_TRUE(Bookings().empty()) << "within the lock: paid, and cancelled";
    Drink("0a1b2c3d4e", {kStart});
    const auto bookings = Bookings();
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0].at("aid"), "-20");
    EXPECT_EQ(bookings[0].at("preis"), "150");
}

TEST_F(DrinksTest, NoLockMakesEveryDrinkFreeAndAPrivilegedMemberIsServedWithoutRecord)
{
    // A lock of 0 ends the wait between free drinks, so member 11 is served twice although a fee
    // of 150 is set. Member 12 is served as type 2, and no record is created for it.
    SetSetting("SperrenGetraenk", "0");
    ShowPage();
    Drink("0a1b2c3d4e");
    Drink("0a1b2c3d4e");
    EXPECT_TRUE(Bookings().empty());
    Drink("CD34AB12");
    EXPECT_EQ(Notice(), kDrinkServed);
    EXPECT_FALSE(HasRecord(12));
}

TEST_F(DrinksTest, NoDrinksFeeAndNoFreeGroupRefuses)
{
    ShowPage();
    for (const char* fee : {"0", "-50"}) {  // below 0 is no fee either
        SCOPED_TRACE(fee);
        SetSetting("GebuehrGetraenk", fee);
        bool asked = false;
        Drink("555", {[&](HWND dialog) {
            asked = true;
            kStart(dialog);
        }});
        EXPECT_FALSE(asked);
        EXPECT_EQ(Notice(), kNoDrink);
        EXPECT_TRUE(Bookings().empty());
    }
}

TEST_F(DrinksTest, ACheckInWhileTheDispenserServesIsRefused)
{
    ShowPage();
    // Present rather than Drink, whose ClearAll would switch the dispenser off before the second
    // card.
    Present("0a1b2c3d4e");
    ASSERT_EQ(Notice(), kDrinkServed);
    bool asked = false;
    guitest::ModalScript script(window, {[&](HWND dialog) {
        asked = true;
        kStart(dialog);
    }});
    Present("555");
    EXPECT_FALSE(asked) << "no paid drink offered while the dispenser serves";
    EXPECT_EQ(Notice(), kAllBusy);
    EXPECT_TRUE(Bookings().empty());
}

TEST_F(DrinksTest, AOneSecondOnTimeEndsItsNoticeAtTheNextTick)
{
    RelaisItem dispenser = GetRelais().GetChannel(0);
    // The maximum stays at 50, which shows that the on time is taken from the minimum. The notice
    // lasts one second less than the on time, here 0 s, yet its deadline must not become 0, since
    // 0 marks a notice that stays.
    dispenser.minimum = 1;
    GetRelais().SetChannelSettings(0, dispenser);
    ShowPage();
    Present("0a1b2c3d4e");
    EXPECT_EQ(Notice(), kDrinkServed);
    EXPECT_NE(page.m_noticeDeadline, 0u) << "not a notice that stays";
    clock.Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return page.m_noticeMode == 1 && Notice() != kDrinkServed; }));
}

} // namespace
} // namespace pagetest
