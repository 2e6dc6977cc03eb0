#pragma once
// Writing a file so that a crash or a full disk leaves the old content or the new one, never a
// mix: the bytes go to a new file beside the target, which then replaces it. Paths are in the
// ANSI code page.
#include <string_view>

#include "platform/CString.h"

// False when the file cannot be created or written; the target is then unchanged.
bool WriteFileReplacing(const CString& path, std::string_view bytes);
// Copies source over target (replacing it); false when source cannot be read or target written.
bool CopyFileReplacing(const CString& source, const CString& target);
