/*
 * Maps a path mode and file name to an ini path and passes reads and writes to the profile
 * functions. The path is built anew on every call, so changes to the public members take effect
 * with the next one.
 */
#include "devices/takeover/CKovelReg.h"

#include <vector>

#include "devices/takeover/CorvanPaths.h"
#include "platform/profile/ProfileApi.h"

namespace Corvan {
namespace {

// Includes the terminating zero, hence at most 8095 characters of value.
constexpr DWORD kValueBufferSize = 8096;

} // namespace

CString CKovelReg::GetIniPath()
{
    switch (m_pathMode) {
    case InDataFolder:
        return GetCorvanDataPath(m_fileName);
    case InMainFolder:
        // Joined without adding a separator, so the main path has to bring its own.
        return GetCorvanMainPath() + m_fileName;
    default:
        return m_fileName;
    }
}

CString CKovelReg::GetString(const CString& key, const CString& defaultValue)
{
    std::vector<char> buffer(kValueBufferSize);
    GetPrivateProfileStringA(m_section, key, defaultValue, buffer.data(), kValueBufferSize, GetIniPath());
    return CString(buffer.data());
}

BOOL CKovelReg::WriteString(const CString& key, const CString& value)
{
    return WritePrivateProfileStringA(m_section, key, value, GetIniPath());
}

} // namespace Corvan
