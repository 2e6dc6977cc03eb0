// The options page: the mode headings, the device control around the relay worker with the
// safety notice once per computer, the manual in the current language, and the start of the
// terminal page from the main frame.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "devices/relay/Relais.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/ShellOpen.h"
#include "platform/UiServices.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/CWinApp.h"
#include "terminal/app/TerminalLook.h"
#include "terminal/pages/CMainFrame.h"
#include "terminal/pages/OptionDlg.h"
#include "terminal/pages/VekDlg.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ShellOpenStub.h"
#include "tests/terminal/dialogs/NestedModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/app/CMainChildFrame.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/UniUiServices.h"

namespace {

constexpr const char* kSafetyNotice = "<h1><red>Wichtigter Hinweis zur Solariumsteuerung!</red></h1>";

class OptionDlgTest : public uitest::UiTest {
protected:
    OptionDlgTest()
    {
        std::filesystem::create_directory(folder / "daten");
        SetCurrentFolderForTesting(folder.Path().c_str());
        SetComputerNameForTesting("KASSE-1");
        InstallControlFactory();
        window.CreateTop(RECT{0, 0, 1024, 768});
    }
    ~OptionDlgTest() override
    {
        // Child before parent, and the worker stopped before the channels are reset. The page may
        // never have been created: the frame tests below use the frame's own page instead. What
        // follows undoes process-wide settings, which would otherwise reach the next test.
        if (page.m_hWnd) page.DestroyWindow();
        window.DestroyWindow();
        GetRelais().StopWorker();
        GetRelais().ResetDefaults();
        SetTerminalType(kSunbedTerminal);
        SetCurrentLanguage(0);
        SetControlFactory(nullptr);
        SetComputerNameForTesting("");
        SetCurrentFolderForTesting("");
    }
    void Show()
    {
        ASSERT_TRUE(page.Create(OptionDlg::kTemplateId, &window));
        page.SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_SHOWWINDOW);
        host.Pump();
    }
    std::string Text(UINT id)
    {
        char text[256] = {};
        ::GetWindowText(::GetDlgItem(page.m_hWnd, int(id)), text, sizeof text);
        return text;
    }
    int SafetyNotices() const
    {
        int count = 0;
        // rfind with start 0 can match at the beginning only, so this counts the boxes whose text
        // starts with the notice heading; a match adds 1.
        for (const auto& box : ui.boxes) count += std::string(box.text).rfind(kSafetyNotice, 0) == 0;
        return count;
    }

    platform::TempDir folder;
    platform::ScopedFakeUi ui;
    guitest::ProbeWnd window;
    OptionDlg page;
};

TEST_F(OptionDlgTest, TheOtherModesHeadingSwitchesTheModeAndTheActiveOneDoesNothing)
{
    Show();
    EXPECT_EQ(Text(1042), "<h1>Sonnenbank-/Ger\xE4testeuerung");
    // The link marks the heading that can be tapped, which is the inactive mode's; the active one
    // is plain text.
    EXPECT_EQ(Text(1043), "<h1><link>Getr\xE4nkeautomat</link>");
    EXPECT_TRUE(page.m_sunbedTiles.IsWindowEnabled());
    EXPECT_FALSE(page.m_drinksTiles.IsWindowEnabled());
    EXPECT_EQ(page.m_sunbedTiles.m_items.GetCount(), 11);

    page.SendMessage(WM_COMMAND, OptionDlg::kDrinksHeadingId, 0);
    EXPECT_EQ(Stammdaten().GetTerminalTyp(), 1);
    EXPECT_EQ(GetTerminalType(), kDrinksTerminal);
    EXPECT_EQ(Text(1042), "<h1><link>Sonnenbank-/Ger\xE4testeuerung</link>");
    EXPECT_FALSE(page.m_sunbedTiles.IsWindowEnabled());
    EXPECT_TRUE(page.m_drinksTiles.IsWindowEnabled());

    // The two types are made to differ: stored drinks, process sunbed. A handler going by the
    // process's type would switch and set it to drinks; that it stays sunbed shows the stored one
    // was read.
    SetTerminalType(kSunbedTerminal);  // the stored type decides, not the process's
    page.SendMessage(WM_COMMAND, OptionDlg::kDrinksHeadingId, 0);
    EXPECT_EQ(GetTerminalType(), kSunbedTerminal) << "the active mode's heading does nothing";
    page.SendMessage(WM_COMMAND, OptionDlg::kSunbedHeadingId, 0);
    EXPECT_EQ(Stammdaten().GetTerminalTyp(), 0);
}

