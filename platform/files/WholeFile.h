#pragma once
// Reading a file whole into memory, and writing a buffer whole to an open file. Only regular
// files are read (a FIFO or device never blocks the caller), and no more than a limit the caller
// sets. Any thread.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace platform {

enum class ReadResult { Ok, Missing, Failed };

// path is a UTF-8 system path. Missing when there is no such file (bytes empty); Failed when it
// cannot be opened or read, is not a regular file or is larger than maxBytes.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes,
                         size_t maxBytes = std::numeric_limits<size_t>::max());

// Writes every byte to the descriptor, going on after short writes and interruptions. False
// (errno set) when a write fails.
bool WriteWholeBuffer(int fd, std::string_view bytes);

} // namespace platform
