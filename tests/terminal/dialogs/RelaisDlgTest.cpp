// The device control dialog on the off-screen host: its channel tiles from the stored channels,
// the driver and port choices, the web relay's controls and links, and the relay test when it
// closes, against the simulated web relay (tools/web_relay.py). relais-dlg.png in the build
// folder shows the dialog with the web relay chosen.
#include <string>
#include <vector>

#include "devices/Stammdaten.h"
#include "platform/ShellOpen.h"
#include "terminal/dialogs/RelaisDlg.h"
#include "tests/support/ShellOpenStub.h"
#include "tests/support/SimulatorProcess.h"
#include "tests/terminal/dialogs/DeviceControlFixture.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace {

using dialogtest::DeviceControlTest;
using dialogtest::NestedModalScript;
using dialogtest::Step;

// Drives the device control dialog by scripted steps and checks it against the relay controller,
// which the dialog changes directly while it is open. Run plays the steps through DoModal,
// including menus, channel dialogs and message boxes opened on top, and fails if there are too few
// or too many. StartRelay starts a simulated web relay and makes it the controller's current one.
// Closing with the web relay chosen and an address set sends it a test request; the simulator's
// log shows what arrived and how it was answered.
constexpr int kDriverLink = 1045;
constexpr int kPortLabel = 1001;
constexpr int kPortLink = 1008;
constexpr int kAddressEdit = 1046;
constexpr int kAddressExample = 1047;
constexpr int kConfigureLink = 1048;
constexpr int kManualLink = 1049;

// The dialog with its tiles in the open.
class ProbedRelaisDlg : public RelaisDlg {
public:
    using RelaisDlg::RelaisDlg;
    using RelaisDlg::m_tiles;
};

class RelaisDlgTest : public DeviceControlTest {
protected:
    // Runs the dialog through the steps, each of which must run; the dialog's result.
    INT_PTR Run(std::vector<Step> steps)
    {
        // Has to be read before the move, which may leave the vector empty.
        const size_t count = steps.size();
        NestedModalScript script(owner, std::move(steps));
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(script.StepsRun(), count) << "a step did not run";
        // StepsRun can't exceed the number of steps, so an extra box would not show there. The
        // script notes it separately, and ends it so that the test does not hang.
        EXPECT_FALSE(script.RanOut()) << "a dialog or box more than the steps expected";
        return result;
    }

    // A simulated web relay with the given options, the controller's web relay.
    void StartRelay(std::vector<std::string> options = {})
    {
        // The log file is added for all simulators started here, since Requests reads it back.
        options.insert(options.end(), {"--record", record});
        // ASSERT returns from this method only, which is why it has to be void; the calling test
        // carries on after a failed start.
        ASSERT_TRUE(relay.Start("web_relay.py", options));
        address = ("127.0.0.1:" + std::to_string(relay.Port())).c_str();
        GetRelais().SetDriverType(Relais::WebRelay);
        GetRelais().SetWebRelayAddress(address);
    }
    std::string Requests() const { return TempFolder::ReadBytes(record); }

    // The text of the message box that waits (its body, the HTML control 49158), in UTF-8.
    static std::string BoxText(HWND box) { return Text(box, 49158); }

    // One dialog object serves a whole test, so a test may run it several times, as the one with
    // the failing answers does.
    ProbedRelaisDlg dialog{&owner};
    SimulatorProcess relay;
    std::string record = folder / "relay.log";
    CString address;
};

