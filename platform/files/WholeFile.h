#pragma once
// Reading a file whole into memory. Only regular files are read (a FIFO or device never blocks
// the caller), and no more than a limit the caller sets. Any thread.
#include <cstddef>
#include <limits>
#include <string>

namespace platform {

enum class ReadResult { Ok, Missing, Failed };

// path is a UTF-8 system path. Missing when there is no such file (bytes empty); Failed when it
// cannot be opened or read, is not a regular file or is larger than maxBytes.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes,
                         size_t maxBytes = std::numeric_limits<size_t>::max());

} // namespace platform
