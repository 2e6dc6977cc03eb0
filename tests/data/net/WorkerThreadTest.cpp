#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/net/WorkerThread.h"

namespace {

using namespace std::chrono;

// Polls the stop flag every 10 ms; returns 7 when asked to stop.
int32_t PollingLoop(void* argument, std::atomic<bool>* stop)
{
    auto* passes = static_cast<std::atomic<int>*>(argument);
    while (!*stop) {
        ++*passes;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return 7;
}

// Ends by itself after the given number of milliseconds, whatever the flag says.
int32_t Sleeper(void* argument, std::atomic<bool>*)
{
    std::this_thread::sleep_for(milliseconds(*static_cast<int*>(argument)));
    return 42;
}

template <typename Condition>
bool Within(milliseconds limit, Condition condition)
{
    const auto deadline = steady_clock::now() + limit;
    while (!condition())
        if (steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(milliseconds(1));
    return true;
}

} // namespace

TEST(WorkerThread, StopEndsTheRoutineAndKeepsItsResult)
{
    WorkerThread worker;
    worker.Stop(5000); // idle: nothing happens
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsStopping());

    std::atomic<int> passes {0};
    ASSERT_TRUE(worker.Start(PollingLoop, &passes));
    EXPECT_FALSE(worker.Start(PollingLoop, &passes)); // one routine at a time
    ASSERT_TRUE(Within(seconds(2), [&] { return passes > 0; }));
    const auto start = steady_clock::now();
    worker.Stop(5000);
    EXPECT_LT(steady_clock::now() - start, milliseconds(500));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsStopping());
    EXPECT_EQ(worker.GetResult(), 7);
}

TEST(WorkerThread, StopWithoutWaitLeavesTheRoutineToEnd)
{
    WorkerThread worker;
    std::atomic<int> passes {0};
    ASSERT_TRUE(worker.Start(PollingLoop, &passes));
    const auto start = steady_clock::now();
    worker.Stop(0);
    EXPECT_LT(steady_clock::now() - start, milliseconds(50));
    ASSERT_TRUE(Within(seconds(2), [&] { return !worker.IsRunning(); }));
    EXPECT_FALSE(worker.IsStopping()); // cleared by the routine's end
    EXPECT_EQ(worker.GetResult(), 7);
}

TEST(WorkerThread, RoutineThatEndsByItselfCanRunAgain)
{
    WorkerThread worker;
    int ms = 20;
    ASSERT_TRUE(worker.Start(Sleeper, &ms));
    EXPECT_EQ(worker.GetResult(), 0);
    ASSERT_TRUE(Within(seconds(2), [&] { return !worker.IsRunning(); }));
    EXPECT_EQ(worker.GetResult(), 42);
    std::atomic<int> passes {0};
    ASSERT_TRUE(worker.Start(PollingLoop, &passes));
    EXPECT_EQ(worker.GetResult(), 0);
    worker.Stop(5000);
    EXPECT_EQ(worker.GetResult(), 7);
}

TEST(WorkerThread, RecordMayGoWhileAnOverrunningRoutineFinishes)
{
    static int ms = 1300;
    const auto start = steady_clock::now();
    {
        WorkerThread worker;
        ASSERT_TRUE(worker.Start(Sleeper, &ms));
        worker.Stop(100);
        EXPECT_TRUE(worker.IsRunning());
        EXPECT_TRUE(worker.IsStopping()); // still set while the routine runs
    } // waits 1000 ms, then leaves the routine to end on its own
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, milliseconds(1000));
    EXPECT_LT(waited, milliseconds(1300));
    std::this_thread::sleep_for(milliseconds(600)); // the routine ends against its own state
}
