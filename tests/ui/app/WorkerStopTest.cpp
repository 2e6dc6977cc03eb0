// The bounded worker stop on the test clock (Sleep moves it): a worker not running returns at once;
// one that ends in time gets its stop flag cleared; one that never ends is left after 5000 ms with
// its flag set, and the frame may then be destroyed while that worker still reads its record.
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/SteppingClock.h"
#include "tests/ui/app/FrameTestSupport.h"
#include "ui/app/WorkerStop.h"

using namespace frametest;

namespace {

struct Flags {
    std::atomic<bool> stop{false};
    std::atomic<bool> running{false};
};

class WorkerStopTest : public FrameTest {};

TEST_F(WorkerStopTest, AWorkerNotRunningReturnsAtOnce)
{
    Flags flags;
    const ULONGLONG before = clock.NowMs();
    StopWorker(flags.stop, flags.running);
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_FALSE(flags.stop);
}

TEST_F(WorkerStopTest, AWorkerEndingInTimeHasItsStopFlagCleared)
{
    SteppingClock stepping;
    platform::ScopedClock useStepping(stepping);
    Flags flags;
    flags.running = true;
    std::thread worker([&] {
        while (!flags.stop) std::this_thread::yield();
        flags.running = false;
    });
    const ULONGLONG before = stepping.NowMs();
    StopWorker(flags.stop, flags.running);
    worker.join();
    EXPECT_FALSE(flags.running);
    EXPECT_FALSE(flags.stop) << "cleared again for the next start";
    EXPECT_LT(stepping.NowMs() - before, 5000u);
}

TEST_F(WorkerStopTest, AWorkerNeverEndingIsLeftAfterTheBoundWithItsFlagSet)
{
    Flags flags;
    flags.running = true;
    const ULONGLONG before = clock.NowMs();
    StopWorker(flags.stop, flags.running);
    const ULONGLONG waited = clock.NowMs() - before;
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 5000u + kWorkerStopStepMs);
    EXPECT_TRUE(flags.stop);
    EXPECT_TRUE(flags.running);
}

TEST_F(WorkerStopTest, TheFrameEndsUnderACloudWorkerThatOutlivesItsStop)
{
    MakeFrame(UNI_STYLE_TOUCH);
    ASSERT_NE(frame->GetCloudBar().m_hWnd, nullptr);
    std::shared_ptr<XCloudBar::Worker> record = frame->GetCloudBar().GetWorker();
    record->running = true;
    std::atomic<bool> release{false};
    std::atomic<int> looksAfterEnd{0};
    // As a reconnect worker would: it holds the record and looks at its stop flag until it ends.
    std::thread worker([record, &release, &looksAfterEnd] {
        while (!release) std::this_thread::yield();
        if (record->stop) ++looksAfterEnd;
        record->running = false;
    });
    record.reset();
    const ULONGLONG before = clock.NowMs();
    DestroyFrame();  // the destructor's stop runs out of time: the worker goes on
    EXPECT_GE(clock.NowMs() - before, 5000u);
    release = true;
    worker.join();
    EXPECT_EQ(looksAfterEnd, 1) << "the worker read its record after the frame was gone";
}

} // namespace
