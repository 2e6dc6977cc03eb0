/*
 * Writes small files into a temporary folder and reads them back, to fix the line format of the
 * string array and the name=id format of the list. For the string array a missing file counts as
 * success and empties it, while a path that cannot be read or written gives false.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/containers/IdNameList.h"
#include "foundation/containers/MyStringArray.h"
#include "tests/support/TempFolder.h"

TEST(FileOfLines, LoadAndSaveStringArray)
{
    TempFolder folder;
    CMyStringArray lines;
    lines.Add("old");
    EXPECT_TRUE(lines.LoadFromFile((folder / "missing.txt").c_str()));
    EXPECT_TRUE(lines.IsEmpty());

    // Both line endings are accepted on reading, and a last line without one still counts; saving
    // ends each line with CR LF.
    TempFolder::WriteBytes(folder / "in.txt", "eins\r\n\r\nzw\xf6lf\nlast");
    EXPECT_TRUE(lines.LoadFromFile((folder / "in.txt").c_str()));
    EXPECT_EQ(lines.Vector(), (std::vector<CString> { "eins", "", "zw\xf6lf", "last" }));

    EXPECT_TRUE(lines.SaveToFile((folder / "out.txt").c_str()));
    EXPECT_EQ(TempFolder::ReadBytes(folder / "out.txt"), "eins\r\n\r\nzw\xf6lf\r\nlast\r\n");
    EXPECT_FALSE(lines.SaveToFile((folder / "no/out.txt").c_str()));
    EXPECT_FALSE(lines.LoadFromFile(folder.Path().c_str())); // a folder cannot be read as lines
}

TEST(FileOfLines, IdNameListRoundTrip)
{
    TempFolder folder;
    const std::string path = folder / "gruppen.txt";
    IdNameList empty;
    // Saving an empty list succeeds but creates no file.
    EXPECT_TRUE(empty.Save(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));

    IdNameList groups;
    groups.Add("Gold", 4294967295u);
    // The = and the tab are dropped from the name on saving; a kept = would end the name early on
    // loading.
    groups.Add("a=b\tc", 7);
    groups.Add("", 0);
    EXPECT_TRUE(groups.Save(path.c_str()));
    EXPECT_EQ(TempFolder::ReadBytes(path), "Gold=4294967295\r\nabc=7\r\n=0\r\n");

    IdNameList read;
    EXPECT_TRUE(read.Load(path.c_str()));
    EXPECT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetNameById(7), "abc");
    EXPECT_EQ(read.GetNameById(4294967295u), "Gold");
    EXPECT_EQ(read.GetNameById(8), "");
    EXPECT_EQ(read.IndexOfName("GOLD"), 0);
    EXPECT_EQ(read.GetNameAt(3), "");

    // A line without = gets id 0, the blank line is skipped, and Duo=2=9 is split at its first =,
    // giving id 2.
    TempFolder::WriteBytes(path, "Solo\n\nDuo=2=9\n");
    EXPECT_TRUE(read.Load(path.c_str()));
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetIdAt(0), 0u);
    EXPECT_EQ(read.GetNameById(2), "Duo");
}
