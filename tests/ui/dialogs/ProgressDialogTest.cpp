// The progress dialog on the off-screen host with the test clock: an operation that ends at once,
// Cancel during a long one, the text and range before and after the window exists, the window's
// end under a running operation (bounded, and the object outliving its worker), and the runner
// through which code without windows starts one.
#include "ui/dialogs/XProgress.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/cloud/CloudProgressRunner.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/host/Snapshot.h"
#include "tests/support/Eventually.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/factory/ControlFactory.h"

namespace {

std::string Text(HWND hwnd)
{
    char buffer[256] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

int BarRangeHigh(HWND dialog)
{
    return int(SendMessage(GetDlgItem(dialog, XProgress::kBarId), PBM_GETRANGE, FALSE, 0));
}

int BarPosition(HWND dialog)
{
    return int(SendMessage(GetDlgItem(dialog, XProgress::kBarId), PBM_GETPOS, 0, 0));
}

// The operations get one of these as their argument: what the test wants them to do.
struct Script {
    std::function<int(XProgress&)> body;
};

int RunScript(void* argument, CloudProgress* progress)
{
    return static_cast<Script*>(argument)->body(*static_cast<XProgress*>(progress));
}

// Waits (real time, bounded) until the flag is set by the other thread.
bool WaitFor(const std::atomic<bool>& flag, int timeoutMs = 20000)
{
    return Eventually([&] { return flag.load(); }, timeoutMs);
}

class ProgressDialogTest : public uitest::UiTest {
protected:
    ProgressDialogTest()
    {
        InstallControlFactory();
        owner.CreateTop(RECT{0, 0, 640, 480});
        ::SetActiveWindow(owner.m_hWnd);
        // Each time a modal loop of the owner waits, the step of the moment runs; the loop is
        // woken again soon, as the worker's sends alone do not end its wait.
        owner.onMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != WM_ENTERIDLE) return false;
            ++idles;
            const HWND dialog = reinterpret_cast<HWND>(lParam);
            if (onIdle) onIdle(dialog);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            PostMessage(dialog, WM_NULL, 0, 0);
            return true;
        };
    }
    ~ProgressDialogTest() override
    {
        SetCloudProgressRunner(nullptr);
        owner.DestroyWindow();
        SetControlFactory(nullptr);
    }

    guitest::ProbeWnd owner;
    std::function<void(HWND)> onIdle;
    int idles = 0;
};

