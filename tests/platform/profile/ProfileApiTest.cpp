/*
 * Drives the Windows profile calls against INI files written byte by byte, and compares what they
 * return or leave on disk with the rules Windows follows. Reading tests share one fixture that
 * packs the odd cases together; writing tests start from a known file and compare the complete
 * result, so an unwanted change to a neighbouring line shows too. The later tests cover damaged,
 * oversized and special files, where reads fall back to the default and writes must fail without
 * harming what is there. The last one covers names without a folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/profile/ProfileApi.h"
#include "tests/platform/FileBytes.h"
#include "tests/platform/TempDir.h"

namespace {

// The buffer is filled with '#' and cut at the returned count, so a wrong count shows up as stray
// or lost characters. Cutting by count also keeps the NULs inside name lists.
std::string Read(const char* section, const char* key, const char* def, const std::string& file, DWORD size = 256)
{
    std::string buffer(size, '#');
    const DWORD n = GetPrivateProfileString(section, key, def, buffer.data(), size, file.c_str());
    return buffer.substr(0, n);
}

// Two keys named Dup, a lone quote, a line without '=' and a key ahead of any section each have an
// expectation in the tests below.
const char* const kFixture =
    "; comment=not a key\r\n"
    "outside=before any section\r\n"
    "[GLOBAL]\r\n"
    "  Leser = 3  \r\n"
    "Name=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "Empty=\r\n"
    "Dup=first\n"  // LF alone ends a line too
    "Dup=second\r\n"
    "no equals sign\r\n"
    "\r\n"
    "[ Kasse 1 ]\r\n"
    "NfcId=04A1\r\n";

} // namespace

TEST(ProfileApi, ReadsAsWindowsDoes)
{
    platform::TempDir dir;
    const std::string file = dir / "data.ini";
    platform::WriteFileBytes(file, kFixture);
    // Quotes go only as a matching pair, so Half keeps its single one. The first of two equal keys
    // wins. Comments, lines without '=' and keys outside a section cannot be reached, and a null
    // default reads as empty.
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    } const cases[] = {
        { "GLOBAL", "Leser", "d", "3" },
        { "global", "LESER", "d", "3" },  // names ignore case
        { "GLOBAL", "Name", "d", "  quoted  " },  // quotes removed, what they enclose kept
        { "GLOBAL", "Single", "d", "x" },
        { "GLOBAL", "Half", "d", "\"x" },
        { "GLOBAL", "Empty", "d", "" },  // present and empty: no default
        { "GLOBAL", "Dup", "d", "first" },
        { "GLOBAL", "missing", "def", "def" },
        { "GLOBAL", "missing", "def  ", "def" },  // trailing blanks of the default go
        { "GLOBAL", "missing", nullptr, "" },
        { "GLOBAL", "; comment", "d", "d" },
        { "GLOBAL", "no equals sign", "d", "d" },
        { "", "outside", "d", "d" },
        { "Kasse 1", "NfcId", "d", "04A1" },  // section names are trimmed
        { "Kasse", "NfcId", "d", "d" },
        { "GLOBAL", "NfcId", "d", "d" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.section, c.key, c.def, file), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(Read("NONE", "k", "default", dir / "missing.ini"), "default");
    EXPECT_EQ(platform::ReadProfileString("GLOBAL", "Leser", "", file.c_str()), "3");
}

TEST(ProfileApi, CutsToTheBufferAndListsNames)
{
    platform::TempDir dir;
    const std::string file = dir / "data.ini";
    platform::WriteFileBytes(file, kFixture);
    // Three bytes hold two characters and the terminator, so "04A1" is cut to "04" and the count
    // is 2. With size 0 there is no room even for the terminator, and the count is 0.
    char small[3];
    EXPECT_EQ(GetPrivateProfileString("Kasse 1", "NfcId", "", small, sizeof small, file.c_str()), 2u);
    EXPECT_STREQ(small, "04");
    EXPECT_EQ(GetPrivateProfileString("Kasse 1", "NfcId", "", small, 0, file.c_str()), 0u);

    // A null section lists the sections and a null key lists the keys of one. Each name ends in a
    // NUL that is counted, so 6+1 and 7+1 give 15; the closing NUL of the list is not counted.
    EXPECT_EQ(Read(nullptr, nullptr, "", file), std::string("GLOBAL\0Kasse 1\0", 15));
    // Dup is listed twice, once per line, though a read by name reaches only the first. The line
    // without '=' is no key and is left out.
    EXPECT_EQ(Read("global", nullptr, "", file), std::string("Leser\0Name\0Single\0Half\0Empty\0Dup\0Dup\0", 37));
    char section[64];
    const DWORD n = GetPrivateProfileSection("Kasse 1", section, sizeof section, file.c_str());
    EXPECT_EQ(std::string(section, n), std::string("NfcId=04A1\0", 11));
    // The second NUL that closes the list stands just behind the counted bytes.
    EXPECT_EQ(section[n], '\0');
    // A list that does not fit ends in two NULs at the end of the buffer.
    char list[9];
    // On a cut list the count is the buffer size less 2: 9 gives 7, which covers "GLOBAL" and its
    // NUL. The last two bytes are the closing NULs.
    EXPECT_EQ(GetPrivateProfileSectionNames(list, sizeof list, file.c_str()), 7u);
    EXPECT_EQ(std::string(list, 9), std::string("GLOBAL\0\0\0", 9));
}

TEST(ProfileApi, ReadsIntegers)
{
    platform::TempDir dir;
    const std::string file = dir / "data.ini";
    platform::WriteFileBytes(file, "[S]\r\nnum=42\r\nneg=-5\r\nlead=12abc\r\nword=abc\r\nempty=\r\nblank= 7\r\nquoted=\"9\"\r\n");
    // Digits are read up to the first other character, so "12abc" gives 12 and "abc" gives 0, not
    // the default. An empty value does give the default here, unlike in the string call. A
    // negative number comes back wrapped into UINT.
    struct Case {
        const char* key;
        UINT expected;
    } const cases[] = {
        { "num", 42 }, { "neg", UINT(-5) }, { "lead", 12 }, { "word", 0 },
        { "empty", 99 }, { "missing", 99 }, { "blank", 7 }, { "quoted", 9 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("S", c.key, 99, file.c_str()), c.expected) << c.key;
}

TEST(ProfileApi, WritesAsWindowsDoes)
{
    // A null value deletes the key and a null key the whole section with its comments. A replaced
    // key takes the caller's spelling, while the section header keeps its own. A new key goes
    // before the blank lines that end its section. Each CR or LF in a key or value becomes one
    // blank, so CR LF leaves two.
    struct Case {
        const char* name;
        std::string before;  // "-" : no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;  // "-" : no file
    } const cases[] = {
        { "new file", "-", "GLOBAL", "a", "1", "[GLOBAL]\r\na=1\r\n" },
        { "replace keeps the rest", "[S]\r\n; c\r\na=1\r\nb=2\r\n", "S", "a", "9", "[S]\r\n; c\r\na=9\r\nb=2\r\n" },
        { "ignoring case", "[Global]\r\nLeser=1\r\n", "GLOBAL", "LESER", "2", "[Global]\r\nLESER=2\r\n" },
        { "new key after the last one", "[S]\r\na=1\r\n\r\n[T]\r\nx=1\r\n", "S", "c", "3",
          "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nx=1\r\n" },
        { "new section at the end", "[S]\r\na=1\r\n", "T", "k", "v", "[S]\r\na=1\r\n\r\n[T]\r\nk=v\r\n" },
        { "LF file comes back CR LF", "[S]\na=1\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n" },
        { "delete key", "[S]\r\na=1\r\nb=2\r\n", "S", "a", nullptr, "[S]\r\nb=2\r\n" },
        { "delete missing key", "[S]\r\nb=2\r\n", "S", "a", nullptr, "[S]\r\nb=2\r\n" },
        { "delete section", "[S]\r\na=1\r\n; note\r\n[T]\r\nx=1\r\n", "s", nullptr, nullptr, "[T]\r\nx=1\r\n" },
        { "delete from no file", "-", "S", "a", nullptr, "-" },
        { "line breaks cannot add keys", "-", "S", "a", "x\r\n[Evil]\r\nb=1", "[S]\r\na=x  [Evil]  b=1\r\n" },
        { "nor in a key", "-", "S", "k\nz=1", "v", "[S]\r\nk z=1=v\r\n" },
    };
    platform::TempDir dir;
    for (const Case& c : cases) {
        const std::string file = dir / "w.ini";
        // Every case starts without the file of the case before, which the "-" rows depend on.
        unlink(file.c_str());
        if (c.before != "-")
            platform::WriteFileBytes(file, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str())) << c.name;
        EXPECT_EQ(platform::PathExists(file) ? platform::ReadFileBytes(file) : "-", c.after) << c.name;
    }
    const std::string file = dir / "w.ini";
    // The file holds what the last case wrote: one section S and no key b.
    EXPECT_EQ(Read("S", "b", "none", file), "none");
    EXPECT_EQ(Read(nullptr, nullptr, "", file), std::string("S\0", 2));
}

TEST(ProfileApi, DamagedOrMissingFilesGiveDefaults)
{
    platform::TempDir dir;
    const std::string file = dir / "damaged.ini";
    static const char bytes[] = "[\0\xFF\xFE]=\r\r\n[[[=]]\n==\n[S\r\nk=v\r\n";
    // The explicit size keeps the NUL inside the literal and drops only the one the compiler
    // appends.
    std::string garbage(bytes, sizeof bytes - 1);
    garbage += std::string(5000, '\0');
    // The file ends in the middle of a section header, with no line end after it.
    garbage.push_back('[');
    platform::WriteFileBytes(file, garbage);
    EXPECT_EQ(Read("GLOBAL", "k", "def", file), "def");
    EXPECT_EQ(Read("S", "k", "def", file), "v") << "a section without ']' still counts";
    // A write keeps the lines it does not understand.
    EXPECT_TRUE(WritePrivateProfileString("GLOBAL", "k", "1", file.c_str()));
    EXPECT_EQ(Read("GLOBAL", "k", "def", file), "1");
    EXPECT_EQ(Read("S", "k", "def", file), "v");

    EXPECT_EQ(Read("S", "k", "def", dir.Path()), "def") << "a folder";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dir.Path().c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir / "no/folder.ini").c_str()));
    // Without a section there is no place for the key, so the call fails.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", file.c_str()));
}

TEST(ProfileApi, FileThatCannotBeReadIsNeverReplaced)
{
    platform::TempDir dir;
    const std::string file = dir / "huge.ini";
    platform::WriteFileBytes(file, "[S]\r\nkeep=1\r\n");
    ASSERT_EQ(truncate(file.c_str(), 65 * 1024 * 1024), 0);  // sparse; too large to be a profile
    // The key is still there in the first bytes, yet a file over the size limit is treated as
    // unreadable as a whole.
    EXPECT_EQ(Read("S", "keep", "def", file), "def");
    // A write rebuilds the file from what was read. If a failed read counted as an empty file,
    // this call would wipe out the existing keys.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", file.c_str()));
    struct stat info {};
    stat(file.c_str(), &info);
    EXPECT_EQ(info.st_size, 65 * 1024 * 1024);
    char head[13];
    std::ifstream(file, std::ios::binary).read(head, sizeof head);
    EXPECT_EQ(std::string(head, sizeof head), "[S]\r\nkeep=1\r\n");

    const std::string fifo = dir / "fifo.ini";
    // No process has the other end open, so a plain blocking open would hang the test here. Both
    // calls must return.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Read("S", "k", "def", fifo), "def");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", fifo.c_str()));
}

TEST(ProfileApi, BareNamesLiveInTheSettingsFolder)
{
    platform::TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("CorvanII", "MainPath", "C:\\Corvan", "kovel.ini"));
    // The test never creates the vek folder, so the write has to. This holds for bare names; a
    // path with a missing folder fails, as the test of damaged files shows.
    EXPECT_EQ(platform::ReadFileBytes(dir / "vek/kovel.ini"), "[CorvanII]\r\nMainPath=C:\\Corvan\r\n");
    EXPECT_EQ(Read("CorvanII", "MainPath", "", "kovel.ini"), "C:\\Corvan");
    unsetenv("XDG_CONFIG_HOME");
}
