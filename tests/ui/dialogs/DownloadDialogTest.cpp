// The installer download dialog against the update's simulated server: the bar following the
// download, Cancel while it runs, the window's end under a running worker, and the whole update
// at start-up through the installed dialog.
#include "ui/dialogs/CUniDownloadDlg.h"

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "data/update/InstallerDownloadDialog.h"
#include "data/update/OnlineUpdate.h"
#include "data/update/SilentUpdateSeam.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/data/update/UpdateServerFixture.h"
#include "ui/dialogs/CUniBoxDlg.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/UniUiServices.h"
#include "ui/theme/DarkTheme.h"
#include "tests/support/Eventually.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace {

std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 13 + i / 97) & 0xFF);
    return bytes;
}

std::string Text(HWND hwnd)
{
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

// The framework's start as far as the dialog needs it, on the off-screen host with the test clock.
class DownloadDialogTest : public UpdateServerTest {
protected:
    DownloadDialogTest()
    {
        platform::gui::InstallResources(&uitest::UiResources());
        InstallUniLookTables();
        InstallControlFactory();
    }
    ~DownloadDialogTest() override
    {
        SetControlFactory(nullptr);
        SetLookTables(nullptr);
        platform::gui::InstallResources(nullptr);
    }
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        SetInstallerDownloadDialog(nullptr);  // as no framework start installed it
        owner.CreateTop(RECT{0, 0, 640, 480});
        ::SetActiveWindow(owner.m_hWnd);
        services.SetMainWindow(owner.m_hWnd);
        platform::InstallUiServices(&services);
        owner.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_ENABLE && wParam) {
                // The modal loop has ended (a quick one without a single wait); the dialog is still there.
                if (HWND dialog = OwnedDownloadDialog())
                    finalPosition = int(SendMessage(GetDlgItem(dialog, CUniDownloadDlg::kProgressId), PBM_GETPOS, 0, 0));
                return false;
            }
            if (message != WM_ENTERIDLE) return false;
            const HWND dialog = reinterpret_cast<HWND>(lParam);
            positions.push_back(int(SendMessage(GetDlgItem(dialog, CUniDownloadDlg::kProgressId), PBM_GETPOS, 0, 0)));
            if (onIdle) onIdle(dialog);
            // The worker's sends do not end the loop's wait: wake it to look again soon.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            PostMessage(dialog, WM_NULL, 0, 0);
            return true;
        };
    }
    void TearDown() override
    {
        SetInstallerDownloadDialog(nullptr);
        SetSilentUpdateFunction(nullptr);
        platform::InstallUiServices(nullptr);
        owner.DestroyWindow();
        UpdateServerTest::TearDown();
    }

    HWND OwnedDownloadDialog() const
    {
        struct Search {
            HWND owner;
            HWND found = nullptr;
        } search{owner.m_hWnd};
        EnumWindows(
            [](HWND hwnd, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                if (GetWindow(hwnd, GW_OWNER) != s->owner || !GetDlgItem(hwnd, CUniDownloadDlg::kProgressId)) return TRUE;
                s->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    void Prepare(CUniDownloadDlg& dialog, const std::string& query, int range) const
    {
        dialog.m_path = ("download/vekupd.exe" + query).c_str();
        dialog.m_target = Path("vekupd.exe").c_str();
        dialog.m_range = range;
    }
    // Pumps until done() holds or 20 seconds of real time passed.
    template <class Done>
    bool PumpUntil(Done done)
    {
        return Eventually([&] {
            host.Pump();
            return done();
        }, 20000);
    }
    static void Tap(HWND control)
    {
        RECT r{};
        GetWindowRect(control, &r);
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        platform::gui::InjectMouseMove(centre);
        platform::gui::InjectMouseButton(centre, platform::gui::MouseButton::Left, true);
        platform::gui::InjectMouseButton(centre, platform::gui::MouseButton::Left, false);
    }

    guitest::FreshThread fresh;
    platform::ManualClock clock;
    platform::ScopedClock useClock{clock};
    platform::gui::OffscreenHost host{SIZE{640, 480}};
    uitest::SavedUniTables savedTables;
    UniUiServices services;  // the framework's message box over the owner as main window
    guitest::ProbeWnd owner;
    std::vector<int> positions;  // of the bar each time a modal loop waited (0 without a bar)
    std::function<void(HWND)> onIdle;
    int finalPosition = -1;  // of the bar when the modal loop ended
};

TEST_F(DownloadDialogTest, TheBarFollowsTheDownloadInKiBAndTheDialogEndsWithOk)
{
    const std::string installer = Bytes(40 * 1024 + 100);
    Serve("download/vekupd.exe", installer);
    ApplyDarkTheme();  // the terminal's look, for the picture
    SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH_FLAT);
    CUniDownloadDlg dialog(&owner);
    EXPECT_EQ(dialog.m_server, GetMakerHost());
    // The server holds the body at 20 KiB until the dialog has been seen there.
    Prepare(dialog, "?chunk=4096&delay_ms=20&hold=20480&until=seen", 40);
    bool pictured = false;
    onIdle = [&](HWND shown) {
        if (pictured || positions.back() < 20) return;
        pictured = platform::gui::WriteWindowPng(shown, std::string(VEK_BINARY_DIR) + "/download-dialog.png");
        EXPECT_EQ(Text(GetDlgItem(shown, CUniDownloadDlg::kTitleId)), "<h1><blue>Download</blue></h1>");
        EXPECT_EQ(Text(GetDlgItem(shown, CUniDownloadDlg::kStatusId)), "Update wird geladen...");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(shown, CUniDownloadDlg::kStartId)));
        Serve("seen", "");
    };

    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(ReadFile(Path("vekupd.exe")), installer);
    EXPECT_EQ(dialog.m_running, 0);
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_GT(std::count_if(positions.begin(), positions.end(), [](int p) { return p > 0 && p < 40; }), 0)
        << "the bar is seen moving";
    EXPECT_EQ(finalPosition, 40);
}

