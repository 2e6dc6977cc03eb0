// The card reader settings on the off-screen host, with readers on pseudo-terminals: the port
// found by a card, the baud rate choice reopening the readers, the relay board's port left
// alone, the NFC tag from the live service (and the member's push), OK and Cancel.
// card-reader-dialog.png in the build folder shows the dialog after a card was read.
#include "terminal/dialogs/LeserDlg.h"

#include <memory>

#include "devices/Stammdaten.h"
#include "devices/live/AppCheckIn.h"
#include "devices/live/LiveServiceSettings.h"
#include "devices/live/LiveSocket.h"
#include "devices/live/UserNotificationSender.h"
#include "devices/relay/Relais.h"
#include "devices/serial/ComPortPaths.h"
#include "foundation/json/JsonValue.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinMenus.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/devices/LiveServiceSimulator.h"
#include "tests/devices/PtyPeer.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "tests/terminal/dialogs/SettingsDialogFixture.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace {

using namespace dialogtest;

// Runs the card reader dialog in its real modal loop while pseudo-terminals play the devices, one
// as the reader on COM7 and one as the relay board on COM3. A test gives Run a list of steps that
// press, wait or check while DoModal is running, and afterwards looks at the stored settings and
// the bytes a device received. The relay controller, port paths, live socket and control factory
// are shared by the whole process, so the fixture sets them up and resets them around each test.
// The live tests add a local notification server.
constexpr int kReaderPort = 7;
constexpr int kRelayPort = 3;

// The dialog with its readers and its choice lists open to the test.
class TestLeserDlg : public LeserDlg {
public:
    using LeserDlg::LeserDlg;
    // Ports count from 1 and the readers from 0, so COM7 is m_readers[6]. The port must be at
    // least 1; 0 means no reader and has no entry.
    const Leser& Reader(int port) const { return m_readers[size_t(port - 1)]; }

    // Steps for the choice lists, run while a list waits for input.
    std::unique_ptr<WaitingScript> menuScript;

    // A menu reports its waiting to the window that owns it, which is this dialog and not the
    // test's owner window, so the menu's steps have to be run from here. Other messages, and menus
    // without a script, take the dialog's normal way.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && menuScript) {
            menuScript->Run(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return LeserDlg::WindowProc(message, wParam, lParam);
    }
};

class LeserDlgTest : public SettingsDialogTest {
protected:
    LeserDlgTest()
    {
        InstallControlFactory();
        // COM7 is a text reader, COM3 the relay board; every other number has no device.
        ComPortPaths::Get().SetOverride([this](int port) {
            if (port == kReaderPort) return CString(reader.Link().c_str());
            if (port == kRelayPort) return CString(relayBoard.Link().c_str());
            return CString((m_folder / ("missing-" + std::to_string(port))).c_str());
        });
        // With the serial board on COM3 there is a port the dialog has to leave alone; the tests
        // prove it by relayBoard having received nothing.
        GetRelais().SetDriverType(Relais::SerialBoard);
        GetRelais().SetComPort(kRelayPort);
        // A card read by an earlier test is not a repeat for this one.
        clock.Advance(10000);
    }
    ~LeserDlgTest() override
    {
        GetRelais().SetComPort(0);
        // The dialogs are locals of their tests, so a receiver left registered would point to a
        // destroyed object.
        GetLiveSocket().SetReceiverWindow(nullptr);
        GetTerminalNfcId().Empty();
        // The override uses this fixture and its pseudo-terminals, so it has to go before those
        // members are destroyed, right after this body.
        ComPortPaths::Get().SetOverride(nullptr);
        SetControlFactory(nullptr);
    }

    INT_PTR Run(TestLeserDlg& dialog, std::vector<Step> steps)
    {
        // Counted before the steps are moved into the script, as the vector can't be relied on
        // afterwards.
        const size_t count = steps.size();
        WaitingScript script(owner, std::move(steps));
        const INT_PTR result = dialog.DoModal();
        // A dialog that closes too early leaves steps undone, which would otherwise pass
        // unnoticed.
        EXPECT_EQ(script.StepsDone(), count);
        host.Pump();
        return result;
    }

    // The probe (or anything else) the readers wrote so far.
    size_t ProbesSeenByReader()
    {
        const std::string received = reader.Received();
        size_t count = 0;
        // The search goes on one byte behind each hit, so neighbours count separately: AA 01 AA AA
        // gives 3. Tests compare this count with an earlier one to see that a reader was opened
        // again.
        for (size_t at = received.find('\xAA'); at != std::string::npos; at = received.find('\xAA', at + 1)) ++count;
        return count;
    }

