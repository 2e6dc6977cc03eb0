#pragma once
// Helpers shared by the fuzz targets.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/net/WebSocketFrame.h"
#include "foundation/system/Folders.h"

namespace fuzz_support {

inline char g_folderToRemove[256];

inline void RemoveFolderAtExit()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folderToRemove, ignored);
}

// Folders "/tmp/<prefix><pid>" whose process has ended (one that crashed left its own).
inline void RemoveFoldersOfEndedRuns(const std::string& prefix)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (::kill(pid_t(std::stol(pid)), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), error);
    }
}

} // namespace fuzz_support

// A folder of this process below /tmp ("/tmp/vek-fuzz-<name>-<pid>"), made once; it is removed
// with everything in it when the process exits, and the folders of the same target that ended
// runs left behind (a crash, a kill) are removed when it is made. One name per process.
inline const std::string& FuzzFolder(const char* name)
{
    static const std::string folder = [name] {
        const std::string prefix = "vek-fuzz-" + std::string(name) + "-";
        fuzz_support::RemoveFoldersOfEndedRuns(prefix);
        const std::string base = "/tmp/" + prefix + std::to_string(getpid());
        mkdir(base.c_str(), 0700);
        std::snprintf(fuzz_support::g_folderToRemove, sizeof fuzz_support::g_folderToRemove, "%s", base.c_str());
        std::atexit(fuzz_support::RemoveFolderAtExit);
        return base;
    }();
    return folder;
}

// A program folder of this process (FuzzFolder), made current for the data folder; returns
// its data folder.
inline const std::string& FuzzDataFolder(const char* name)
{
    static const std::string folder = [name] {
        const std::string base = FuzzFolder(name);
        mkdir((base + "/daten").c_str(), 0700);
        SetCurrentFolderForTesting(base.c_str());
        return base + "/daten";
    }();
    return folder;
}

// Decodes the bytes as one frame after the other, as a peer sends them, and hands each frame
// with its wire bytes to the function; stops at the first incomplete or refused frame.
template <typename Function>
void ForEachFrame(const uint8_t* data, size_t size, Function function)
{
    size_t offset = 0;
    while (offset < size) {
        WebSocketFrame frame;
        const int used = frame.Decode(data + offset, size - offset);
        if (used <= 0)
            return;
        if (!function(frame, data + offset, size_t(used)))
            return;
        offset += size_t(used);
    }
}
