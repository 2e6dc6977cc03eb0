/*
 * Checks how paths are built from the current folder and the program folder, and how names with
 * folder parts are confined. The fixture sets a current folder that need not exist, since the path
 * tests compare text only. The last test works on a real temporary folder instead, because it
 * creates and removes a file.
 */
#include <gtest/gtest.h>

#include "foundation/system/Folders.h"

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentFolderForTesting("/srv/vek"); }
    // Both folders are process-wide, so they are reset to empty; otherwise a program folder set by
    // one test would show up in the next.
    void TearDown() override
    {
        SetCurrentFolderForTesting("");
        SetProgramFolder("");
    }
};

TEST_F(FoldersTest, FolderForms)
{
    // The paths are computed while this array is built, so they reflect the folders set at that
    // moment. With no program folder set, GetProgramPath uses the current folder.
    struct Case { CString path; const char* expected; } cases[] = {
        {GetCurrentFolder(), "/srv/vek/"},
        {GetDataPath("data.ini"), "/srv/vek/daten/data.ini"},
        {GetPicturePath("vek_sky.jpg"), "/srv/vek/bilder/vek_sky.jpg"},
        {GetTempFolderPath(""), "/srv/vek/tmp"},
        {GetTempFolderPath("x.pdf"), "/srv/vek/tmp/x.pdf"},
        {GetCurrentFolderPath("error-log.txt"), "/srv/vek/error-log.txt"},
        {GetCurrentFolderPath("manual/manual_de.pdf"), "/srv/vek/manual/manual_de.pdf"},
        {GetProgramPath("QuickPDF.dll"), "/srv/vek/QuickPDF.dll"},
        {AppendBackslash(""), ""},
        {AppendBackslash("/a"), "/a/"},
        {AppendBackslash("/a/"), "/a/"},
        {AppendBackslash("C:\\a\\"), "C:\\a\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, c.expected);
    SetProgramFolder("/opt/vek");
    EXPECT_EQ(GetProgramPath("lang_vek_fr.ini"), "/opt/vek/lang_vek_fr.ini");
    EXPECT_EQ(GetProgramFolder(), "/opt/vek");
}

TEST_F(FoldersTest, NamesFromOutsideStayInTheirFolder)
{
    // Two rules apply. Picture, data and temp paths keep only the last part of the name, and a
    // last part of ".." leaves just the folder. Current and program folder paths keep subfolders
    // but drop "." and ".." parts without resolving them, so "files/../../../etc/passwd" becomes
    // files/etc/passwd below the folder.
    struct Case { CString path; const char* expected; } cases[] = {
        {GetPicturePath("../../etc/passwd"), "/srv/vek/bilder/passwd"},
        {GetPicturePath("/etc/passwd"), "/srv/vek/bilder/passwd"},
        {GetPicturePath("..\\..\\daten\\data.ini"), "/srv/vek/bilder/data.ini"},
        {GetDataPath(".."), "/srv/vek/daten/"},
        {GetTempFolderPath("a/../.."), "/srv/vek/tmp/"},
        {GetCurrentFolderPath("files/../../../etc/passwd"), "/srv/vek/files/etc/passwd"},
        {GetCurrentFolderPath("/etc/passwd"), "/srv/vek/etc/passwd"},
        {GetCurrentFolderPath("files\\..\\x"), "/srv/vek/files/x"},
        {GetCurrentFolderPath("./files/"), "/srv/vek/files/"},
        {GetProgramPath("../../bin/sh"), "/srv/vek/bin/sh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, c.expected);
}

TEST(Folders, FilesExistAndAreRemoved)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/vek-folders-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const CString path = CString(folder) + "/file.txt";
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(RemoveFile(path));
    FILE* f = fopen(path, "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
    rmdir(folder);
}
