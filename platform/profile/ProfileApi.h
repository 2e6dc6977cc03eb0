#pragma once
// The Windows profile-string functions on IniFile.h, with their rules:
// - missing file, section or key: the default (trailing blanks removed; nullptr reads as "");
// - values are trimmed, and quotes around a whole value ("x" or 'x') are removed;
// - section nullptr: the section names, key nullptr: the section's key names, each ended by
//   a NUL, the list by a second NUL;
// - a result longer than the buffer is cut: a text to size - 1 bytes (the result size - 1),
//   a list to size - 2 (the result size - 2), always NUL-terminated;
// - writing a key creates the file and the section; value nullptr deletes the key,
//   key nullptr deletes the section; deleting what is not there succeeds;
// - CR and LF in written names and values become blanks (see IniDocument.h).
// Reads never fail: an unreadable or damaged file reads as far as it has lines, or as empty.
// Any thread may call them.
#include "platform/CString.h"
#include "platform/WinTypes.h"

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
// The value's leading decimal number ("-5", "12abc" -> 12, "abc" -> 0); the default when the
// key is missing or its value empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The section's entries as "key=value", each ended by a NUL, the list by a second NUL.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

inline DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                      LPCSTR fileName)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, fileName);
}
inline UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    return GetPrivateProfileInt(section, key, defaultValue, fileName);
}
inline BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    return WritePrivateProfileString(section, key, value, fileName);
}

namespace platform {

// GetPrivateProfileString without a length limit.
CString ReadProfileString(const char* section, const char* key, const char* defaultValue, const char* fileName);

} // namespace platform
