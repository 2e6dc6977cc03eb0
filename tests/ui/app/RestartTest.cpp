// The restart of the framework's application class, with a probe program (programs/RestartProbe.cpp)
// started from a folder other than its program folder: the new run replaces the ending one, in the
// program folder, without any descriptor of the old run beyond 0-2, and only after the old run's
// shut-down wrote its marker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RestartTest, TheNewRunReplacesTheOldInTheProgramFolderWithNoDescriptorOfIt)
{
    TempFolder folder;
    const std::string program = folder / "prog", elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(program);
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory(folder / "config");
    const std::string probe = program + "/restart_probe";
    std::filesystem::copy_file(RESTART_PROBE, probe);
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);

    std::vector<std::string> variables{"RESTART_PROBE_LOG=" + (folder / "runs.txt"),
                                       "RESTART_PROBE_MARKER=" + (folder / "marker.txt"),
                                       "XDG_CONFIG_HOME=" + (folder / "config")};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(probe.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, elsewhere.c_str());
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::vector<std::string> runs = Lines(folder / "runs.txt");
    ASSERT_EQ(runs.size(), 2u) << "one restart, in the same process";
    EXPECT_EQ(runs[0].rfind("run=1 cwd=" + elsewhere + " ", 0), 0u) << runs[0];
    EXPECT_EQ(runs[1], "run=2 cwd=" + program + " fds= marker=1");
}

} // namespace