TEST_F(RelaisDlgTest, TilesShowTheStoredChannels)
{
    Stammdaten store;
    // The fields between the semicolons are name, waitBefore, waitAfter, minimum and maximum.
    // Nothing follows the fifth, so the channel has no groups.
    store.WriteGlobal("Relais3", "Sonnenbank 4;10;0;300;1200");
    store.WriteGlobal("Relais5", "");
    // Has to follow the writes, as the controller takes over the stored texts here, before the
    // dialog builds its tiles from them.
    GetRelais().LoadSettings();
    const RelaisItem stored = GetRelais().GetChannel(3);
    EXPECT_EQ(stored.name, "Sonnenbank 4");
    EXPECT_EQ(stored.waitBefore, 10u);
    EXPECT_EQ(stored.waitAfter, 0u);
    EXPECT_EQ(stored.minimum, 300u);
    EXPECT_EQ(stored.maximum, 1200u);
    EXPECT_EQ(stored.groups.GetSize(), 0);

    EXPECT_EQ(Run({[&](HWND) {
                       // Checked with ASSERT because the loop below asks for tiles 0 to 7.
                       ASSERT_EQ(dialog.m_tiles.m_items.GetCount(), 8);
                       for (int i = 0; i < 8; ++i) {
                           const CMetroStartItem& tile = dialog.m_tiles.GetItem(i);
                           // The commands follow the channel number, so tile 3 sends 1027.
                           EXPECT_EQ(tile.m_command, 1024u + i);
                           EXPECT_EQ(tile.m_image, i == 3 ? 2 : 1) << "image 2 for a named channel";
                       }
                       EXPECT_EQ(Utf8(dialog.m_tiles.GetItem(3).m_caption), "Sonnenbank 4");
                       // Channels count from 0 but are shown from 1, so channel 5 without a name
                       // reads as 6.
                       EXPECT_EQ(Utf8(dialog.m_tiles.GetItem(5).m_caption), "Gerät 6") << "an unnamed channel";
                       EXPECT_EQ(Utf8(dialog.m_tiles.GetItem(0).m_caption), "Gerät 1");
                       EXPECT_EQ(dialog.m_tiles.m_columns, 4);
                   },
                   Key(VK_RETURN)}),
              IDOK);
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(RelaisDlgTest, ATileOpensItsChannelAndOnlyOkChangesIt)
{
    auto tapTile = [this](int index) {
        // The index is copied into the step, because tapTile has returned long before the step
        // runs. The tile is looked up only then, when the open dialog has given it its position.
        return [this, index](HWND) {
            const CMetroStartItem& tile = dialog.m_tiles.GetItem(index);
            // The middle of the tile, relative to the tile control; the injected mouse needs it in
            // screen coordinates.
            POINT at{tile.m_x + dialog.m_tiles.m_tileWidth / 2, tile.m_y + dialog.m_tiles.m_tileHeight / 2};
            ::ClientToScreen(dialog.m_tiles.m_hWnd, &at);
            platform::gui::InjectMouseMove(at);
            platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Left, true);
            platform::gui::InjectMouseButton(at, platform::gui::MouseButton::Left, false);
        };
    };
    // The same name is typed twice, first dropped with Esc and then taken with Return, so the two
    // outcomes differ only by the closing key.
    EXPECT_EQ(Run({tapTile(1), Type(1011, "Kabine 2"), Key(VK_ESCAPE),
                   [&](HWND) {
                       EXPECT_FALSE(dialog.IsChanged()) << "a cancelled channel dialog changes nothing";
                       EXPECT_EQ(GetRelais().GetChannel(1).name, "");
                       EXPECT_EQ(Utf8(dialog.m_tiles.GetItem(1).m_caption), "Gerät 2");
                   },
                   tapTile(1), Type(1011, "Kabine 2"), Key(VK_RETURN),
                   [&](HWND) {
                       EXPECT_TRUE(dialog.IsChanged());
                       EXPECT_EQ(dialog.m_tiles.GetItem(1).m_caption, "Kabine 2");
                       EXPECT_EQ(dialog.m_tiles.GetItem(1).m_image, 2);
                   },
                   Key(VK_RETURN)}),
              IDOK);
    EXPECT_EQ(GetRelais().GetChannel(1).name, "Kabine 2");
}

