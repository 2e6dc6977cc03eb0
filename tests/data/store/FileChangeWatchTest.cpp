/*
 * Checks that FileChangeWatch reports a change made to an open file through another descriptor or
 * through its path, and stays quiet otherwise. The table kChanges holds one function per kind of
 * change, and the main test applies each to a new WatchedFile. Quiet both answers and consumes: it
 * gives false once after a change, then true again if the watch is still active. Where no watch
 * can be started, the tests that need one are skipped.
 */
#include "data/store/FileChangeWatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace {

// What another process may do to a file that is open here; each must be reported before the
// call that does it returns.
struct Change {
    const char* what;
    // Returns void because the ASSERT macros need that. A failed one leaves just this function,
    // and the calling test goes on.
    void (*apply)(const std::string& path);
};

void WriteInPlace(const std::string& path)
{
    // Opened without O_TRUNC, so the file keeps its ten bytes and the byte at offset 3 is all that
    // changes.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "x", 1, 3), 1);
    ::close(fd);
}

const Change kChanges[] = {
    { "wrote a byte in place", WriteInPlace },
    { "cut it short", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 2), 0); } },
    { "deleted it", [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); } },
    { "put another file in its place", [](const std::string& path) {
         // The new file is written under another name first, so the rename is the one step that
         // touches the watched path. The descriptor open here still refers to the old file.
         TempFolder::WriteBytes(path + ".new", "other");
         ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
     } },
    { "renamed it", [](const std::string& path) { ASSERT_EQ(std::rename(path.c_str(), (path + ".old").c_str()), 0); } },
};

// A file of ten bytes in a fresh folder, open here and watched when it can be.
struct WatchedFile {
    WatchedFile()
    {
        TempFolder::WriteBytes(path, "0123456789");
        fd = ::open(path.c_str(), O_RDWR);
        watching = watch.Start(fd);
    }
    // This body runs before the members are destroyed, so the descriptor is closed while watch and
    // folder still exist.
    ~WatchedFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // The order of the members matters: path is built from folder, and members are initialized in
    // the order of their declaration.
    TempFolder folder;
    const std::string path = folder / "store";
    int fd = -1;
    FileChangeWatch watch;
    bool watching = false;
};

} // namespace

TEST(FileChangeWatchTest, ReportsEveryChangeOfTheOpenFileOnceAndNothingElse)
{
    for (const Change& change : kChanges) {
        WatchedFile file;
        ASSERT_GE(file.fd, 0);
        if (!file.watching)
            GTEST_SKIP() << "the test folder is not on a local file system";
        EXPECT_TRUE(file.watch.Quiet()) << change.what;
        char byte;
        ASSERT_EQ(::pread(file.fd, &byte, 1, 0), 1);
        TempFolder::WriteBytes(file.folder / "neighbour", "not the watched file");
        EXPECT_TRUE(file.watch.Quiet()) << "reading it or writing another file is no change: " << change.what;

        change.apply(file.path);
        // There is no waiting or retry here: the report must be there as soon as the change has
        // returned.
        EXPECT_FALSE(file.watch.Quiet()) << change.what;
        // A change such as a deletion may end the watch, and then Quiet need not turn true again.
        EXPECT_TRUE(!file.watch.IsActive() || file.watch.Quiet()) << "reported once: " << change.what;
    }
}

TEST(FileChangeWatchTest, WithoutAWatchNothingIsEverQuiet)
{
    FileChangeWatch watch;
    // With no valid descriptor there is nothing to watch, and Quiet answers false, so a caller has
    // to assume a change.
    EXPECT_FALSE(watch.Start(-1));
    EXPECT_FALSE(watch.Quiet());
}

// A child made by fork shares the parent's report queue; what it does must not take the parent's
// reports.
TEST(FileChangeWatchTest, ChildMadeByForkTakesNoReportOfTheParent)
{
    WatchedFile file;
    ASSERT_GE(file.fd, 0);
    if (!file.watching)
        GTEST_SKIP() << "the test folder is not on a local file system";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WriteInPlace(file.path);
        // Quiet is called before IsActive is read, so the exit code also tells whether the child
        // gave up the inherited watch.
        const bool quiet = file.watch.Quiet();
        // _exit runs no destructors or exit handlers, and keeps the child from going on with the
        // parent's remaining tests.
        _exit(!quiet && !file.watch.IsActive() ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure that the child has both written and called Quiet before the parent
    // looks for its own report.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child used the parent's watch";
    EXPECT_FALSE(file.watch.Quiet()) << "the child's write was reported to the parent";
}
