// The offline bar in the touch-style frame against the simulated cloud drive: going offline from
// a worker thread shows it red with its worker started; the worker's attempts half a second after
// its start and then 30 s apart while the drive answers 503; the bar turning green once the drive
// answers again, and staying so when "Verbinden" cannot connect (the cloud store switched off);
// "Verbinden" with the store switched on logging in and hiding the bar; the frame's end during an
// attempt. The process-wide drive client is logged in to the drive, so the worker's copy checks
// the health with its token.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "data/cloud/CloudTableService.h"
#include "data/cloud/DriveClient.h"
#include "data/cloud/DriveSettings.h"
#include "foundation/settings/CUniStammdaten.h"
#include "foundation/system/ComputerName.h"
#include "foundation/system/Folders.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/data/cloud/CloudDriveFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TrustedTestCa.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/app/WorkerStop.h"

using namespace frametest;

namespace {

// A test clock that stands still. The test's own thread moves it with its sleeps (as the
// window-system tests' clock does); every other thread's sleep moves it too, but only up to the
// limit the test opened it to: a sleep that would pass it waits (parked) until the test opens
// further. So the test steps the reconnect worker through its time and knows where it stands.
class GateClock final : public platform::Clock {
public:
    ULONGLONG NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override
    {
        if (std::this_thread::get_id() == m_testThread) {
            m_now += ms;
            std::this_thread::yield();
            return;
        }
        std::unique_lock lock(m_lock);
        ++m_parked;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_now + ms <= m_limit; });
        --m_parked;
        m_now += ms;
    }
    void OpenUntil(ULONGLONG limit)
    {
        std::lock_guard lock(m_lock);
        m_limit = limit;
        m_changed.notify_all();
    }
    void Open() { OpenUntil(~0ull / 2); }
    // Waits (real time, bounded) until another thread is parked at the limit; false at once when
    // gone() holds first (the thread has ended).
    template <class Gone>
    bool WaitParked(Gone gone)
    {
        for (int i = 0; i < 20000; ++i) {
            {
                std::lock_guard lock(m_lock);
                if (m_parked > 0 && m_now + XCloudBar::kLookMs > m_limit) return true;
            }
            if (gone()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::atomic<ULONGLONG> m_now {1000000};
    ULONGLONG m_limit = 1000000;
    int m_parked = 0;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

class OfflineBarTest : public FrameTest {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/vek-offline-bar-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        std::filesystem::create_directory(m_folder / "daten");
        SetCurrentFolderForTesting(m_folder.c_str());
        SetComputerNameForTesting("KASSE-1");
        ASSERT_TRUE(m_certs.Create(m_folder.string()));
        m_trustedCa.Trust(m_certs.caFile);
        ASSERT_TRUE(drive.Start(m_certs));
        CUniStammdaten settings;
        ASSERT_TRUE(settings.WriteGlobal(kDriveServiceHostKey, drive.Host()));
        ASSERT_TRUE(drive.AddAccount("anna", "geheim", "token-anna", 7));
        ASSERT_TRUE(GetDriveClient().SetCredentialsAndLogin("anna", "geheim"));
        ASSERT_TRUE(drive.Clear());
        // As wide as a terminal's screen, so that the bar's button (at 446 dialog units) is on it.
        SetUniOption(UNI_OPTION_STYLE, UNI_STYLE_TOUCH);
        frame = new TestFrame;
        frame->WithoutDialogBar();
        ASSERT_TRUE(frame->Create(nullptr, "Vek", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1024, 480}));
        services.SetMainWindow(frame->m_hWnd);
        host.Pump();
    }
    void TearDown() override
    {
        gate.Open();
        DestroyFrame();
        // A worker that outlived the frame's wait ends at its next look at the stop flag.
        if (m_worker) {
            EXPECT_TRUE(Eventually([&] { return !m_worker->running; }, 20000));
        }
        GetCloudTableService().SetActive(false);
        GetCloudTableService().SetUser(CString());
        GetCloudTableService().SetPassword(CString());
        GetCloudTableService().Reset();
        drive.Stop();
        SetComputerNameForTesting("");
        SetCurrentFolderForTesting("");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    XCloudBar& Bar() { return frame->GetCloudBar(); }
    // Goes offline on a thread of its own, as a transfer's worker would, and waits for the bar.
    void GoOfflineFromAWorker()
    {
        m_worker = Bar().GetWorker();
        std::thread([] { GetDriveClient().GoOffline(); }).join();
        ASSERT_TRUE(PumpUntil([&] { return Bar().IsWindowVisible() != FALSE; }));
    }
    size_t HealthChecks()
    {
        size_t count = 0;
        for (const CloudSimulator::Request& request : drive.Requests()) count += request.route == "health";
        return count;
    }
    // Lets the worker on 500 ms at a time until the drive has seen `count` health checks; the
    // clock when it had (0 when the worker ended or parked for about two minutes of its time
    // before).
    ULONGLONG StepUntilHealthChecks(size_t count)
    {
        for (int step = 0; step < 240; ++step) {
            const bool parked = gate.WaitParked([&] { return !m_worker->running; });
            if (HealthChecks() >= count) return gate.NowMs();
            if (!parked) return 0;
            gate.OpenUntil(gate.NowMs() + XCloudBar::kLookMs);
        }
        return 0;
    }
    std::string Text() const
    {
        char buffer[256] = {};
        ::GetWindowText(::GetDlgItem(frame->GetCloudBar().m_hWnd, XCloudBar::kTextId), buffer, sizeof buffer);
        return buffer;
    }
    COLORREF BarPixel() { return platform::gui::WindowPixel(Bar().m_hWnd, 3, 3); }
    void Picture(const char* name)
    {
        host.Pump();
        EXPECT_TRUE(platform::gui::WriteWindowPng(frame->m_hWnd, std::string(VEK_BINARY_DIR) + "/" + name));
    }

    GateClock gate;
    platform::ScopedClock useGate {gate};
    CloudDrive drive;

private:
    std::filesystem::path m_folder;
    TestCertificates m_certs;
    TrustedTestCa m_trustedCa;
    std::shared_ptr<XCloudBar::Worker> m_worker;
};

TEST_F(OfflineBarTest, GoingOfflineOnAWorkerShowsTheBarRedAtTheFootWithItsWorkerStarted)
{
    ASSERT_TRUE(drive.FailWithStatus("health", 503, "{}", -1));
    const RECT before = ClientRectOf(frame->GetChildFrame()->m_hWnd);
    ASSERT_FALSE(Bar().IsWindowVisible());
    GoOfflineFromAWorker();

    EXPECT_TRUE(GetDriveClient().IsOffline());
    EXPECT_TRUE(Bar().IsWorkerRunning());
    EXPECT_FALSE(Bar().IsReachable());
    EXPECT_EQ(Text(), "<h1>Keine Verbindung zum Clouddrive.Programm ist im Offlinemodus.");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Bar().m_hWnd, XCloudBar::kConnectId)));
    EXPECT_EQ(Bar().m_background, XCloudBar::kOfflineColor);
    Picture("cloud-bar-offline.png");
    EXPECT_EQ(BarPixel(), XCloudBar::kOfflineColor);
    const RECT bar = ClientRectOf(Bar().m_hWnd);
    const RECT after = ClientRectOf(frame->GetChildFrame()->m_hWnd);
    EXPECT_EQ(bar.bottom, before.bottom) << "at the frame's foot";
    EXPECT_EQ(after.bottom, bar.top) << "the page makes room for it";
}

