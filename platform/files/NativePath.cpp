/*
 * Converts paths between ANSI and UTF-8; backslashes are replaced after conversion because a
 * double-byte ANSI character may contain that byte.
 */
#include "platform/files/NativePath.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace platform {

std::string ToNativePath(const char* path)
{
    std::string native = AnsiToUtf8(path ? path : "");
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

CString FromNativePath(const std::string& path) { return CString(Utf8ToAnsi(path)); }

} // namespace platform
