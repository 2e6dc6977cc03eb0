#pragma once
// File names at the border to the operating system: inside the program a path is ANSI text
// in which "\" and "/" both separate folders; the system takes UTF-8 with "/".
#include <string>

#include "platform/CString.h"

namespace platform {

std::string ToNativePath(const char* path);
// A path from the system (UTF-8) as ANSI text; "/" stays.
CString FromNativePath(const std::string& path);

} // namespace platform