TEST_F(OfflineBarTest, TheWorkerAsksHalfASecondAfterItsStartAndThenEvery30Seconds)
{
    ASSERT_TRUE(drive.FailWithStatus("health", 503, "{}", -1));
    const ULONGLONG start = gate.NowMs();
    GoOfflineFromAWorker();
    ASSERT_TRUE(gate.WaitParked([&] { return !Bar().IsWorkerRunning(); }));
    EXPECT_EQ(HealthChecks(), 0u) << "nothing asked at the start";

    const ULONGLONG first = StepUntilHealthChecks(1);
    EXPECT_EQ(first - start, 500u);
    const ULONGLONG second = StepUntilHealthChecks(2);
    EXPECT_GT(second - first, 30000u);
    EXPECT_LE(second - first, 30500u);
    const ULONGLONG third = StepUntilHealthChecks(3);
    EXPECT_EQ(third - second, second - first);
    for (const CloudSimulator::Request& request : drive.Requests())
        EXPECT_EQ(request.fields.at("apikey"), "token-anna") << "the copy's token; no login";
    EXPECT_TRUE(Bar().IsWorkerRunning());
    EXPECT_FALSE(Bar().IsReachable());
    EXPECT_TRUE(GetDriveClient().IsOffline()) << "the process-wide client is left as it was";
}