// Two rounds on one computer: the worker must be stopped while the dialog is open and running
// again after the close, and the notice count must still be 1 after the second. StepsRun proves
// that the step rewrote its flag in this round.
TEST_F(OptionDlgTest, TheDeviceControlRunsWithTheWorkerStoppedAndWarnsOncePerComputer)
{
    ASSERT_TRUE(GetRelais().StartWorker());
    Show();
    bool stoppedMeanwhile = false;
    for (int round = 0; round < 2; ++round) {
        dialogtest::NestedModalScript script(window, {[&](HWND dialog) {
            stoppedMeanwhile = !GetRelais().IsWorkerRunning();
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        page.SendMessage(WM_COMMAND, 32784, 0);
        EXPECT_EQ(script.StepsRun(), 1u);
        EXPECT_TRUE(stoppedMeanwhile) << round;
        EXPECT_TRUE(GetRelais().IsWorkerRunning()) << "running again after a cancel";
        EXPECT_EQ(SafetyNotices(), 1) << "the first close only";
        EXPECT_EQ(Stammdaten().GetSolarHinweis(), 0);
    }
    // The fallback text comes back because the flag is not in the global section, so it does not
    // silence the notice for other computers.
    EXPECT_EQ(Stammdaten().ReadGlobal("SolarHinweis", "none"), "none") << "this computer's section";
}

// Opening the device control switches every device off: while one runs, staff are asked first,
// and "No" leaves everything running.
TEST_F(OptionDlgTest, WhileDevicesRunTheDeviceControlAsksFirst)
{
    RelaisItem channel;
    channel.name = "Kabine 2";
    GetRelais().SetChannelSettings(1, channel);
    ASSERT_TRUE(GetRelais().StartChannel(1, 300));
    // Without a name the question uses the number, index plus 1: channel 3 appears as device 4
    // beside Kabine 2.
    ASSERT_TRUE(GetRelais().StartChannel(3, 300));  // a channel without a name
    ASSERT_TRUE(GetRelais().StartWorker());
    Show();
    int dialogs = 0;
    ui.boxAnswer = IDNO;
    {
        // The inner block ends this script before the next one is installed. If the dialog did
        // open, the step would close it, so the count would fail instead of the test blocking.
        dialogtest::NestedModalScript script(window, {[&](HWND dialog) {
            ++dialogs;
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        page.SendMessage(WM_COMMAND, 32784, 0);
    }
    // Exactly one box, the question itself: the safety notice does not appear when the dialog was
    // never opened.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].style, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_NE(std::string(ui.boxes[0].text).find("Kabine 2, Ger\xE4t 4"), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(dialogs, 0) << "No: the device control stays closed";
    EXPECT_NE(GetRelais().GetChannel(1).state, RelaisItem::Off) << "and the devices run on";
    EXPECT_TRUE(GetRelais().IsWorkerRunning());

    ui.boxAnswer = IDYES;
    {
        dialogtest::NestedModalScript script(window, {[&](HWND dialog) {
            ++dialogs;
            ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        page.SendMessage(WM_COMMAND, 32784, 0);
    }
    EXPECT_EQ(dialogs, 1);
    // The dialog was merely cancelled, yet the channel is off: opening it is enough to stop the
    // devices, which is why the question has to come first.
    EXPECT_EQ(GetRelais().GetChannel(1).state, RelaisItem::Off);
}

// The question in the framework's message box, in German and in English (no German left):
// device-control-question.png and device-control-question-english.png in the build folder.
TEST_F(OptionDlgTest, PicturesOfTheQuestionWhileDevicesRun)
{
    RelaisItem channel;
    channel.name = "Kabine 2";
    GetRelais().SetChannelSettings(1, channel);
    ASSERT_TRUE(GetRelais().StartChannel(1, 300));
    // The real message box replaces the fake so that there is something to draw. services is
    // local, so the fake has to be installed again before this function ends, or the installed
    // pointer would dangle.
    UniUiServices services;
    services.SetMainWindow(window.m_hWnd);
    platform::InstallUiServices(&services);
    Show();
    for (const auto& [language, name] : {std::pair{0, "device-control-question.png"},
                                         std::pair{2, "device-control-question-english.png"}}) {
        // Language 0 is German and 2 is English. Channel 1 is started once for both rounds: Esc
        // answers no, so it still runs when the question comes up the second time.
        SetCurrentLanguage(language);
        ASSERT_TRUE(GetTranslationTable().LoadBuiltIn("lang_vek_de.ini"));
        std::string text;
        // Two steps: the first reads the text from control 49158 and takes the picture after a
        // pump has let the box paint; the second answers with Esc.
        dialogtest::NestedModalScript script(window, {[&](HWND box) {
                                                          char body[1024] = {};
                                                          ::GetWindowText(::GetDlgItem(box, 49158), body, sizeof body);
                                                          text = body;
                                                          host.Pump();
                                                          EXPECT_TRUE(platform::gui::WriteWindowPng(
                                                              box, std::string(VEK_BINARY_DIR) + "/" + name));
                                                      },
                                                      [](HWND) { guitest::TapKey(VK_ESCAPE); }});
        page.SendMessage(WM_COMMAND, 32784, 0);
        EXPECT_NE(text.find("Kabine 2"), std::string::npos) << text;
        if (language != 0)
            for (const char* german : {"Ger\xE4te", "trotzdem", "Steuerung"}) EXPECT_EQ(text.find(german), std::string::npos) << text;
    }
    EXPECT_NE(GetRelais().GetChannel(1).state, RelaisItem::Off) << "Esc answers no";
    GetTranslationTable().Clear();
    platform::InstallUiServices(&ui);
}

TEST_F(OptionDlgTest, TheManualInTheCurrentLanguageElseTheGermanOne)
{
    ShellOpenStub opener;
    platform::ScopedShellOpenPath path(opener.Folder());
    std::filesystem::create_directory(folder / "manual");
    std::ofstream(folder / "manual/manual_de.pdf") << "%PDF";
    // Language 1 has no manual yet, so the German file is opened. Once manual_nl.pdf exists, the
    // same command takes that one: the choice is made at the command, not when the page is
    // created.
    SetCurrentLanguage(1);
    Show();
    page.SendMessage(WM_COMMAND, 32798, 0);
    auto call = opener.TakeCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, std::vector<std::string>{folder / "manual/manual_de.pdf"});

    std::ofstream(folder / "manual/manual_nl.pdf") << "%PDF";
    page.SendMessage(WM_COMMAND, 32798, 0);
    call = opener.TakeCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, std::vector<std::string>{folder / "manual/manual_nl.pdf"});
}

// The terminal's main frame as the application's main window, showing a page.
class OptionPageInFrameTest : public OptionDlgTest {
protected:
    OptionPageInFrameTest()
    {
        InstallStringResources();
        ApplyTerminalLook();
        frame = new CMainFrame;
        // A constructor cannot use ASSERT, and going on after a failed LoadFrame would use a freed
        // object; hence the abort.
        if (!frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW)) {
            ADD_FAILURE() << "the frame was not made";  // and is gone with its window
            std::abort();
        }
        app.m_pMainWnd = frame;
        frame->SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // Runs before the base destructor, so the frame closes while the folder and the control
    // factory are still in place. It goes through app.m_pMainWnd because frame dangles once a test
    // has closed the window.
    ~OptionPageInFrameTest() override
    {
        // The frame deletes itself with its window, which also clears m_pMainWnd.
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        host.Pump();
    }
    // Asked anew for each check, since changing pages replaces the object; a pointer kept from
    // before the change must not be used.
    CWnd* Page() const { return frame->GetChildFrame()->GetPage(); }

    CWinApp app;
    CMainFrame* frame;
};

TEST_F(OptionPageInFrameTest, StartingFromTheOptionsPageBuildsATerminalPageOfTheStoredMode)
{
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kOptionsPage, false));
    auto* options = dynamic_cast<OptionDlg*>(Page());
    ASSERT_NE(options, nullptr);
    host.Pump();
    EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, std::string(VEK_BINARY_DIR) + "/options-page.png"));
    // Sent, so the drinks type is stored before the start command arrives. The new page is then
    // waited for by pumping, and options is not used again.
    options->SendMessage(WM_COMMAND, OptionDlg::kDrinksHeadingId, 0);
    options->SendMessage(WM_COMMAND, 32796, 0);
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<VekDlg*>(Page()) != nullptr; }));
    EXPECT_EQ(GetTerminalType(), kDrinksTerminal);
}

