// A program on the framework's application class for RestartTest.cpp. Each run appends one line
// to the file named by RESTART_PROBE_LOG: "run=N cwd=<folder> fds=<descriptors above 2>
// marker=<0|1>" (marker: whether the file RESTART_PROBE_MARKER exists). The first run opens a
// descriptor of its own that is not close-on-exec, asks for a restart and ends; its shut-down
// writes the marker before the framework's shut-down restarts the program. Later runs just end.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/system/Folders.h"
#include "ui/app/CUniApp.h"

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string OpenDescriptors()
{
    std::string list;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return "?";
    while (dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd <= 2 || fd == ::dirfd(fds)) continue;
        list += (list.empty() ? "" : ",") + std::to_string(fd);
    }
    ::closedir(fds);
    return list;
}

int Runs(const std::string& log)
{
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

class ProbeApp : public CUniApp {
public:
    BOOL InitInstance() override
    {
        CUniApp::InitInstance();
        const std::string descriptors = OpenDescriptors();
        const std::string log = Env("RESTART_PROBE_LOG");
        m_run = Runs(log) + 1;
        char folder[4096] = "";
        if (!::getcwd(folder, sizeof folder)) folder[0] = 0;
        const bool marker = ::access(Env("RESTART_PROBE_MARKER").c_str(), F_OK) == 0;
        std::ofstream(log, std::ios::app) << "run=" << m_run << " cwd=" << folder << " fds=" << descriptors
                                          << " marker=" << (marker ? 1 : 0) << "\n";
        if (m_run == 1) {
            m_ownDescriptor = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
            SetRestartFlag(true);
        }
        return FALSE;  // no message loop: straight to the shut-down
    }

    int ExitInstance() override
    {
        if (m_run == 1) std::ofstream(Env("RESTART_PROBE_MARKER")) << "shut down\n";
        return CUniApp::ExitInstance();
    }

private:
    int m_run = 0;
    int m_ownDescriptor = -1;
};

} // namespace

int main()
{
    SetProgramFolderFromExecutable();
    ProbeApp app;
    return AfxWinMain(app);
}

