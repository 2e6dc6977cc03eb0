/*
 * Checks the store's arithmetic on plain buffers and numbers, without a store file: which bytes an
 * unlock may release, how headers are laid out, how a run of blocks is judged, and where a run
 * crosses a page. The held ranges and the run states are tested from tables of cases. For the run
 * states, each case starts from the intact run of RecordRun, alters it and compares the verdict of
 * CheckRun.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/store/HeldRanges.h"
#include "data/store/StoreBlocks.h"

namespace {

using StoreBlocks::kBlockSize;
using StoreBlocks::RunState;

// The end of a range is exclusive. The released ranges are compared by index, so their ascending
// order is part of what is expected.
struct RemoveCase {
    std::vector<HeldRanges::Range> held;  // the first is removed again
    std::vector<HeldRanges::Range> released;
};

class HeldRangesTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(HeldRangesTest, ReleasesOnlyBytesNoOtherHoldCovers)
{
    HeldRanges ranges;
    for (const HeldRanges::Range& range : GetParam().held)
        ranges.Add(range.begin, range.end - range.begin);
    const HeldRanges::Range removed = GetParam().held.front();
    const std::vector<HeldRanges::Range> released = ranges.Remove(removed.begin, removed.end - removed.begin);
    // Stops the test on a different count, as the loop below indexes the expected list with the
    // size of the actual one.
    ASSERT_EQ(released.size(), GetParam().released.size());
    for (size_t i = 0; i < released.size(); ++i) {
        EXPECT_EQ(released[i].begin, GetParam().released[i].begin) << i;
        EXPECT_EQ(released[i].end, GetParam().released[i].end) << i;
    }
}

// In the last case 0 to 1024 is removed while 512 to 2048 and 100 to 200 stay held. What no other
// hold covers is 0 to 100 and 200 to 512, so one removal gives two pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldRangesTest,
    ::testing::Values(RemoveCase { { { 0, 256 } }, { { 0, 256 } } },
                      // the same range held twice: the first unlock keeps it
                      RemoveCase { { { 256, 768 }, { 256, 768 } }, {} },
                      // a read inside a held record
                      RemoveCase { { { 0, 1024 }, { 256, 768 } }, { { 0, 256 }, { 768, 1024 } } },
                      RemoveCase { { { 256, 512 }, { 0, 1024 } }, {} },
                      RemoveCase { { { 0, 1024 }, { 512, 2048 }, { 100, 200 } }, { { 0, 100 }, { 200, 512 } } }));

TEST(StoreBlocksTest, HeaderAndBlockFieldsAreLittleEndian)
{
    BYTE header[kBlockSize];
    // The next id fills bytes 4 to 7, lowest first: 04 03 02 01.
    StoreBlocks::MakeStoreHeader(header, 0x01020304);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[4], 0x04);
    EXPECT_EQ(header[7], 0x01);
    EXPECT_TRUE(StoreBlocks::IsStoreHeader(header));
    // One changed byte near the start is enough for the block to be no longer taken as a header.
    header[2] = 1;
    EXPECT_FALSE(StoreBlocks::IsStoreHeader(header));

    BYTE block[kBlockSize] {};
    // 70000 does not fit in 16 bits, so an id cut to two bytes would come back as 4464.
    StoreBlocks::MarkRecordBlock(block, 1, 11, 70000);
    const StoreBlocks::BlockHeader read = StoreBlocks::ReadHeader(block);
    EXPECT_EQ(read.live, 1);
    EXPECT_EQ(read.type, 11);
    EXPECT_EQ(read.id, 70000u);
}

// A three-block run of record 5 as the store writes it.
std::vector<BYTE> RecordRun()
{
    std::vector<BYTE> blocks(3 * kBlockSize);
    for (int k = 0; k < 3; ++k) {
        BYTE* block = blocks.data() + k * kBlockSize;
        // Byte 1 is the block's place in the run, from 0, and byte 2 the number of blocks in the
        // run.
        block[1] = BYTE(k);
        block[2] = 3;
        block[100] = 0xAB;
        StoreBlocks::MarkRecordBlock(block, 1, 7, 5);
    }
    return blocks;
}

// bytesInFile tells how much of the run the file holds. The buffer has three blocks in each case,
// so CheckRun must go by this number to notice a missing end.
struct RunCase {
    const char* name;
    void (*change)(std::vector<BYTE>& blocks);
    ULONGLONG bytesInFile;
    RunState state;
};

class CheckRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(CheckRunTest, TellsCompleteFromCutShortFromDamaged)
{
    std::vector<BYTE> blocks = RecordRun();
    GetParam().change(blocks);
    EXPECT_EQ(StoreBlocks::CheckRun(blocks.data(), GetParam().bytesInFile), GetParam().state);
}

void Unchanged(std::vector<BYTE>&) {}
// A block of zeros counts as free.
void FreeLastBlock(std::vector<BYTE>& blocks) { std::memset(blocks.data() + 2 * kBlockSize, 0, kBlockSize); }

// A run is unfinished when its tail is missing in whole blocks, either past the end of the file or
// still free, as a write that stopped early leaves it. A block cut inside, a gap before a written
// block, or a wrong sequence or count makes it damaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRunTest,
    ::testing::Values(
        RunCase { "Complete", Unchanged, 3 * kBlockSize, RunState::complete },
        RunCase { "LastBlockPastTheEnd", Unchanged, 2 * kBlockSize, RunState::unfinished },
        RunCase { "LastBlockStillFree", FreeLastBlock, 3 * kBlockSize, RunState::unfinished },
        RunCase { "LastBlockCutOff", Unchanged, 3 * kBlockSize - 1, RunState::damaged },
        RunCase { "FreeBlockBeforeARecordBlock",
                  [](std::vector<BYTE>& blocks) { std::memset(blocks.data() + kBlockSize, 0, kBlockSize); },
                  3 * kBlockSize, RunState::damaged },
        RunCase { "FreeBlockWithDataLeft",
                  [](std::vector<BYTE>& blocks) {
                      // The block is zeroed first, as the memset would wipe the leftover byte.
                      // With that byte set the block no longer passes for free.
                      FreeLastBlock(blocks);
                      blocks[2 * kBlockSize + 40] = 1;
                  },
                  3 * kBlockSize, RunState::damaged },
        RunCase { "SequenceOutOfOrder", [](std::vector<BYTE>& blocks) { blocks[2 * kBlockSize + 1] = 1; },
                  3 * kBlockSize, RunState::damaged },
        RunCase { "NotTheFirstBlock", [](std::vector<BYTE>& blocks) { blocks[1] = 1; }, 3 * kBlockSize,
                  RunState::damaged },
        RunCase { "ZeroCount", [](std::vector<BYTE>& blocks) { blocks[2] = 0; }, 3 * kBlockSize, RunState::damaged }),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(StoreBlocksTest, RunCrossesAPageWhenItsBytesSpanTwoPages)
{
    // A page holds 16 blocks and the header is block 0, so blocks 1 to 15 end the first page and
    // block 16 starts the second.
    EXPECT_FALSE(StoreBlocks::CrossesPage(1, 15));
    EXPECT_TRUE(StoreBlocks::CrossesPage(1, 16));
    EXPECT_FALSE(StoreBlocks::CrossesPage(16, 16));
    EXPECT_TRUE(StoreBlocks::CrossesPage(15, 2));
    EXPECT_EQ(StoreBlocks::BlocksInFirstPage(1, 15), 15u);
    // Of blocks 13 to 16, three lie before the page end at block 16.
    EXPECT_EQ(StoreBlocks::BlocksInFirstPage(13, 4), 3u);
    EXPECT_EQ(StoreBlocks::BlocksInFirstPage(16, 40), 16u);
}

} // namespace
