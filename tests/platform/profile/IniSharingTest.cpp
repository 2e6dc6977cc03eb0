// Profile files shared by several processes: concurrent writers lose nothing, and a writer
// killed at any moment leaves the old or the new file.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile/IniDocument.h"
#include "platform/profile/ProfileApi.h"
#include "tests/platform/FileBytes.h"
#include "tests/platform/TempDir.h"

namespace {

// Runs body in a child process; returns its pid. The child exits 0 when body returns true.
template <typename Body>
pid_t RunChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

int ExitCode(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(IniSharing, TwoProcessesWritingDifferentKeysLoseNothing)
{
    platform::TempDir dir;
    const std::string file = dir / "data.ini";
    constexpr int kWrites = 150;
    const auto writer = [&](char prefix) {
        return [&file, prefix] {
            for (int i = 0; i < kWrites; ++i) {
                const std::string key = prefix + std::to_string(i);
                if (!WritePrivateProfileString(i % 2 ? "GLOBAL" : "KASSE", key.c_str(), key.c_str(), file.c_str()))
                    return false;
            }
            return true;
        };
    };
    const pid_t a = RunChild(writer('a'));
    const pid_t b = RunChild(writer('b'));
    ASSERT_EQ(ExitCode(a), 0);
    ASSERT_EQ(ExitCode(b), 0);

    for (char prefix : { 'a', 'b' })
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = prefix + std::to_string(i);
            EXPECT_EQ(platform::ReadProfileString(i % 2 ? "GLOBAL" : "KASSE", key.c_str(), "lost", file.c_str()),
                      key.c_str());
        }
}

TEST(IniSharing, KilledWriterLeavesTheOldOrTheNewFile)
{
    platform::TempDir dir;
    const std::string file = dir / "data.ini";
    // Every state the writer produces is a complete document: "n" counts, "pad" stays whole.
    const std::string pad(20000, 'x');
    ASSERT_TRUE(WritePrivateProfileString("S", "n", "0", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("S", "pad", pad.c_str(), file.c_str()));
    std::mt19937 random(12345);
    int last = 0;
    for (int round = 0; round < 25; ++round) {
        const int start = last;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t pid = RunChild([&] {
            close(report[0]);
            for (int n = start + 1;; ++n) {
                const std::string value = std::to_string(n);
                const bool written = WritePrivateProfileString("S", "n", value.c_str(), file.c_str());
                if (n == start + 1 && (!written || write(report[1], "w", 1) != 1))
                    return false;
            }
            return true;
        });
        close(report[1]);
        // The kill comes at a random moment after the first write went through, however long
        // the writer took to get there.
        pollfd ready { report[0], POLLIN, 0 };
        char written = 0;
        const bool reported = poll(&ready, 1, 60000) == 1 && read(report[0], &written, 1) == 1;
        close(report[0]);
        if (reported)
            usleep(useconds_t(random() % 20000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(reported) << "the writer got no write through in round " << round;

        const std::string text = platform::ReadFileBytes(file);
        const platform::IniDocument document(text);
        const auto n = document.Get("S", "n");
        ASSERT_TRUE(n.has_value()) << "round " << round;
        const int value = std::stoi(*n);
        EXPECT_GT(value, start) << "the write the writer reported was lost in round " << round;
        EXPECT_EQ(text, "[S]\r\nn=" + *n + "\r\npad=" + pad + "\r\n") << "round " << round;
        last = value;
        // The killed writer's lock went with it.
        ASSERT_TRUE(WritePrivateProfileString("S", "n", n->c_str(), file.c_str())) << "round " << round;
    }
}
