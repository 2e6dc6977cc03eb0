#pragma once
// Replaces a file's contents so that a crash at any moment leaves the old or the new file:
// the bytes go to a temporary file of a fresh name beside it ("<path>.<random>.tmp", created
// exclusively and never through a symbolic link), are synced, and the temporary file is
// renamed over the path; the folder is synced last. The file keeps its permissions (0644 for
// a new one). Writers of one path at the same time never share a temporary file: the last
// rename wins and each leaves a whole file. Callers that read, change and write a shared file
// still serialise themselves (see FileLock.h).
#include <string>
#include <string_view>

namespace platform {

// path is a UTF-8 system path. False (errno set) when anything fails; the old file then stays
// and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// The first step of such a write for callers that write the temporary file themselves: creates
// a temporary file beside path as above and returns its descriptor (open for writing, owned by
// the caller) and its name in temporary; -1 (errno set) when none can be made.
int CreateReplacementFile(const std::string& path, std::string& temporary);

// The last step: renames the written and synced temporary file over the path and syncs the
// folder. False (errno set) when the rename fails; both files then stay as they were.
bool ReplaceFileWith(const std::string& temporary, const std::string& path);

} // namespace platform