TEST_F(RelaisDlgTest, TheWebRelayShowsItsAddressLineInPlaceOfThePort)
{
    // The parameter hides the fixture's member of the same name, so in this step dialog is a
    // window handle.
    EXPECT_EQ(Run({[](HWND dialog) {
                       // The test screen is smaller than the dialog: its left part on the screen.
                       ::SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                       EXPECT_EQ(Text(dialog, kDriverLink), "<h1><link>Standardrelais</link>");
                       EXPECT_EQ(Text(dialog, kPortLabel), "Anschluss der Gerätesteuerung:");
                       EXPECT_TRUE(Visible(dialog, kPortLink));
                       for (int id : {kAddressEdit, kAddressExample, kConfigureLink, kManualLink})
                           EXPECT_FALSE(Visible(dialog, id)) << id;
                   },
                   Click(kDriverLink),
                   [this](HWND menu) {
                       // Gives the C++ object attached to the window, or null for a plain control;
                       // the cast also fails if the object is of another class.
                       auto* link = dynamic_cast<CHtmlTextCtrl*>(
                           CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, kDriverLink)));
                       ASSERT_NE(link, nullptr) << "the control factory made the link a markup text";
                       POINT below{};
                       link->GetMenuPoint(below);
                       RECT opened{};
                       ::GetWindowRect(menu, &opened);
                       EXPECT_EQ(opened.left, below.x) << "the choice opens just below its link";
                       EXPECT_EQ(opened.top, below.y);
                   },
                   Choose(3),
                   [this](HWND window) {
                       // The controller has the new driver as soon as the entry is chosen, not
                       // only when the dialog is closed.
                       EXPECT_EQ(GetRelais().GetDriverType(), Relais::WebRelay);
                       EXPECT_TRUE(dialog.IsChanged());
                       EXPECT_EQ(Text(window, kDriverLink), "<h1><link>KMTronic webRelais (LAN)</link>");
                       EXPECT_EQ(Text(window, kPortLabel), "IP-Adresse des Relais:");
                       EXPECT_FALSE(Visible(window, kPortLink));
                       for (int id : {kAddressEdit, kAddressExample, kConfigureLink, kManualLink})
                           EXPECT_TRUE(Visible(window, id)) << id;
                       EXPECT_FALSE(Enabled(window, kConfigureLink)) << "no address yet";
                       ::SetFocus(::GetDlgItem(window, kAddressEdit));
                   },
                   Type(kAddressEdit, "192.168.1.199"), Key(VK_TAB),
                   [](HWND window) {
                       EXPECT_EQ(GetRelais().GetWebRelayAddress(), "192.168.1.199") << "taken when the edit lost the focus";
                       EXPECT_FALSE(Enabled(window, kConfigureLink)) << "until the driver is chosen again";
                   },
                   Click(kDriverLink), Choose(3),
                   [this](HWND window) {
                       // Choosing the driver that is already set still refreshes the controls, and
                       // this time there is an address for the link.
                       EXPECT_TRUE(Enabled(window, kConfigureLink));
                       WritePng(window, "relais-dlg.png");
                   },
                   Click(kDriverLink), Choose(1),
                   [](HWND window) {
                       EXPECT_EQ(GetRelais().GetDriverType(), Relais::SerialBoard);
                       EXPECT_TRUE(Visible(window, kPortLink));
                       EXPECT_FALSE(Visible(window, kAddressEdit));
                       EXPECT_EQ(Text(window, kPortLabel), "Anschluss der Gerätesteuerung:");
                   },
                   Key(VK_RETURN)}),
              IDOK);
}

TEST_F(RelaisDlgTest, ThePortChoiceOffersNoPortAndTwentyComPorts)
{
    GetRelais().SetComPort(7);
    EXPECT_EQ(Run({[](HWND window) { EXPECT_EQ(Text(window, kPortLink), "<h1><link>COM 7</link>"); },
                   Click(kPortLink), Choose(4),
                   [this](HWND window) {
                       // The separator does not count for Choose. Entry 1 is no port, so entry n
                       // stands for COM n - 1 and entry 4 for COM 3.
                       EXPECT_EQ(GetRelais().GetComPort(), 3) << "past the separator: COM 1, COM 2, COM 3";
                       EXPECT_TRUE(dialog.IsChanged());
                       EXPECT_EQ(Text(window, kPortLink), "<h1><link>COM 3</link>");
                   },
                   Click(kPortLink), Key(VK_UP), Key(VK_RETURN),
                   [](HWND window) { EXPECT_EQ(GetRelais().GetComPort(), 20); },
                   Click(kPortLink), Choose(1),
                   [](HWND window) {
                       // Port 0 stands for no port.
                       EXPECT_EQ(GetRelais().GetComPort(), 0);
                       EXPECT_EQ(Text(window, kPortLink), "<h1><link>Kein Port gewählt (Simulieren)</link>");
                   },
                   Click(kPortLink), Key(VK_ESCAPE), Key(VK_RETURN)}),
              IDOK);
    EXPECT_EQ(GetRelais().GetComPort(), 0) << "no choice changes nothing";
}

