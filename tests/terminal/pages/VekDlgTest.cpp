// The terminal page: check-ins against the simulated member service, the refresh rule counted
// at the service, notices on the test clock, the tiles' lines, the staff keys, and the check-in
// held back while a confirmation is open.
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "data/store/CVarBase.h"
#include "data/store/StoreBlocks.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/VekDaten.h"
#include "foundation/text/MoneyText.h"
#include "foundation/time/WallClock.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/terminal/pages/TerminalPageFixture.h"

namespace pagetest {
namespace {

// The umlauts are single bytes, not UTF-8, and the notices are compared byte by byte.
constexpr const char* kChoose = "Bitte w\xE4hlen Sie ein Ger\xE4t...";
constexpr const char* kNoEntitlement =
    "Keine Nutzungsberechtigung vorhanden oder maximale Besuchsanzahl erreicht.";
constexpr const char* kAllBusy = "Zur Zeit sind alle m\xF6glichen Ger\xE4te belegt";

// 17 March 2024 (a Sunday), noon.
std::time_t SundayNoon()
{
    std::tm day{};
    // Years count from 1900 and months from 0, so 124 and 2 mean March 2024. With tm_isdst at -1
    // mktime itself finds out whether summer time applies.
    day.tm_year = 124;
    day.tm_mon = 2;
    day.tm_mday = 17;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    return std::mktime(&day);
}

CDate DaysBefore(int days)
{
    std::tm fields{};
    // Goes back in steps of 24 hours. Starting from noon, a clock change on the way moves the hour
    // but not the date.
    ToLocalCalendar(SundayNoon() - days * 86400, fields);
    CDate date;
    date.SetChecked(fields.tm_mday, fields.tm_mon + 1, fields.tm_year + 1900);
    return date;
}

void AddUse(DWORD member, const CDate& day, DWORD fee)
{
    VekDaten record;
    // The update succeeds only if AddUse returns no negative value. A use with fee 0 is a free
    // one, which the tests on free uses rely on.
    ASSERT_TRUE(record.UpdateRecord(member, [&] { return record.AddUse(day, fee) >= 0; }));
}

class VekDlgTest : public TerminalPageTest {
protected:
    VekDlgTest()
    {
        // Pins the date, on which the free uses of a day, week or month depend. It is separate
        // from the manual clock that drives notices and refreshes.
        SetWallClockForTesting(&SundayNoon);
        // Three kinds of member: 11 is in group 4 and gets channels 1-3 free, 12 has type 2 and
        // gets all named channels free, 13 has no group and pays the fee everywhere.
        EXPECT_TRUE(service.SetMembers({Member("11", "0a1b2c3d4e"), Member("12", "CD34AB12", "2", ""),
                                        Member("13", "555", "0", "")}));
    }
    ~VekDlgTest() override { SetWallClockForTesting(nullptr); }
};

TEST_F(VekDlgTest, AMembersCardOpensTheFreeAndPricedDevices)
{
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    Present("0a1b2c3d4e");
    EXPECT_EQ(page.m_noticeMode, 2);
    EXPECT_EQ(Notice(), kChoose);
    EXPECT_EQ(page.m_memberId, 11);
    // Channels 1-3 belong to the member's group 4 and cost nothing. Channel 4 belongs to group 9
    // and costs the fee of 500 cents. The last four have no name and are not offered.
    EXPECT_EQ(page.m_fees, (ChannelFees{0, 0, 0, 500, kNotOffered, kNotOffered, kNotOffered, kNotOffered}));
    EXPECT_EQ(Tile(0), "Bank 1\nKostenlos");
    EXPECT_EQ(Tile(3), "Bank 4\n5,00 EUR");
    EXPECT_TRUE(page.m_tiles.GetTile(3).selectable);
    EXPECT_FALSE(page.m_tiles.GetTile(4).enabled) << "no name";
    EXPECT_TRUE(page.m_tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled);
    EXPECT_EQ(MemberRequests(), 1u);
}

TEST_F(VekDlgTest, TheRefreshRuleAsTheServiceCountsIt)
{
    ShowPage();
    Present("0a1b2c3d4e");
    ASSERT_EQ(MemberRequests(), 1u) << "never refreshed: due";
    // The clock has not moved, so the list is still fresh and the card is found in it.
    Present("0a1b2c3d4e");
    EXPECT_EQ(MemberRequests(), 1u) << "found without a refresh";

    Present("unknown");
    EXPECT_EQ(MemberRequests(), 2u) << "not found without a refresh: one refresh and a second search";
    EXPECT_EQ(page.m_noticeMode, 1);
    EXPECT_EQ(Notice(), "Ung\xFCltiger Ausweis 'unknown'");

    // Makes a refresh due. The search then starts with that refresh, and as it succeeded, a card
    // still not found costs no second request: 2 becomes 3.
    clock.Advance(MemberDirectory::kRefreshIntervalMs);
    Present("unknown");
    EXPECT_EQ(MemberRequests(), 3u) << "after a refresh that succeeded, no second one";

    clock.Advance(MemberDirectory::kRefreshIntervalMs);
    // Now the due refresh itself fails, and the search tries once more: 3 becomes 5.
    ASSERT_TRUE(service.Fail("member.php", "result0"));
    Present("unknown");
    EXPECT_EQ(MemberRequests(), 5u) << "after a refresh that failed, one more";
}

TEST_F(VekDlgTest, FreeUsesOfThePeriodAndTheNoticeWhenNothingIsOpen)
{
    struct Case {
        const char* what;
        int period;          // "RelaisWdh"
        int daysBefore;      // of the one free use recorded
        const char* fee;     // "GebuehrSolar"
        int expectedFee;     // of channel 1
        const char* notice;  // when nothing is open
    };
    // Counted from Sunday, 17 March. Six days back is Monday the 11th, the first day of the same
    // week; seven is the Sunday before, in the previous week. Sixteen days back is 1 March,
    // seventeen is 29 February. With a fee of 0 a used-up free use leaves nothing to offer; with
    // 300 the channel is offered at that price.
    const Case cases[] = {
        {"day, used today", 0, 0, "0", kNotOffered, kNoEntitlement},
        {"day, used yesterday", 0, 1, "0", 0, nullptr},
        {"day, used today, fee", 0, 0, "300", 300, nullptr},
        {"week, used on Monday", 1, 6, "0", kNotOffered, kNoEntitlement},
        {"week, used last Sunday", 1, 7, "0", 0, nullptr},
        {"month, used on the first", 2, 16, "0", kNotOffered, kNoEntitlement},
        {"month, used in February", 2, 17, "0", 0, nullptr},
    };
    ShowPage();
    DWORD member = 100;
    for (const Case& c : cases) {
        // A new member for each case, from 101 on, so that a use recorded in one case does not
        // count in the next.
        ++member;
        char card[16];
        snprintf(card, sizeof card, "%lu", static_cast<unsigned long>(member));
        ASSERT_TRUE(service.PutMember(Member(std::to_string(member).c_str(), card)));
        // Without this step the list would still be fresh, and the member just added would first
        // be missed.
        clock.Advance(MemberDirectory::kRefreshIntervalMs);
        AddUse(member, DaysBefore(c.daysBefore), 0);
        GetRelais().SetFreeUsePeriod(c.period);
        // Written while the page is already shown: the fee is read at the check-in, not when the
        // page is made.
        SetSetting("GebuehrSolar", c.fee);
        Present(card);
        EXPECT_EQ(page.m_fees[0], c.expectedFee) << c.what;
        // No notice in the table means that a channel is open; the fee alone is checked then.
        if (c.notice) {
            EXPECT_EQ(page.m_noticeMode, 1) << c.what;
            EXPECT_EQ(Notice(), c.notice) << c.what;
            EXPECT_EQ(page.m_memberId, 0) << c.what;
        }
    }
}

TEST_F(VekDlgTest, APrivilegedMemberFindingEverythingBusyIsToldSo)
{
    // All four named channels run before the card is read. The fees stay at 0 all the same: what a
    // member may use is worked out apart from what is busy.
    for (int i = 0; i < 4; ++i) GetRelais().StartChannel(i, 300);
    ShowPage();
    Present("CD34AB12");
    EXPECT_EQ(page.m_fees, (ChannelFees{0, 0, 0, 0, kNotOffered, kNotOffered, kNotOffered, kNotOffered}));
    EXPECT_EQ(page.m_noticeMode, 1);
    EXPECT_EQ(Notice(), kAllBusy);
    // The first 18 characters, up to the blank before the remaining time.
    EXPECT_EQ(Tile(0).substr(0, 18), "Bank 1\nin Betrieb ");
}

TEST_F(VekDlgTest, NoticesEndOnTheClockAndACardDuringTheHintChecksInAtOnce)
{
    SetSetting("TerminalText", "Willkommen");
    ShowPage();
    EXPECT_EQ(page.m_noticeMode, 0);
    EXPECT_EQ(Notice(), "Um diesen Bildschirm zu verlassen die Taste ESC dr\xFC" "cken.");
    EXPECT_FALSE(page.m_tiles.GetTile(0).enabled) << "the hint enables no tile";
    // Four seconds leave the hint standing, the fifth ends it.
    clock.Advance(4000);
    host.Pump();
    EXPECT_EQ(page.m_noticeMode, 0);
    clock.Advance(1000);
    // Moving the clock changes nothing by itself; the page acts on it while messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return page.m_noticeMode == 1; }));
    EXPECT_EQ(Notice(), "Willkommen");
    EXPECT_TRUE(page.m_tiles.GetTile(0).enabled);
    // Enabled but not selectable: without a member the tiles show the devices and start none.
    EXPECT_FALSE(page.m_tiles.GetTile(0).selectable);

    Present("unknown");
    // The clock stands still during Present, so the deadline is exactly the short notice's length
    // from now.
    EXPECT_EQ(page.m_noticeDeadline, clock.NowMs() + VekDlg::kShortNoticeMs);
    clock.Advance(VekDlg::kShortNoticeMs);
    ASSERT_TRUE(PumpUntil([&] { return Notice() == "Willkommen"; }));

    // Page and window objects are used again: once both windows are closed, ShowPage creates them
    // anew and the start-up hint comes back.
    page.DestroyWindow();
    window.DestroyWindow();
    ShowPage();
    Present("0a1b2c3d4e");
    EXPECT_EQ(page.m_noticeMode, 2) << "a card during the start-up hint";
}

TEST_F(VekDlgTest, TileLinesForPerMinutePricesAndARunningDevice)
{
    SetSetting("GebuehrSolar", "100");
    SetSetting("ProMinute", "1");
    ShowPage();
    Present("555");  // no groups: every named channel costs the fee
    // 100 cents a minute for 120 seconds make 200 cents.
    EXPECT_EQ(Tile(0), "Bank 1\nab 2,00 EUR") << "the price of the shortest use, 120 s";

    ASSERT_TRUE(GetRelais().StartChannel(1, 300));
    clock.Advance(1000);
    // Brings the tiles up to date directly. One of the 300 seconds has passed, so 299 are left,
    // shown as 4:59.
    page.RefreshTiles();
    EXPECT_EQ(Tile(1), "Bank 2\nin Betrieb 4:59");
    EXPECT_TRUE(page.m_tiles.GetTile(1).on);
    EXPECT_GE(page.m_tiles.GetTile(1).progress, 1);
    EXPECT_FALSE(page.m_tiles.GetTile(1).selectable);
    EXPECT_EQ(Tile(2), "Bank 3\nab 2,00 EUR");
}

TEST_F(VekDlgTest, APerMinutePriceOfTheShortestUseStaysWithinTheIntRange)
{
    SetSetting("GebuehrSolar", "2000000000");
    SetSetting("ProMinute", "1");
    ShowPage();
    Present("555");
    // Two minutes at 2,000,000,000 would be 4,000,000,000, above the int limit of 2,147,483,647.
    // The price stops at that limit.
    EXPECT_EQ(Tile(0), "Bank 1\nab " + std::string(FormatMoney(INT_MAX))) << "120 s at the highest price, not wrapped";
}

// An offer nobody takes up ends: the next person at the terminal cannot start a device on the
// member's account. Any touch on the screen keeps it open for another minute.
TEST_F(VekDlgTest, AnOfferEndsAfterAMinuteWithoutATouch)
{
    SetSetting("TerminalText", "Willkommen");
    ShowPage();
    Present("0a1b2c3d4e");
    ASSERT_EQ(page.m_noticeMode, 2);
    clock.Advance(VekDlg::kOfferIdleMs - 1000);
    host.Pump();
    EXPECT_EQ(page.m_noticeMode, 2);
    POINT above{10, 10};  // the notice area: no tile
    ::ClientToScreen(page.m_hWnd, &above);
    host.Click(above);
    host.Pump();
    // The touch came at second 59, so the offer now lasts until second 119. This step reaches 118,
    // well past the first minute; the next second ends it.
    clock.Advance(VekDlg::kOfferIdleMs - 1000);
    host.Pump();
    EXPECT_EQ(page.m_noticeMode, 2) << "the touch started the minute again";
    clock.Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return page.m_noticeMode == 1; }));
    EXPECT_EQ(page.m_memberId, 0);
    EXPECT_EQ(Notice(), "Willkommen");
    EXPECT_FALSE(page.m_tiles.GetTile(0).selectable);

    // An open confirmation ends as cancelled, and the page goes idle as well.
    Present("0a1b2c3d4e");
    // The step presses no button, it only moves the clock. PressTile returns because the
    // confirmation closes by itself.
    PressTile(0, {[&](HWND) { clock.Advance(VekDlg::kOfferIdleMs); }});
    EXPECT_EQ(Notice(), "Willkommen");
    EXPECT_EQ(page.m_memberId, 0);
    EXPECT_EQ(GetRelais().GetChannel(0).state, RelaisItem::Off);
    VekDaten record;
    // Member 11 had no record before, so one found here would come from the cancelled start.
    EXPECT_EQ(record.LoadRecord(11), LoadResult::notFound) << "nothing recorded";
}

