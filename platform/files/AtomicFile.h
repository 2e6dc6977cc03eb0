#pragma once
// Replaces a file's contents so that a crash at any moment leaves the old or the new file:
// the bytes go to "<path>.tmp" beside it, are synced, and the temporary file is renamed over
// the path; the folder is synced last. The file keeps its permissions.
// Callers that may write one path at the same time serialise themselves (see FileLock.h);
// the temporary name is the same for every writer.
#include <string>
#include <string_view>

namespace platform {

// path is a UTF-8 system path. False (errno set) when anything fails; the old file then stays.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// The last step of such a write for callers that wrote and synced the temporary file
// themselves: renames it over the path and syncs the folder. False (errno set) when the
// rename fails; both files then stay as they were.
bool ReplaceFileWith(const std::string& temporary, const std::string& path);

} // namespace platform
