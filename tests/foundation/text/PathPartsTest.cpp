/*
 * Checks how a path is split into file name and folder at the last backslash, slash or colon.
 */
#include <gtest/gtest.h>

#include "foundation/text/PathParts.h"

TEST(PathParts, FileNameAndFolder)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;
    };
    // If no separator is found, or nothing follows the last one, both functions return the whole
    // text.
    const Case cases[] = {
        { "C:\\daten\\vek.vdt", "vek.vdt", "C:\\daten\\" },
        { "daten/x.txt", "x.txt", "daten/" },
        { "a\\b/c", "c", "a\\b/" },
        { "a/b\\c", "c", "a/b\\" },
        { "C:file.txt", "file.txt", "C:" },
        { "file.txt", "file.txt", "file.txt" },
        { "daten\\", "daten\\", "daten\\" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
    }
}
