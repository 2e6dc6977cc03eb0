// The cloud services the framework's start and shut-down reach: the job record's bounded wait on
// the test clock, the account's cache writing with "usecloud" off, and the inactive table service.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "data/cloud/CloudAccount.h"
#include "data/cloud/CloudTableService.h"
#include "data/cloud/JobQueue.h"
#include "platform/ManualClock.h"

namespace {

class JobQueueTest : public ::testing::Test {
protected:
    ~JobQueueTest() override
    {
        queue.busy = false;
        queue.stop = false;
    }
    platform::ManualClock clock;
    platform::ScopedClock useClock{clock};
    JobQueue queue;
};

TEST_F(JobQueueTest, AnIdleRecordReturnsAtOnce)
{
    const ULONGLONG start = clock.NowMs();
    queue.StopAndWait();
    EXPECT_EQ(clock.NowMs(), start);
    EXPECT_FALSE(queue.stop);
    GetJobQueue().StopAndWait();
    EXPECT_FALSE(GetJobQueue().busy) << "nothing of the drive runs a job";
}

TEST_F(JobQueueTest, AJobThatNeverEndsIsWaitedForTenSecondsAndKeepsItsStopFlag)
{
    queue.busy = true;
    const ULONGLONG start = clock.NowMs();
    queue.StopAndWait();
    EXPECT_EQ(clock.NowMs() - start, 10000u);
    EXPECT_TRUE(queue.stop);
}

// A clock whose sleep lasts until the job has seen the stop (at most two real seconds).
class WaitForJobClock final : public platform::Clock {
public:
    explicit WaitForJobClock(const std::atomic<bool>& busy) : m_busy(busy) {}
    ULONGLONG NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override
    {
        m_now += ms;
        for (int i = 0; i < 2000 && m_busy.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    const std::atomic<bool>& m_busy;
    std::atomic<ULONGLONG> m_now{1000000};
};

TEST(JobQueueStopTest, AJobThatEndsOnTheStopClearsTheFlagAgain)
{
    JobQueue queue;
    WaitForJobClock clock(queue.busy);
    platform::ScopedClock useClock(clock);
    queue.busy = true;
    std::thread job([&queue] {
        while (!queue.stop) std::this_thread::yield();
        queue.busy = false;
    });
    queue.StopAndWait();
    job.join();
    EXPECT_FALSE(queue.busy);
    EXPECT_FALSE(queue.stop);
}

TEST(CloudServicesTest, NoCachesWithoutTheCloudAndTheTableServiceIsInactive)
{
    EXPECT_FALSE(GetCloudAccount().useCloud);
    EXPECT_TRUE(GetCloudAccount().SaveTableCaches());
    EXPECT_FALSE(GetCloudTableService().IsActive());
}

} // namespace
