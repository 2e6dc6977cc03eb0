// Every text of the options page, the start confirmation and the device dialogs stands whole in
// its box: in every language shipped, on the three screens a terminal has (800 x 600, 1024 x 768,
// 1920 x 1080). A markup text must need no more width and height than its control has, and a
// control must lie inside its dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devices/Stammdaten.h"
#include "devices/relay/Relais.h"
#include "devices/webapi/GroupList.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "platform/ManualClock.h"
#include "platform/gui/WinResources.h"
#include "platform/gui/host/OffscreenHost.h"
#include "resources/GuiResources.h"
#include "terminal/app/TerminalLook.h"
#include "terminal/dialogs/GebuehrDlg.h"
#include "terminal/dialogs/GetraenkRelaisDlg.h"
#include "terminal/dialogs/GruppenDlg.h"
#include "terminal/dialogs/KostenlosDlg.h"
#include "terminal/dialogs/RelaisDlg.h"
#include "terminal/dialogs/RelaisItemDlg.h"
#include "terminal/dialogs/StartDlg.h"
#include "terminal/pages/CMainFrame.h"
#include "tests/platform/TempDir.h"
#include "tests/support/GuiTestSupport.h"
#include "ui/app/CMainChildDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/app/CMainChildFrame.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/UniLookTables.h"
#include "ui/theme/UniTables.h"