TEST_F(DownloadDialogTest, CancelStopsTheWorkerAndTheDialogEndsOnlyAfterIt)
{
    Serve("download/vekupd.exe", Bytes(400 * 1024));  // about 16 s at this pace
    CUniDownloadDlg dialog(&owner);
    Prepare(dialog, "?chunk=1024&delay_ms=40", 400);
    bool pressed = false;
    bool upAfterFirst = false;
    bool disabledAtSecond = false;
    onIdle = [&](HWND shown) {
        if (positions.back() < 1 || pressed) return;
        pressed = true;
        // The first press as the button reports it, handled before this step goes on: the
        // download is far from done, so the dialog must stay.
        const HWND cancel = GetDlgItem(shown, IDCANCEL);
        SendMessage(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        upAfterFirst = dialog.ContinueModal() != FALSE;
        disabledAtSecond = IsWindowEnabled(cancel) == FALSE;
        Tap(cancel);  // the second press, on the disabled button
    };

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(upAfterFirst);
    EXPECT_TRUE(disabledAtSecond);
    EXPECT_EQ(dialog.m_cancel, 1);
    EXPECT_EQ(dialog.m_running, 0) << "the dialog ended with the worker's report";
    EXPECT_LT(ReadFile(Path("vekupd.exe")).size(), 400u * 1024);
}

TEST_F(DownloadDialogTest, TheWindowsEndWaitsBoundedAndTheObjectOutlivesItsWorker)
{
    Serve("download/vekupd.exe", Bytes(400 * 1024));
    auto dialog = std::make_unique<CUniDownloadDlg>(&owner);
    Prepare(*dialog, "?chunk=1024&delay_ms=40", 400);
    ASSERT_TRUE(dialog->Create(CUniDownloadDlg::kTemplateId, &owner));
    const HWND bar = dialog->GetDlgItem(CUniDownloadDlg::kProgressId)->m_hWnd;
    ASSERT_TRUE(PumpUntil([&] { return SendMessage(bar, PBM_GETPOS, 0, 0) > 0; }));
    ASSERT_EQ(dialog->m_running, 1);

    const ULONGLONG before = clock.NowMs();
    dialog->DestroyWindow();
    EXPECT_EQ(dialog->m_cancel, 1);
    EXPECT_LE(clock.NowMs() - before, CUniDownloadDlg::kDestroyWaitMs + CUniDownloadDlg::kDestroyLookMs);
    // The worker may still be ending: the object waits for it (the address sanitizer would see
    // it write a freed dialog).
    dialog.reset();
}

class UpdateAtStartUpTest : public DownloadDialogTest {
protected:
    void SetUp() override
    {
        DownloadDialogTest::SetUp();
        ASSERT_TRUE(ConfigureKey("maker"));
        GetProductDescriptor().versionResource = 100;  // "132"
        Serve("getversion.php", "<html><body>version=140\nsize=" + std::to_string(installer.size() / 1024) + "\n</body></html>");
        Serve("download/vekupd.exe", installer);
        Serve("download/vekupd.exe.sig", SignRelease("maker", 140, installer));
    }
    static bool IsBox(HWND dialog) { return GetDlgItem(dialog, CUniBoxDlg::kCountdownId) != nullptr; }

    const std::string installer = ReadFile(FAKE_INSTALLER);
};

TEST_F(UpdateAtStartUpTest, TheUnansweredQuestionClosesWithNoAfterSixtySeconds)
{
    InstallOnlineUpdate();  // a download would show, if the question let it
    CString question;
    onIdle = [&](HWND shown) {
        if (!IsBox(shown)) return;
        if (question.IsEmpty()) question = Text(GetDlgItem(shown, CUniBoxDlg::kBodyId)).c_str();
        clock.Advance(1000);
    };
    const ULONGLONG asked = clock.NowMs();
    EXPECT_FALSE(RunSilentInternetUpdate(kInstallerName, nullptr)) << "the terminal's start-up, no parent";
    EXPECT_NE(question.Find("Neue Programmversion gefunden"), -1) << question.GetString();
    EXPECT_GE(clock.NowMs() - asked, 60000u);
    EXPECT_LT(clock.NowMs() - asked, 62000u);
    EXPECT_EQ(finalPosition, -1) << "no download dialog";
    for (const std::string& request : Requests()) EXPECT_EQ(request.find("/download/"), std::string::npos) << request;
}

TEST_F(UpdateAtStartUpTest, YesDownloadsThroughTheInstalledDialogAndStartsTheInstaller)
{
    onIdle = [&](HWND shown) {
        if (IsBox(shown)) Tap(GetDlgItem(shown, CUniBoxDlg::kButtonIds[0]));  // "Ja"
    };
    EXPECT_FALSE(SilentInternetUpdate(kInstallerName, &owner)) << "no dialog installed";
    EXPECT_EQ(finalPosition, -1) << "no dialog was shown";

    InstallOnlineUpdate();
    ASSERT_TRUE(RunSilentInternetUpdate(kInstallerName, &owner)) << "as the start-up runs it";
    EXPECT_EQ(finalPosition, int(installer.size() / 1024));
    EXPECT_EQ(ReadFile(GetProgramPath(kInstallerName).str()), installer);
    EXPECT_TRUE(Eventually([&] { return RecordedStarts().size() == 1; }));
}

} // namespace
