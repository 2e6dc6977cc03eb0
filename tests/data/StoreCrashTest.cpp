// A writer killed at any moment leaves every record as it was before or after the save it was
// in; no save that finished is lost.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/data/StoreFixture.h"

namespace {

constexpr DWORD kRecords = 6;

// Sizes that make records grow (moved), shrink (rewritten in place) and span pages.
int ValueCount(DWORD id, DWORD version)
{
    // The count follows from id and version alone, so the checker can work it out again from what
    // it loaded. Record 1 has 2 values at version 1 (index 2) and 200 at version 2 (index 3).
    static const int sizes[] = { 1, 70, 2, 200, 10, 130, 5, 400, 1000, 3 };
    return sizes[(id + version) % std::size(sizes)];
}

// Runs in the forked child and ends by SIGKILL or by _exit(3), which skips the exit handlers and
// output buffers inherited from the test process.
[[noreturn]] void WriteForever(const std::string& path)
{
    CVarBase store;
    store.SetFileName(path.c_str());
    for (;;) {
        for (DWORD id = 1; id <= kRecords; ++id) {
            SizedRecord record(store);
            const bool stored = record.UpdateRecord(id, [&] {
                record.Fill(record.version + 1, ValueCount(id, record.version + 1));
                return true;
            });
            if (!stored)
                _exit(3);
        }
    }
}

TEST_F(StoreTest, WriterKilledAtRandomMomentsLeavesEveryRecordWhole)
{
    const unsigned seed = std::random_device {}();
    // A failure prints the seed, so the same pauses can be repeated, though the scheduler still
    // decides where a kill lands.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(500, 15000);  // microseconds

    // The newest version found so far for each id; 0 means not yet found, and index 0 is unused.
    DWORD seen[kRecords + 1] {};
    for (int round = 0; round < 150; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
            WriteForever(StorePath());
        usleep(useconds_t(pause(random)));
        kill(writer, SIGKILL);
        int status = 0;
        // The writer must be gone before the store is checked, and waiting also removes the
        // zombie. A writer that had already left by _exit(3) is reported as exited, not as
        // signalled.
        waitpid(writer, &status, 0);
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
            // Equal is allowed, as the writer may be killed before it comes to this record in the
            // round.
            ASSERT_GE(record.version, seen[id]) << "a finished save of record " << id << " was lost";
            seen[id] = record.version;
        }
        SizedRecord listed(checker);
        while (listed.MoveNext()) {
            ASSERT_TRUE(listed.IsConsistent());
            ASSERT_EQ(listed.values.GetSize(), ValueCount(listed.GetId(), listed.version));
        }
    }
    DWORD saves = 0;
    // Each save raises a version by one, so the sum counts saves: 300 in 150 rounds are two a
    // round.
    for (DWORD id = 1; id <= kRecords; ++id)
        saves += seen[id];
    EXPECT_GT(saves, 300u) << "the writer made too little progress for the test to mean anything";
    EXPECT_EQ(LogText().find("DAMAGED"), std::string::npos) << LogText();
}

} // namespace
