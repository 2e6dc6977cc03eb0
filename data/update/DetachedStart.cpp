/*
 * Starts a program through two forks: the middle process exits at once, so the grandchild that
 * runs the program is orphaned and the caller has only the middle one to reap. A close-on-exec
 * pipe links the grandchild to the caller and carries either an errno or, after a successful exec,
 * just its end.
 */
#include "data/update/DetachedStart.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// Between fork and exec only async-signal-safe calls: everything is prepared before.
[[noreturn]] void RunChild(int fd, int report, const char* folder, char* const argv[], char* const envp[])
{
    // An ignored signal stays ignored across exec, so each is put back to its default; SIGKILL and
    // SIGSTOP cannot be changed.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP)
            sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();
    if (chdir(folder) == 0) {
        // Marking the descriptors instead of closing them keeps fd usable for fexecve and report
        // open for the error below.
        syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        fexecve(fd, argv, envp);
    }
    // Reached only when chdir or fexecve failed, since a successful exec does not return.
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = write(report, &error, sizeof error);
    _exit(127);
}

} // namespace

bool StartDetachedFromFd(int fd, const std::string& argv0, const std::string& workingFolder,
                         const std::vector<std::string>& environment)
{
    std::vector<char*> argv {const_cast<char*>(argv0.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    // The started program's errno comes back through the pipe; its closing at exec says it runs.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = fork();
    if (middle == 0) {
        close(report[0]);
        const pid_t child = _Fork();  // the async-signal-safe fork: no fork handlers run here
        if (child == 0)
            RunChild(fd, report[1], workingFolder.c_str(), argv.data(), envp.data());
        if (child < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t ignored = write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    // The caller's own write end must go first, or the read below would never see the end of the
    // pipe.
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return false;
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value)
{
    const std::string prefix = name + "=";
    std::vector<std::string> environment;
    // The "=" in the prefix spares longer names: setting PATH drops "PATH=/bin" but keeps
    // "PATHS=x".
    for (char** entry = environ; entry && *entry; ++entry)
        if (std::string(*entry).rfind(prefix, 0) != 0)
            environment.emplace_back(*entry);
    environment.push_back(prefix + value);
    return environment;
}