TEST_F(ProgressDialogTest, AnOperationThatReturnsAtOnceOpensAndClosesTheDialog)
{
    XProgress dialog(&owner);
    bool windowAtWork = false;
    Script script{[&](XProgress& progress) {
        windowAtWork = progress.m_hWnd != nullptr;
        return 1;
    }};
    EXPECT_EQ(dialog.Run(&RunScript, &script, "\xDC" "bertragung"), 1);
    EXPECT_TRUE(windowAtWork) << "the operation runs while the modal dialog is up";
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(ProgressDialogTest, CancelDisablesTheButtonAndTheDialogEndsWithTheOperationsValue)
{
    XProgress dialog(&owner);
    std::atomic<bool> started{false};
    int polls = 0;
    // A long operation (up to 60 s) that looks at the cancel flag every 50 ms.
    Script script{[&](XProgress& progress) {
        started = true;
        for (polls = 0; polls < 1200; ++polls) {
            if (progress.IsCancelled()) return 7;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 1;
    }};
    bool pressed = false, upAfterPress = false, disabled = false;
    onIdle = [&](HWND shown) {
        if (pressed || !started) return;
        pressed = true;
        const HWND cancel = GetDlgItem(shown, IDCANCEL);
        EXPECT_TRUE(IsWindowVisible(cancel));
        SendMessage(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        upAfterPress = dialog.ContinueModal() != FALSE;
        disabled = !IsWindowEnabled(cancel);
        guitest::TapKey(VK_ESCAPE);  // a second request changes nothing
    };
    EXPECT_EQ(dialog.Run(&RunScript, &script, "\xDC" "bertragung"), 7);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(upAfterPress) << "Cancel only asks; the dialog waits for the operation";
    EXPECT_TRUE(disabled);
    EXPECT_LT(polls, 1200);
    EXPECT_FALSE(dialog.IsCancelled()) << "cleared when the operation returned";
}

TEST_F(ProgressDialogTest, TextSetBeforeTheWindowIsShownAndARangeSetThenIsLost)
{
    XProgress dialog(&owner);
    dialog.SetText("Tabellen werden geladen");
    dialog.SetRange(10);
    dialog.SetPos(5);
    std::atomic<bool> opened{false}, looked{false}, moved{false}, pictured{false};
    Script script{[&](XProgress& progress) {
        opened = true;
        if (!WaitFor(looked)) return 0;
        progress.SetText("Tabelle 3 von 4");
        progress.SetRange(40);
        progress.SetPos(25);
        moved = true;
        WaitFor(pictured);
        return 1;
    }};
    onIdle = [&](HWND shown) {
        if (opened && !looked) {
            EXPECT_EQ(Text(GetDlgItem(shown, XProgress::kTextId)), "Tabellen werden geladen");
            EXPECT_EQ(Text(GetDlgItem(shown, XProgress::kTitleId)), "<h1>\xDC" "bertragung");
            EXPECT_EQ(BarRangeHigh(shown), 100) << "the range set before the window is lost";
            EXPECT_EQ(BarPosition(shown), 0);
            looked = true;
        } else if (moved && !pictured) {
            EXPECT_EQ(Text(GetDlgItem(shown, XProgress::kTextId)), "Tabelle 3 von 4");
            EXPECT_EQ(BarRangeHigh(shown), 40);
            EXPECT_EQ(BarPosition(shown), 25);
            EXPECT_TRUE(platform::gui::WriteWindowPng(shown, std::string(VEK_BINARY_DIR) + "/progress-dialog.png"));
            pictured = true;
        }
    };
    EXPECT_EQ(dialog.Run(&RunScript, &script, "\xDC" "bertragung"), 1);
    EXPECT_TRUE(pictured);
}

TEST_F(ProgressDialogTest, TheWindowsEndWaitsBoundedAndTheObjectOutlivesItsWorker)
{
    auto dialog = std::make_unique<XProgress>(&owner);
    std::atomic<bool> started{false}, windowGone{false}, ended{false};
    // Ignores the cancel flag until its window is gone, then reports on.
    Script script{[&](XProgress& progress) {
        started = true;
        WaitFor(windowGone);
        progress.SetText("Fertig");
        progress.SetPos(40);
        ended = true;
        return 5;
    }};
    ULONGLONG waited = 0;
    bool cancelAsked = false;
    onIdle = [&](HWND shown) {
        if (!started || windowGone) return;
        const ULONGLONG before = clock.NowMs();
        DestroyWindow(shown);
        waited = clock.NowMs() - before;
        cancelAsked = dialog->IsCancelled();
        windowGone = true;
    };
    dialog->Run(&RunScript, &script, "\xDC" "bertragung");
    EXPECT_TRUE(ended) << "Run returns only after the operation";
    EXPECT_GE(waited, XProgress::kDestroyWaitMs);
    EXPECT_LT(waited, XProgress::kDestroyWaitMs + XProgress::kStopLookMs);
    EXPECT_TRUE(cancelAsked) << "the cancel flag stays set when the operation overran the wait";
    EXPECT_EQ(dialog->GetText(), "Fertig") << "kept, with no window to show it";
    dialog.reset();  // the address sanitizer sees any write of the worker after this
}

TEST_F(ProgressDialogTest, TheRunnerStartsAnOperationUnderTheDialogOnlyOnceInstalled)
{
    bool ran = false;
    Script script{[&](XProgress& progress) {
        ran = progress.m_hWnd != nullptr;
        return 3;
    }};
    EXPECT_EQ(RunCloudProgress(&RunScript, &script, "\xDC" "bertragung"), 0);
    EXPECT_FALSE(ran) << "nothing runs without a runner";
    InstallProgressDialog();
    EXPECT_EQ(RunCloudProgress(&RunScript, &script, "\xDC" "bertragung"), 3);
    EXPECT_TRUE(ran);
}

} // namespace