TEST_F(RelaisDlgTest, EscTestsTheRelayLikeClose)
{
    StartRelay();
    // A relay that answers lets Esc end with IDOK, just as Return does; IDCANCEL is left for the
    // case where settings are taken back.
    EXPECT_EQ(Run({Key(VK_ESCAPE)}), IDOK) << "closed without a box";
    EXPECT_EQ(Requests(), "FFE000 ok nubilo/1.0\n") << "the all-off request";
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(RelaisDlgTest, ARefusingRelayKeepsTheDialogOpenWithoutShowingThePassword)
{
    // The simulator expects another password than the controller is given below, so the first test
    // request is refused.
    StartRelay({"--password", "sonnig7"});
    GetRelais().SetWebRelayPassword("falsch9");
    EXPECT_EQ(Run({Key(VK_RETURN),
                   [this](HWND box) {
                       EXPECT_NE(box, dialog.m_hWnd);
                       const std::string text = BoxText(box);
                       // Searching backwards from position 0 can only match at the start, so the
                       // picture has to come first in the text.
                       EXPECT_EQ(text.rfind("<img30>", 0), 0u) << "the warning picture: " << text;
                       EXPECT_NE(text.find("Relais: Zugriff verweigert"), std::string::npos) << text;
                       EXPECT_NE(text.find("User: admin"), std::string::npos);
                       EXPECT_NE(text.find("Passwort: das in den Einstellungen hinterlegte Relais-Passwort"),
                                 std::string::npos);
                       // Neither the password the relay expects nor the wrong one that was sent
                       // may appear, as the box is open to anyone at the screen.
                       for (const char* secret : {"pelzo", "sonnig7", "falsch9"})
                           EXPECT_EQ(text.find(secret), std::string::npos) << secret;
                       EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box, 49415))) << "no countdown";
                       WritePng(box, "relais-refused-box.png");
                   },
                   Key(VK_RETURN),
                   [this](HWND window) {
                       EXPECT_EQ(window, dialog.m_hWnd);
                       EXPECT_TRUE(::IsWindowVisible(window)) << "still open";
                       // Corrected while the dialog is still open, so the next Return repeats the
                       // test and gets through.
                       GetRelais().SetWebRelayPassword("sonnig7");
                   },
                   Key(VK_RETURN)}),
              IDOK);
    // Two lines, one for each closing attempt; the box itself sends nothing.
    EXPECT_EQ(Requests(), "FFE000 refused nubilo/1.0\nFFE000 ok nubilo/1.0\n");
}

