/*
 * Checks a buffer in front of a CFile for writing and reading, mostly with room for 8 bytes so
 * that short strings reach its limits. The fixture keeps one file in a temporary folder, and
 * Contents reads it through a stream of its own, so bytes still waiting in the buffer do not show.
 */
#include "data/archive/BufferedFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/TempDir.h"

namespace {

class BufferedFileTest : public testing::Test {
protected:
    std::string Contents() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void MakeFile(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }
    void OpenForWriting() { ASSERT_TRUE(m_file.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite)); }
    void OpenForReading() { ASSERT_TRUE(m_file.Open(m_path.c_str(), CFile::modeRead)); }

    platform::TempDir m_folder;
    // Built from m_folder, so it must be declared after it.
    std::string m_path = m_folder / "cache.bin";
    CFile m_file;
};

TEST_F(BufferedFileTest, WritesWaitInTheBufferUntilItIsFullOrFlushed)
{
    OpenForWriting();
    BufferedFile buffered(m_file, 8);
    EXPECT_TRUE(buffered.Write("abcde", 5));
    EXPECT_EQ(Contents(), "");
    EXPECT_TRUE(buffered.Write("fgh", 3));  // exactly full
    EXPECT_EQ(Contents(), "");
    EXPECT_TRUE(buffered.Write("ij", 2));  // does not fit: the waiting bytes go first
    EXPECT_EQ(Contents(), "abcdefgh");
    // The waiting "ij" has to be written before these ten bytes, or the file would get them out of
    // order.
    EXPECT_TRUE(buffered.Write("0123456789", 10));  // larger than the buffer: straight to the file
    EXPECT_EQ(Contents(), "abcdefghij0123456789");
    EXPECT_TRUE(buffered.Write("k", 1));
    EXPECT_TRUE(buffered.Flush());
    EXPECT_TRUE(buffered.Flush());
    EXPECT_EQ(Contents(), "abcdefghij0123456789k");
}

TEST_F(BufferedFileTest, ReadsSpanAtMostOneRefill)
{
    MakeFile("abcdefghijklmnopqrst");
    OpenForReading();
    BufferedFile buffered(m_file, 8);
    char piece[16] = {};
    ASSERT_TRUE(buffered.Read(piece, 5));
    EXPECT_EQ(std::string(piece, 5), "abcde");
    ASSERT_TRUE(buffered.Read(piece, 6));  // 3 waiting, 3 from the next refill
    EXPECT_EQ(std::string(piece, 6), "fghijk");
    // After 11 bytes "lmnop" waits, and a refill adds at most 8, so 13 is the limit. The failed
    // read uses up those five bytes, which is why the next one starts at "q".
    EXPECT_FALSE(buffered.Read(piece, 14));  // more than one refill can give
    ASSERT_TRUE(buffered.Read(piece, 4));
    EXPECT_EQ(std::string(piece, 4), "qrst");
    EXPECT_FALSE(buffered.Read(piece, 1));  // end of file
    EXPECT_FALSE(buffered.Fill());
}

TEST_F(BufferedFileTest, TheFullSizeBufferTakesPiecesUpToItsCapacity)
{
    const std::string big(BufferedFile::kCapacity + 1, 'x');
    OpenForWriting();
    {
        BufferedFile buffered(m_file);
        EXPECT_TRUE(buffered.Write(big.data(), UINT(big.size())));
        EXPECT_EQ(Contents().size(), big.size());  // went straight to the file
    }
    m_file.Close();
    OpenForReading();
    BufferedFile buffered(m_file);
    std::string back(big.size(), '\0');
    // An empty buffer gets at most kCapacity bytes from its one refill, one short of this request.
    EXPECT_FALSE(buffered.Read(back.data(), UINT(back.size())));
}

TEST_F(BufferedFileTest, WithoutBufferEverythingButAnEmptyFlushFails)
{
    MakeFile("abc");
    OpenForReading();
    BufferedFile buffered(m_file, 0);
    char byte = 0;
    EXPECT_FALSE(buffered.Write("a", 1));
    EXPECT_FALSE(buffered.Read(&byte, 1));
    EXPECT_FALSE(buffered.Fill());
    EXPECT_TRUE(buffered.Flush());
}

TEST_F(BufferedFileTest, AFileErrorFailsTheFlushAndDropsTheWaitingBytes)
{
    MakeFile("");
    // The first write still succeeds because it only fills the buffer; the error appears at the
    // flush. The second flush has nothing left to write, while ten bytes bypass the buffer and
    // fail at once.
    OpenForReading();  // writes to it fail
    BufferedFile buffered(m_file, 8);
    EXPECT_TRUE(buffered.Write("abc", 3));
    EXPECT_FALSE(buffered.Flush());
    EXPECT_TRUE(buffered.Flush());
    EXPECT_FALSE(buffered.Write("0123456789", 10));
}

} // namespace
