// Atomic replacement of a file: never through a planted link, never a mix of two writers,
// nothing left behind when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "tests/platform/FileBytes.h"
#include "tests/platform/TempDir.h"

namespace {

// Directory iteration order is unspecified, so the names are sorted to let callers compare the
// whole folder with a fixed list.
std::vector<std::string> FolderNames(const platform::TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type and keeps the permission bits. If stat fails, the zeroed struct
// yields 0, which matches neither mode expected below.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(AtomicFile, PlantedLinkIsNotFollowedAndTheModeIsKept)
{
    platform::TempDir dir;
    const std::string file = dir / "gruppen.txt";
    const std::string victim = dir / "victim";
    platform::WriteFileBytes(victim, "keep");
    // The link sits at a fixed, easily guessed temporary name. A writer that opened that name and
    // followed the link would put "new" into victim.
    ASSERT_EQ(symlink(victim.c_str(), (file + ".tmp").c_str()), 0);

    ASSERT_TRUE(platform::WriteFileAtomically(file, "new"));
    EXPECT_EQ(platform::ReadFileBytes(victim), "keep");
    EXPECT_EQ(platform::ReadFileBytes(file), "new");
    EXPECT_EQ(ModeOf(file), 0644u) << "a new file";
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(file, "newer"));
    EXPECT_EQ(ModeOf(file), 0600u) << "the target's mode";
    // The planted link is still there untouched, and no other name has been added, so the writer's
    // own temporary file is gone.
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"gruppen.txt", "gruppen.txt.tmp", "victim"}));
}

TEST(AtomicFile, FailedReplaceRemovesItsTemporaryFile)
{
    platform::TempDir dir;
    const std::string target = dir / "cache";
    std::filesystem::create_directories(target + "/inside");  // a rename cannot replace it
    EXPECT_FALSE(platform::WriteFileAtomically(target, "bytes"));
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"cache"});
}

TEST(AtomicFile, TwoProcessesReplacingOneFileLeaveOneWholeFile)
{
    platform::TempDir dir;
    const std::string file = dir / "standorte.txt";
    // Different letters and lengths make a mixed or cut file differ from both strings.
    const std::string a(200000, 'a'), b(150000, 'b');
    // The file is complete before the fork, so the parent's first read already has a whole version
    // to find.
    ASSERT_TRUE(platform::WriteFileAtomically(file, a));
    const auto writer = [&](const std::string& bytes) {
        const pid_t pid = fork();
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < 150; ++i)
                ok = platform::WriteFileAtomically(file, bytes) && ok;
            // _exit ends the child without running destructors or exit handlers copied from the
            // test process.
            _exit(ok ? 0 : 1);
        }
        return pid;
    };
    pid_t writers[] = {writer(a), writer(b)};
    int mixed = 0;
    // The parent keeps reading while the children write. WNOHANG stops waitpid from blocking those
    // reads, and a reaped pid becomes 0 so that it is not waited for again.
    for (int running = 2; running > 0;) {
        const std::string seen = platform::ReadFileBytes(file);
        mixed += seen != a && seen != b;
        for (pid_t& pid : writers) {
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(mixed, 0) << "reads that found a file neither writer wrote";
    const std::string last = platform::ReadFileBytes(file);
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"standorte.txt"});
}
