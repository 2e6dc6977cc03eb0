/*
 * Checks how MoveNext walks a store's blocks: which records it gives, in what order, and what it
 * does with blocks that form no whole record. Some tests fill the store through InsertRecord,
 * others lay out raw blocks with StoreImage and write them as the file, which allows states that a
 * normal insert does not leave behind. ListIds runs one enumeration to its end and collects the
 * ids. The store is open from the first successful MoveNext until the call that returns false, or
 * until Reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/data/store/StoreFixture.h"

namespace {

// Duplicates are kept and nothing is sorted, so the result shows a record given twice or out of
// block order.
std::vector<DWORD> ListIds(CVarBase& store, DWORD type)
{
    SizedRecord record(store, type);
    std::vector<DWORD> ids;
    while (record.MoveNext()) {
        EXPECT_TRUE(record.IsConsistent());
        EXPECT_TRUE(store.IsOpen()) << "the enumeration keeps the store open";
        ids.push_back(record.GetId());
    }
    EXPECT_FALSE(store.IsOpen());
    return ids;
}

TEST_F(StoreTest, EnumerationOfAnEmptyOrMissingStoreEndsAtOnce)
{
    SizedRecord record(store);
    EXPECT_FALSE(record.MoveNext());
    EXPECT_FALSE(store.IsOpen());
    // The first call met a store with no file yet; from here on there is a header but no record
    // behind it.
    store.GetNextId();  // writes the header
    EXPECT_FALSE(record.MoveNext());
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(StoreTest, EnumerationSeesOnlyItsOwnTypeInBlockOrderAndSkipsDeletedRecords)
{
    for (DWORD id = 1; id <= 6; ++id) {
        SizedRecord record(store, id % 2 ? 7 : 8);
        // Record 3 has 248 values: 8 + 4 * 248 = 1000 archive bytes, just over the 992 that four
        // blocks hold, so it takes five. The walk must step over all of them to reach record 4.
        InsertSized(record, id, id, id == 3 ? RecordArchive::kBlockData : 1);  // record 3 spans blocks
    }
    SizedRecord deleted(store, 8);
    ASSERT_EQ(deleted.LoadRecord(4), LoadResult::found);
    // Deleting is a save with the live mark off, so the record has to be loaded first. Of 2, 4 and
    // 6, type 8 keeps 2 and 6.
    deleted.SetLive(FALSE);
    ASSERT_TRUE(deleted.SaveRecord());

    EXPECT_EQ(ListIds(store, 7), (std::vector<DWORD> { 1, 3, 5 }));
    EXPECT_EQ(ListIds(store, 8), (std::vector<DWORD> { 2, 6 }));
}

TEST_F(StoreTest, EnumerationFindsARecordBehindALeftoverBlockOfAnotherType)
{
    // Block 1: the second block of a four-block run of type 11 whose other blocks were never
    // written; block 2 was free and now holds a record.
    StoreImage image(1);
    const DWORD leftover = image.AddBlock();
    // Sequence 1 of count 4. A walk that trusted this count and jumped four blocks from block 1
    // would land on block 5 and miss the record in block 2.
    image.Block(leftover)[1] = 1;
    image.Block(leftover)[2] = 4;
    StoreBlocks::MarkRecordBlock(image.Block(leftover), 1, 11, 9);
    SizedRecord record(store);
    record.Fill(1, 1);
    image.AddRecord(record, SizedRecord::kType, 4);
    WriteFile(image.Bytes());

    EXPECT_EQ(ListIds(store, SizedRecord::kType), (std::vector<DWORD> { 4 }));
}

TEST_F(StoreTest, EnumerationStartsAgainAfterItsEnd)
{
    for (DWORD id = 1; id <= 2; ++id) {
        SizedRecord record(store);
        InsertSized(record, id, id, 1);
    }
    SizedRecord record(store);
    ASSERT_TRUE(record.MoveNext());
    ASSERT_TRUE(record.MoveNext());
    EXPECT_EQ(record.GetId(), 2u);
    EXPECT_EQ(record.GetFirstBlock(), 2u);
    EXPECT_FALSE(record.MoveNext());
    // The call after the end begins a new pass at record 1. That leaves the store open again,
    // which the Reset below has to undo.
    ASSERT_TRUE(record.MoveNext());
    EXPECT_EQ(record.GetId(), 1u);
    record.Reset();
    EXPECT_FALSE(store.IsOpen()) << "a reset ends the enumeration";
}

TEST_F(StoreTest, EnumerationSkipsDamagedRunsAndClearsLeftoverBlocks)
{
    StoreImage image(1);
    SizedRecord record(store);
    record.Fill(1, 1);
    image.AddRecord(record, SizedRecord::kType, 1);
    record.Fill(2, ValuesForBlocks(2));
    const DWORD damaged = image.AddRecord(record, SizedRecord::kType, 2);
    // The second block of a two-block run should carry sequence 1.
    image.Block(damaged + 1)[1] = 5;  // out of sequence
    // A block left over from damage: live 2, a huge id, sequence and count above 1, no successor.
    const DWORD leftover = image.AddBlock();
    image.Block(leftover)[0] = 2;
    image.Block(leftover)[1] = 3;
    image.Block(leftover)[2] = 4;
    image.Block(leftover)[3] = SizedRecord::kType;
    StoreBlocks::MarkRecordBlock(image.Block(leftover), 2, SizedRecord::kType, 200000000);
    record.Fill(3, 1);
    image.AddRecord(record, SizedRecord::kType, 3);
    WriteFile(image.Bytes());

    EXPECT_EQ(ListIds(store, SizedRecord::kType), (std::vector<DWORD> { 1, 3 }));
    // The enumeration changes the file: the leftover block is freed on disk, while the damaged run
    // of record 2 is passed over with a log line of its own.
    EXPECT_EQ(BlockAt(leftover).live, 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("MOVENEXT(2) - DAMAGED RECORD SKIPPED\n"), std::string::npos);
    EXPECT_NE(log.find("MOVENEXT - DAMAGED BLOCK CLEARED\n"), std::string::npos);
}

} // namespace
