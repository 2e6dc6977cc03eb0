// A writer killed at any moment leaves every record as it was before or after the save it was
// in; no save that finished is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/data/store/StoreFixture.h"

namespace {

constexpr DWORD kRecords = 6;

// Sizes that make records grow (moved), shrink (rewritten in place) and span pages.
int ValueCount(DWORD id, DWORD version)
{
    static const int sizes[] = { 1, 70, 2, 200, 10, 130, 5, 400, 1000, 3 };
    return sizes[(id + version) % std::size(sizes)];
}

// Saves the records over and over, starting at record first, and writes a byte to report once
// its first save has gone through.
[[noreturn]] void WriteForever(const std::string& path, DWORD first, int report)
{
    CVarBase store;
    store.SetFileName(path.c_str());
    for (DWORD n = 0;; ++n) {
        const DWORD id = (first - 1 + n) % kRecords + 1;
        SizedRecord record(store);
        const bool stored = record.UpdateRecord(id, [&] {
            record.Fill(record.version + 1, ValueCount(id, record.version + 1));
            return true;
        });
        if (!stored)
            _exit(3);
        if (n == 0) {
            const char saved = 1;
            if (write(report, &saved, 1) != 1)
                _exit(4);
            close(report);
        }
    }
}

// Waits for the writer's first finished save; false when it ended or saved nothing in time.
bool FirstSaveReported(int report)
{
    pollfd ready { report, POLLIN, 0 };
    char saved = 0;
    return poll(&ready, 1, 60000) == 1 && read(report, &saved, 1) == 1;
}

TEST_F(StoreTest, WriterKilledAtRandomMomentsLeavesEveryRecordWhole)
{
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 15000);  // microseconds after the first save

    DWORD seen[kRecords + 1] {};
    const auto saves = [&] {
        DWORD sum = 0;
        for (DWORD id = 1; id <= kRecords; ++id)
            sum += seen[id];
        return sum;
    };
    // At least 150 rounds, then on until 300 saves went through; bounded by rounds and time, as
    // a slow or instrumented build gets fewer saves into a round without any damage.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int round = 0; round < 1000 && (round < 150 || saves() < 300u) && std::chrono::steady_clock::now() < deadline;
         ++round) {
        // Each round's writer starts at another record, so that the kills reach every record's save.
        const DWORD first = DWORD(round) % kRecords + 1;
        const DWORD firstBefore = seen[first];
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(report[0]);
            WriteForever(StorePath(), first, report[1]);
        }
        close(report[1]);
        // The kill comes at a random moment after the first save, however long the writer took
        // to start and get there.
        const bool reported = FirstSaveReported(report[0]);
        close(report[0]);
        if (reported)
            usleep(useconds_t(pause(random)));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(reported) << "the writer finished no save in round " << round << ", status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        CVarBase checker;
        checker.SetFileName(StorePath().c_str());
        for (DWORD id = 1; id <= kRecords; ++id) {
            SizedRecord record(checker);
            const LoadResult result = record.LoadRecord(id);
            ASSERT_NE(result, LoadResult::failed) << "record " << id << " in round " << round;
            if (result == LoadResult::notFound) {
                ASSERT_EQ(seen[id], 0u) << "record " << id << " was lost in round " << round;
                continue;
            }
            ASSERT_TRUE(record.IsConsistent()) << "record " << id << " in round " << round;
            ASSERT_EQ(record.values.GetSize(), ValueCount(id, record.version));
            ASSERT_GE(record.version, seen[id]) << "a finished save of record " << id << " was lost";
            seen[id] = record.version;
        }
        ASSERT_GT(seen[first], firstBefore) << "the save the writer reported of record " << first << " was lost";
        SizedRecord listed(checker);
        while (listed.MoveNext()) {
            ASSERT_TRUE(listed.IsConsistent());
            ASSERT_EQ(listed.values.GetSize(), ValueCount(listed.GetId(), listed.version));
        }
    }
    EXPECT_EQ(LogText().find("DAMAGED"), std::string::npos) << LogText();
}