// Esc is the way out while the relay refuses: the settings go back to those of the opening.
TEST_F(RelaisDlgTest, EscWhileTheRelayRefusesLeavesWithTheSettingsOfTheOpening)
{
    StartRelay({"--password", "sonnig7"});
    GetRelais().SetWebRelayPassword("falsch9");
    // StartRelay has made the web relay current, so the driver is set back before the dialog
    // opens. Serial board and COM 4 are the state that Esc has to bring back.
    GetRelais().SetDriverType(Relais::SerialBoard);
    GetRelais().SetComPort(4);
    // Moved to the corner of the small test screen, so that the link clicked next can be reached.
    EXPECT_EQ(Run({[](HWND window) { ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
                   Click(kDriverLink), Choose(3),
                   [](HWND window) { EXPECT_TRUE(Visible(window, kAddressEdit)) << "the web relay chosen"; },
                   Key(VK_ESCAPE),
                   [](HWND box) { EXPECT_NE(BoxText(box).find("Relais: Zugriff verweigert"), std::string::npos); },
                   Key(VK_RETURN)}),
              IDCANCEL);
    // The dialog closes together with the box, without a further step. After Return it would stay
    // open, as the test before this one shows.
    EXPECT_EQ(GetRelais().GetDriverType(), Relais::SerialBoard);
    EXPECT_EQ(GetRelais().GetComPort(), 4);
    EXPECT_FALSE(dialog.IsChanged()) << "nothing to save";
    // The request was made with the web relay still chosen; the settings go back only after the
    // refusal.
    EXPECT_EQ(Requests(), "FFE000 refused nubilo/1.0\n");
}

// The test before closing takes what the relay controller takes: a 2xx answer. An error page
// is no working relay; a 401 is a refusal even without its phrase.
TEST_F(RelaisDlgTest, TheRelayTestTakesOnlyA2xxAnswer)
{
    const struct {
        const char* status;
        const char* boxText;
        // True where the box leads back to the dialog, which then needs one more Return.
        bool staysOpen;
    } cases[] = {
        {"500", "Relais: Keine Rückmeldung", false},
        {"404", "Relais: Keine Rückmeldung", false},
        {"401", "Relais: Zugriff verweigert", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Only the first request gets the error status, so a second attempt in the same round is
        // answered normally.
        StartRelay({"--fail-status", c.status, "--fail-times", "1"});
        std::vector<Step> steps{Key(VK_RETURN),
                                [&](HWND box) { EXPECT_NE(BoxText(box).find(c.boxText), std::string::npos); },
                                Key(VK_RETURN)};
        if (c.staysOpen) steps.push_back(Key(VK_RETURN));  // the second test finds the relay working
        EXPECT_EQ(Run(steps), IDOK);
        // Ends this round's simulator, as the next round starts its own with another status.
        relay.Stop();
    }
}

TEST_F(RelaisDlgTest, ASilentRelayIsReportedAndTheDialogCloses)
{
    StartRelay({"--silent"});
    EXPECT_EQ(Run({Key(VK_RETURN),
                   [](HWND box) {
                       // Compared as a whole, markup included, so a change to the wording or
                       // layout of the box has to be repeated here. The box is the same kind as
                       // for an error page, and the dialog closes after it.
                       EXPECT_EQ(BoxText(box), "<img30><tab45><h1><red>Relais: Keine Rückmeldung</red></h1><br><tab45>"
                                               "<br><tab45>Es wurde keine Rückmeldung vom Relais empfangen. Bitte "
                                               "prüfen Sie ggf. die angegebene IP-Adresse.<br>");
                   },
                   Key(VK_RETURN)}),
              IDOK);
}

TEST_F(RelaisDlgTest, AnAddressTypedJustBeforeClosingCountsAsAChange)
{
    StartRelay();
    // StartRelay has set the address already; it is emptied so that typing the same one counts as
    // a change.
    GetRelais().SetWebRelayAddress("");
    // Return comes while the edit still has the focus, so the dialog has to read the address
    // itself before it tests the relay. The logged request proves the order, since it could only
    // reach the simulator through the typed address.
    EXPECT_EQ(Run({[](HWND window) { ::SetFocus(::GetDlgItem(window, kAddressEdit)); }, Type(kAddressEdit, address),
                   Key(VK_RETURN)}),
              IDOK);
    EXPECT_EQ(GetRelais().GetWebRelayAddress(), address);
    EXPECT_TRUE(dialog.IsChanged()) << "so that the options page saves it";
    EXPECT_EQ(Requests(), "FFE000 ok nubilo/1.0\n");
}

TEST_F(RelaisDlgTest, TheWebRelayLinksOpenOnlyHttpAddresses)
{
    ShellOpenStub opener;
    // Lets the stub take the place of the system's opener until the end of the test, so no browser
    // starts and the arguments can be read.
    platform::ScopedShellOpenPath path(opener.Folder());
    GetRelais().SetDriverType(Relais::WebRelay);
    GetRelais().SetWebRelayAddress("192.168.1.199");
    std::vector<std::vector<std::string>> calls;
    auto takeCall = [&](HWND) {
        // A click that opened nothing adds no entry, so the comparison with two calls below would
        // fail.
        if (auto call = opener.TakeCall()) calls.push_back(*call);
    };
    // The calls are fetched after each of the first two links, so their order is known. The
    // address is emptied before the last Return, and without one the dialog closes with no box.
    EXPECT_EQ(Run({Click(kConfigureLink), takeCall, Click(kManualLink), takeCall,
                   [](HWND window) { ::SetFocus(::GetDlgItem(window, kAddressEdit)); },
                   Type(kAddressEdit, "x y; xdg-open /etc/passwd"), Key(VK_TAB), Click(kConfigureLink),
                   Type(kAddressEdit, ""), Key(VK_RETURN)}),
              IDOK);
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"http://192.168.1.199"},
                                                            {"http://127.0.0.1/download/webrelais.pdf"}}));
    // Both earlier calls have been taken, so one found here could only come from the third click.
    EXPECT_FALSE(opener.TakeCall(200)) << "an address with blanks is no web address";
}

} // namespace
