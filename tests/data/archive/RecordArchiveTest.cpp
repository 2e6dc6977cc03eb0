/*
 * Checks the byte layout of records that are stored and loaded through the same Serialize calls,
 * with the direction fixed when the archive is made. A storing archive collects the bytes,
 * ToBlocks cuts them into blocks with a header each, and FromBlocks joins them again for a loading
 * archive. The bytes carry no field names, so values must be loaded in the order in which they
 * were stored. Values past the size limit are skipped without an error, whereas damaged counts and
 * texts mark the load as failed.
 */
#include "data/archive/RecordArchive.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The archive is 60 kB: tests keep theirs on the heap.
std::unique_ptr<RecordArchive> NewArchive(bool storing)
{
    return std::make_unique<RecordArchive>(storing);
}

std::vector<BYTE> BlocksOf(const RecordArchive& archive)
{
    // An archive with nothing stored has 0 blocks, so the vector is then empty.
    std::vector<BYTE> blocks(size_t(archive.GetBlockCount()) * RecordArchive::kBlockSize);
    archive.ToBlocks(blocks.data());
    return blocks;
}

// Loads raw record bytes, as the store hands them over in blocks.
std::unique_ptr<RecordArchive> LoadingArchive(const std::vector<BYTE>& bytes)
{
    // Rounds up, so a started block counts: 250 bytes need (250 + 247) / 248 = 2 blocks.
    const size_t count = (bytes.size() + RecordArchive::kBlockData - 1) / RecordArchive::kBlockData;
    std::vector<BYTE> blocks(count * RecordArchive::kBlockSize);
    // Byte i lands behind the header of block i / 248, at i % 248: byte 250 is at offset 2 in the
    // data of the second block. The headers stay zero.
    for (size_t i = 0; i < bytes.size(); ++i)
        blocks[i / RecordArchive::kBlockData * RecordArchive::kBlockSize + RecordArchive::kBlockHeader
               + i % RecordArchive::kBlockData] = bytes[i];
    auto archive = NewArchive(false);
    archive->FromBlocks(blocks.data(), int(count));
    return archive;
}