    // The folder belongs to the base class, so it exists before the two terminals are made and
    // outlives them.
    PtyPeer reader{(m_folder / "com7").string()};
    PtyPeer relayBoard{(m_folder / "com3").string()};
};

TEST_F(LeserDlgTest, ACardSelectsItsPortAndOkStoresTheSettings)
{
    TestLeserDlg dialog(&owner);
    std::string before, after;
    // The order follows the card's way. The link is read before a port is known; the card is sent
    // only once the reader is open and has written its probe, since earlier nobody would be
    // listening; the checks wait until the dialog has taken over port 7.
    const INT_PTR result = Run(dialog, {
        Do([&](HWND d) { before = ItemText(d, LeserDlg::kPortLinkId); }),
        WaitFor([&] { return dialog.Reader(kReaderPort).IsOpen() && ProbesSeenByReader() > 0; }),
        Do([&](HWND) { reader.Send("0A1B2C3D\r"); }),
        WaitFor([&] { return dialog.m_port == kReaderPort; }),
        Do([&](HWND d) {
            // Read inside the loop, because the controls no longer exist once DoModal has
            // returned.
            after = ItemText(d, LeserDlg::kPortLinkId);
            ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            EXPECT_TRUE(platform::gui::WriteWindowPng(d, PngPath("card-reader-dialog.png")));
            EXPECT_EQ(ItemText(d, LeserDlg::kStatusId), "<b>Das Leseger\xE4t wurde an COM 7 erkannt.");
            EXPECT_FALSE(dialog.Reader(kRelayPort).IsOpen()) << "the relay board's port is left out";
        }),
        Press(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(before, "<link>Kein Leseger\xE4t angeschlossen</link>");
    EXPECT_EQ(after, "<link>Comm 7</link>");

    Stammdaten settings;
    EXPECT_EQ(settings.GetLeser(), kReaderPort);
    EXPECT_EQ(settings.GetBaudrate(), 9600);
    EXPECT_NE(DataIni().find("[KASSE-1]"), std::string::npos);
    // The dialog object outlives its window, so its readers can still be asked here.
    EXPECT_FALSE(dialog.Reader(kReaderPort).IsOpen()) << "closing the dialog closes its readers";
    EXPECT_EQ(relayBoard.Received(), "") << "no byte reached the relay board while the dialog was open";
}

TEST_F(LeserDlgTest, ChoosingABaudRateReopensTheReadersAtThatRate)
{
    TestLeserDlg dialog(&owner);
    size_t probesBefore = 0;
    POINT menuAt{}, expectedAt{};
    const INT_PTR result = Run(dialog, {
        WaitFor([&] { return ProbesSeenByReader() > 0; }),
        Do([&](HWND d) {
            // The readers have probed once already when the dialog opened. Only a count above this
            // one shows that the new rate really reopened them.
            probesBefore = ProbesSeenByReader();
            auto* link = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(d, LeserDlg::kBaudLinkId)));
            ASSERT_NE(link, nullptr);
            RECT linkRect{};
            ASSERT_TRUE(link->GetLinkRect(0, &linkRect));
            // The link's rectangle is relative to its control, while GetWindowRect gives the menu
            // in screen coordinates; the expected corner is therefore converted before the two are
            // compared.
            expectedAt = POINT{linkRect.left, linkRect.bottom + 4};
            ::ClientToScreen(link->m_hWnd, &expectedAt);
            // The menu's steps must be in place before the command is posted, because the menu
            // starts waiting as soon as it opens.
            dialog.menuScript = std::make_unique<WaitingScript>(std::vector<Step>{Do([&](HWND menu) {
                RECT r{};
                GetWindowRect(menu, &r);
                menuAt = POINT{r.left, r.top};
                // In a menu just opened, Up goes to the last entry, so the step does not depend on
                // how many rates are offered.
                guitest::TapKey(VK_UP);  // the last entry: 19200
                guitest::TapKey(VK_RETURN);
            })});
            // Posted rather than sent: a sent command would run the whole menu loop inside this
            // step, before the step has returned.
            PostMessage(d, WM_COMMAND, LeserDlg::kBaudLinkId, 0);
        }),
        WaitFor([&] { return dialog.m_baudRate == 19200 && ProbesSeenByReader() > probesBefore; }),
        Do([&](HWND d) {
            EXPECT_EQ(ItemText(d, LeserDlg::kBaudLinkId), "<link>19200 Baud</link>");
            EXPECT_TRUE(dialog.Reader(kReaderPort).IsOpen());
            // The rate goes to the closed readers too, such as those without a device and the one
            // on the relay's port.
            for (int port = 1; port <= LeserDlg::kPortCount; ++port)
                EXPECT_EQ(dialog.Reader(port).GetBaudRate(), 19200) << "COM" << port;
        }),
        Press(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(menuAt.x, expectedAt.x);
    EXPECT_EQ(menuAt.y, expectedAt.y) << "the list opens 4 pixels below the link";
    EXPECT_EQ(Stammdaten().GetBaudrate(), 19200);
    EXPECT_EQ(relayBoard.Received(), "");
}

TEST_F(LeserDlgTest, ThePortListOffersNoReaderAndTwentyPorts)
{
    // Port 5 is stored first, so the 0 read at the end must come from the choice and not from an
    // empty store.
    Stammdaten().WriteLocalInt("Leser", 5);
    TestLeserDlg dialog(&owner);
    std::vector<std::string> entries;
    const INT_PTR result = Run(dialog, {
        Do([&](HWND d) {
            dialog.menuScript = std::make_unique<WaitingScript>(std::vector<Step>{Do([&](HWND) {
                HMENU menu = platform::gui::TrackedMenu();
                EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1)) << "no entry is preselected";
                for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                    // Cleared for each entry, so that an entry without text is recorded as empty
                    // and does not repeat the one before.
                    char text[64] = {};
                    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                    entries.push_back(text);
                }
                guitest::TapKey(VK_DOWN);  // "Kein Lesegerät angeschlossen"
                guitest::TapKey(VK_RETURN);
            })});
            PostMessage(d, WM_COMMAND, LeserDlg::kPortLinkId, 0);
        }),
        WaitFor([&] { return dialog.m_port == 0; }),
        Press(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    // One entry for no reader, one blank entry and 20 ports make 22. COM n stands at index n + 1,
    // so COM 3 is entry 4 and COM 20 entry 21.
    ASSERT_EQ(entries.size(), 22u);
    EXPECT_EQ(entries[0], "Kein Leseger\xE4t angeschlossen");
    EXPECT_EQ(entries[1], "");
    EXPECT_EQ(entries[2], "COM 1");
    EXPECT_EQ(entries[2 + kRelayPort - 1], "COM 3") << "the relay's port is still offered";
    EXPECT_EQ(entries[21], "COM 20");
    EXPECT_EQ(Stammdaten().GetLeser(), 0);
}

TEST_F(LeserDlgTest, TheCommandReopensTheTerminalsReaderOnTheChosenPort)
{
    Leser& terminalReader = GetCardReader();
    terminalReader.SetBaudRate(9600);
    // The terminal's own reader holds COM7 first, so the test can tell whether the command
    // releases the port before its dialog opens.
    ASSERT_TRUE(terminalReader.Open(kReaderPort, true));
    {
        // The inner block ends this script before the second one is set up on the same owner.
        WaitingScript script(owner, {Press(IDCANCEL)});
        RunCardReaderSettings(&owner);
    }
    EXPECT_FALSE(terminalReader.IsOpen()) << "no port chosen: the reader stays closed";

    // Taken after the first run, so bytes written until now can't satisfy the wait below.
    const size_t probesBefore = ProbesSeenByReader();
    {
        // The dialog's own reader on COM7 can only hear the card once the terminal's let go of it.
        WaitingScript script(owner, {
            WaitFor([&] { return ProbesSeenByReader() > probesBefore; }),
            Do([&](HWND) { reader.Send("0A1B2C3F\r"); }),
            WaitFor([&] { return ItemText(GetActiveWindow(), LeserDlg::kStatusId).find("COM 7") != std::string::npos; }),
            Press(IDCANCEL),
        });
        RunCardReaderSettings(&owner);
        EXPECT_EQ(script.StepsDone(), 4u);
    }
    host.Pump();
    EXPECT_TRUE(terminalReader.IsOpen()) << "whatever closed the dialog, the port it found is opened";
    EXPECT_EQ(terminalReader.GetPort(), kReaderPort);
    EXPECT_EQ(terminalReader.GetBaudRate(), 9600);
    // The port found and the port stored are separate: the terminal's reader works on COM7 for
    // now, while the setting stays 0.
    EXPECT_EQ(Stammdaten().GetLeser(), 0) << "Cancel stored nothing";
    // This reader outlives the test, so it is closed before its pseudo-terminal goes away.
    terminalReader.Close();
}

// Adds the notification server for the tests with live events. The steps of the constructor build
// on each other: the server needs the created certificate and key, the client side must trust
// their authority, and the server's address is stored for the sender once the server has started.
class LeserDlgLiveTest : public LeserDlgTest {
protected:
    LeserDlgLiveTest()
    {
        EXPECT_TRUE(m_certs.Create(m_certFolder.Path()));
        EXPECT_TRUE(m_notifications.Start(m_certs.serverCert, m_certs.serverKey));
        m_trustedCa.Trust(m_certs.caFile);
        CUniStammdaten().WriteGlobal(kNotificationUrlKey, m_notifications.Url("/app/sendUserNotification"));
    }
    ~LeserDlgLiveTest() override
    {
        // The sender is shared by the process, so it is stopped while this test's server still
        // exists.
        GetUserNotificationSender().Stop();
    }

    // An event of the live service, handed to the main window's handler as it arrives.
    static LPARAM Event(const char* type, const char* tag)
    {
        std::unique_ptr<JsonValue> event = JsonValue::NewValue();
        event->SetString("from", "PHONE");
        if (type) event->SetString("class", type);
        event->SetString("op", tag);
        JsonValue ids;
        ids.Parse("[\"app-anna\"]");
        event->Set("ids", ids);
        // The pointer travels as the message's LPARAM, so ownership is given up here; otherwise
        // the event would be freed before the handler sees it.
        return reinterpret_cast<LPARAM>(event.release());
    }

    platform::TempDir m_certFolder;
    TestCertificates m_certs;
    LiveServiceSimulator m_notifications;
    TrustedTestCa m_trustedCa;
};

TEST_F(LeserDlgLiveTest, AnNfcEventFillsTheTagAndOkMakesItTheTerminals)
{
    TestLeserDlg dialog(&owner);
    // Starting from -1 shows that a 0 below is the dialog's answer and not a value left untouched.
    LRESULT otherClass = -1, noClass = -1, noEvent = -1;
    const INT_PTR result = Run(dialog, {
        Do([&](HWND d) {
            EXPECT_EQ(GetLiveSocket().GetReceiverWindow(), &dialog);
            JsonValue other;
            other.SetString("class", "qr");
            other.SetString("op", "X");
            otherClass = dialog.SendLiveData(other);
            JsonValue bare;
            bare.SetString("op", "X");
            noClass = dialog.SendLiveData(bare);
            // A message without an event has a null LPARAM and must be answered with 0 without
            // being followed.
            noEvent = ::SendMessage(d, WM_LIVE_DATA, 0, 0);
            // An old tag is put in first, so the event has to replace a text and not just fill an
            // empty field. HandleLiveData then takes the way through the main window's handler to
            // the registered dialog.
            SetDlgItemText(d, LeserDlg::kNfcIdEditId, "ALT");
            HandleLiveData(0, Event("NFC", "TAG9"));
            EXPECT_EQ(ItemText(d, LeserDlg::kNfcIdEditId), "TAG9");
        }),
        Press(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(otherClass, 0);
    EXPECT_EQ(noClass, 0);
    EXPECT_EQ(noEvent, 0);
    EXPECT_EQ(GetLiveSocket().GetReceiverWindow(), nullptr) << "unregistered when the dialog closed";
    EXPECT_EQ(Stammdaten().GetNfcId(), "TAG9");
    EXPECT_EQ(GetTerminalNfcId(), "TAG9");

    // The push is sent in the background, so the test waits before counting. One message means
    // that the three ignored events caused none.
    ASSERT_TRUE(GetUserNotificationSender().WaitUntilIdle(5000));
    const auto sent = m_notifications.EventsOf("notify");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].payload.find("\"body\":\"Erfolgreich\""), std::string::npos) << sent[0].payload;
}

TEST_F(LeserDlgTest, CancelWritesNothing)
{
    Stammdaten().WriteLocal("NfcId", "ALT");
    // The whole file is kept after the old tag was written, so any setting changed by the dialog
    // would show, not only the tag.
    const std::string stored = DataIni();
    TestLeserDlg dialog(&owner);
    const INT_PTR result = Run(dialog, {
        WaitFor([&] { return ProbesSeenByReader() > 0; }),
        Do([&](HWND d) {
            reader.Send("0A1B2C3E\r");
            SetDlgItemText(d, LeserDlg::kNfcIdEditId, "NEU");
        }),
        WaitFor([&] { return dialog.m_port == kReaderPort; }),
        Press(IDCANCEL),
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(DataIni(), stored);
    EXPECT_EQ(GetTerminalNfcId(), "");
    EXPECT_EQ(dialog.m_port, kReaderPort) << "the caller still reads the port that was found";
}

} // namespace