namespace {

const SIZE kScreens[] = {{800, 600}, {1024, 768}, {1920, 1080}};

// Names the place in a failure message, for example "fee in language 2 at 800 x 600".
std::string Where(int language, SIZE screen, const char* screenName)
{
    return std::string(screenName) + " in language " + std::to_string(language) + " at " + std::to_string(screen.cx) +
           " x " + std::to_string(screen.cy);
}

std::string TextOf(HWND window)
{
    // Text beyond 511 characters is cut. That does no harm here: the result goes into messages and
    // the test for an empty text, not into the measuring.
    char text[512] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

// The screens on an off-screen host of each size in turn, in the terminal's look, with a
// program folder of the demo's settings.
class TextsFitTest : public ::testing::Test {
protected:
    TextsFitTest()
    {
        std::filesystem::create_directory(std::filesystem::path(folder.Path()) / "daten");
        // The folder becomes the current one before the settings are written. No host exists yet;
        // UseScreen makes it.
        SetCurrentFolderForTesting(folder.Path().c_str());
        SetComputerNameForTesting("KASSE-1");
        InstallStringResources();
        Stammdaten settings;
        settings.WriteGlobalInt("GebuehrSolar", 150);
        GetRelais().ResetDefaults();
        GetRelais().SetDriverType(Relais::SerialBoard);
        GetRelais().SetComPort(6);
    }
    ~TextsFitTest() override
    {
        // The host goes first, while the factory, the resources and the look tables are still
        // installed.
        host.reset();
        SetControlFactory(nullptr);
        platform::gui::InstallResources(nullptr);
        SetLookTables(nullptr);
        GetRelais().ResetDefaults();
        GetGroupList().RemoveAll();
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
        SetComputerNameForTesting("");
        SetCurrentFolderForTesting("");
    }
    void UseScreen(SIZE size)
    {
        // The old host is gone before the next one is built, so two never exist together.
        // Resources and look follow the new host, and the terminal's look is applied after the
        // tables it belongs to.
        host.reset();
        host.emplace(size);
        platform::gui::InstallResources(&resources::GuiResources());
        InstallUniLookTables();
        ApplyTerminalLook();
        InstallControlFactory();
    }
    void UseLanguage(int language)
    {
        // To be called before the windows are made: the test builds the frame and all dialogs anew
        // after each change of language.
        SetCurrentLanguage(language);
        GetTranslationTable().LoadBuiltIn("lang_vek_de.ini");
    }

    // Paints the window with all it holds, then measures every markup text in it.
    void ExpectTextsFit(HWND window, const std::string& where)
    {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Works off what the forced paint left in the queue, so that the measures read below
        // belong to the finished layout.
        host->Pump();
        RECT dialog{};
        ::GetClientRect(window, &dialog);
        // Walks the direct children only. A control inside another control is not measured, so the
        // caller must pass the window that holds the texts itself.
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            // A hidden control is not painted, so its measures would say nothing.
            if (!::IsWindowVisible(child)) continue;
            // In the client coordinates of the window, the same as those of the dialog rectangle,
            // whose left and top are 0.
            RECT box = RectIn(child, window);
            const std::string what = where + ", control " + std::to_string(::GetDlgCtrlID(child)) + " \"" + TextOf(child) + "\"";
            // Holds for every visible control, markup or not. Touching the edge is allowed: right
            // and bottom are exclusive, so a box ending at 800 fits a dialog 800 wide.
            EXPECT_TRUE(box.left >= dialog.left && box.top >= dialog.top && box.right <= dialog.right &&
                        box.bottom <= dialog.bottom)
                << what << " stands outside its dialog";
            // Null for a window without a permanent object and for one of another class. Such a
            // control is done after the check of its box.
            auto* markup = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(child));
            if (!markup || TextOf(child).empty()) continue;
            RECT client{};
            ::GetClientRect(child, &client);
            // The margin counts on both sides: a control 300 wide with a margin of 10 leaves 280
            // for the text.
            EXPECT_LE(markup->m_measuredWidth, client.right - 2 * markup->m_margin) << what << " is too wide";
            // The last line's box may reach past the control by a little of its descent, where the
            // smaller base font draws nothing; a line more may not.
            EXPECT_LE(markup->m_measuredHeight, client.bottom + markup->m_lineHeight / 4) << what << " is too high";
        }
    }
    static RECT RectIn(HWND child, HWND parent)
    {
        // The window rectangle comes in screen coordinates; the null source window stands for the
        // screen, and the two corners are mapped as two points.
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    guitest::FreshThread fresh;
    platform::ManualClock clock;
    // Refers to the clock above, so it must be declared after it.
    platform::ScopedClock useClock{clock};
    // Optional because one test goes through several screen sizes and needs a new host for each.
    std::optional<platform::gui::OffscreenHost> host;
    platform::TempDir folder;
};

TEST_F(TextsFitTest, TheOptionsPageTheStartConfirmationAndTheDeviceDialogs)
{
    // Three screens in five languages make 15 rounds. Each round checks nine windows: the options
    // page, the confirmation at two prices and six device dialogs.
    for (const SIZE screen : kScreens) {
        UseScreen(screen);
        for (int language = 0; language <= 4; ++language) {
            UseLanguage(language);

            auto* frame = new CMainFrame;  // deletes itself with its window
            ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW));
            frame->SetMenu(nullptr);
            frame->ShowWindow(SW_SHOWMAXIMIZED);
            ASSERT_TRUE(frame->ShowPage(CMainFrame::kOptionsPage, false));
            host->Pump();
            // The page inside the child frame is measured, not the main frame, because
            // ExpectTextsFit looks at direct children.
            ExpectTextsFit(frame->GetChildFrame()->GetPage()->m_hWnd, Where(language, screen, "options page"));

            guitest::ProbeWnd page;  // the terminal page the confirmation stands on
            page.CreateTop(RECT{0, 0, screen.cx, screen.cy});
            // With a price and without one, since the two need not show the same text.
            for (const int price : {150, 0}) {
                StartDlg start(&page);
                // The values are set before Create, so the dialog has them when its controls are
                // filled.
                start.SetBackground(0x282828);
                start.m_deviceName = "Sonnenbank 1";
                start.m_minimum = 120;
                start.m_maximum = 900;
                start.m_duration = 900;
                start.m_price = price;
                ASSERT_TRUE(start.Create(StartDlg::kTemplateId, &page));
                start.ShowWindow(SW_SHOW);
                ExpectTextsFit(start.m_hWnd, Where(language, screen, "start confirmation"));
                start.DestroyWindow();
            }

            // Takes the common base class, so one check serves all six dialogs. A failed Create
            // leaves only the lambda, and the next dialog is still checked.
            auto check = [&](CNewDialog& dialog, UINT templateId, const char* name) {
                ASSERT_TRUE(dialog.Create(templateId, frame)) << name;
                dialog.ShowWindow(SW_SHOW);
                ExpectTextsFit(dialog.m_hWnd, Where(language, screen, name));
                dialog.DestroyWindow();
            };
            RelaisDlg devices(frame);
            check(devices, RelaisDlg::kTemplateId, "device control");
            RelaisItemDlg channel(frame);
            check(channel, RelaisItemDlg::kTemplateId, "channel");
            KostenlosDlg freeUses(frame);
            check(freeUses, KostenlosDlg::kTemplateId, "free uses");
            GebuehrDlg fee(frame);
            check(fee, GebuehrDlg::kTemplateId, "fee");
            GruppenDlg groups(frame);
            check(groups, GruppenDlg::kTemplateId, "groups");
            GetraenkRelaisDlg drinks(frame);
            check(drinks, GetraenkRelaisDlg::kTemplateId, "drinks control");

            // The frame goes last, after the dialogs created on it have closed their windows. The
            // pump clears what the closing left behind before the next language.
            page.DestroyWindow();
            frame->DestroyWindow();
            host->Pump();
        }
    }
}

} // namespace
