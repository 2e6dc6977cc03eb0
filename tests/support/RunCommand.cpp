/*
 * Spawns the program directly with the caller's arguments and blocks until it ends, folding
 * failures to start or wait and deaths by signal into -1.
 */
#include "tests/support/RunCommand.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int RunCommand(const std::vector<std::string>& argv, bool keepOutput)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the spawn.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These redirections take effect in the child only; this process keeps its output.
    if (!keepOutput) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    // A signal handled here may interrupt the wait, which must then go on or the child stays a
    // zombie.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
