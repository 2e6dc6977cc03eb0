/*
 * Opens, reads, writes, locks and renames real files in a temporary folder through CFile and
 * CStdioFile, and checks the results against the raw bytes on disk. The CFile tests cover
 * positions, error causes, file names, status and range locks. The CStdioFile tests build on the
 * same open flags and add line ends: CR LF on disk against LF in memory, also where a pair
 * straddles a buffer edge or reads and writes alternate. Failures surface either as a false return
 * with a filled CFileException or as a thrown one, depending on the call. A last test checks the
 * system error texts and the last-error value.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>

#include "platform/files/CFile.h"
#include "platform/files/CStdioFile.h"
#include "platform/SystemError.h"
#include "tests/platform/FileBytes.h"
#include "tests/platform/TempDir.h"

TEST(CFile, ReadWriteSeekAndLength)
{
    platform::TempDir dir;
    const std::string path = dir / "data.bin";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Seek returns the new position from the start: 10 bytes less 4 is 6, which leaves "6789" for
    // the next read.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    // The buffer starts zeroed because Read adds no terminator; the four bytes read are then a
    // valid C string.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u) << "end of file";
    file.SetLength(3);
    // The position was at 10, beyond the new end at 3, so it has to go back before the three
    // remaining bytes can be read.
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
    // 100 bytes before the start would be a negative position, which is refused with an exception.
    EXPECT_THROW(file.Seek(-100, CFile::begin), CFileException);
    file.Close();

    // modeNoTruncate keeps the contents.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 3u);
}

TEST(CFile, OpenFailuresReportCauseAndErrno)
{
    platform::TempDir dir;
    // Each row pairs the portable cause with the errno behind it. A missing file and a missing
    // parent folder share one cause. A plain read-only open() of a folder succeeds on Linux, so
    // the last row needs Open to turn folders down itself.
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        int osError;
    } const cases[] = {
        { dir / "missing.txt", CFile::modeRead, CFileException::fileNotFound, ENOENT },
        { dir / "no/such/folder.txt", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound, ENOENT },
        { dir.Path(), CFile::modeRead, CFileException::accessDenied, EISDIR },
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, c.osError) << c.path;
        EXPECT_EQ(error.m_strFileName, c.path.c_str());
        EXPECT_FALSE(file.IsOpen());
    }
    // The constructor has no return value to report with, so the same failure arrives as an
    // exception whose message names the file.
    try {
        CFile file((dir / "missing.txt").c_str(), CFile::modeRead);
        FAIL() << "the constructor throws";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(e.GetErrorMessage().Find("missing.txt"), -1);
    }
}

TEST(CFile, BackslashesSeparateFoldersAndNamesAreAnsi)
{
    platform::TempDir dir;
    mkdir((dir / "daten").c_str(), 0755);
    const CString ansiName = CString(dir.Path().c_str()) + "\\daten\\B\xFCro.ini";  // "Büro" in Windows-1252
    CFile file;
    ASSERT_TRUE(file.Open(ansiName, CFile::modeCreate | CFile::modeWrite));
    file.Write("x", 1);
    file.Close();
    // The single byte FC of the ANSI name must become the UTF-8 pair C3 BC on disk, and the
    // backslashes must become folder separators.
    EXPECT_EQ(platform::ReadFileBytes(dir / "daten/B\xC3\xBCro.ini"), "x");
    // The name outlives Close and is given back in the caller's ANSI form, not in UTF-8.
    EXPECT_EQ(file.GetFileName(), "B\xFCro.ini");
    EXPECT_EQ(file.GetFileTitle(), "B\xFCro");
}

TEST(CFile, StatusRenameRemove)
{
    platform::TempDir dir;
    const std::string a = dir / "a.txt", b = dir / "b.txt";
    platform::WriteFileBytes(a, "hello");
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus((dir / "none").c_str(), status));
    ASSERT_TRUE(CFile::GetStatus(a.c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_STREQ(status.m_szFullName, a.c_str());
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);

    const CTime stamp(2023, 6, 15, 14, 30, 0);
    status.m_mtime = stamp;
    status.m_atime = CTime();  // zero: left as it is
    CFile::SetStatus(a.c_str(), status);
    CFileStatus after;
    ASSERT_TRUE(CFile::GetStatus(a.c_str(), after));
    EXPECT_EQ(after.m_mtime, stamp);
    EXPECT_EQ(after.m_mtime.GetHour(), 14) << "the time is local";

    platform::WriteFileBytes(b, "other");
    // POSIX rename() silently replaces an existing target, so Rename has to refuse this case
    // itself. Only after b is removed does the same call succeed.
    EXPECT_THROW(CFile::Rename(a.c_str(), b.c_str()), CFileException) << "an existing target stays";
    EXPECT_EQ(platform::ReadFileBytes(b), "other");
    CFile::Remove(b.c_str());
    CFile::Rename(a.c_str(), b.c_str());
    EXPECT_EQ(platform::ReadFileBytes(b), "hello");
    try {
        CFile::Remove(a.c_str());
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    // The file a has been renamed away by now, so there is nothing to set a status on.
    EXPECT_THROW(CFile::SetStatus(a.c_str(), status), CFileException);
}

TEST(CFile, RangeLocksExcludeOtherOpenFiles)
{
    platform::TempDir dir;
    const std::string path = dir / "store.vdt";
    // Both objects belong to one process. Classic POSIX record locks belong to the process and
    // would not conflict here, so the lock has to belong to the open file.
    CFile first, second;
    ASSERT_TRUE(first.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(second.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone));
    first.LockRange(0, 256);
    try {
        // This asks for bytes 128 to 383, while first holds 0 to 255, so 128 to 255 collide. The
        // call must fail with an exception.
        second.LockRange(128, 256);
        FAIL() << "overlapping range";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::lockViolation);
    }
    second.LockRange(256, 256);  // a range beside it is free
    first.UnlockRange(0, 256);
    // The range that was refused in part before is free once first has unlocked it, although both
    // files are still open.
    second.LockRange(0, 256);
}

// Text mode: CR LF reads as LF, a lone CR stays, LF is written as CR LF.
TEST(CStdioFile, TextModeReadsLines)
{
    // Only a CR directly before an LF belongs to the line end: "a\r\r\n" reads as "a\r". An
    // unfinished last line still counts, while a line end at the end of the file opens no further
    // empty line.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } const cases[] = {
        { "crlf", "eins\r\nzwei\r\n", { "eins", "zwei" } },
        { "lf", "eins\nzwei\n", { "eins", "zwei" } },
        { "last line without end", "eins\r\nzwei", { "eins", "zwei" } },
        { "lone cr stays", "a\rb\r\nc", { "a\rb", "c" } },
        { "cr before crlf", "a\r\r\n", { "a\r" } },
        { "empty lines", "\r\n\n\r\nx", { "", "", "", "x" } },
        { "empty file", "", {} },
        { "umlauts pass as bytes", "K\xFC\x68le\r\n", { "K\xFC\x68le" } },
    };
    platform::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir / "t.txt";
        platform::WriteFileBytes(path, c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line))
            lines.push_back(line.str());
        EXPECT_EQ(lines, c.lines) << c.name;
        // The call that returns false at the end of the file also clears the string, so no caller
        // mistakes the previous line for a new one.
        EXPECT_TRUE(line.IsEmpty()) << c.name;
    }
}

TEST(CStdioFile, TextModeWritesCrLfAndBinaryModeDoesNot)
{
    // Each LF gains a CR whatever precedes it, so "a\r\n" ends up with two CRs. Callers in text
    // mode should therefore pass LF alone.
    struct Case {
        UINT mode;
        const char* text;
        std::string bytes;
    } const cases[] = {
        { CFile::typeText, "a\nb\n", "a\r\nb\r\n" },
        { CFile::typeText, "a\r\n", "a\r\r\n" },  // the text is written as given
        { 0, "x\n", "x\r\n" },  // text is the default
        { CFile::typeBinary, "a\nb\r\n", "a\nb\r\n" },
    };
    platform::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir / "w.txt";
        {
            // The file lives only in this block, so its destructor has closed it before the bytes
            // are read back.
            CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | c.mode);
            file.WriteString(c.text);
        }
        EXPECT_EQ(platform::ReadFileBytes(path), c.bytes) << c.text;
    }
}

TEST(CStdioFile, CrLfSplitAcrossTheBufferAndPositions)
{
    platform::TempDir dir;
    const std::string path = dir / "big.txt";
    // The CR of a CR LF falls on the last byte of the first 64 KiB read.
    std::string bytes(65535, 'x');
    // The x bytes fill offsets 0 to 65534, the CR is at 65535 and the LF at 65536, so "next"
    // begins at 65537.
    bytes += "\r\nnext\r\n";
    platform::WriteFileBytes(path, bytes);
    CStdioFile file(path.c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 65535);
    // The position counts bytes on disk, both line end bytes included, and not how far the buffer
    // has read ahead.
    EXPECT_EQ(file.GetPosition(), 65537u);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(file.ReadString(line));

    // Seeking back after the end was reached must drop buffered data and the end state, or the
    // next read would fail.
    file.Seek(65537, CFile::begin);
    char buffer[8];
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "next\n") << "the buffer form keeps the line end";
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

TEST(CStdioFile, WriteAfterReadContinuesAtTheReadPosition)
{
    platform::TempDir dir;
    const std::string path = dir / "rw.txt";
    platform::WriteFileBytes(path, "eins\r\nzwei\r\n");
    {
        CStdioFile file(path.c_str(), CFile::modeReadWrite);
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        // The first line takes 6 bytes, so the write starts at offset 6. "ZWEI\n" grows to 6 bytes
        // and covers "zwei\r\n" exactly, which keeps the length at 12; an append would give 18.
        file.WriteString("ZWEI\n");
        EXPECT_EQ(file.GetLength(), 12u);
    }
    EXPECT_EQ(platform::ReadFileBytes(path), "eins\r\nZWEI\r\n");
}

TEST(SystemError, TextsReadAsWindowsGivesThem)
{
    // The system's own text is completed with a full stop and CR LF, the ending Windows messages
    // have, so callers that cut it off keep working.
    EXPECT_EQ(platform::GetSystemErrorText(ENOENT), "No such file or directory.\r\n");
    EXPECT_EQ(platform::GetSystemErrorText(EACCES), "Permission denied.\r\n");
    EXPECT_FALSE(platform::GetSystemErrorText(99999).IsEmpty());
    // The last-error value holds errno numbers here, not Windows codes.
    SetLastError(ENOSPC);
    EXPECT_EQ(GetLastError(), DWORD(ENOSPC));
}