TEST_F(VekDlgTest, F4OffersEveryIdleNamedDeviceFreeWithNoMember)
{
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    Present("0a1b2c3d4e");
    // The key is handed to the page directly, as a message loop would do before dispatching it.
    MSG key{page.m_hWnd, WM_KEYDOWN, VK_F4, 0, 0, {}};
    page.PreTranslateMessage(&key);
    // The member who was checked in is dropped, so the free devices are not on that member's
    // account.
    EXPECT_EQ(page.m_memberId, 0);
    EXPECT_EQ(page.m_noticeMode, 2);
    // Free although the fee is 500 and channel 4 is outside the member's group.
    EXPECT_EQ(Tile(3), "Bank 4\nKostenlos");
    EXPECT_TRUE(page.m_tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled);

    MSG escape{page.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // True means the key is used up and goes no further, so the usual dialog handling of ESC does
    // not see it.
    EXPECT_TRUE(page.PreTranslateMessage(&escape)) << "ESC is the page's";
}

TEST_F(VekDlgTest, ACardWhileAConfirmationIsOpenChecksInOnceAfterIt)
{
    ShowPage();
    Present("0a1b2c3d4e");
    ASSERT_EQ(page.m_memberId, 11);
    // From here until EndConfirmation a card is kept but not checked in. Of two cards the later
    // one replaces the earlier.
    page.BeginConfirmation();
    Present("555");
    Present("CD34AB12");
    EXPECT_EQ(page.m_memberId, 11) << "the open confirmation's member stays";
    // Taken before the held check-in runs. The clock stands still, so the list is fresh and the
    // number must not grow.
    const size_t before = MemberRequests();
    page.EndConfirmation();
    host.Pump();
    EXPECT_EQ(page.m_memberId, 12) << "the last card read";
    host.Pump();
    EXPECT_EQ(MemberRequests(), before) << "once, from the cache";
}

TEST_F(VekDlgTest, AUsageRecordLockedByAnotherTerminalGrantsNoFreeUse)
{
    AddUse(11, DaysBefore(1), 0);  // a free use yesterday: one left today
    // A second handle on the same store file plays the other terminal.
    CVarBase other;
    other.SetFileName((folder / "daten/vek.vdt").c_str());
    ASSERT_TRUE(other.Open());
    // Covers the block that the check-in has to read for this member, so the read runs into the
    // lock.
    ASSERT_TRUE(other.LockRange(StoreBlocks::BlockOffset(1), StoreBlocks::kBlockSize, TRUE));
    SetSetting("GebuehrSolar", "500");
    ShowPage();
    Present("0a1b2c3d4e");
    // Channel 1 would be free for group 4, as the last check of this test shows. Without the
    // record the page asks the full fee.
    EXPECT_EQ(page.m_fees[0], 500) << "not read: no free use on a guess";
    // Closing gives up the lock; the record can be loaded again from here on.
    other.Close();

    VekDaten record;
    ASSERT_EQ(record.LoadRecord(11), LoadResult::found);
    EXPECT_EQ(record.GetUseCount(), 1) << "unchanged";
    std::ifstream log(folder / "daten/vek.vdt-log.txt");
    // The extra parentheres around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LOCK TIMEOUT"), std::string::npos);

    Present("0a1b2c3d4e");
    EXPECT_EQ(page.m_fees[0], 0) << "read again: the free use of today";
}

TEST_F(VekDlgTest, AnUnknownIdIsShownAsPlainTextAndAnAppsCodeNotAtAll)
{
    ShowPage();
    // Long, with a byte outside ASCII and with markup characters. The notice must hold all of it
    // unchanged, neither cut nor taken as a tag.
    const std::string odd = std::string(300, 'x') + "\xFC<h1>&";
    const std::string appCode = "QRNDcxMS5hcHAtbm9ib2R5LjIwMjQtMDUtMDEgMTI6MDA=";  // account.user.time
    const struct {
        std::string id, notice;
    } cases[] = {
        {odd, "Ung\xFCltiger Ausweis '" + odd + "'"},
        {"0A1B2C3D", "Ung\xFCltiger Ausweis '0A1B2C3D'"},
        {appCode, "Ung\xFCltiger Ausweis"},
        {"qr" + appCode.substr(2), "Ung\xFCltiger Ausweis"},
    };
    for (const auto& c : cases) {
        Present(c.id.c_str());
        EXPECT_EQ(page.m_noticeMode, 1) << c.id;
        EXPECT_EQ(Notice(), c.notice) << c.id;
    }
}

TEST_F(VekDlgTest, InEveryLanguageShippedThePageShowsNoGerman)
{
    SetSetting("GebuehrSolar", "500");
    // Channel 3 runs, so the tiles read below cover the three cases: free, running and priced.
    ASSERT_TRUE(GetRelais().StartChannel(2, 600));
    const std::string german[] = {kChoose, "Kostenlos", "in Betrieb", "Bereit"};
    for (int language = 1; language <= 4; ++language) {
        SetCurrentLanguage(language);
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        // The page is made after the language is set and closed at the end of each round, so each
        // language starts with its own start-up hint.
        ShowPage();
        // The literal is split because the "c" after the umlaut would otherwise be read as part of
        // the hex number.
        EXPECT_EQ(Notice().find("dr\xFC" "cken"), std::string::npos) << language;
        Present("0a1b2c3d4e");
        const std::string shown = Notice() + "|" + Tile(0) + "|" + Tile(2) + "|" + Tile(3);
        for (const std::string& text : german) EXPECT_EQ(shown.find(text), std::string::npos) << language << ": " << shown;
        page.DestroyWindow();
        window.DestroyWindow();
    }
    SetCurrentLanguage(0);
    GetTranslationTable().Clear();
}

TEST_F(VekDlgTest, PicturesOfThePageInBothLayouts)
{
    // The picture has to be in the program folder before the page is shown.
    std::filesystem::copy_file(std::string(VEK_SOURCE_DIR) + "/resources/pictures/vek_sky.jpg", folder / "bilder/vek_sky.jpg");
    SetSetting("GebuehrSolar", "500");
    ASSERT_TRUE(GetRelais().StartChannel(2, 600));
    for (const auto& [width, height, name] : {std::tuple{1920, 1080, "terminal-page-large.png"},
                                              std::tuple{640, 480, "terminal-page-compact.png"}}) {
        ShowPage(width, height);
        Present("0a1b2c3d4e");
        const std::string png = std::string(VEK_BINARY_DIR) + "/" + name;
        // Checks that the file could be written; the picture itself is not compared with anything.
        EXPECT_TRUE(platform::gui::WriteWindowPng(page.m_hWnd, png));
        page.DestroyWindow();
        window.DestroyWindow();
    }
}

} // namespace
} // namespace pagetest
