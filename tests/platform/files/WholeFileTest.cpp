/*
 * Checks that a whole-file read returns exact bytes for regular files within a size limit and
 * tells a missing file from one it cannot read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files/WholeFile.h"
#include "tests/platform/FileBytes.h"
#include "tests/platform/TempDir.h"

using platform::ReadResult;
using platform::ReadWholeFile;

TEST(ReadWholeFile, ReadsRegularFilesUpToTheLimitAndNothingElse)
{
    platform::TempDir dir;
    std::string big(200000, 'x');
    big[0] = '\0';
    platform::WriteFileBytes(dir / "big", big);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);

    // Old contents show that a read replaces the string instead of appending to it.
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(dir / "big", bytes), ReadResult::Ok);
    EXPECT_EQ(bytes, big) << "more than one chunk, zero bytes kept";
    // The limit is inclusive: 200000 bytes pass at 200000 and fail at 199999.
    EXPECT_EQ(ReadWholeFile(dir / "big", bytes, big.size()), ReadResult::Ok);
    EXPECT_EQ(ReadWholeFile(dir / "big", bytes, big.size() - 1), ReadResult::Failed);

    EXPECT_EQ(ReadWholeFile(dir / "none", bytes), ReadResult::Missing);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile(dir / "fifo", bytes), ReadResult::Failed) << "must return, not wait for a writer";
    EXPECT_EQ(ReadWholeFile(dir.Path(), bytes), ReadResult::Failed) << "a folder";
}
