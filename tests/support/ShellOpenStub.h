#pragma once
// A stand-in for xdg-open (or another program the shell seam starts, such as xdg-email): a shell
// script in a folder of its own that records the arguments of each call (their count, then each
// one NUL-terminated) in a file of its own, named after the call's process id, written beside and
// renamed, so that a record seen is whole; then it exits with the code it was given. Put its
// folder on the shell seam's search path:
//     ShellOpenStub stub;
//     platform::ScopedShellOpenPath path(stub.Folder());
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

class ShellOpenStub {
public:
    explicit ShellOpenStub(const std::string& program = "xdg-open", int exitCode = 0)
    {
        ::mkdir((m_folder / "calls").c_str(), 0700);
        const std::string script = m_folder / program;
        TempFolder::WriteBytes(script, "#!/bin/sh\n"
                                       "record='" + m_folder.Path() + "/.call-'$$\n"
                                       "printf '%s\\n' \"$#\" > \"$record\"\n"
                                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$record\"; done\n"
                                       "mv \"$record\" '" + m_folder.Path() + "/calls/'$$\n"
                                       "exit " + std::to_string(exitCode) + "\n");
        ::chmod(script.c_str(), 0700);
    }

    const std::string& Folder() const { return m_folder.Path(); }

    // The names of the calls' records so far: the process ids of the calls.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir((m_folder / "calls").c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
            ::closedir(dir);
        }
        return names;
    }

    // Waits (real time, at most timeoutMs) for a call, removes its record and gives its
    // arguments; nothing when no call came.
    std::optional<std::vector<std::string>> TakeCall(int timeoutMs = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::vector<std::string> records = Records();
        while (records.empty()) {
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            records = Records();
        }
        const std::string path = m_folder / ("calls/" + records.front());
        const std::string bytes = TempFolder::ReadBytes(path);
        std::remove(path.c_str());
        std::vector<std::string> arguments;
        const size_t countEnd = bytes.find('\n');
        const size_t count = std::stoul(bytes.substr(0, countEnd));
        for (size_t at = countEnd + 1; at < bytes.size();) {
            const size_t end = bytes.find('\0', at);
            arguments.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        if (arguments.size() != count) arguments.push_back("<record does not match its count>");
        return arguments;
    }

private:
    TempFolder m_folder;
};
