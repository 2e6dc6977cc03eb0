/*
 * Checks ByteArray by turning known bytes into Base64, hex, strings and files and back, comparing
 * the results with literal values. Bytes builds the inputs from strings that may hold zero bytes,
 * and CountingFile sits between ReadFromFile and the real file so that the number of reads can be
 * checked too. The file tests work inside a TempFolder of their own.
 */
#include <gtest/gtest.h>

#include "foundation/bytes/ByteArray.h"
#include "platform/files/CFile.h"
#include "tests/support/TempFolder.h"

namespace {

ByteArray Bytes(const std::string& bytes)
{
    ByteArray b;
    b.SetFromString(CString(bytes));
    return b;
}

// Counts the reads that ReadFromFile makes.
class CountingFile : public CFile {
public:
    UINT Read(void* buffer, UINT count) override
    {
        // Counted before the call is passed on, so a read that returns nothing at the end of the
        // file counts too.
        ++reads;
        return CFile::Read(buffer, count);
    }
    int reads = 0;
};

} // namespace

TEST(ByteArray, Base64)
{
    struct Case {
        std::string bytes;
        const char* base64;
    };
    // fb ff bf splits into the six-bit values 62, 63, 62, 63, the two whose characters differ in
    // the URL alphabet.
    const Case cases[] = {
        { "abc", "YWJj" }, { "ab", "YWI=" }, { "a", "YQ==" }, { "", "" },
        { std::string("\xfb\xff\xbf\x00", 4), "+/+/AA==" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bytes(c.bytes).ToBase64(), c.base64);
        ByteArray back;
        EXPECT_TRUE(back.FromBase64Url(c.base64));
        EXPECT_EQ(back.ToString().str(), c.bytes) << c.base64;
    }
}

TEST(ByteArray, LenientBase64Reading)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        { "YWI=", "ab" },
        { "YWI", "ab" },
        { "-_-_AA", "\xfb\xff\xbf" + std::string(1, '\0') },
        { "YW\r\nJj", "abc" },
        { "Y", "" },         // a single leftover character carries no byte
        { "YW*J j!", "abc" }, // characters outside the alphabet are skipped
    };
    for (const Case& c : cases) {
        // The old content must be gone afterwards, even when the text decodes to nothing.
        ByteArray b = Bytes("old");
        EXPECT_TRUE(b.FromBase64Url(c.text));
        EXPECT_EQ(b.ToString().str(), c.bytes) << c.text;
    }
    // A zero byte ends the text.
    ByteArray b;
    // The explicit length 9 keeps the inner zero and the second "YWJj" in the string; reading past
    // the zero would give "abcabc".
    EXPECT_TRUE(b.FromBase64Url(CString(std::string("YWJj\0YWJj", 9))));
    EXPECT_EQ(b.ToString(), "abc");
}

TEST(ByteArray, HexReversedAndStrings)
{
    EXPECT_EQ(Bytes("\x01\xab\x0a").ToHex(), "01AB0A");
    EXPECT_EQ(Bytes("").ToHex(), "");
    ByteArray b = Bytes("x");
    const unsigned char tail[] = { 1, 2, 3 };
    b.AppendReversed(tail, 3);
    EXPECT_EQ(b.ToHex(), "78030201");
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Bytes(withZero).ToString().str(), withZero);
}

TEST(ByteArray, ReadsFilesInChunks)
{
    TempFolder folder;
    struct Case {
        size_t size;
        int reads;
    };
    // A read that returns less than 60000 bytes is the last: 59999 needs one, 60000 a second,
    // empty one, and 120001 takes 60000 + 60000 + 1.
    for (const Case c : { Case { 0, 1 }, Case { 59999, 1 }, Case { 60000, 2 }, Case { 120001, 3 } }) {
        std::string bytes(c.size, '\0');
        // The i / 7 term keeps the pattern from repeating every 256 bytes, so a misplaced chunk
        // shows.
        for (size_t i = 0; i < c.size; ++i)
            bytes[i] = char(i * 31 + i / 7);
        TempFolder::WriteBytes(folder / "in", bytes);
        CountingFile file;
        ASSERT_TRUE(file.Open((folder / "in").c_str(), CFile::modeRead));
        // The whole file is still expected, so ReadFromFile must not start at the current
        // position.
        file.Seek(5, CFile::begin);
        ByteArray b = Bytes("old");
        EXPECT_TRUE(b.ReadFromFile(file));
        EXPECT_EQ(b.GetCount(), int(c.size));
        EXPECT_EQ(b.ToString().str(), bytes);
        EXPECT_EQ(file.reads, c.reads) << c.size;
    }
}

TEST(ByteArray, SavesAndWritesFiles)
{
    TempFolder folder;
    const std::string bytes("\x00\x01\r\n\xff", 5);
    EXPECT_TRUE(Bytes(bytes).SaveToFile((folder / "out.bin").c_str()));
    EXPECT_EQ(TempFolder::ReadBytes(folder / "out.bin"), bytes);
    // Three bytes over five: a leftover tail would show that the file was not truncated.
    EXPECT_TRUE(Bytes("new").SaveToFile((folder / "out.bin").c_str()));
    EXPECT_EQ(TempFolder::ReadBytes(folder / "out.bin"), "new");
    EXPECT_FALSE(Bytes("x").SaveToFile((folder / "missing/out.bin").c_str()));

    CFile file;
    ASSERT_TRUE(file.Open((folder / "appended").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(Bytes("ab").WriteToFile(file));
    EXPECT_TRUE(Bytes("cd").WriteToFile(file));
    file.Close();
    EXPECT_EQ(TempFolder::ReadBytes(folder / "appended"), "abcd");
    EXPECT_FALSE(Bytes("x").WriteToFile(file)); // closed
}
