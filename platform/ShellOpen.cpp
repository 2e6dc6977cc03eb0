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

// The first executable "xdg-open" in the search path's folders; empty folders (the current
// folder to a shell) are skipped.
std::string FindOpener()
{
    const std::string path = SearchPath();
    std::string_view rest = path;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + kOpener;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

void Reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool OpenWithShell(const CString& target)
{
    if (target.IsEmpty() || target[0] == '-') return false;
    const std::string program = FindOpener();
    if (program.empty()) return false;
    std::string argument = AnsiToUtf8(target.str());
    char* argv[] = {const_cast<char*>(kOpener), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    try {
        std::thread(Reap, child).detach();
    } catch (const std::system_error&) {
        Reap(child);  // no thread to spare: wait here rather than leave a zombie
    }
    return true;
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
