#include "platform/SystemInfo.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

#include "platform/files/NativePath.h"

namespace {

// Copies text with Windows' rule for too-small buffers: the size needed, NUL included.
DWORD CopyOut(const CString& text, LPSTR buffer, DWORD size)
{
    const DWORD length = DWORD(text.GetLength());
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, text.GetString(), length + 1);
    return length;
}

} // namespace

BOOL GetComputerName(LPSTR buffer, DWORD* size)
{
    if (!size)
        return FALSE;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return FALSE;
    const CString name = platform::ComputerNameFromHostName(host);
    if (name.IsEmpty()) {
        errno = ENOENT;
        return FALSE;
    }
    const DWORD result = CopyOut(name, buffer, *size);
    if (result > DWORD(name.GetLength())) {
        *size = result;
        errno = ERANGE;
        return FALSE;
    }
    *size = result;
    return TRUE;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer)
{
    const CString folder = platform::GetCurrentFolder();
    return folder.IsEmpty() ? 0 : CopyOut(folder, buffer, size);
}

BOOL SetCurrentDirectory(LPCSTR path)
{
    return path && chdir(platform::ToNativePath(path).c_str()) == 0;
}

namespace platform {

CString ComputerNameFromHostName(std::string_view hostName)
{
    CString name;
    for (const char ch : hostName.substr(0, hostName.find('.'))) {
        if (name.GetLength() == int(MAX_COMPUTERNAME_LENGTH))
            break;
        name += (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    }
    return name;
}

CString GetCurrentFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? FromNativePath(folder) : CString();
}

CString GetExecutablePath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return CString();
    return FromNativePath(std::string(path, size_t(length)));
}

} // namespace platform
