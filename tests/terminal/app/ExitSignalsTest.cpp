// SIGTERM and SIGINT become the exit command at the main window, also when they come before
// the window exists; removed, the signals end the process again.
#include <gtest/gtest.h>

#include <signal.h>

#include "platform/gui/WinUser.h"
#include "terminal/app/ExitSignals.h"
#include "tests/platform/FakeUiServices.h"
#include "tests/support/Eventually.h"

namespace {

// Raises real SIGTERM and SIGINT in the test process and counts the WM_COMMAND messages with
// ID_APP_EXIT that reach the fake UI's posted list. Install has to come before each raise, because
// the signals' default action would end the process. The fake's state is read and changed under
// its lock, and the count is polled until both commands are there.
size_t ExitCommands(platform::FakeUiServices& ui)
{
    auto locked = ui.Locked();
    size_t count = 0;
    for (const auto& message : ui.posted)
        count += message.message == WM_COMMAND && message.wParam == ID_APP_EXIT && message.lParam == 0;
    return count;
}

TEST(ExitSignalsTest, EachSignalPostsTheExitCommandOnceAMainWindowIsThere)
{
    platform::ScopedFakeUi ui;
    {
        auto locked = ui.Locked();
        ui.hasMainWindow = false;
    }
    ASSERT_TRUE(ExitSignals::Install());
    ASSERT_TRUE(ExitSignals::Install()) << "a second install changes nothing";
    ::raise(SIGTERM);
    ::raise(SIGINT);
    {
        auto locked = ui.Locked();
        ui.hasMainWindow = true;
    }
    EXPECT_TRUE(Eventually([&] { return ExitCommands(ui) == 2; }));
    ExitSignals::Remove();
    EXPECT_EQ(ExitCommands(ui), 2u);
}

TEST(ExitSignalsTest, RemovedTheSignalEndsTheProcess)
{
    // The threadsafe style runs the statement in a freshly started copy of the test program, so
    // the deadly signal hits only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitSignals::Install();
            ExitSignals::Remove();
            ::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

} // namespace