// The exit tile posts its command to the page, as every tile does: the program ends.
TEST_F(OptionPageInFrameTest, TheExitTileEndsTheProgram)
{
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kOptionsPage, false));
    auto* options = dynamic_cast<OptionDlg*>(Page());
    ASSERT_NE(options, nullptr);
    host.Pump();
    CMetroStartCtrl2& tiles = options->m_sunbedTiles;
    // Looked up by its command, so the test does not depend on the tile's position. -1 means not
    // found and is caught before GetItem.
    int exit = -1;
    for (int i = 0; i < tiles.m_items.GetCount(); ++i)
        if (tiles.m_items.GetAt(i).m_command == ID_APP_EXIT) exit = i;
    ASSERT_GE(exit, 0);
    const CMetroStartItem& tile = tiles.GetItem(exit);
    // The middle of the tile, first in the tile window's client coordinates and then on the
    // screen, where host.Click expects it.
    POINT at{tile.m_x + tiles.m_tileWidth / 2, tile.m_y + tiles.m_tileHeight / 2};
    ::ClientToScreen(tiles.m_hWnd, &at);
    // Kept apart, as the frame deletes itself when it closes and frame->m_hWnd could not be read
    // then.
    const HWND window = frame->m_hWnd;
    host.Click(at);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); })) << "the frame closed";
    EXPECT_TRUE(app.IsExitRequested());
}

TEST_F(OptionPageInFrameTest, EscOnTheTerminalPageLeavesForTheOptionsPage)
{
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kTerminalPage, false));
    // Empties the queue first: AfxPumpMessage takes a single message, and that has to be the key.
    // Sending the key instead would bypass PreTranslateMessage.
    host.Pump();
    // The key as the application's loop takes it: to the window with the focus, through the
    // windows' PreTranslateMessage from there up.
    ::PostMessage(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    AfxPumpMessage();
    EXPECT_TRUE(PumpUntil([&] { return dynamic_cast<OptionDlg*>(Page()) != nullptr; }));
}

} // namespace
