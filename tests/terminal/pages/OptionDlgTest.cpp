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
#include "platform/ShellOpen.h"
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
#include "ui/dialogs/ControlFactory.h"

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

    SetTerminalType(kSunbedTerminal);  // the stored type decides, not the process's
    page.SendMessage(WM_COMMAND, OptionDlg::kDrinksHeadingId, 0);
    EXPECT_EQ(GetTerminalType(), kSunbedTerminal) << "the active mode's heading does nothing";
    page.SendMessage(WM_COMMAND, OptionDlg::kSunbedHeadingId, 0);
    EXPECT_EQ(Stammdaten().GetTerminalTyp(), 0);
}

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
    EXPECT_EQ(Stammdaten().ReadGlobal("SolarHinweis", "none"), "none") << "this computer's section";
}

TEST_F(OptionDlgTest, TheManualInTheCurrentLanguageElseTheGermanOne)
{
    ShellOpenStub opener;
    platform::ScopedShellOpenPath path(opener.Folder());
    std::filesystem::create_directory(folder / "manual");
    std::ofstream(folder / "manual/manual_de.pdf") << "%PDF";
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
        if (!frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW)) {
            ADD_FAILURE() << "the frame was not made";  // and is gone with its window
            std::abort();
        }
        app.m_pMainWnd = frame;
        frame->SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    ~OptionPageInFrameTest() override
    {
        if (::IsWindow(frame->m_hWnd)) frame->DestroyWindow();  // the frame deletes itself with its window
        app.m_pMainWnd = nullptr;
        host.Pump();
    }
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
    options->SendMessage(WM_COMMAND, OptionDlg::kDrinksHeadingId, 0);
    options->SendMessage(WM_COMMAND, 32796, 0);
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<VekDlg*>(Page()) != nullptr; }));
    EXPECT_EQ(GetTerminalType(), kDrinksTerminal);
}

TEST_F(OptionPageInFrameTest, EscOnTheTerminalPageLeavesForTheOptionsPage)
{
    ASSERT_TRUE(frame->ShowPage(CMainFrame::kTerminalPage, false));
    host.Pump();
    // The key as the application's loop takes it: to the window with the focus, through the
    // windows' PreTranslateMessage from there up.
    ::PostMessage(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    AfxPumpMessage();
    EXPECT_TRUE(PumpUntil([&] { return dynamic_cast<OptionDlg*>(Page()) != nullptr; }));
}

} // namespace