// Runs step in a child process whose writes stop at byte limit of any file, as a full disk or a
// writer killed between two pages would stop them; gives step's result.
bool RunWithWritesCutAt(ULONGLONG limit, const std::function<bool()>& step)
{
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit cut { rlim_t(limit), rlim_t(limit) };
        setrlimit(RLIMIT_FSIZE, &cut);
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A record 5 in block 1 and an 11-block filler up to block 12: the next run placed at the end
// starts at block 13 and crosses the first page's end at block 16.
void WriteStoreEndingAtBlock13(const std::string& path)
{
    CVarBase writer;
    writer.SetFileName(path.c_str());
    SizedRecord record(writer);
    record.SetId(5);
    record.Fill(1, 1);
    ASSERT_TRUE(record.InsertRecord());
    SizedRecord filler(writer);
    filler.SetId(7);
    filler.Fill(1, ValuesForBlocks(11));
    ASSERT_TRUE(filler.InsertRecord());
    ASSERT_EQ(writer.GetBlockCount(), 13u);
}

TEST_F(StoreTest, MoveCutShortAtAPageEndLeavesTheOldRecordAndNothingThatLaterLooksDamaged)
{
    WriteStoreEndingAtBlock13(StorePath());
    const bool moved = RunWithWritesCutAt(StoreBlocks::kPageSize, [&] {
        SizedRecord record(store);
        return record.UpdateRecord(5, [&] { record.Fill(2, ValuesForBlocks(4)); return true; }) != FALSE;
    });
    EXPECT_FALSE(moved);

    // The next record is placed right behind what the cut write left.
    SizedRecord next(store);
    InsertSized(next, 6, 1, 1);
    SizedRecord record(store);
    ASSERT_EQ(record.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(record.version, 1u);
    ASSERT_TRUE(record.UpdateRecord(5, [&] { record.Fill(3, ValuesForBlocks(4)); return true; }));
    ASSERT_EQ(record.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(record.version, 3u);
    ASSERT_EQ(next.LoadRecord(6), LoadResult::found);
    EXPECT_EQ(LogText().find("DAMAGED"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("INCOMPLETE"), std::string::npos) << LogText();
}

TEST_F(StoreTest, NewIdIsUsedUpBeforeItsRecordIsPlaced)
{
    WriteStoreEndingAtBlock13(StorePath());
    const bool inserted = RunWithWritesCutAt(StoreBlocks::kPageSize, [&] {
        SizedRecord record(store);
        record.Fill(1, ValuesForBlocks(4));
        return record.InsertRecord() != FALSE;
    });
    EXPECT_FALSE(inserted);
    // The id was given out before the blocks were written: a writer killed after writing them
    // leaves no record whose id a later insert gets again.
    EXPECT_EQ(store.GetNextId(), 2u);
}

// A terminal that loads records over and over while others update them (its loads keep what they
// read) never sees a change undone and misses none; the updates lose no change. Each update adds one
// to a record's version and makes it grow or shrink, so that records move; a missing record is inserted.
TEST_F(StoreTest, LoadsBesideTerminalsUpdatingTheSameRecordsMissNoChange)
{
    constexpr int kWriters = 3;
    constexpr DWORD kUpdatesEach = 20 * kRecords;
    pid_t writers[kWriters] {};
    for (int w = 0; w < kWriters; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            CVarBase terminal;
            terminal.SetFileName(StorePath().c_str());
            for (DWORD n = 0; n < kUpdatesEach; ++n) {
                const DWORD id = (DWORD(w) + n) % kRecords + 1;
                SizedRecord record(terminal);
                if (!record.UpdateRecord(id, [&] {
                        record.Fill(record.version + 1, ValueCount(id, record.version + 1));
                        return true;
                    }))
                    _exit(3);
            }
            _exit(0);
        }
    }
    DWORD seen[kRecords + 1] {};
    const auto loadAll = [&](bool final) {
        for (DWORD id = 1; id <= kRecords; ++id) {
            SizedRecord record(store);
            const LoadResult result = record.LoadRecord(id);
            if (result == LoadResult::failed && !final)
                continue;  // a lock held past the retry time on a slow build
            ASSERT_NE(result, LoadResult::failed) << "record " << id;
            if (result == LoadResult::notFound) {
                ASSERT_EQ(seen[id], 0u) << "record " << id << " vanished";
                ASSERT_FALSE(final) << "record " << id;
                continue;
            }
            ASSERT_TRUE(record.IsConsistent()) << "record " << id;
            ASSERT_EQ(record.values.GetSize(), ValueCount(id, record.version)) << "record " << id;
            ASSERT_GE(record.version, seen[id]) << "record " << id << " went back to an older version";
            seen[id] = record.version;
        }
    };
    int running = kWriters;
    while (running > 0) {
        loadAll(false);
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            --running;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
        }
        if (HasFatalFailure()) {
            for (pid_t writer : writers)
                kill(writer, SIGKILL);
            while (waitpid(-1, nullptr, 0) > 0) {
            }
            return;
        }
    }
    loadAll(true);
    for (DWORD id = 1; id <= kRecords; ++id)
        EXPECT_EQ(seen[id], DWORD(kWriters) * kUpdatesEach / kRecords) << "record " << id;
    SizedRecord listed(store);
    int listedCount = 0;
    while (listed.MoveNext())
        ++listedCount;
    EXPECT_EQ(listedCount, int(kRecords)) << "each record was inserted once";
    EXPECT_EQ(LogText().find("DAMAGED"), std::string::npos) << LogText();
}

} // namespace