TEST_F(OfflineBarTest, AnAnsweringDriveTurnsTheBarGreenAndAFailedConnectLeavesItSo)
{
    ASSERT_TRUE(drive.FailWithStatus("health", 503, "{}", -1));
    GoOfflineFromAWorker();
    const ULONGLONG first = StepUntilHealthChecks(1);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(drive.Clear());  // {"success":1} from now on
    const ULONGLONG answered = StepUntilHealthChecks(1);
    ASSERT_NE(answered, 0u);
    EXPECT_LE(answered - first, 30500u);
    ASSERT_TRUE(PumpUntil([&] { return Bar().m_background == XCloudBar::kReachableColor; }));
    EXPECT_TRUE(Eventually([&] { return !Bar().IsWorkerRunning(); })) << "the worker ends with its success";
    EXPECT_TRUE(Bar().IsReachable());
    EXPECT_EQ(Text(), "<h1>Verbindung zum Clouddrive ist verf\xFC" "gbar. Jetzt verbinden?");
    const HWND button = ::GetDlgItem(Bar().m_hWnd, XCloudBar::kConnectId);
    EXPECT_TRUE(::IsWindowVisible(button));
    Picture("cloud-bar-reachable.png");
    EXPECT_EQ(BarPixel(), XCloudBar::kReachableColor);

    ::SendMessage(Bar().m_hWnd, WM_COMMAND, MAKEWPARAM(XCloudBar::kConnectId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    host.Pump();
    EXPECT_TRUE(Bar().IsWindowVisible()) << "the connect failed: nothing changes";
    EXPECT_EQ(Bar().m_background, XCloudBar::kReachableColor);
    EXPECT_TRUE(::IsWindowVisible(button));
}

TEST_F(OfflineBarTest, VerbindenWithTheCloudStoreSwitchedOnLogsInAndHidesTheBar)
{
    ASSERT_TRUE(drive.FailWithStatus("health", 503, "{}", -1));
    GoOfflineFromAWorker();
    CloudTableService& service = GetCloudTableService();
    service.SetActive(true);
    service.SetUser("anna");
    service.SetPassword("geheim");
    ASSERT_TRUE(drive.Clear());

    ::SendMessage(Bar().m_hWnd, WM_COMMAND, MAKEWPARAM(XCloudBar::kConnectId, BN_CLICKED), 0);
    host.Pump();
    EXPECT_FALSE(Bar().IsWindowVisible());
    EXPECT_TRUE(GetDriveClient().HasToken());
    EXPECT_FALSE(GetDriveClient().IsOffline());
    size_t logins = 0;
    for (const CloudSimulator::Request& request : drive.Requests()) logins += request.route == "login";
    EXPECT_EQ(logins, 1u);
}

TEST_F(OfflineBarTest, TheFramesEndDuringAnAttemptWaitsAtMostFiveSeconds)
{
    ASSERT_TRUE(drive.Fail("health", "slow", 1, 1500));
    GoOfflineFromAWorker();
    gate.Open();
    ASSERT_TRUE(Eventually([&] { return HealthChecks() == 1; }, 20000)) << "an attempt under way";
    std::shared_ptr<XCloudBar::Worker> record = Bar().GetWorker();
    ASSERT_TRUE(record->running);
    const ULONGLONG before = gate.NowMs();
    DestroyFrame();
    const ULONGLONG waited = gate.NowMs() - before;
    EXPECT_GE(waited, XCloudBar::kStopBoundMs) << "the attempt outlasts the wait";
    EXPECT_LT(waited, XCloudBar::kStopBoundMs + 2 * kWorkerStopStepMs) << "one wait, not one per owner";
    EXPECT_TRUE(record->stop);
    EXPECT_TRUE(Eventually([&] { return !record->running; }, 20000)) << "the worker ends after its attempt";
}

} // namespace
