// The frame's common commands: exit, restart, info and the bar toggles post their MFC commands;
// the manual and the home page open through the shell (a stub opener records the target); the
// language command runs the language dialog and rebuilds the page; prompts are translated; a
// drop-down of the Metro bar opens its menu; the bars' custom-drawn background.
#include <filesystem>

#include "foundation/settings/Branding.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/RegionalSettings.h"
#include "platform/ShellOpen.h"
#include "platform/gui/WinToolbar.h"
#include "tests/platform/TempDir.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ShellOpenStub.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/app/CUniApp.h"

using namespace frametest;

namespace {

// The helper below leans on TestFrame, which records each WM_COMMAND that comes with a zero lParam
// before it handles or swallows it.
class FrameCommandsTest : public FrameTest {
protected:
    // The commands the command posts, recorded as they arrive and not carried out (the about box
    // would wait for a click).
    std::vector<UINT> PostedAfter(UINT command)
    {
        // Entries left by earlier sends must go first, or the skipped first entry would not be the
        // command sent here.
        frame->frameCommands.clear();
        frame->SendMessage(WM_COMMAND, command);
        // Swallowing starts after the send: the sent command is carried out at once, and what it
        // posted is still queued until the pump and then only recorded.
        frame->swallowCommands = true;
        for (int i = 0; i < 3; ++i) host.Pump();
        frame->swallowCommands = false;
        // The first entry is the sent command itself. Sending 53256 records 53256 and then
        // ID_APP_EXIT, and only the latter is returned.
        std::vector<UINT> posted(frame->frameCommands.begin() + 1, frame->frameCommands.end());
        return posted;
    }
};

TEST_F(FrameCommandsTest, CommandsPostTheirMfcCommands)
{
    MakeFrame();
    struct Case {
        UINT command;
        UINT posted;
    };
    for (const Case& c : {Case{53256, ID_APP_EXIT}, Case{53301, ID_APP_ABOUT}, Case{53302, ID_VIEW_TOOLBAR},
                          Case{53304, ID_VIEW_STATUS_BAR}}) {
        // The whole list is compared, so a second posted command fails the case just as a missing
        // one does.
        EXPECT_EQ(PostedAfter(c.command), (std::vector<UINT>{c.posted})) << c.command;
    }
    // The flag lives outside the frame, so it is cleared before the command, to show that the
    // command sets it, and again at the end for later tests.
    SetRestartFlag(false);
    EXPECT_EQ(PostedAfter(53333), (std::vector<UINT>{ID_APP_EXIT}));
    EXPECT_TRUE(GetRestartFlag()) << "the restart itself happens at the application's end";
    SetRestartFlag(false);
}

TEST_F(FrameCommandsTest, TheManualOpensInTheLanguagesFolder)
{
    ShellOpenStub stub;
    platform::ScopedShellOpenPath path(stub.Folder());
    MakeFrame();
    frame->SendMessage(WM_COMMAND, 53258);
    auto call = stub.TakeCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(*call, (std::vector<std::string>{(GetProgramFolder() + "handbuch/index.htm").str()}));
    {
        // Only the language changes here, so the same command and the same frame must pick the
        // other manual folder at the time of the call.
        uitest::ScopedEnglish english({});
        frame->SendMessage(WM_COMMAND, 53258);
        call = stub.TakeCall();
        ASSERT_TRUE(call);
        EXPECT_EQ(*call, (std::vector<std::string>{(GetProgramFolder() + "handbuch_com/index.htm").str()}));
    }
    // An application that gave the manual another command gets that command posted instead.
    SetUniResourceId(14, 33005);
    EXPECT_EQ(PostedAfter(53258), (std::vector<UINT>{33005}));
    // The calls before were already taken from the stub. An empty result therefore shows that the
    // posted command replaced the opening and did not come on top of it.
    EXPECT_FALSE(stub.TakeCall(50));
}

// The maker's host from the shared settings file opens only as its web address.
TEST_F(FrameCommandsTest, TheHomePageIsTheMakersHostAboveEditionZeroAsAWebAddress)
{
    ShellOpenStub stub;
    platform::ScopedShellOpenPath path(stub.Folder());
    platform::TempDir folder;
    std::filesystem::create_directory(folder / "daten");
    SetCurrentFolderForTesting(folder.Path().c_str());
    MakeFrame();
    // The descriptor is shared by the whole process, so its edition is kept here and put back
    // after the loop.
    const DWORD edition = GetProductDescriptor().edition;
    GetProductDescriptor().edition = 2;
    const struct {
        const char* makerHost;
        const char* opened;  // nullptr: nothing opens
    } cases[] = {
        {"maker.example", "https://maker.example"},
        {"127.0.0.1:35641", "https://127.0.0.1:35641"},
        {"http://maker.example/start", "http://maker.example/start"},
        {"/etc/passwd", nullptr},
        {"file:///etc/passwd", nullptr},
        {"maker.example --new-window", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.makerHost);
        // The key is written again for each case while the frame stays the same, so the command
        // has to read the host each time it runs.
        CUniStammdaten().WriteGlobal(kMakerHostKey, c.makerHost);
        frame->SendMessage(WM_COMMAND, 53265);
        auto call = stub.TakeCall(c.opened ? 3000 : 200);
        // These cases end here, since the checks below need a recorded call and a target that is
        // not null.
        if (!c.opened) {
            EXPECT_FALSE(call);
            continue;
        }
        ASSERT_TRUE(call);
        EXPECT_EQ(*call, (std::vector<std::string>{c.opened}));
    }
    GetProductDescriptor().edition = edition;
    SetCurrentFolderForTesting("");
}

TEST_F(FrameCommandsTest, AConfirmedLanguageChangeRebuildsThePage)
{
    MakeFrame();
    // Two pages are shown so that the rebuild has to choose: page 2 is the current one and page 1
    // must not be made again.
    ASSERT_TRUE(frame->ShowPage(1, false));
    ASSERT_TRUE(frame->ShowPage(2, false));
    const auto history = frame->History();
    {
        ScopedLanguageDialog language;
        // Drops the entries for pages 1 and 2, so that what is recorded from here on comes from
        // the language change.
        frame->created.clear();
        EXPECT_EQ(PostedAfter(53252), (std::vector<UINT>{53260}));
        EXPECT_EQ(language.shown, 1);
    }
    // The helper swallowed 53260, so the dialog alone has built nothing; the rebuild belongs to
    // the posted command.
    EXPECT_TRUE(frame->created.empty());
    frame->SendMessage(WM_COMMAND, 53260);  // as the posted command arrives
    EXPECT_EQ(frame->created, (std::vector<int>{2})) << "the current page built again";
    // A rebuild is not a visit: the history must neither grow nor lose an entry.
    EXPECT_EQ(frame->History(), history);
}

TEST_F(FrameCommandsTest, PromptsAreTranslatedOutsideGerman)
{
    MakeFrame();
    CString prompt;
    frame->GetMessageString(53262, prompt);
    // The literal is split because c is a hex digit: written in one piece, the escape would run on
    // as \xFCc and no longer be one character.
    EXPECT_EQ(prompt, "Zur\xFC" "ck") << "German: the resource as it stands (ANSI)";
    // The entry translates the whole resource, both parts around the \n, while the prompt is only
    // the part before it: Go back, not Back.
    uitest::ScopedEnglish english({"Zurück\\nZurück\tGo back\\nBack"});
    frame->GetMessageString(53262, prompt);
    EXPECT_EQ(prompt, "Go back");
    // The prompt still holds Go back from the call before, so this also shows that an unknown id
    // empties it.
    frame->GetMessageString(61999, prompt);
    EXPECT_EQ(prompt, "") << "no string: no prompt";
}

TEST_F(FrameCommandsTest, ADropDownOfTheMetroBarOpensItsMenu)
{
    MakeFrame(UNI_STYLE_TOUCH);
    // Set before ShowPage, because CreatePage copies the commands into the page it makes.
    frame->pageCommands = {53288};
    ASSERT_TRUE(frame->ShowPage(1, false));
    // Command and menu go into two arrays at the same index, so they must be added in pairs.
    frame->Page()->m_dropDownCommands.Add(53288);
    frame->Page()->m_dropDownMenus.Add(kPageMenu);
    frame->GetMetroBar().GetCommandStrip().SetItemMenu(53288, kPageMenu);
    HMENU tracked = nullptr;
    // Runs inside the menu's own loop, when the frame gets WM_ENTERIDLE. It notes the menu and
    // then taps Escape; without that the loop would go on waiting and the SendMessage below would
    // not return.
    frame->onMenuIdle = [&] {
        tracked = platform::gui::TrackedMenu();
        guitest::TapKey(VK_ESCAPE);
    };
    NMTOOLBAR notify;
    notify.hdr.hwndFrom = frame->GetMetroBar().GetCommandStrip().m_hWnd;
    notify.hdr.idFrom = 49353;
    notify.hdr.code = TBN_DROPDOWN;
    notify.iItem = 53288;
    EXPECT_EQ(frame->SendMessage(WM_NOTIFY, 49353, reinterpret_cast<LPARAM>(&notify)), 0);
    EXPECT_NE(tracked, nullptr) << "the item's menu was tracked";
}

TEST_F(FrameCommandsTest, CustomDrawnBarsGetTheirBackground)
{
    MakeFrame(UNI_STYLE_CLASSIC);
    SetUniColor(35, RGB(100, 120, 140));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // A new memory DC has only a one-pixel monochrome bitmap, so a real one is needed before
    // colours can be read back.
    bitmap.CreateBitmap(100, 40, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    NMCUSTOMDRAW draw;
    draw.hdr.hwndFrom = frame->GetReBar().m_hWnd;
    draw.hdr.idFrom = AFX_IDW_REBAR;
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.hdc = dc.m_hDC;
    draw.rc = RECT{0, 0, 100, 40};
    for (int mode : {1, 2}) {
        // Black again before each mode, so that a pixel left by mode 1 cannot pass for one painted
        // by mode 2.
        dc.FillSolidRect(0, 0, 100, 40, 0);
        SetUniOption(3, mode);
        frame->SendMessage(WM_NOTIFY, AFX_IDW_REBAR, reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(dc.GetPixel(50, 0), RGB(100, 120, 140)) << mode;
        // Mode 1 is one flat colour. Mode 2 runs to a lighter one at the bottom, each channel
        // times 1.2: 100, 120, 140 become 120, 144, 168.
        EXPECT_EQ(dc.GetPixel(50, 39), mode == 1 ? RGB(100, 120, 140) : RGB(120, 144, 168)) << mode;
    }
    SetUniOption(3, 0);
    dc.FillSolidRect(0, 0, 100, 40, 0);
    frame->SendMessage(WM_NOTIFY, AFX_IDW_REBAR, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(dc.GetPixel(50, 20), 0u) << "option 3 off: the bar draws itself";
    // The bitmap must leave the DC before it is destroyed, as GDI does not delete a selected one.
    dc.SelectObject(old);
}

} // namespace
