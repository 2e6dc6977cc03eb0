/*
 * Runs the block store against real files and checks both what its records report and which blocks
 * end up live on disk. Records are inserted, grown, shrunk, moved and deleted, then loaded again
 * through the same store or through a second one on the same path that plays another terminal.
 * That second store changes, replaces or locks the file between two steps, so that stale indexes,
 * kept data and lock timeouts come into play. Other tests write a prepared image first, to start
 * from leftovers of a killed writer or from damage. Log lines tell apart failures that return the
 * same result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

#include "data/store/FileChangeWatch.h"
#include "foundation/system/ComputerName.h"
#include "foundation/time/WallClock.h"
#include "platform/ManualClock.h"
#include "tests/data/store/StoreFixture.h"

namespace {

using StoreBlocks::kBlockSize;

// A second terminal on the same file: its own open file, so its range locks exclude ours.
class OtherTerminal {
public:
    explicit OtherTerminal(const std::string& path) { store.SetFileName(path.c_str()); }
    CVarBase store;
};

int CountRecords(CVarBase& store, DWORD type = SizedRecord::kType)
{
    // A new record object starts the walk at the beginning of the file, so repeated calls do not
    // continue an earlier count. Only records of the given type are asked for.
    SizedRecord record(store, type);
    int count = 0;
    while (record.MoveNext())
        ++count;
    return count;
}

TEST_F(StoreTest, FirstInsertCreatesTheHeaderAndTakesBlockOne)
{
    SizedRecord record(store);
    record.Fill(1, 3);
    ASSERT_TRUE(record.InsertRecord());

    EXPECT_EQ(record.GetId(), 1u);
    EXPECT_EQ(record.GetFirstBlock(), 1u);
    EXPECT_EQ(record.GetBlockCount(), 1u);
    EXPECT_TRUE(record.IsLive());
    const std::string bytes = FileBytes();
    // Block 0 is the header and the record takes block 1, which makes two blocks. The id came from
    // the header's counter, so that has moved from 1 to 2.
    ASSERT_EQ(bytes.size(), 2 * kBlockSize);
    EXPECT_TRUE(StoreBlocks::IsStoreHeader(reinterpret_cast<const BYTE*>(bytes.data())));
    EXPECT_EQ(store.GetNextId(), 2u);
    const StoreBlocks::BlockHeader block = BlockAt(1);
    EXPECT_EQ(block.live, 1);
    EXPECT_EQ(block.type, SizedRecord::kType);
    EXPECT_EQ(block.id, 1u);
    EXPECT_FALSE(store.IsOpen()) << "no operation leaves the file open";
}

TEST_F(StoreTest, RecordThatGrowsMovesToANewRunAndKeepsItsId)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, ValuesForBlocks(1));  // 248 bytes: one block
    ASSERT_EQ(record.GetBlockCount(), 1u);

    // A record takes 8 bytes plus 4 for each value, so 73 values make 300 bytes. Block 1 alone is
    // too small, and the file ends after it, so the new run starts at block 2.
    record.Fill(2, (300 - 8) / 4);  // 300 bytes: two blocks
    ASSERT_TRUE(record.SaveRecord());
    EXPECT_EQ(record.GetId(), 5u);
    EXPECT_EQ(record.GetFirstBlock(), 2u);
    EXPECT_EQ(record.GetBlockCount(), 2u);
    EXPECT_EQ(BlockAt(1).live, 0) << "the old block is free";

    SizedRecord loaded(store);
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(loaded.version, 2u);
    EXPECT_EQ(loaded.values.GetSize(), (300 - 8) / 4);
    EXPECT_EQ(CountRecords(store), 1);
}

TEST_F(StoreTest, RecordThatShrinksIsRewrittenInPlaceAndFreesItsTail)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, ValuesForBlocks(3));
    ASSERT_EQ(record.GetBlockCount(), 3u);

    // Two values fit into one block, so the run keeps its first block and gives up blocks 2 and 3.
    record.Fill(2, 2);
    ASSERT_TRUE(record.SaveRecord());
    EXPECT_EQ(record.GetFirstBlock(), 1u);
    EXPECT_EQ(record.GetBlockCount(), 1u);
    EXPECT_EQ(BlockAt(2).live, 0);
    EXPECT_EQ(BlockAt(3).live, 0);

    // A save compares the record's block count with the one in the file. If the object still held
    // 3 after the shrink, this second save would be refused.
    record.Fill(3, 2);
    EXPECT_TRUE(record.SaveRecord()) << "the record's count follows the shrink";
    SizedRecord loaded(store);
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(loaded.version, 3u);
}

TEST_F(StoreTest, DeletedRecordIsNotFoundAnyMore)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, ValuesForBlocks(2));
    // Deleting is a save with the live flag off. It has to free the whole run, because a tail
    // block left live would look like part of a record.
    record.SetLive(FALSE);
    ASSERT_TRUE(record.SaveRecord());

    EXPECT_EQ(BlockAt(1).live, 0);
    EXPECT_EQ(BlockAt(2).live, 0);
    SizedRecord loaded(store);
    EXPECT_EQ(loaded.LoadRecord(5), LoadResult::notFound);
}

TEST_F(StoreTest, RecordMovedByAnotherTerminalIsFoundThroughAStaleIndex)
{
    // Records 5 to 10 in blocks 1 to 6; 7 and 8 deleted, so that record 5 can grow into blocks 3-4
    // without the file's length changing.
    for (DWORD id = 5; id <= 10; ++id) {
        SizedRecord record(store);
        InsertSized(record, id, 1, 2);
    }
    for (DWORD id : { 7, 8 }) {
        SizedRecord record(store);
        ASSERT_EQ(record.LoadRecord(id), LoadResult::found);
        record.SetLive(FALSE);
        ASSERT_TRUE(record.SaveRecord());
    }
    SizedRecord record(store);
    ASSERT_EQ(record.LoadRecord(5), LoadResult::found);  // our index: record 5 in block 1

    OtherTerminal terminal(StorePath());
    SizedRecord moved(terminal.store);
    ASSERT_EQ(moved.LoadRecord(5), LoadResult::found);
    // Two blocks no longer fit at block 1, and blocks 3 and 4 are the gap left by records 7 and 8.
    // Since the file's length stays the same, our store cannot learn of the move from the size;
    // its index still points at block 1, which is now free.
    moved.Fill(2, ValuesForBlocks(2));
    ASSERT_TRUE(moved.SaveRecord());
    ASSERT_EQ(moved.GetFirstBlock(), 3u);

    SizedRecord loaded(store);
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(loaded.version, 2u);
    EXPECT_EQ(loaded.GetFirstBlock(), 3u);
}

// Between operations the store keeps its file open; whatever another terminal does to the file
// in the meantime, the next load or update sees the file that is at the path now, whether this
// terminal last read the file or wrote it (its own writes are reported like the other's).
TEST_F(StoreTest, TheNextLoadOrUpdateSeesWhatAnotherTerminalDidToTheFileMeanwhile)
{
    // The changes are plain function pointers, so the lambdas capture nothing and get the path and
    // the other store as arguments. An ASSERT that fails inside one leaves only that lambda, not
    // the test.
    struct Case {
        const char* what;
        void (*change)(const std::string& path, CVarBase& other);
        DWORD version;  // of record 5 after the change; 0: not stored
    } cases[] = {
        {"rewrote it in place", [](const std::string&, CVarBase& other) {
             SizedRecord r(other);
             ASSERT_EQ(r.LoadRecord(5), LoadResult::found);
             r.Fill(2, 1);
             ASSERT_TRUE(r.SaveRecord());
         }, 2},
        {"made it grow", [](const std::string&, CVarBase& other) {
             SizedRecord r(other);
             ASSERT_TRUE(r.UpdateRecord(5, [&] { r.Fill(3, ValuesForBlocks(3)); return true; }));
         }, 3},
        {"replaced the file by one of the same size", [](const std::string& path, CVarBase& other) {
             // The copy is built beside the store file and renamed over it. Path and size stay the
             // same, header plus one block, but it is another file; a store that goes on using its
             // open descriptor would still read version 1.
             const std::string copy = path + ".new";
             other.SetFileName(copy.c_str());
             SizedRecord r(other);
             // The id is set by hand, because the new file's counter would otherwise give the
             // record id 1.
             r.SetId(5);
             r.Fill(4, 1);
             ASSERT_TRUE(r.InsertRecord());
             other.Close();
             ASSERT_EQ(TempFolder::ReadBytes(copy).size(), TempFolder::ReadBytes(path).size());
             ASSERT_EQ(std::rename(copy.c_str(), path.c_str()), 0);
         }, 4},
        {"deleted the file", [](const std::string& path, CVarBase&) { ASSERT_EQ(std::remove(path.c_str()), 0); }, 0},
        {"emptied the file", [](const std::string& path, CVarBase&) { ASSERT_EQ(::truncate(path.c_str(), 0), 0); }, 0},
    };
    for (const Case& c : cases)
        for (const bool wroteLast : { false, true })
            for (const bool nextUpdates : { false, true }) {
                const std::string what = std::string(c.what) + (wroteLast ? ", after our update" : ", after our load")
                                       + (nextUpdates ? ", next our update" : ", next our load");
                // Each round starts without a file, so that nothing from the previous change is
                // left at the path.
                std::remove(StorePath().c_str());
                store.SetFileName(StorePath().c_str());
                SizedRecord record(store);
                InsertSized(record, 5, 1, 1);
                SizedRecord loaded(store);
                ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found) << what;
                if (wroteLast) {
                    ASSERT_TRUE(loaded.UpdateRecord(5, [&] { loaded.Fill(1, 1); return true; })) << what;
                }
                OtherTerminal terminal(StorePath());
                c.change(StorePath(), terminal.store);
                if (nextUpdates) {
                    // 99 is a version that no case produces. For the deleted and emptied file the
                    // callback must see 0, although the object still held version 1 from the
                    // earlier load: the update clears the record before offering it as new, and
                    // then stores version 10.
                    DWORD seen = 99;
                    ASSERT_TRUE(loaded.UpdateRecord(5, [&] {
                        seen = loaded.version;
                        loaded.Fill(seen + 10, 1);
                        return true;
                    })) << what;
                    EXPECT_EQ(seen, c.version) << what;
                    // A fresh store opens the path itself. An update written into the replaced or
                    // deleted file, which may still be open in our store, would not be found this
                    // way.
                    OtherTerminal reader(StorePath());
                    SizedRecord stored(reader.store);
                    ASSERT_EQ(stored.LoadRecord(5), LoadResult::found) << what << ": the file at the path has it";
                    EXPECT_EQ(stored.version, c.version + 10) << what;
                    continue;
                }
                const LoadResult result = loaded.LoadRecord(5);
                if (c.version == 0) {
                    EXPECT_EQ(result, LoadResult::notFound) << what;
                } else {
                    ASSERT_EQ(result, LoadResult::found) << what;
                    EXPECT_EQ(loaded.version, c.version) << what;
                }
            }
}

// This terminal's own writes are reported by the watch just like another terminal's; a write of
// another terminal made while this terminal updates a record, or just after, is never taken for
// one of its own: the next load of the record written by the other terminal reads it anew.
TEST_F(StoreTest, AnotherTerminalsWriteBesideOurUpdateIsSeenByTheNextLoad)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    SizedRecord other(store);
    InsertSized(other, 6, 1, 1);
    OtherTerminal terminal(StorePath());
    // Counts the other terminal's writes and is the version it stores last. The write before the
    // loop makes it 2; the steps then bring it to 3, 4, 5 and, with two writes in the last one, 7.
    DWORD version = 1;
    const auto otherTerminalWrites = [&] {
        SizedRecord r(terminal.store);
        ASSERT_TRUE(r.UpdateRecord(6, [&] { r.Fill(++version, 1); return true; }));
    };
    // The given function runs inside our update's callback, while record 5 is still locked. This
    // puts the other terminal's write in the middle of our own without a second thread.
    const auto ourUpdate = [&](const std::function<void()>& meanwhile) {
        ASSERT_TRUE(record.UpdateRecord(5, [&] {
            meanwhile();
            record.Fill(record.version + 1, 1);
            return true;
        }));
    };
    // The other terminal writes during our update, right after it, after it once our own reports
    // have been taken in, and both before and during it. In each order, discarding one report too
    // many as our own would leave record 6 stale.
    const std::function<void()> steps[] = {
        [&] { ourUpdate(otherTerminalWrites); },
        [&] { ourUpdate([] {}); otherTerminalWrites(); },
        [&] {
            ourUpdate([] {});
            SizedRecord kept(store);
            ASSERT_EQ(kept.LoadRecord(6), LoadResult::found);  // takes the reports of our update
            otherTerminalWrites();
        },
        [&] {
            otherTerminalWrites();
            ourUpdate(otherTerminalWrites);
        },
    };
    otherTerminalWrites();  // builds its index: it reads every block, which waits for our lock
    int step = 0;
    for (const auto& run : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        SizedRecord loaded(store);
        ASSERT_EQ(loaded.LoadRecord(6), LoadResult::found);  // kept by the store
        ASSERT_EQ(loaded.LoadRecord(6), LoadResult::found);
        run();
        ASSERT_EQ(loaded.LoadRecord(6), LoadResult::found);
        EXPECT_EQ(loaded.version, version);
    }
}

// A deletion met while the caller held the store open is still seen once the store is put aside.
TEST_F(StoreTest, DeletionMetWhileTheStoreIsHeldOpenIsSeenAfterItIsClosed)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    SizedRecord loaded(store);
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    // An explicit Open keeps the file in use until Close. Removing the name does not take the
    // contents from an open descriptor, so the load still finds the record, and only after Close
    // does the path count again.
    ASSERT_TRUE(store.Open());
    ASSERT_EQ(std::remove(StorePath().c_str()), 0);
    EXPECT_EQ(loaded.LoadRecord(5), LoadResult::found) << "the file held open is read as it is";
    store.Close();
    EXPECT_EQ(loaded.LoadRecord(5), LoadResult::notFound);
}

TEST_F(StoreTest, FreeBlockInTheLastCountBlocksIsNotReused)
{
    // Ten blocks, only block 9 free: a one-block record goes to the end.
    StoreImage image(20);
    for (DWORD id = 1; id <= 9; ++id) {
        SizedRecord record(store);
        record.Fill(id, 1);
        image.AddRecord(record, SizedRecord::kType, id);
    }
    // A zeroed block has its live flag off and counts as free. Block 9 is also the last one in the
    // file, and for a run of one block the search stops short of the last block.
    std::memset(image.Block(9), 0, kBlockSize);
    WriteFile(image.Bytes());

    SizedRecord record(store);
    record.Fill(1, 1);
    ASSERT_TRUE(record.InsertRecord());
    EXPECT_EQ(record.GetFirstBlock(), 10u);
    EXPECT_EQ(record.GetId(), 20u);
}

TEST_F(StoreTest, SaveRawRefusesBlocksOfAnotherRecordButWritesPastTheEnd)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    BYTE data[kBlockSize] {};
    // Byte 2 of a block is the length of its run, here one block.
    data[2] = 1;
    StoreBlocks::MarkRecordBlock(data, 1, SizedRecord::kType, 9);

    // Block 1 belongs to record 5 and the caller names record 9, so the write is refused and the
    // block keeps its owner.
    EXPECT_FALSE(store.SaveRaw(1, 1, data, 9));
    EXPECT_EQ(BlockAt(1).id, 5u);
    EXPECT_NE(LogText().find("SAVERAW(9) - CHECK BLOCK FOUND DIFFERENT ID\n"), std::string::npos);

    // The file has blocks 0 and 1 only. Block 3 lies beyond them, so there is no stored id to
    // compare with.
    EXPECT_TRUE(store.SaveRaw(3, 1, data, 9)) << "a run past the end of the file is not checked";
    EXPECT_EQ(BlockAt(3).id, 9u);
}

TEST_F(StoreTest, OpeningAnExistingFileNeverTruncatesIt)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    const std::string before = FileBytes();

    OtherTerminal terminal(StorePath());
    ASSERT_TRUE(terminal.store.Open());
    terminal.store.Close();
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(StoreTest, MissingFileHoldsNoRecord)
{
    SizedRecord record(store);
    // A file that does not exist is a plain miss, not a failure, so that a first update may create
    // the record.
    EXPECT_EQ(record.LoadRecord(5), LoadResult::notFound);
    EXPECT_EQ(store.GetBlockCount(), 0u);
}

TEST_F(StoreTest, InsertRefusesAnIdAnotherTerminalStoredMeanwhile)
{
    SizedRecord record(store);
    ASSERT_EQ(record.LoadRecord(42), LoadResult::notFound);  // our index: no record 42

    OtherTerminal terminal(StorePath());
    SizedRecord theirs(terminal.store);
    InsertSized(theirs, 42, 7, 1);

    record.SetId(42);
    record.Fill(1, 1);
    // Our index still says that 42 is free. The insert has to look at the file again, or there
    // would be two records with the same id.
    EXPECT_FALSE(record.InsertRecord());
    EXPECT_NE(LogText().find("INSERT(42) - RECORD EXISTS\n"), std::string::npos);
    EXPECT_EQ(CountRecords(store), 1);

    // An update changes their record instead of making a second one.
    SizedRecord updated(store);
    // The callback gets the other terminal's version 7 and stores 8. Starting from the earlier
    // miss would have given 1.
    ASSERT_TRUE(updated.UpdateRecord(42, [&] { updated.Fill(updated.version + 1, 1); return true; }));
    EXPECT_EQ(CountRecords(store), 1);
    ASSERT_EQ(theirs.LoadRecord(42), LoadResult::found);
    EXPECT_EQ(theirs.version, 8u);
}

TEST_F(StoreTest, UpdateCreatesAMissingRecordAndChangesAStoredOne)
{
    SizedRecord record(store);
    int calls = 0;
    // The arguments are computed before Fill changes the record: the first call turns version 0
    // into version 1 with one value, the second turns 1 into 2 with two values.
    const auto bump = [&] {
        ++calls;
        record.Fill(record.version + 1, int(record.version) + 1);
        return true;
    };
    ASSERT_TRUE(record.UpdateRecord(9, bump));
    EXPECT_EQ(record.GetId(), 9u);
    ASSERT_TRUE(record.UpdateRecord(9, bump));
    EXPECT_EQ(calls, 2);

    SizedRecord loaded(store);
    ASSERT_EQ(loaded.LoadRecord(9), LoadResult::found);
    EXPECT_EQ(loaded.version, 2u);
    EXPECT_EQ(loaded.values.GetSize(), 2);

    // The callback has already changed the object in memory to 99 when it declines. Only the file
    // stays at version 2, so it is checked through a separate record.
    EXPECT_FALSE(record.UpdateRecord(9, [&] { record.Fill(99, 1); return false; }));
    ASSERT_EQ(loaded.LoadRecord(9), LoadResult::found);
    EXPECT_EQ(loaded.version, 2u) << "a declined change stores nothing";
    EXPECT_FALSE(record.UpdateRecord(10, [] { return false; }));
    EXPECT_EQ(loaded.LoadRecord(10), LoadResult::notFound);
}

// The range lock's retries run on a test clock, so that five seconds pass at once.
class StoreLockTest : public StoreTest {
protected:
    // Declared before scopedClock, which is built from it; members are constructed in this order
    // and destroyed in reverse, so the clock outlives its use.
    platform::ManualClock clock;
    platform::ScopedClock scopedClock { clock };
};

TEST_F(StoreLockTest, RecordLockedByAnotherTerminalIsAFailureNotAMiss)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    OtherTerminal terminal(StorePath());
    ASSERT_TRUE(terminal.store.Open());
    ASSERT_TRUE(terminal.store.LockRange(StoreBlocks::BlockOffset(1), kBlockSize, TRUE));

    const ULONGLONG start = clock.NowMs();
    SizedRecord loaded(store);
    EXPECT_EQ(loaded.LoadRecord(5), LoadResult::failed);
    EXPECT_GE(clock.NowMs() - start, CVarBase::kLockRetryMs);
    // The wait goes on in pauses, so the last one may run past the limit, but by no more than one
    // pause.
    EXPECT_LE(clock.NowMs() - start, CVarBase::kLockRetryMs + CVarBase::kLockPauseMs);

    bool changed = false;
    // The callback returns the value it assigns, true, so it would have agreed to the change if it
    // had been called.
    EXPECT_FALSE(loaded.UpdateRecord(5, [&] { return changed = true; }));
    EXPECT_FALSE(changed) << "a record that could not be read is never changed as if it were new";
    const std::string log = LogText();
    EXPECT_NE(log.find("LOCKRANGE - LOCK TIMEOUT\n"), std::string::npos);
    EXPECT_NE(log.find("UPDATE(5) - RECORD NOT STORED\n"), std::string::npos);

    terminal.store.Close();  // gives up the lock
    EXPECT_EQ(CountRecords(store), 1);
    // Sets only the version and leaves the values as loaded, which works now that the lock is
    // gone.
    ASSERT_TRUE(loaded.UpdateRecord(5, [&] { loaded.version = 2; return true; }));
}

// A load keeps the runs it read while nothing happens to the file: another terminal that only
// holds a record's lock does not hold up its next load, but whatever it writes into the file, even
// under a lock it still holds, sends the next load to the file again.
TEST_F(StoreLockTest, KeptRecordIsLoadedAtOnceUntilAnotherTerminalWritesTheFile)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    {
        // Tries the watch on a descriptor of its own. If it cannot start there, loads go to the
        // file each time and would wait for the lock below, so the test has nothing to check.
        const int fd = ::open(StorePath().c_str(), O_RDONLY);
        FileChangeWatch probe;
        const bool local = probe.Start(fd);
        ::close(fd);
        if (!local)
            GTEST_SKIP() << "the test folder is not on a local file system: every load reads the file";
    }
    SizedRecord loaded(store);
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    OtherTerminal terminal(StorePath());
    ASSERT_TRUE(terminal.store.Open());
    ASSERT_TRUE(terminal.store.LockRange(StoreBlocks::BlockOffset(1), kBlockSize, TRUE));

    const ULONGLONG start = clock.NowMs();
    // Cleared so that the 1 expected below has to come from the load and cannot be left over in
    // the object.
    loaded.version = 0;
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(loaded.version, 1u);
    EXPECT_EQ(clock.NowMs(), start) << "no lock was waited for";

    const BYTE freeBlock[kBlockSize] {};
    // Block 9 has nothing to do with record 5, yet any write to the file makes the kept data
    // doubtful. The next load therefore goes to the file, meets the lock that is still held, and
    // gives up after the retry time.
    ASSERT_TRUE(terminal.store.SaveRaw(9, 1, freeBlock, 0));
    EXPECT_EQ(loaded.LoadRecord(5), LoadResult::failed) << "the record's lock is still held";
    EXPECT_GE(clock.NowMs() - start, CVarBase::kLockRetryMs);

    terminal.store.Close();
    ASSERT_EQ(loaded.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(loaded.version, 1u);
}

TEST_F(StoreLockTest, HeaderHeldByAnotherTerminalFailsAnInsert)
{
    OtherTerminal terminal(StorePath());
    ASSERT_TRUE(terminal.store.Open());
    BYTE header[kBlockSize];
    // An insert without an id of its own takes one from the header's counter, so it cannot go on
    // while another terminal holds the header.
    ASSERT_TRUE(terminal.store.LockHeader(header));

    SizedRecord record(store);
    record.Fill(1, 1);
    EXPECT_FALSE(record.InsertRecord());
    EXPECT_EQ(store.GetNextId(), 0u);
    EXPECT_NE(LogText().find("LOCKRANGE - LOCK TIMEOUT\n"), std::string::npos);

    terminal.store.UnlockHeader(header, FALSE);
    EXPECT_TRUE(record.InsertRecord());
    terminal.store.Close();
}

TEST_F(StoreLockTest, RangeLocksAreSkippedOnlyWhileTheHeaderIsHeld)
{
    const ULONGLONG range = StoreBlocks::BlockOffset(1);
    OtherTerminal terminal(StorePath());
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(terminal.store.Open());
    BYTE header[kBlockSize];
    ASSERT_TRUE(store.LockHeader(header));

    // With our header held, an unforced lock reports success without locking anything. The other
    // terminal shows this by taking the same range at once; it gives it back before the forced
    // case is tried.
    EXPECT_TRUE(store.LockRange(range, kBlockSize, FALSE));
    EXPECT_TRUE(terminal.store.LockRange(range, kBlockSize, TRUE)) << "nothing was locked";
    terminal.store.UnlockRange(range, kBlockSize, TRUE);

    ASSERT_TRUE(store.LockRange(range, kBlockSize, TRUE));
    EXPECT_FALSE(terminal.store.LockRange(range, kBlockSize, TRUE)) << "a forced lock is held";
    store.UnlockRange(range, kBlockSize, TRUE);
    store.UnlockHeader(header, FALSE);
    EXPECT_TRUE(terminal.store.LockRange(range, kBlockSize, TRUE));
    terminal.store.Close();
    store.Close();
}

TEST_F(StoreLockTest, ReadInsideAHeldRangeKeepsTheRangeLocked)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, ValuesForBlocks(2));
    OtherTerminal terminal(StorePath());
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(terminal.store.Open());
    ASSERT_TRUE(store.LockRange(StoreBlocks::BlockOffset(1), 2 * kBlockSize, TRUE));

    BYTE blocks[2 * kBlockSize];
    // This read lies within the held range and the next one, of block 0, outside it. Neither may
    // release blocks 1 and 2 when it ends, or another terminal could write into a run its holder
    // is still working on.
    ASSERT_TRUE(store.ReadBlocks(1, 2, blocks));
    ASSERT_TRUE(store.ReadBlocks(0, 1, blocks));
    EXPECT_FALSE(terminal.store.LockRange(StoreBlocks::BlockOffset(2), kBlockSize, TRUE))
        << "the nested read gave up the enclosing lock";

    store.UnlockRange(StoreBlocks::BlockOffset(1), 2 * kBlockSize, TRUE);
    // Succeeds once the range is released, so the refusal above came from the lock and not from
    // the range itself.
    EXPECT_TRUE(terminal.store.LockRange(StoreBlocks::BlockOffset(2), kBlockSize, TRUE));
    terminal.store.Close();
    store.Close();
}

// A writer killed between writing a moved record and freeing its old blocks leaves two copies.
TEST_F(StoreTest, LargerOfTwoCopiesIsLoadedAndTheNextWriteFreesTheOther)
{
    // The old copy is in block 1 and the newer one in blocks 2 and 3. A record that outgrows its
    // run leaves just this picture, with the larger run being the later one.
    StoreImage image(1);
    SizedRecord old(store);
    old.Fill(1, 1);
    image.AddRecord(old, SizedRecord::kType, 5);
    SizedRecord newer(store);
    newer.Fill(2, ValuesForBlocks(2));
    image.AddRecord(newer, SizedRecord::kType, 5);
    WriteFile(image.Bytes());

    SizedRecord record(store);
    ASSERT_EQ(record.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(record.version, 2u);
    EXPECT_EQ(record.GetFirstBlock(), 2u);

    // The size stays at two blocks. What is checked is that the write also clears block 1, since a
    // copy left there could come back once the larger one is gone.
    ASSERT_TRUE(record.UpdateRecord(5, [&] { record.Fill(3, ValuesForBlocks(2)); return true; }));
    EXPECT_EQ(BlockAt(1).live, 0);
    EXPECT_EQ(CountRecords(store), 1);
    EXPECT_NE(LogText().find("SAVE(5) - SECOND COPY FREED\n"), std::string::npos);
}

// A writer killed inside the write of a new run leaves its first blocks only.
TEST_F(StoreTest, UnfinishedRunIsIgnoredAndFreedByTheNextWrite)
{
    StoreImage image(1);
    SizedRecord cut(store);
    cut.Fill(1, ValuesForBlocks(3));
    image.AddRecord(cut, SizedRecord::kType, 5);
    // The cut falls on a block boundary, which makes the run unfinished: the load reports a miss
    // and the record may be written anew. A cut inside a block counts as damage instead, as in the
    // case TruncatedInsideARecord.
    image.Bytes().resize(3 * kBlockSize);  // header and the first two of three blocks
    WriteFile(image.Bytes());

    SizedRecord record(store);
    EXPECT_EQ(record.LoadRecord(5), LoadResult::notFound);
    EXPECT_NE(LogText().find("LOAD(5) - INCOMPLETE RECORD IGNORED\n"), std::string::npos);

    // Two updates in a row: the second has to find the record written by the first and not the
    // leftover blocks, and after it both leftovers are free.
    ASSERT_TRUE(record.UpdateRecord(5, [&] { record.Fill(1, 1); return true; }));
    ASSERT_TRUE(record.UpdateRecord(5, [&] { record.Fill(2, 1); return true; }));
    EXPECT_EQ(BlockAt(1).live, 0);
    EXPECT_EQ(BlockAt(2).live, 0);
    ASSERT_EQ(record.LoadRecord(5), LoadResult::found);
    EXPECT_EQ(record.version, 2u);
}

TEST_F(StoreTest, RecordOverAPageBoundaryIsMovedRatherThanRewrittenInPlace)
{
    // Blocks 1-14 taken, then a two-block record in blocks 15 and 16, across the first page end.
    StoreImage image(100);
    for (DWORD id = 1; id <= 14; ++id) {
        SizedRecord filler(store);
        filler.Fill(id, 1);
        image.AddRecord(filler, SizedRecord::kType, id);
    }
    SizedRecord wide(store);
    wide.Fill(1, ValuesForBlocks(2));
    ASSERT_EQ(image.AddRecord(wide, SizedRecord::kType, 50), 15u);
    WriteFile(image.Bytes());

    SizedRecord record(store);
    // The size does not change, so the move is due to the position alone. Block 15 is the last of
    // the first page; the new run goes to the end of the file, blocks 17 and 18, which lie within
    // one page.
    ASSERT_TRUE(record.UpdateRecord(50, [&] { record.Fill(2, ValuesForBlocks(2)); return true; }));
    EXPECT_EQ(BlockAt(15).live, 0);
    EXPECT_EQ(record.GetFirstBlock(), 17u);
    ASSERT_EQ(record.LoadRecord(50), LoadResult::found);
    EXPECT_EQ(record.version, 2u);
}

struct DamageCase {
    const char* name;
    // Changes the finished image before it is written; first is the block where the run of record
    // 5 begins.
    void (*damage)(StoreImage& image, DWORD first);
    const char* logLine;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class StoreDamageTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StoreDamageTest, DamagedFileIsAFailureInTheLogAndStaysAsItIs)
{
    StoreImage image(1);
    SizedRecord intact(store);
    intact.Fill(1, 1);
    image.AddRecord(intact, SizedRecord::kType, 4);
    SizedRecord damaged(store);
    damaged.Fill(1, ValuesForBlocks(3));
    // Record 4 takes block 1, so the three blocks of record 5 are 2 to 4 and first is 2.
    const DWORD first = image.AddRecord(damaged, SizedRecord::kType, 5);
    GetParam().damage(image, first);
    WriteFile(image.Bytes());

    SizedRecord record(store);
    EXPECT_EQ(record.LoadRecord(5), LoadResult::failed);
    bool changed = false;
    // A damaged record must not pass for a missing one. If it did, the update would offer an empty
    // record to the callback and store it in place of data that might still be recovered.
    EXPECT_FALSE(record.UpdateRecord(5, [&] { return changed = true; }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(FileBytes(), image.Bytes()) << "nothing replaces the damaged record";
    EXPECT_NE(LogText().find(GetParam().logLine), std::string::npos) << LogText();
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreDamageTest,
    ::testing::Values(
        DamageCase { "WrongHeader", [](StoreImage& image, DWORD) { image.Block(0)[0] = 'P'; },
                     "BUILDINDEX - WRONG HEADER\n" },
        DamageCase { "TruncatedInsideARecord",
                     [](StoreImage& image, DWORD first) { image.Bytes().resize((first + 2) * kBlockSize - 100); },
                     "LOAD(5) - DAMAGED RECORD\n" },
        // The third block claims to start the record again: a run that loops back on itself.
        DamageCase { "RunThatStartsAgain", [](StoreImage& image, DWORD first) { image.Block(first + 2)[1] = 0; },
                     "LOAD(5) - DAMAGED RECORD\n" },
        DamageCase { "BlockOfAnotherRecordInside",
                     [](StoreImage& image, DWORD first) {
                         StoreBlocks::MarkRecordBlock(image.Block(first + 1), 1, SizedRecord::kType, 4);
                     },
                     "LOAD(5) - DAMAGED RECORD\n" },
        DamageCase { "ZeroBlockCount",
                     [](StoreImage& image, DWORD first) {
                         // Zeroes the count in all three blocks, so that no block of the run still
                         // tells its length.
                         for (DWORD k = 0; k < 3; ++k)
                             image.Block(first + k)[2] = 0;
                     },
                     "LOAD(5) - DAMAGED RECORD\n" },
        DamageCase { "DataThatDoesNotLoad",
                     [](StoreImage& image, DWORD first) { image.Block(first)[15] = 0x7F; },  // value count
                     "LOAD(5) - DAMAGED RECORD\n" }),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(StoreTest, WrongHeaderIsNeverWrittenInto)
{
    // Three full blocks with no valid header: the size alone looks like a store. Insert and repair
    // both write the header, so both have to check it first.
    WriteFile(std::string(3 * kBlockSize, 'x'));
    SizedRecord record(store);
    record.Fill(1, 1);
    EXPECT_FALSE(record.InsertRecord());
    EXPECT_FALSE(store.RepairNextId());
    EXPECT_EQ(FileBytes(), std::string(3 * kBlockSize, 'x'));
    EXPECT_NE(LogText().find("HEADER - WRONG HEADER\n"), std::string::npos);
}

TEST_F(StoreTest, RepairNextIdMovesTheCounterAboveEveryIdAndNeverDown)
{
    SizedRecord record(store);
    InsertSized(record, 10, 1, 1);
    EXPECT_EQ(store.GetNextId(), 1u) << "a record with its own id leaves the counter";
    ASSERT_TRUE(store.RepairNextId());
    EXPECT_EQ(store.GetNextId(), 11u);
    // The highest id is still 10, yet the counter goes from 11 to 12. A repair moves it on by at
    // least one and does not simply set it to the highest id plus one.
    ASSERT_TRUE(store.RepairNextId());
    EXPECT_EQ(store.GetNextId(), 12u);
}

TEST_F(StoreTest, DeleteStoreFileRemovesTheFileAndTheIndex)
{
    SizedRecord record(store);
    InsertSized(record, 5, 1, 1);
    ASSERT_TRUE(store.DeleteStoreFile());
    EXPECT_EQ(store.GetBlockCount(), 0u);
    EXPECT_EQ(record.LoadRecord(5), LoadResult::notFound);
    // The first call has removed the file, so this one finds nothing to remove and still reports
    // success.
    EXPECT_TRUE(store.DeleteStoreFile()) << "a file that is gone counts as deleted";
}

std::time_t FixedNow()
{
    std::tm fields {};
    // tm_year counts from 1900 and tm_mon from 0, so 5 is June; timegm reads the fields as UTC.
    // The result is 2031-06-15 12:00:00.
    fields.tm_year = 2031 - 1900;
    fields.tm_mon = 5;
    fields.tm_mday = 15;
    fields.tm_hour = 12;
    return timegm(&fields);
}

TEST_F(StoreTest, LogEntryHoldsTheLinesTheTimeAndTheComputer)
{
    // Zone, clock and computer name hold for the whole process and are put back at the end. The
    // checks in between are EXPECTs, because a failed ASSERT would return early and leave them set
    // for later tests.
    setenv("TZ", "UTC0", 1);
    tzset();
    SetWallClockForTesting(&FixedNow);
    SetComputerNameForTesting("KASSE-1");

    SizedRecord record(store);
    record.SetId(3);
    // The record has an id but no blocks, so the check before the write finds nothing that
    // matches. The log shows both sides, the record's id 3 and type 7 against zeros.
    EXPECT_FALSE(record.SaveRecord());  // never stored
    store.WriteLogEntry({ "SECOND" });

    EXPECT_EQ(LogText(),
              "SAVE(3) - TEST BLOCK FAILED\n"
              "Block Id: 3 / Test Id: 0\n"
              "Blockcount: 0 / Testcount: 0\n"
              "Block Object: 7 / Test Object: 0\n"
              "2031-06-15 12:00:00 KASSE-1\n"
              "\n"
              "SECOND\n"
              "2031-06-15 12:00:00 KASSE-1\n"
              "\n");
    SetComputerNameForTesting("");
    SetWallClockForTesting(nullptr);
    unsetenv("TZ");
    tzset();
}

} // namespace
