#pragma once
// Profile files on disk, shared between processes (several terminals on one data folder):
// a read sees the whole old or the whole new file; an update is a read-modify-write under the
// file's lock ("<file>.lock" beside it) and replaces the file atomically (AtomicFile.h).
// Any thread may call these functions.
//
// A file name is ANSI text with "\" or "/" separators; a bare name without any folder stands,
// as on Windows where such files live in the system folder, in the program's settings folder
// (ConfigFolder.h).
#include <functional>
#include <string>

#include "platform/profile/IniDocument.h"

namespace platform {

// The system path of a profile file name.
std::string ResolveProfilePath(const char* fileName);

// The file's document; empty when the file is missing, unreadable or not a regular file.
IniDocument ReadIniFile(const char* fileName);

// Reads the document under the lock, lets edit change it and, when edit returns true and the
// text changed, writes it back. A missing file starts empty (its folder must exist). False when
// the lock, the read or the write fails; the file is then unchanged. The lock wait is bounded
// by lockTimeoutMs.
bool UpdateIniFile(const char* fileName, const std::function<bool(IniDocument&)>& edit,
                   unsigned lockTimeoutMs = 10000);

// Runs work while holding the lock that UpdateIniFile takes for the file, for other files that
// the processes sharing it write (one writer at a time for all of them). work must not update
// the profile file itself. False when the lock cannot be had within lockTimeoutMs (work then
// does not run), else work's result.
bool WithIniFileLock(const char* fileName, const std::function<bool()>& work, unsigned lockTimeoutMs = 10000);

} // namespace platform
