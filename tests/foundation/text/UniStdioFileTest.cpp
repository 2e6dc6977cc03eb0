/*
 * Checks a text file class that recognises the encoding on reading and writes in a chosen one.
 * Lines reach the caller as ANSI text whatever the file holds. The tests write raw bytes and read
 * lines, or write lines and compare the raw bytes, so that a fault in one direction cannot hide
 * one in the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/text/UniStdioFile.h"
#include "tests/support/TempFolder.h"

namespace {

struct Read {
    int encoding;
    std::vector<CString> lines;
};

Read ReadAll(const std::string& path)
{
    CUniStdioFile file;
    // An encoding of -1 with no lines means that the file could not be opened.
    Read result { -1, {} };
    if (!file.Open(path.c_str(), CFile::modeRead))
        return result;
    result.encoding = file.GetReadEncoding();
    CString line;
    while (file.ReadString(line))
        result.lines.push_back(line);
    // The call that reports the end must also clear the string, so the last line does not remain
    // in it.
    EXPECT_EQ(line, "");
    return result;
}

} // namespace

TEST(UniStdioFile, RecognisesTheByteOrderMark)
{
    TempFolder folder;
    struct Case {
        std::string bytes;
        int encoding;
        std::vector<CString> lines;
    };
    // The byte order mark selects the encoding and is not part of the first line; an incomplete
    // mark such as EF BB X is plain ANSI text. A line ends at LF or CR LF, while a lone CR stays
    // inside it, and a line end at the end of the file adds no empty line. The UTF-16 cases give
    // explicit lengths because their bytes include zeros. Characters with no ANSI form come out as
    // "?".
    const Case cases[] = {
        { "", CUniStdioFile::Ansi, {} },
        { "a", CUniStdioFile::Ansi, { "a" } },
        { "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f\r\n\xc3\x84rger", CUniStdioFile::Utf8, { "Gr\xfc\xdf", "\xc4rger" } },
        { "\xef\xbbX\r\n", CUniStdioFile::Ansi, { "\xef\xbbX" } },
        { std::string("\xff\xfe" "a\0\xfc\0\r\0\n\0\n\0b\0", 14), CUniStdioFile::Utf16, { "a\xfc", "", "b" } },
        { "one\r\ntwo\nlone\rcr\n\nlast", CUniStdioFile::Ansi, { "one", "two", "lone\rcr", "", "last" } },
        // U+0A0D holds the bytes 0D 0A: it must not be taken for a line end.
        { std::string("\xff\xfe\x0d\x0a\n\0", 6), CUniStdioFile::Utf16, { "?" } },
    };
    for (const Case& c : cases) {
        TempFolder::WriteBytes(folder / "f.txt", c.bytes);
        const Read r = ReadAll(folder / "f.txt");
        EXPECT_EQ(r.encoding, c.encoding);
        EXPECT_EQ(r.lines, c.lines);
    }
}

TEST(UniStdioFile, LongLinesComeWhole)
{
    TempFolder folder;
    // The first line is ended by LF and the second by the end of the file, so both ways of
    // finishing a very long line are covered.
    const std::string line(700000, 'x');
    TempFolder::WriteBytes(folder / "long.txt", line + "\n" + line);
    const Read r = ReadAll(folder / "long.txt");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].GetLength(), 700000);
}

TEST(UniStdioFile, WritesEachEncoding)
{
    TempFolder folder;
    struct Case {
        int encoding;
        std::string bytes;
    };
    const Case cases[] = {
        { CUniStdioFile::Utf16, std::string("\xff\xfeK\0\xfc\0\r\0\n\0x\0", 12) },
        { CUniStdioFile::Utf8, "K\xc3\xbc\r\nx" },
        { CUniStdioFile::Ansi, "K\xfc\r\nx" },
    };
    for (const Case& c : cases) {
        const std::string path = folder / "w.txt";
        {
            // The inner block destroys the file object, and so closes the file, before its bytes
            // are read back.
            CUniStdioFile file;
            ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            // The encoding has to be set before the first WriteString, since that call already
            // puts out the mark for UTF-16.
            file.SetWriteEncoding(c.encoding);
            // The single LF is expected in the file as CR LF, in every encoding.
            file.WriteString("K\xfc\n");
            file.WriteString("x"); // the mark comes once, before the first text
        }
        EXPECT_EQ(TempFolder::ReadBytes(path), c.bytes) << c.encoding;
        // UTF-8 is written without a mark, so it reads back as its bytes.
        const CString first = c.encoding == CUniStdioFile::Utf8 ? "K\xc3\xbc" : "K\xfc";
        EXPECT_EQ(ReadAll(path).lines, (std::vector<CString> { first, "x" }));
    }
}
