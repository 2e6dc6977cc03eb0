#pragma once
// Helpers shared by the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "data/net/WebSocketFrame.h"
#include "foundation/system/Folders.h"

// A program folder of this process below /tmp (made once, made current for the data folder);
// returns its data folder.
inline const std::string& FuzzDataFolder(const char* name)
{
    static const std::string folder = [name] {
        const std::string base = "/tmp/vek-fuzz-" + std::string(name) + "-" + std::to_string(getpid());
        mkdir(base.c_str(), 0700);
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
