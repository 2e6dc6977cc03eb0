/*
 * Checks how the computer name is derived from the host name, and how the name and the current
 * folder are handed over in caller-supplied buffers. Each buffer test tries one that is large
 * enough and one that is too small, and checks the size reported in both cases.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/SystemInfo.h"
#include "tests/platform/TempDir.h"

TEST(SystemInfo, ComputerNameIsTheFirstLabelInUpperCase)
{
    struct Case {
        const char* host;
        const char* name;
    } const cases[] = {
        { "kasse-1", "KASSE-1" },
        { "kasse-1.studio.local", "KASSE-1" },
        { "Sonnenstudio-Hauptstrasse", "SONNENSTUDIO-HA" },  // at most 15 characters
        { "abcdefghijklmno.x", "ABCDEFGHIJKLMNO" },
        { ".local", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ComputerNameFromHostName(c.host), c.name) << c.host;
}

TEST(SystemInfo, GetComputerNameFollowsTheBufferRules)
{
    char host[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if it fills the
    // buffer.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const CString expected = platform::ComputerNameFromHostName(host);
    if (expected.IsEmpty())
        GTEST_SKIP() << "this machine has no host name";

    char name[MAX_COMPUTERNAME_LENGTH + 1];
    // Size goes both ways: the capacity on the way in, the length without terminator on success,
    // and the space needed with terminator on failure.
    DWORD size = sizeof name;
    ASSERT_TRUE(GetComputerName(name, &size));
    EXPECT_EQ(CString(name), expected);
    EXPECT_EQ(size, DWORD(expected.GetLength()));

    // Room for the terminator alone, which cannot be enough because an empty name was skipped
    // above.
    char tiny[1];
    size = sizeof tiny;
    EXPECT_FALSE(GetComputerName(tiny, &size));
    EXPECT_EQ(size, DWORD(expected.GetLength() + 1));
}

TEST(SystemInfo, CurrentDirectoryFollowsTheBufferRules)
{
    platform::TempDir dir;
    // The current folder belongs to the whole process; it is set back at the end, before the
    // temporary folder is removed.
    const CString before = platform::GetCurrentFolder();
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_EQ(mkdir((dir / "daten").c_str(), 0755), 0);
    // The path is given with a backslash but must be reported with a slash.
    ASSERT_TRUE(SetCurrentDirectory((dir.Path() + "\\daten").c_str()));

    char buffer[4096];
    const DWORD length = GetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_EQ(CString(buffer), (dir / "daten").c_str());
    // Six more characters: the separator and the five of "daten".
    EXPECT_EQ(length, DWORD(dir.Path().size() + 6));
    char small[4] = "abc";
    // The extra one is the terminator. The small buffer must keep its old text.
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), length + 1) << "the size needed";
    EXPECT_STREQ(small, "abc");
    EXPECT_FALSE(SetCurrentDirectory((dir / "missing").c_str()));
    ASSERT_TRUE(SetCurrentDirectory(before));
}
