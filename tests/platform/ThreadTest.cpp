/*
 * Checks the thread wrapper and the locks with real threads and real time. A body is stopped by
 * request only: it sees the request through WaitForStop or IsStopRequested and returns by itself,
 * while Stop and Wait merely limit how long the caller waits. Events put the threads in a known
 * order before anything is timed. Lower time limits are set a little under the requested wait and
 * upper ones far above it, so a busy machine does not fail the tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/StoppableThread.h"
#include "platform/SyncObjects.h"
#include "tests/support/Eventually.h"

using platform::StoppableThread;

TEST(StoppableThread, StopsWithinItsBound)
{
    StoppableThread thread;
    std::atomic<int> rounds { 0 };
    ASSERT_TRUE(thread.Start([&](StoppableThread& self) {
        // WaitForStop returns false when its 10 ms pass without a request, which makes it both the
        // pause and the loop condition.
        while (!self.WaitForStop(10))
            ++rounds;
    }));
    EXPECT_FALSE(thread.Start([](StoppableThread&) {})) << "a second body while one runs";
    // Makes sure the loop is really running, so that Stop interrupts a live body and not one still
    // starting.
    ASSERT_TRUE(Eventually([&] { return rounds > 0; }, 10000));
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(thread.Stop(2000));
    EXPECT_LT(GetTickCount64() - start, 1000u);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(StoppableThread, BoundedWaitGivesUpOnABodyThatIgnoresStop)
{
    StoppableThread thread;
    CEvent release;
    // Waits on its own event and never looks at the stop request, so Stop has to give up after its
    // 50 ms.
    ASSERT_TRUE(thread.Start([&](StoppableThread&) { release.Lock(); }));
    EXPECT_FALSE(thread.Stop(50));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_TRUE(thread.IsStopRequested());
    // The body uses release by reference, so it must be let go and waited for before the locals
    // are destroyed.
    release.SetEvent();
    EXPECT_TRUE(thread.Wait(INFINITE));
}

TEST(StoppableThread, ExceptionEndsOnlyTheBodyAndItCanStartAgain)
{
    StoppableThread thread;
    ASSERT_TRUE(thread.Start([](StoppableThread&) { throw std::runtime_error("device gone"); }));
    // The exception must be caught inside the thread; leaving the thread function, it would end
    // the whole process.
    EXPECT_TRUE(thread.Wait(2000));
    std::atomic<bool> ran { false };
    ASSERT_TRUE(thread.Start([&](StoppableThread& self) {
        EXPECT_FALSE(self.IsStopRequested()) << "the stop flag is cleared by Start";
        ran = true;
    }));
    EXPECT_TRUE(thread.Wait(2000));
    EXPECT_TRUE(ran);
}

TEST(StoppableThread, DestructorStopsTheBody)
{
    // Lives outside the inner scope because the body still writes to it while the thread's
    // destructor runs.
    std::atomic<bool> ended { false };
    {
        StoppableThread thread;
        thread.Start([&](StoppableThread& self) {
            self.WaitForStop(INFINITE);
            ended = true;
        });
    }
    // True only if the destructor both requested the stop and waited for the body to finish.
    EXPECT_TRUE(ended);
}

TEST(SyncObjects, MutexLockTimesOutWhileAnotherThreadHoldsIt)
{
    CMutex mutex;
    CEvent held, release;
    std::thread holder([&] {
        // TRUE locks at once; held is set afterwards, so the main thread tries the mutex only when
        // it is surely taken.
        CSingleLock lock(&mutex, TRUE);
        held.SetEvent();
        release.Lock();
    });
    held.Lock();
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(mutex.Lock(100));
    EXPECT_GE(GetTickCount64() - start, 90u);
    release.SetEvent();
    holder.join();
    // Without TRUE the constructor does not lock, so the attempt can be made with a time limit.
    CSingleLock lock(&mutex);
    EXPECT_TRUE(lock.Lock(100)) << "the holder's CSingleLock released it";
    EXPECT_TRUE(mutex.Lock(0)) << "the owning thread may lock again";
    // Undoes only the second lock; the first is released by the CSingleLock.
    mutex.Unlock();
}

TEST(SyncObjects, TimedLocksExcludeEachOtherAndCountTheOwnersLocks)
{
    CMutex mutex;
    // A plain int on purpose: if two threads were ever inside together, increments could be lost
    // and the total would fall short of 16000.
    int counter = 0;  // guarded by mutex only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                ASSERT_TRUE(mutex.Lock(5000));
                ASSERT_TRUE(mutex.Lock(0)) << "again by its owner";
                ++counter;
                // Gives back one of two locks. If this already freed the mutex, the next increment
                // would run unprotected.
                mutex.Unlock();
                ++counter;  // still held once
                mutex.Unlock();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 4 * 2000 * 2);

    ASSERT_TRUE(mutex.Lock(0));
    // A separate thread is needed, since the owner itself could lock again and would be allowed to
    // unlock.
    std::thread other([&] {
        EXPECT_FALSE(mutex.Unlock()) << "only the owner unlocks";
        EXPECT_FALSE(mutex.Lock(20));
    });
    other.join();
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.Unlock()) << "not held any more";
}

TEST(SyncObjects, EventsResetAsConfigured)
{
    // By default an event starts cleared and resets itself when a wait succeeds.
    CEvent autoReset;
    EXPECT_FALSE(autoReset.Lock(0));
    autoReset.SetEvent();
    EXPECT_TRUE(autoReset.Lock(0));
    EXPECT_FALSE(autoReset.Lock(0)) << "one waiter through, then clear";

    // The arguments are the initial state and manual reset: it starts cleared and, once set, lets
    // waits through until ResetEvent.
    CEvent manual(FALSE, TRUE);
    manual.SetEvent();
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(10));
}
