#include "platform/ShellOpen.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/CodePage.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kOpener = "xdg-open";

std::mutex g_pathMutex;
std::optional<std::string> g_searchPath;  // set by ScopedShellOpenPath

std::string SearchPath()
{
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        if (g_searchPath) return *g_searchPath;
    }
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

// The first executable of that name in the search path's folders; empty folders (the current
// folder to a shell) are skipped.
std::string FindProgram(std::string_view name)
{
    const std::string path = SearchPath();
    std::string_view rest = path;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts the program from the search path, its name as argv[0]; the child, or nothing when it is
// not found or cannot be started.
std::optional<pid_t> Spawn(const std::string& name, const std::vector<std::string>& arguments)
{
    const std::string program = FindProgram(name);
    if (program.empty()) return std::nullopt;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    return child;
}

// Waits for the child to end; its wait status, nothing when the wait fails (the child is then
// no longer ours to wait for).
std::optional<int> Reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    return status;
}

} // namespace

bool OpenWithShell(const CString& target)
{
    if (target.IsEmpty() || target[0] == '-') return false;
    const std::optional<pid_t> child = Spawn(kOpener, {AnsiToUtf8(target.str())});
    if (!child) return false;
    try {
        std::thread([pid = *child] { Reap(pid); }).detach();
    } catch (const std::system_error&) {
        Reap(*child);  // no thread to spare: wait here rather than leave a zombie
    }
    return true;
}

std::optional<int> RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::optional<pid_t> child = Spawn(program, arguments);
    if (!child) return std::nullopt;
    const std::optional<int> status = Reap(*child);
    if (!status) return -1;
    if (WIFSIGNALED(*status)) return 128 + WTERMSIG(*status);
    return WEXITSTATUS(*status);
}

ScopedShellOpenPath::ScopedShellOpenPath(std::string searchPath)
{
    std::lock_guard<std::mutex> lock(g_pathMutex);
    m_hadPrevious = g_searchPath.has_value();
    if (m_hadPrevious) m_previous = *g_searchPath;
    g_searchPath = std::move(searchPath);
}

ScopedShellOpenPath::~ScopedShellOpenPath()
{
    std::lock_guard<std::mutex> lock(g_pathMutex);
    if (m_hadPrevious) g_searchPath = m_previous;
    else g_searchPath.reset();
}

} // namespace platform