std::vector<BYTE> Le32(DWORD value)
{
    // Lowest byte first: 0x01020304 gives 4, 3, 2, 1.
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

struct Record {
    DWORD number = 0;
    int negative = 0;
    CString text;
    CString empty;
    Uni::ArrayT<CString> texts;
    CDWordArray numbers;
    CDateTime when;
    CDateTime never;

    // Serves both directions, so the order of these calls is the layout; moving one changes the
    // stored format.
    void Serialize(RecordArchive& archive)
    {
        archive.SerializeDWord(number);
        archive.SerializeDWord(negative);
        archive.SerializeString(text);
        archive.SerializeString(empty);
        archive.SerializeStringArray(texts);
        archive.SerializeDWordArray(numbers);
        archive.SerializeDateTime(when);
        archive.SerializeDateTime(never);
    }
};

TEST(RecordArchive, StoresTheFixedLayoutAndLoadsItBack)
{
    Record stored;
    stored.number = 0x01020304;
    stored.negative = -2;
    stored.text = "M\xfc";
    stored.texts.Add("x");
    stored.texts.Add("");
    stored.numbers.Add(7);
    stored.numbers.Add(0xFFFFFFFF);
    // The year fills the upper 16 bits: 2024 is 0x07E8 and is stored as E8 07 after the bytes 5
    // and 3.
    stored.when.SetPacked(5 | 3 << 8 | 2024 << 16, 6 | 7 << 8 | 8 << 16);
    ASSERT_FALSE(stored.when.IsEmpty());

    auto storing = NewArchive(true);
    stored.Serialize(*storing);
    std::vector<BYTE> expected;
    // Texts end with a zero byte and have no length in front, while arrays start with a 32-bit
    // count. The pair "x" and "" thus becomes 2, then 'x', 0, 0. An empty date takes eight zero
    // bytes, and -2 is stored as 0xFFFFFFFE.
    for (const std::vector<BYTE>& piece :
         {Le32(0x01020304), Le32(0xFFFFFFFE), std::vector<BYTE> {'M', 0xFC, 0}, std::vector<BYTE> {0},
          Le32(2), std::vector<BYTE> {'x', 0, 0}, Le32(2), Le32(7), Le32(0xFFFFFFFF),
          std::vector<BYTE> {5, 3, 0xE8, 0x07, 6, 7, 8, 0}, Le32(0), Le32(0)})
        expected.insert(expected.end(), piece.begin(), piece.end());
    ASSERT_EQ(storing->GetUsed(), expected.size());
    EXPECT_EQ(std::vector<BYTE>(storing->GetBuffer(), storing->GetBuffer() + expected.size()), expected);

    const std::vector<BYTE> blocks = BlocksOf(*storing);
    auto loading = NewArchive(false);
    loading->FromBlocks(blocks.data(), storing->GetBlockCount());
    Record loaded;
    // Old values are put in first to show that loading replaces a text, an array and a date and
    // does not add to them or leave them.
    loaded.text = "old";
    loaded.numbers.Add(99);
    loaded.never.SetPacked(1 | 1 << 8 | 2000 << 16, 0);
    loaded.Serialize(*loading);
    EXPECT_FALSE(loading->Failed());
    EXPECT_EQ(loading->GetUsed(), expected.size());
    EXPECT_EQ(loaded.number, stored.number);
    EXPECT_EQ(loaded.negative, -2);
    EXPECT_EQ(loaded.text, stored.text);
    EXPECT_EQ(loaded.empty, "");
    ASSERT_EQ(loaded.texts.GetCount(), 2);
    EXPECT_EQ(loaded.texts[0], "x");
    EXPECT_EQ(loaded.texts[1], "");
    EXPECT_EQ(loaded.numbers.Vector(), stored.numbers.Vector());
    EXPECT_EQ(loaded.when.GetPackedDate(), stored.when.GetPackedDate());
    EXPECT_EQ(loaded.when.GetPackedTime(), stored.when.GetPackedTime());
    EXPECT_TRUE(loaded.never.IsEmpty());
}

TEST(RecordArchive, BlocksCarry248BytesEach)
{
    const struct {
        DWORD used;
        int blocks;
    } cases[] = {{0, 0}, {4, 1}, {248, 1}, {252, 2}, {RecordArchive::kSize, 242}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        auto archive = NewArchive(true);
        for (DWORD i = 0; i < c.used / 4; ++i) {
            // The odd multiplier gives each i a different value, so exchanged blocks would be
            // noticed.
            DWORD value = i * 2654435761u;
            archive->SerializeDWord(value);
        }
        ASSERT_EQ(archive->GetUsed(), c.used);
        ASSERT_EQ(archive->GetBlockCount(), c.blocks);
        const std::vector<BYTE> blocks = BlocksOf(*archive);
        for (int k = 0; k < c.blocks; ++k) {
            const BYTE* block = blocks.data() + k * RecordArchive::kBlockSize;
            // The header holds 0, the block's index and the number of blocks. One byte is enough
            // for each, as a full archive has 242 blocks.
            EXPECT_EQ(block[0], 0);
            EXPECT_EQ(block[1], k);
            EXPECT_EQ(block[2], c.blocks);
        }
        auto loading = NewArchive(false);
        loading->FromBlocks(blocks.data(), c.blocks);
        // Compares the whole buffer, so the bytes behind the last used one must match too.
        EXPECT_EQ(std::vector<BYTE>(loading->GetBuffer(), loading->GetBuffer() + RecordArchive::kSize),
                  std::vector<BYTE>(archive->GetBuffer(), archive->GetBuffer() + RecordArchive::kSize));
    }
}

TEST(RecordArchive, ValuesPastTheLimitAreSkipped)
{
    auto archive = NewArchive(true);
    // kSize - 3 letters and the zero byte leave 2 bytes. A DWORD needs 4, so it is skipped and the
    // position stays, but a text that does not fit moves the position to the end.
    const CString filler(std::string(RecordArchive::kSize - 3, 'f'));
    CString text = filler;
    archive->SerializeString(text);  // leaves 2 bytes
    DWORD skipped = 1;
    archive->SerializeDWord(skipped);
    EXPECT_EQ(archive->GetUsed(), RecordArchive::kSize - 2);
    CString tooLong = "abc";
    archive->SerializeString(tooLong);  // would run past the end: the archive is full now
    EXPECT_EQ(archive->GetUsed(), RecordArchive::kSize);
    CString nothing;
    archive->SerializeString(nothing);
    EXPECT_EQ(archive->GetUsed(), RecordArchive::kSize);

    const std::vector<BYTE> blocks = BlocksOf(*archive);
    auto loading = NewArchive(false);
    loading->FromBlocks(blocks.data(), archive->GetBlockCount());
    CString loaded;
    loading->SerializeString(loaded);
    EXPECT_EQ(loaded, filler);
    // Only 2 bytes are left here as well, so the variable keeps its value. An array is different:
    // without a readable count it is emptied.
    DWORD kept = 42;
    loading->SerializeDWord(kept);
    EXPECT_EQ(kept, 42u);
    Uni::ArrayT<CString> list;
    list.Add("stale");
    loading->SerializeStringArray(list);  // its count lies past the limit
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(loading->Failed());
}

TEST(RecordArchive, DamagedBytesFailTheLoadWithoutHugeAllocations)
{
    std::vector<BYTE> hugeTextCount = Le32(0xFFFFFFFF);
    // This many numbers would need kSize bytes, but the count itself has already taken 4 of them.
    std::vector<BYTE> hugeNumberCount = Le32(RecordArchive::kSize / 4);  // more than the rest can hold
    std::vector<BYTE> unterminated(RecordArchive::kSize, 'x');
    {
        auto archive = LoadingArchive(hugeTextCount);
        Uni::ArrayT<CString> list;
        archive->SerializeStringArray(list);
        EXPECT_TRUE(archive->Failed());
        EXPECT_TRUE(list.IsEmpty());
        // After a failure, later values are no longer read and keep what they had.
        DWORD after = 5;
        archive->SerializeDWord(after);
        EXPECT_EQ(after, 5u);
    }
    {
        auto archive = LoadingArchive(hugeNumberCount);
        CDWordArray numbers;
        archive->SerializeDWordArray(numbers);
        EXPECT_TRUE(archive->Failed());
        EXPECT_EQ(numbers.GetSize(), 0);
    }
    {
        // With no zero byte up to the end of the archive, the text is emptied instead of keeping
        // "old" or taking the letters.
        auto archive = LoadingArchive(unterminated);
        CString text = "old";
        archive->SerializeString(text);
        EXPECT_TRUE(archive->Failed());
        EXPECT_TRUE(text.IsEmpty());
    }
}

} // namespace
